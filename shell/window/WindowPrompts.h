// Every question the main window asks the user, through one interface: the
// file dialogs, the print dialog, the shell's prompts and the message boxes.
// DialogPrompts asks with the real dialogs; tests answer without any.
#pragma once

#include "shell/window/Dialogs.h"

#include <QColor>
#include <QString>
#include <QStringList>

class QPrinter;
class QWidget;

namespace window {

// A file dialog: its title, start folder, proposed file name and filters
// ("Adobe PDF Document(*.pdf)"), the first selected.
struct FileQuestion {
  QString title;
  QString folder;
  QString fileName;
  QStringList filters;
};

// What the FOLX reminder answered.
struct ReminderAnswer {
  bool goOn = false;           // false: the user cancelled the save
  bool dontRemindAgain = false;
};

class WindowPrompts {
 public:
  virtual ~WindowPrompts() = default;

  // An existing file to open; empty when cancelled.
  virtual QString openFile(QWidget* parent, const FileQuestion& question) = 0;
  // A file to write; the dialog asks before an existing file is replaced.
  // Empty when cancelled.
  virtual QString saveFile(QWidget* parent, const FileQuestion& question) = 0;
  // The print dialog over `printer`, offering pages 1..pageCount (page
  // choices only for more than one page). True on OK; the choice is then in
  // the printer's print range and from/to pages.
  virtual bool print(QWidget* parent, QPrinter& printer, int pageCount) = 0;

  // The close prompt for the document named `documentName` (its file name).
  virtual CloseSaveAnswer closeSave(QWidget* parent, const QString& documentName) = 0;
  virtual ReminderAnswer folxReminder(QWidget* parent) = 0;
  // The delete-page prompt for page `pageNumber` (1 on): true for "Delete".
  virtual bool deletePage(QWidget* parent, int pageNumber) = 0;
  // A colour from the colour dialog, starting at `initial`; invalid when
  // cancelled.
  virtual QColor chooseColor(QWidget* parent, const QColor& initial) = 0;
  virtual void about(QWidget* parent, const AboutInfo& info) = 0;

  // A file was written (an export): says so in `text` and offers to show it
  // in its folder. True when the user asked to see the folder.
  virtual bool written(QWidget* parent, const QString& title, const QString& text) = 0;

  // A warning in a message box (a library that did not load, a failed open,
  // save or export).
  virtual void warn(QWidget* parent, const QString& title, const QString& text) = 0;
};

}  // namespace window
