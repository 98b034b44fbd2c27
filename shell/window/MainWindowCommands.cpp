// The document commands of the main window: Open, Save, Save As, Close, Print, the
// conversions and About, and the progress of the exports they start.
#include "shell/window/MainWindow.h"

#include "document/PrintPipeline.h"
#include "platform/FileManager.h"
#include "platform/Folders.h"
#include "shell/window/AppMenu.h"
#include "shell/window/AppSettings.h"
#include "shell/window/EditHistory.h"
#include "shell/window/ObjectEditing.h"
#include "shell/window/ProgressReport.h"
#include "shell/window/Ribbon.h"
#include "shell/window/WindowPrompts.h"

#include <QDir>
#include <QGraphicsView>
#include <QLabel>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QStandardPaths>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

namespace window {

namespace {

// `path` with `suffix` (no dot) added when its name has none of `known`.
QString withSuffix(const QString& path, const QString& suffix, const QStringList& known) {
  const QString present = QFileInfo(path).suffix();
  for (const QString& s : known)
    if (present.compare(s, Qt::CaseInsensitive) == 0) return path;
  return path + QLatin1Char('.') + suffix;
}

const QStringList kPictureSuffixes = {QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("gif"),
                                      QStringLiteral("tiff"), QStringLiteral("bmp")};

}  // namespace

// --- Open -------------------------------------------------------------------

void MainWindow::openCommand() {
  if (busy()) return;
  hideAppMenu();
  // The dialog first, so that cancelling it leaves the open document as it is.
  const FileQuestion question{tr("Open file"), dialogFolder(), {},
                              {tr("Microsoft Publisher / FOLX files (*.pub *.folx)")}};
  const QString path = prompts_->openFile(this, question);
  if (path.isEmpty()) return;
  rememberFolder(path);
  if (confirmClose()) beginOpen(path);
}

void MainWindow::openRecent(const QString& path) {
  if (busy() || (documentOpen_ && path == documentPath_)) return;
  // After the click that chose it has been handled.
  if (QFileInfo(path).isFile()) {
    QMetaObject::invokeMethod(this, [this, path] {
      if (confirmClose()) beginOpen(path);
    }, Qt::QueuedConnection);
  } else {
    settings_->removeRecent(path);
    QMetaObject::invokeMethod(this, &MainWindow::rebuildRecentList, Qt::QueuedConnection);
  }
}

void MainWindow::openDropped(const QString& path) {
  if (busy() || path.isEmpty()) return;
  // After the drop has been answered.
  QMetaObject::invokeMethod(this, [this, path] {
    if (confirmClose()) beginOpen(path);
  }, Qt::QueuedConnection);
}

QString MainWindow::dialogFolder() const {
  if (documentOpen_) {
    const QString folder = QFileInfo(documentPath_).absolutePath();
    if (QFileInfo(folder).isDir()) return folder;
  }
  // A folder that is not there would reach the dialog as a file name.
  const QString last = settings_->lastFolder();
  if (!last.isEmpty() && QFileInfo(last).isDir()) return last;
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (!documents.isEmpty() && QFileInfo(documents).isDir()) return documents;
  return QDir::homePath();
}

void MainWindow::rememberFolder(const QString& chosenFile) {
  settings_->setLastFolder(QFileInfo(chosenFile).absolutePath());
}

// --- Save and close ---------------------------------------------------------

void MainWindow::saveCommand() {
  if (!documentOpen_ || busy()) return;
  if (saveTarget_.isEmpty()) {
    saveAsCommand();
    return;
  }
  writePackage(saveTarget_);
}

void MainWindow::saveAsCommand() {
  if (!documentOpen_ || busy()) return;
  if (settings_->savingRemindEnabled()) {
    const ReminderAnswer answer = prompts_->folxReminder(this);
    if (!answer.goOn) return;
    settings_->setSavingRemind(!answer.dontRemindAgain);
  }
  saveStep(true);
}

MainWindow::SaveResult MainWindow::saveStep(bool ask) {
  if (!ask && !saveTarget_.isEmpty()) return writePackage(saveTarget_);
  const FileQuestion question{tr("Save file"), dialogFolder(),
                              document::documentBaseName(documentPath_),
                              {tr("FOLX Document(*.folx)")}};
  QString path = prompts_->saveFile(this, question);
  if (path.isEmpty()) return SaveResult::Cancelled;
  rememberFolder(path);
  return writePackage(withSuffix(path, QStringLiteral("folx"), {QStringLiteral("folx")}));
}

MainWindow::SaveResult MainWindow::writePackage(const QString& path) {
  // Typing under way is a step of its own before the history is marked saved.
  history_->prepare();
  const QString absolute = QFileInfo(path).absoluteFilePath();
  const platform::Result saved = controller_->saveDocument(absolute);
  if (!saved) {
    prompts_->warn(this, tr("Save file"), saved.text());
    return SaveResult::Failed;
  }
  // The package is the document's file from now on.
  documentPath_ = absolute;
  saveTarget_ = absolute;
  appMenu_->setCurrentDocument(documentPath_);
  settings_->addRecent(documentPath_);
  rebuildRecentList();
  updateTitle();
  showStatusMessage(tr("Saved %1").arg(QFileInfo(absolute).fileName()));
  return SaveResult::Saved;
}

void MainWindow::showStatusMessage(const QString& text) {
  statusMessage_->setText(text);
  statusMessageTimer_->start();
}

void MainWindow::closeCommand() {
  if (busy()) return;
  closePrompt();
}

bool MainWindow::closePrompt() {
  if (!confirmClose()) return false;
  closeDocument();
  return true;
}

bool MainWindow::confirmClose() {
  if (!documentOpen_ || !controller_->hasUnsavedChanges()) return true;
  switch (prompts_->closeSave(this, QFileInfo(documentPath_).fileName())) {
    case CloseSaveAnswer::Save:
      // Only a save that wrote the package goes on: a cancelled save
      // dialog or a failed save returns to the document with its changes.
      return saveStep(false) == SaveResult::Saved;
    case CloseSaveAnswer::DontSave:
      return true;
    case CloseSaveAnswer::Cancel:
    default:
      return false;
  }
}

// --- Print and the conversions ---------------------------------------------

void MainWindow::printCommand() {
  if (!documentOpen_ || busy()) return;
  history_->prepare();  // typing under way flows through its story first
  const int pageCount = controller_->pageList().count();
  if (!prompts_->print(this, *printer_, pageCount)) return;

  int first = 0;
  int count = pageCount;
  if (printer_->printRange() == QPrinter::PageRange) {
    const int from = std::clamp(printer_->fromPage(), 1, pageCount);
    const int to = std::clamp(printer_->toPage(), from, pageCount);
    first = from - 1;
    count = to - from + 1;
  } else if (printer_->printRange() == QPrinter::Selection) {
    count = 1;
  }
  const QString output = document::printOutputPath(controller_->workFolder());
  QFile::remove(output);
  export_ = ExportJob{Export::Image, true, {}, output, count};
  if (!controller_->exportPageImages(output, first, count, document::PageImageMode::Print)) {
    export_.reset();
    prompts_->warn(this, tr("Print"), tr("The pages could not be prepared for printing."));
    emit exportEnded(false);
    return;
  }
  setInputEnabled(false);
}

void MainWindow::exportCommand(Export kind) {
  if (!documentOpen_ || busy()) return;
  history_->prepare();  // typing under way flows through its story first
  FileQuestion question{tr("Save file"), dialogFolder(),
                        document::documentBaseName(documentPath_), {}};
  QString suffix;
  switch (kind) {
    case Export::Pdf:
      question.filters = {tr("Adobe PDF Document(*.pdf)")};
      suffix = QStringLiteral("pdf");
      break;
    case Export::Word:
      question.filters = {tr("Microsoft Word Document(*.docx)")};
      suffix = QStringLiteral("docx");
      break;
    case Export::PowerPoint:
      question.filters = {tr("Microsoft PowerPoint Document(*.pptx)")};
      suffix = QStringLiteral("pptx");
      break;
    case Export::Image:
      question.filters = {tr("Portable Network Graphic (*.png)"),
                          tr("Joint Photographic Experts Group (*.jpg)"),
                          tr("Graphics Interchange Format (*.gif)"),
                          tr("Tagged Image File Format (*.tiff)"),
                          tr("Window Bitmap (*.bmp)")};
      suffix = QStringLiteral("png");
      break;
  }
  QString target = prompts_->saveFile(this, question);
  if (target.isEmpty()) return;
  rememberFolder(target);
  target = QFileInfo(withSuffix(target, suffix, kind == Export::Image ? kPictureSuffixes : QStringList{suffix}))
               .absoluteFilePath();

  // The PDF and the pictures are written in the work folder and replace the
  // target only once complete; the Office export does the same on its own.
  const QString staging = controller_->workFolder() + QStringLiteral("export/");
  const int pageCount = controller_->pageList().count();
  ExportJob job{kind, false, target, target, pageCount};
  bool started = false;
  switch (kind) {
    case Export::Pdf:
      job.output = staging + QFileInfo(target).fileName();
      started = QDir().mkpath(staging) && controller_->exportPdf(job.output);
      break;
    case Export::Word:
    case Export::PowerPoint:
      started = controller_->exportOffice(
          target, kind == Export::Word ? engines::OfficeKind::Word : engines::OfficeKind::PowerPoint);
      break;
    case Export::Image:
      job.output = staging + QFileInfo(target).fileName();
      // (0, 0): every page, as pictures named from the output.
      started = QDir().mkpath(staging) && controller_->exportPageImages(job.output, 0, 0);
      break;
  }
  if (!started) {
    prompts_->warn(this, tr("Save file"),
                   tr("Cannot write %1: the export could not start.").arg(target));
    emit exportEnded(false);
    return;
  }
  export_ = job;
  setInputEnabled(false);
}

void MainWindow::aboutCommand() {
  if (busy()) return;
  AboutInfo info;
  info.version = QStringLiteral(QUILLMARK_VERSION);
  info.home = settings_->homeAddress();
  info.support = settings_->supportAddress();
  prompts_->about(this, info);
}

void MainWindow::addTextCommand() {
  if (documentOpen_ && !busy()) objects_->addText();
}

// --- The end of an export -------------------------------------------------

void MainWindow::finishExport(const platform::Result& result) {
  progress_->finish();
  setInputEnabled(true);
  if (!export_) return;
  const ExportJob job = *export_;
  export_.reset();
  updateActions();

  // The PDF and the pictures were written in the work folder: they replace
  // the targets now.
  QString why = result.text();
  QString shown = job.target;  // what the file manager shows
  bool written = result.ok();
  if (written && !job.print && job.kind == Export::Pdf) {
    const platform::Result moved = document::replaceFile(job.output, job.target);
    written = moved.ok();
    why = moved.text();
  } else if (written && !job.print && job.kind == Export::Image) {
    for (int n = 1; written && n <= job.pages; ++n) {
      shown = document::pageImageFile(job.target, job.pages, n);
      const platform::Result moved = document::replaceFile(document::pageImageFile(job.output, job.pages, n), shown);
      written = moved.ok();
      why = moved.text();
    }
  }
  if (!job.print && job.output != job.target)
    platform::removeFolder(QFileInfo(job.output).absolutePath() + QLatin1Char('/'));

  if (!written) {
    const QString text = job.print ? tr("Printing failed: %1.").arg(why)
                                   : tr("Cannot write %1: %2.").arg(job.target, why);
    prompts_->warn(this, job.print ? tr("Print") : tr("Save file"), text);
  } else if (!job.print) {
    // Showing the folder is the user's choice, offered with the message.
    if (prompts_->written(this, tr("Save file"),
                          tr("%1 was written.").arg(QFileInfo(shown).fileName())))
      platform::showInFileManager(shown);
  }
  emit exportEnded(written);
}

}  // namespace window
