// The application's settings file, Config.ini in the application data folder:
// the recent documents (section "RECENT", keys "Names1", "Names2", ... newest
// first, as section "RECENT ORDER" says with "Newest First=1"; a list written
// without it holds its oldest first), the FOLX reminder switch (section "FOLX", key "Saving Remind") and
// the folder the file dialogs last chose from (section "FOLDERS") and the
// About dialog's home and support addresses (section "ABOUT"). Every call
// reads or writes the file at once; nothing is cached.
#pragma once

#include "platform/IniFile.h"

#include <QString>
#include <QStringList>

namespace window {

class AppSettings {
 public:
  explicit AppSettings(QString settingsFile);

  // The application data folder + "Config.ini".
  static QString defaultFile();

  const QString& file() const { return ini_.path(); }

  // At most this many recent documents are kept.
  static constexpr int kMaxRecent = 10;

  // The recent documents, newest first: "Names" + 1 to "Names" + count, where
  // count is the number of key lines in "RECENT" whatever their keys (so keys
  // out of sequence are read by position), turned round when the list was
  // written oldest first; empty values are left out, and no more than
  // kMaxRecent are given. Empty when the file does not exist.
  QStringList recentDocuments() const;

  // Puts `path` at the top of the list (a document opened or saved): an
  // entry naming the same file (same canonical absolute path) goes, and the
  // list keeps its newest kMaxRecent. The keys are written again from
  // "Names1" on. Creates the file when it is missing; does nothing when it
  // cannot be created.
  void addRecent(const QString& path);

  // Removes the entry equal to `path`; the later entries move up one key.
  // Nothing when the file does not exist.
  void removeRecent(const QString& path);

  // Whether Save shows the FOLX reminder: creates the file when it is missing;
  // then "Saving Remind" read as an integer, any non-zero value true, a
  // missing key true. False when the file cannot be created (Save then goes
  // straight to its dialog).
  bool savingRemindEnabled();

  // Writes "Saving Remind" as "1" or "0".
  void setSavingRemind(bool enabled);

  // The folder of the file last chosen in a file dialog (section "FOLDERS",
  // key "Last Folder"); empty when none was.
  QString lastFolder() const;
  void setLastFolder(const QString& folder);

  // The About dialog's addresses; the maker's own when not set.
  QString homeAddress() const;
  QString supportAddress() const;

 private:
  // Writes `paths` as "Names1" on and deletes the keys after them.
  void writeRecent(const QStringList& paths);

  platform::IniFile ini_;
};

}  // namespace window
