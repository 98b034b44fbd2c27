/*
 * Asks each question with a dialog that lives for one call and blocks until the user answers. The
 * two file questions share askFile, which differs only by accept mode. The close, reminder, delete
 * and about questions pass to the shell's own prompt classes, and the rest set up Qt's dialogs
 * here. A cancelled question comes back as a value the caller can test, such as an empty path, an
 * invalid color or false.
 */
#include "shell/window/DialogPrompts.h"

#include <QAbstractPrintDialog>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>

namespace window {

namespace {

// The dialog's default suffix: the extension of its first filter
// ("FOLX Document(*.folx)" gives "folx"), so that a name typed without one
// gets it before the dialog checks for an existing file.
QString firstSuffix(const QStringList& filters) {
  if (filters.isEmpty()) return {};
  const QString& filter = filters.first();
  const qsizetype star = filter.indexOf(QStringLiteral("*."));
  if (star < 0) return {};
  const qsizetype end = filter.indexOf(QRegularExpression(QStringLiteral("[;) ]")), star);
  // For "Images(*.png;*.jpg)" star is 7 and end is 12, so 3 characters from 9 on give "png".
  // Without a closing mark, -1 takes the rest of the text.
  return filter.mid(star + 2, end < 0 ? -1 : end - star - 2);
}

QString askFile(QWidget* parent, const FileQuestion& question, QFileDialog::AcceptMode mode) {
  QFileDialog dialog(parent, question.title, question.folder);
  dialog.setAcceptMode(mode);
  // Opening accepts just a file that exists; saving must also allow a new name.
  dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  dialog.setNameFilters(question.filters);
  if (!question.filters.isEmpty()) dialog.selectNameFilter(question.filters.first());
  if (mode == QFileDialog::AcceptSave) dialog.setDefaultSuffix(firstSuffix(question.filters));
  if (!question.fileName.isEmpty()) dialog.selectFile(question.fileName);
  // Blocks the parent's window rather than the whole application, while exec still waits for the
  // answer.
  dialog.setWindowModality(Qt::WindowModal);
  if (dialog.exec() != QDialog::Accepted) return {};
  const QStringList chosen = dialog.selectedFiles();
  return chosen.isEmpty() ? QString() : chosen.first();
}

}  // namespace

QString DialogPrompts::openFile(QWidget* parent, const FileQuestion& question) {
  return askFile(parent, question, QFileDialog::AcceptOpen);
}

QString DialogPrompts::saveFile(QWidget* parent, const FileQuestion& question) {
  return askFile(parent, question, QFileDialog::AcceptSave);
}

bool DialogPrompts::print(QWidget* parent, QPrinter& printer, int pageCount) {
  QPrintDialog dialog(&printer, parent);
  dialog.setWindowTitle(tr("Print"));
  // The range offered is also the one preset, and all pages are chosen at first. The dialog stores
  // the user's choices in the caller's printer, which holds them once this returns true.
  dialog.setMinMax(1, pageCount);
  printer.setFromTo(1, pageCount);
  printer.setPrintRange(QPrinter::AllPages);
  QAbstractPrintDialog::PrintDialogOptions options = dialog.options();
  // With a single page there is nothing to pick from, so range and selection are offered from two
  // pages on.
  options.setFlag(QAbstractPrintDialog::PrintPageRange, pageCount > 1);
  options.setFlag(QAbstractPrintDialog::PrintSelection, pageCount > 1);
  options.setFlag(QAbstractPrintDialog::PrintCurrentPage, false);
  dialog.setOptions(options);
  return dialog.exec() == QDialog::Accepted;
}

CloseSaveAnswer DialogPrompts::closeSave(QWidget* parent, const QString& documentName) {
  return CloseSavePrompt::ask(parent, documentName);
}

ReminderAnswer DialogPrompts::folxReminder(QWidget* parent) {
  ReminderAnswer answer;
  // On Cancel dontRemindAgain is not written and keeps its initial value.
  answer.goOn = FolxReminder::ask(parent, &answer.dontRemindAgain);
  return answer;
}

bool DialogPrompts::deletePage(QWidget* parent, int pageNumber) {
  return DeletePagePrompt::ask(parent, pageNumber);
}

QColor DialogPrompts::chooseColor(QWidget* parent, const QColor& initial) {
  // getColor returns an invalid color when cancelled, so callers test isValid.
  return QColorDialog::getColor(initial, parent, tr("Color"));
}

void DialogPrompts::about(QWidget* parent, const AboutInfo& info) { AboutDialog::show(parent, info); }

bool DialogPrompts::written(QWidget* parent, const QString& title, const QString& text) {
  QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, parent);
  // Keeps a name with "<" or "&" in it from being read as markup.
  box.setTextFormat(Qt::PlainText);
  QPushButton* show = box.addButton(tr("Show in Folder"), QMessageBox::ActionRole);
  // Return just closes the box; opening the folder takes a deliberate click.
  box.setDefaultButton(QMessageBox::Ok);
  box.exec();
  // exec gives no meaningful code for a button added by text, so the clicked button itself is
  // compared.
  return box.clickedButton() == show;
}

void DialogPrompts::warn(QWidget* parent, const QString& title, const QString& text) {
  QMessageBox::warning(parent, title, text);
}

}  // namespace window
