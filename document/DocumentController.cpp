/*
 * Opens a document on a worker thread and passes on what the export helpers report as the
 * controller's own signals. openDocument() fills the request and starts runOpen(); the engine's
 * events come back through onMainThread() as queued calls, and openWorkerEnded() is queued after
 * them, so it can judge the open from the state they left. The number in openRun_ ties a queued
 * call to its open, and stopWork() raises it to drop what is still waiting. For exports,
 * exportKind_ is the shared state: while it is empty, progress reports are not passed on.
 */
#include "document/DocumentController.h"

#include "engines/LibraryLoader.h"
#include "package/FolxPackage.h"
#include "pagemodel/PageDocument.h"
#include "platform/AppPaths.h"
#include "platform/Folders.h"
#include "platform/RunFolder.h"
#include "platform/ScreenDpi.h"
#include "platform/Text.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>

#include <chrono>
#include <cstring>
#include <string>
#include <system_error>

namespace document {

// Gives the reason alone, without the file name; onEngineEvent() puts it into the full sentence
// through openFailureOf(). A code not listed becomes Failure::Other, so an unknown failure still
// fails the open.
platform::Result engineOpenFailure(int failure) {
  using platform::Failure;
  const auto result = [](Failure kind, const char* text) {
    // The texts below are merely marked for translation where they stand; the lookup happens here,
    // in the language set when the failure is reported.
    return platform::Result::failure(kind, QCoreApplication::translate("DocumentController", text));
  };
  switch (failure) {
    case QM_FAIL_UNREADABLE:
      return result(Failure::Unreadable, QT_TRANSLATE_NOOP("DocumentController", "the file cannot be read"));
    case QM_FAIL_NOT_PUBLISHER:
      return result(Failure::NotPublisher, QT_TRANSLATE_NOOP("DocumentController", "it is not a Publisher document"));
    case QM_FAIL_UNSUPPORTED_VERSION:
      return result(Failure::UnsupportedVersion,
                    QT_TRANSLATE_NOOP("DocumentController", "this Publisher version is not supported"));
    case QM_FAIL_DAMAGED:
      return result(Failure::Damaged, QT_TRANSLATE_NOOP("DocumentController", "the document is damaged"));
    case QM_FAIL_TIME_LIMIT:
      return result(Failure::TimeLimit, QT_TRANSLATE_NOOP("DocumentController", "reading the document took too long"));
    case QM_FAIL_OUTPUT:
      return result(Failure::Write, QT_TRANSLATE_NOOP("DocumentController", "the page documents could not be written"));
    case QM_FAIL_NO_PAGES:
      return result(Failure::NoPages, QT_TRANSLATE_NOOP("DocumentController", "the document has no pages"));
    default:
      return result(Failure::Other, QT_TRANSLATE_NOOP("DocumentController", "the document engine could not read it"));
  }
}

QString documentBaseName(const QString& path) {
  // The folders are cut off first, so a dot in a folder name does not count: "a.b/Flyer" gives
  // "Flyer". A name whose one dot comes first, such as ".pub", gives an empty base name.
  const QString name = QFileInfo(path).fileName();
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  return dot < 0 ? name : name.left(dot);
}

DocumentController::DocumentController(QObject* parent) : QObject(parent) {
  // The history's steps and its saved state turn the document's changed state.
  connect(&history_, &QUndoStack::cleanChanged, this, [this] { reportChanges(); });
  connect(&conversion_, &ConversionPipeline::started, this, [this] {
    // The pipeline sends started() for a PDF and for an Office export's PDF stage alike; the kind
    // kept here tells the two apart.
    if (exportKind_) emit exportStarted(*exportKind_);
  });
  connect(&conversion_, &ConversionPipeline::progress, this, [this](int done, int total) {
    if (exportKind_) emit exportProgress(done, total);
  });
  // Ends PDF exports; an Office export ends through OfficeExport::finished below, after its second
  // stage.
  connect(&conversion_, &ConversionPipeline::finished, this, [this](bool written) {
    finishExport(written ? platform::Result{}
                         : platform::Result::failure(
                               platform::Failure::Write,
                               QCoreApplication::translate("DocumentController", "the PDF could not be written")));
  });
  OfficeExport& office = conversion_.office();
  connect(&office, &OfficeExport::step, this, [this](OfficeStep step) {
    if (exportKind_) emit conversionStep(step);
  });
  connect(&office, &OfficeExport::pageConverted, this, [this](int done, int total) {
    if (exportKind_) emit conversionProgress(done, total);
  });
  // `office` names a member of conversion_, not a local object, so the captured reference stays
  // valid after the constructor returns.
  connect(&office, &OfficeExport::finished, this, [this, &office] {
    finishExport(office.written() ? platform::Result{}
                                  : platform::Result::failure(platform::Failure::Write, office.error()));
  });
  connect(&pageImages_, &PageImageRun::started, this, [this](bool printing) {
    if (exportKind_) emit exportStarted(printing ? ExportKind::Print : ExportKind::Images);
  });
  connect(&pageImages_, &PageImageRun::progress, this, [this](int done, int total) {
    if (exportKind_) emit exportProgress(done, total);
  });
  connect(&pageImages_, &PageImageRun::finished, this, &DocumentController::finishPageImages);
}

DocumentController::~DocumentController() {
  // What still runs ends without reporting.
  exportKind_.reset();
  stopWork();
  // What shows the items lets go of them before they go.
  emit pagesDropping();
}

void DocumentController::onMainThread(std::function<void()> call) {
  // The run number is read on the calling thread when the call is queued and compared when it is
  // delivered. If openRun_ went from 4 to 5 in between, the call belongs to open 4 and is dropped.
  QMetaObject::invokeMethod(
      this, [this, run = openRun_.load(), call = std::move(call)]() mutable {
        if (run == openRun_.load()) call();
      },
      Qt::QueuedConnection);
}

void DocumentController::joinOpenWorker() {
  // A std::thread must be joined before it is assigned again or destroyed, or the program
  // terminates. The test lets this be called repeatedly, and when no worker was ever started.
  if (worker_.joinable()) worker_.join();
}

void DocumentController::stopWork() {
  // Blocks until the worker has returned. The join has to come before the increment:
  // onMainThread() reads openRun_ as it queues, so an event sent after an early increment would
  // carry the new number and be delivered.
  joinOpenWorker();
  ++openRun_;  // what the open has queued is dropped
  opening_ = false;
  // A PDF worker runs to its end (it never waits for this thread); an
  // export library is made to finish; a picture run stops between pages.
  const std::optional<ExportKind> kind = exportKind_;
  exportKind_.reset();  // what the ended export reports from here on is not its end
  conversion_.finishNow();
  pageImages_.stop();
  // Asked after finishNow(), when the PDF's outcome is settled: a PDF completed while the document
  // was closing still counts as a success, and the other kinds report the closing. The destructor
  // empties exportKind_ beforehand, so nothing is emitted from there.
  if (kind)
    emit exportFinished(
        *kind == ExportKind::Pdf && conversion_.lastExportWritten()
            ? platform::Result{}
            : platform::Result::failure(platform::Failure::Other,
                                        QCoreApplication::translate("DocumentController", "the document was closed")));
}

platform::Result DocumentController::openDocument(const QString& path) {
  if (opening_ || exporting())
    return platform::Result::failure(
        platform::Failure::Other,
        QCoreApplication::translate("DocumentController", "Cannot open %1: the document is busy.").arg(path));
  joinOpenWorker();  // a worker that has ended still has to be joined

  // Each open gets a folder of its own inside this run's folder, so that no
  // other open, and no other run of the program, can touch its files.
  const QString runFolder = platform::runFolder();
  const QString folder =
      runFolder.isEmpty()
          ? QString()
          : platform::makeFreshFolder(
                runFolder, QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh-mm-ss")));
  if (folder.isEmpty())
    return platform::Result::failure(
        platform::Failure::WorkFolder,
        QCoreApplication::translate("DocumentController", "No work folder could be made in %1 to open %2.")
            .arg(platform::prepareWorkPath(), path));
  // Joined without a separator, so the folder has to end with one; the page document paths below
  // are built in the same way.
  const QString outputBase = folder + documentBaseName(path);

  sourcePath_ = path;
  engines::EngineRequest filled;
  filled.sourcePath = path;
  filled.outputBase = outputBase;

  workFolder_ = folder;
  pages_.setWorkFolder(folder);

  // Called on the open worker: each event is queued to the main thread.
  filled.report = [this](const engines::EngineEvent& event) {
    // The event is captured by value, because the queued call runs after report() has returned to
    // the engine.
    onMainThread([this, event] { onEngineEvent(event); });
  };
  filled.escapeText = &DocumentController::escapeText;
  request_ = filled;
  // All of this is reset before the thread starts, since the worker may write its failure at once.
  // Raising openRun_ here gives this open's calls a number no earlier queued call carries.
  openFailure_ = {};
  workerFailure_ = {};
  openEnded_ = false;
  packageCount_ = 0;
  ++openRun_;

  // Starting a thread can fail for a passing lack of system resources, so it is tried 11 times
  // with a pause of 100 ms after each failure. The main thread is held for at least 1.1 seconds
  // before the open is given up.
  for (int attempt = 0; attempt < 11; ++attempt) {
    try {
      worker_ = std::thread([this] {
        runOpen();
        // Queued after every event the worker sent.
        onMainThread([this] { openWorkerEnded(); });
      });
      // Setting this after the thread has started is in time: the worker's calls are queued to
      // this thread and cannot run before it returns to its event loop.
      opening_ = true;
      return {};
    } catch (const std::system_error&) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  }
  return platform::Result::failure(
      platform::Failure::Other,
      QCoreApplication::translate("DocumentController", "No thread could be started to open %1.").arg(path));
}

void DocumentController::openWorkerEnded() {
  joinOpenWorker();
  if (!opening_) return;
  // The join above makes the worker's write visible here. Its failure is kept apart from
  // openFailure_, which OS_BEGIN clears on this thread, and it replaces a failure that an event
  // reported.
  if (!workerFailure_.ok()) openFailure_ = workerFailure_;

  // Has to be the same test as in runOpen(), which chose the worker's path by it.
  const bool package = sourcePath().endsWith(QStringLiteral(".folx"), Qt::CaseInsensitive);
  if (package) {
    // The package's pages and items are made here, on the main thread,
    // from the files the worker unpacked.
    pageCount_ = packageCount_;
    // Lists left by an earlier build are emptied before the package pages are made. A package's
    // pages are made whatever openStage_ says; with a count of 0 the loop makes none.
    pageItems_.clear();
    builtPageNumbers_.clear();
    if (pageCount_ > 0) pageSizes_.assign(static_cast<size_t>(pageCount_), {});
    for (int i = 0; i < pageCount_; ++i) loadPackagePage(i);
    if (folx_) folx_->clearPackageFolder();
    finishPackagePages();
  } else if (openEnded_ && openFailure_.ok() && openStage_ != OpenStage::PageDocuments) {
    // Reached when the engine reported its end without a failure. Building runs on this thread
    // with opening_ still true, so a slot that calls openDocument() meanwhile is told the document
    // is busy.
    if (openStage_ == OpenStage::Pages) {
      if (pageCount_ > 0) emit buildingPages(pageCount_);
      buildPages();
    } else {
      buildPages(1);
    }
  }
  // Cleared before the closing signal, so that a slot of opened() or openFailed() can start the
  // next open.
  opening_ = false;

  // Exactly one signal ends the open. A recorded failure goes first as the most precise reason;
  // the page count is tested last, because building the pages can change it.
  if (!openFailure_.ok()) {
    emit openFailed(openFailure_);
  } else if (!openEnded_) {
    emit openFailed(
        openFailureOf(platform::Failure::Damaged,
                      QCoreApplication::translate("DocumentController", "the document engine stopped before the end")));
  } else if (pageCount_ <= 0) {
    emit openFailed(openFailureOf(platform::Failure::NoPages,
                                  QCoreApplication::translate("DocumentController", "it has no pages")));
  } else {
    emit opened();
  }
}

// Runs on the worker, so failures are kept with setFailure() and no signal is emitted here;
// openWorkerEnded() reports them.
void DocumentController::runOpen() {
  if (sourcePath().endsWith(QStringLiteral(".folx"), Qt::CaseInsensitive)) {
    openPackage();
    return;
  }

  engines::DocumentEngine* engine = engines::documentEngine();
  if (!engine) {
    setFailure(platform::Failure::LibraryMissing,
               QCoreApplication::translate("DocumentController", "the document engine (%1) is not available")
                   .arg(engines::libraryFileName(engines::Library::Kestrel)));
    return;
  }
  if (!engine->isReady()) {
    setFailure(platform::Failure::LibraryMissing,
               QCoreApplication::translate("DocumentController", "the document engine is not ready"));
    return;
  }
  // Page units are screen pixels: the engine writes at the application's DPI.
  engine->setResolution(platform::screenDpiX(), platform::screenDpiY());
  // The engine's text becomes the reason within the "Cannot open" sentence; its failure kind is
  // replaced by Other.
  if (const platform::Result converted = engine->convert(request_); !converted)
    setFailure(platform::Failure::Other, converted.text());
}

platform::Result DocumentController::openFailureOf(platform::Failure kind, const QString& reason) const {
  // Both values go into one arg() call, which fills the places in a single pass; with chained
  // calls, a "%2" within the path would be taken for a place.
  return platform::Result::failure(
      kind, QCoreApplication::translate("DocumentController", "Cannot open %1: %2.").arg(sourcePath(), reason));
}

// On the worker: kept until the worker has ended.
void DocumentController::setFailure(platform::Failure kind, const QString& reason) {
  workerFailure_ = openFailureOf(kind, reason);
}

void DocumentController::beginOpenReport() {
  cursor_ = 0;
  openFailure_ = {};
  // The three link lists are parallel: entry i of each describes the same link, so they are
  // cleared and filled together.
  linkTextIds_.clear();
  linkPageNumbers_.clear();
  linkFlags_.clear();
  emit openStarted();
}

void DocumentController::onEngineEvent(const engines::EngineEvent& event) {
  switch (event.code) {
    case OS_BEGIN:
      beginOpenReport();
      break;
    case OS_PAGES_DONE:
      emit pagesRead();
      break;
    case OS_DONE:
    case OS_FOLX_DONE:
      // Merely noted here; the open ends in openWorkerEnded(), once the worker has returned.
      openEnded_ = true;
      break;
    case OS_PAGE: {
      // The upper 16 bits hold the page number from 1, the lower 16 the page count: 0x0003000A is
      // page 3 of 10, giving cursor_ 2 and pageCount_ 10. Unsigned, the shift brings in no sign
      // bits for page numbers from 32768 up.
      const auto value = static_cast<uint32_t>(event.value1);
      cursor_ = static_cast<int>((value >> 16) - 1);
      pageCount_ = static_cast<int>(value & 0xFFFF);
      emit pageReading(cursor_ + 1, pageCount_);
      break;
    }
    case OS_TEXT_LINK:
      linkTextIds_.push_back(event.value1);
      // A link event carries no page number; it belongs to the page the last OS_PAGE named, so the
      // order of events matters.
      linkPageNumbers_.push_back(cursor_ + 1);
      linkFlags_.push_back(event.value2);
      break;
    case OS_PAGE_DONE:
      emit openProgress(cursor_ + 1, pageCount_);
      break;
    case OS_FAILED: {
      const platform::Result failure = engineOpenFailure(event.value1);
      openFailure_ = openFailureOf(failure.failure(), failure.text());
      break;
    }
    default:
      break;
  }
}

QString DocumentController::sourcePath() const { return sourcePath_; }

QString DocumentController::wholePageDocumentPath(int pageNumber) const {
  return pageDocumentPath(pageNumber) + QStringLiteral(".whole.svg");
}

QString DocumentController::pageDocumentPath(int pageNumber) const {
  // Page 3 of "Flyer.pub" is "Flyer_3.svg" in the work folder; its whole copy is
  // "Flyer_3.svg.whole.svg" and its PDF variant "Flyer_3_4pdf.svg".
  return workFolder_ + documentBaseName(sourcePath()) + QLatin1Char('_') +
         QString::number(pageNumber) + QStringLiteral(".svg");
}

QString DocumentController::pagePdfDocumentPath(int pageNumber) const {
  return workFolder_ + documentBaseName(sourcePath()) + QLatin1Char('_') +
         QString::number(pageNumber) + QStringLiteral("_4pdf.svg");
}

QByteArray DocumentController::escapeText(const QByteArray& utf8) {
  QString text = QString::fromUtf8(utf8);
  // The ampersand has to go first: replaced later, it would also hit the ampersands the other
  // replacements put in, turning "&lt;" into "&amp;lt;".
  text.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
  text.replace(QLatin1Char('"'), QStringLiteral("&quot;"));
  text.replace(QLatin1Char('\''), QStringLiteral("&apos;"));
  text.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
  text.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
  return text.toUtf8();
}

}  // namespace document
