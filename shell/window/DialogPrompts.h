// The window's questions asked with the real dialogs: QFileDialog,
// QPrintDialog, QColorDialog, the shell's prompts and QMessageBox.
#pragma once

#include <QCoreApplication>

#include "shell/window/WindowPrompts.h"

namespace window {

// Answers the WindowPrompts questions with modal dialogs made for the one call, so the caller
// waits for the user and this class adds no fields of its own to keep between questions.
class DialogPrompts : public WindowPrompts {
  // Gives tr() to a class without Q_OBJECT, under this name as translation context.
  Q_DECLARE_TR_FUNCTIONS(window::DialogPrompts)

 public:
  QString openFile(QWidget* parent, const FileQuestion& question) override;
  QString saveFile(QWidget* parent, const FileQuestion& question) override;
  bool print(QWidget* parent, QPrinter& printer, int pageCount) override;
  CloseSaveAnswer closeSave(QWidget* parent, const QString& documentName) override;
  ReminderAnswer folxReminder(QWidget* parent) override;
  bool deletePage(QWidget* parent, int pageNumber) override;
  QColor chooseColor(QWidget* parent, const QColor& initial) override;
  void about(QWidget* parent, const AboutInfo& info) override;
  bool written(QWidget* parent, const QString& title, const QString& text) override;
  void warn(QWidget* parent, const QString& title, const QString& text) override;
};

}  // namespace window
