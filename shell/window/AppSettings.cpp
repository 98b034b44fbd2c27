/*
 * Turns the keys of one ini file into typed settings and back. The recent list is read whole,
 * changed in memory and written whole, so its keys come out numbered from 1 without gaps. A
 * separate order flag tells how the stored keys are to be read, so the old list has to be read
 * before a write sets that flag.
 */
#include "shell/window/AppSettings.h"

#include "platform/AppPaths.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <utility>

namespace window {

namespace {

const QString kRecent = QStringLiteral("RECENT");
const QString kFolx = QStringLiteral("FOLX");
const QString kSavingRemind = QStringLiteral("Saving Remind");
const QString kAbout = QStringLiteral("ABOUT");
const QString kRecentOrder = QStringLiteral("RECENT ORDER");
const QString kNewestFirst = QStringLiteral("Newest First");
const QString kFolders = QStringLiteral("FOLDERS");
const QString kLastFolder = QStringLiteral("Last Folder");

QString recentKey(int number) {
  return QStringLiteral("Names%1").arg(number);
}

// The file `path` names, for comparing entries: its canonical path when it
// exists (links and "." resolved), else its cleaned absolute path.
QString sameFileKey(const QString& path) {
  const QFileInfo info(path);
  const QString canonical = info.canonicalFilePath();
  return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

}  // namespace

AppSettings::AppSettings(QString settingsFile) : ini_(std::move(settingsFile)) {}

QString AppSettings::defaultFile() {
  return platform::applicationDataFolder() + QStringLiteral("Config.ini");
}

QStringList AppSettings::recentDocuments() const {
  QStringList paths;
  const int count = ini_.keyCount(kRecent);
  for (int k = 1; k <= count; ++k) {
    const QString path = ini_.value(kRecent, recentKey(k));
    if (!path.isEmpty()) paths << path;
  }
  // A list written before the order was kept newest first holds its oldest first.
  if (ini_.intValue(kRecentOrder, kNewestFirst, 0) == 0) std::reverse(paths.begin(), paths.end());
  // Cut only after the turn, so the oldest entries fall off: of 12 stored oldest first, Names12
  // comes first and Names2 and Names1 are dropped.
  if (paths.size() > kMaxRecent) paths.resize(kMaxRecent);
  return paths;
}

void AppSettings::writeRecent(const QStringList& paths) {
  // Counted before the writes below add keys, as the last loop needs the old extent. With 12 old
  // keys and 10 paths it removes Names11 to Names22.
  const int count = ini_.keyCount(kRecent);
  // The flag goes first: newest-first entries stored without it would be read back reversed. If it
  // can't be written, the old list stays as it was.
  if (ini_.intValue(kRecentOrder, kNewestFirst, 0) == 0 &&
      !ini_.setValue(kRecentOrder, kNewestFirst, QStringLiteral("1")))
    return;
  for (int k = 1; k <= paths.size(); ++k)
    if (!ini_.setValue(kRecent, recentKey(k), paths[k - 1])) return;
  // Keys past the list go, also those an older file held out of sequence.
  for (int k = int(paths.size()) + 1; k <= count + kMaxRecent; ++k) ini_.removeKey(kRecent, recentKey(k));
}

void AppSettings::addRecent(const QString& path) {
  // A line break would split the entry in the line-based file. The file is created last, so a
  // refused path creates nothing.
  if (path.isEmpty() || path.contains(QLatin1Char('\n')) || path.contains(QLatin1Char('\r')) || !ini_.create())
    return;
  const QString key = sameFileKey(path);
  QStringList paths{path};
  // The new spelling of a path replaces the old one. With ten other entries stored, the tenth is
  // dropped.
  for (const QString& entry : recentDocuments())
    if (sameFileKey(entry) != key && paths.size() < kMaxRecent) paths << entry;
  writeRecent(paths);
}

void AppSettings::removeRecent(const QString& path) {
  if (path.isEmpty() || !ini_.exists()) return;
  QStringList paths = recentDocuments();
  // Compares the exact text, unlike addRecent, so callers pass a path as recentDocuments gave it.
  if (!paths.removeOne(path)) return;
  writeRecent(paths);
}

bool AppSettings::savingRemindEnabled() {
  if (!ini_.create()) return false;
  return ini_.intValue(kFolx, kSavingRemind, 1) != 0;
}

void AppSettings::setSavingRemind(bool enabled) {
  ini_.setValue(kFolx, kSavingRemind, enabled ? QStringLiteral("1") : QStringLiteral("0"));
}

QString AppSettings::lastFolder() const { return ini_.value(kFolders, kLastFolder); }

void AppSettings::setLastFolder(const QString& folder) {
  if (!folder.isEmpty() && folder != lastFolder()) ini_.setValue(kFolders, kLastFolder, folder);
}

QString AppSettings::homeAddress() const {
  return ini_.value(kAbout, QStringLiteral("Home"), QStringLiteral("https://www.vorlune.com/"));
}

QString AppSettings::supportAddress() const {
  return ini_.value(kAbout, QStringLiteral("Support"), QStringLiteral("support@vorlune.com"));
}

}  // namespace window
