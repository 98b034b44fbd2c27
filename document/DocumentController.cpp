#include "document/DocumentController.h"

#include "engines/EntryTable.h"
#include "package/FolxPackage.h"
#include "pagemodel/PageDocument.h"
#include "platform/AppPaths.h"
#include "platform/Folders.h"
#include "platform/MessagePort.h"
#include "platform/RunFolder.h"
#include "platform/ScreenDpi.h"
#include "platform/Messages.h"
#include "platform/Text.h"

#include <QDateTime>
#include <QFileInfo>

#include <chrono>
#include <cstring>
#include <string>
#include <system_error>

namespace document {

using platform::WM_OPEN_STATUS;

platform::Result engineOpenFailure(int failure) {
  using platform::Failure;
  const auto result = [](Failure kind, const char* text) {
    return platform::Result::failure(kind, QString::fromLatin1(text));
  };
  switch (failure) {
    case QM_FAIL_UNREADABLE:
      return result(Failure::Unreadable, "the file cannot be read");
    case QM_FAIL_NOT_PUBLISHER:
      return result(Failure::NotPublisher, "it is not a Publisher document");
    case QM_FAIL_UNSUPPORTED_VERSION:
      return result(Failure::UnsupportedVersion, "this Publisher version is not supported");
    case QM_FAIL_DAMAGED:
      return result(Failure::Damaged, "the document is damaged");
    case QM_FAIL_TIME_LIMIT:
      return result(Failure::TimeLimit, "reading the document took too long");
    case QM_FAIL_OUTPUT:
      return result(Failure::Write, "the page documents could not be written");
    case QM_FAIL_NO_PAGES:
      return result(Failure::NoPages, "the document has no pages");
    default:
      return result(Failure::Other, "the document engine could not read it");
  }
}

QString documentBaseName(const QString& path) {
  const QString name = QFileInfo(path).fileName();
  const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
  return dot < 0 ? name : name.left(dot);
}

DocumentController::DocumentController(platform::MessagePort& mainWindow, EngineRequest& request,
                     QGraphicsScene* pagePanel)
    : mainWindow_(mainWindow), request_(request), pagePanel_(pagePanel) {
  // The history's steps and its saved state turn the document's changed state.
  QObject::connect(&history_, &QUndoStack::cleanChanged, &history_, [this] { reportChanges(); });
}

DocumentController::~DocumentController() {
  waitForOpenWorker();
  conversion_.waitForWorker();
}

void DocumentController::waitForOpenWorker() {
  if (!worker_.joinable()) return;
  // The worker may be waiting for the main thread to handle a message it
  // sent: keep handling them until it has ended.
  platform::handleMessagesWhile([this] { return workerRunning_.load(std::memory_order_acquire); });
  worker_.join();
}

platform::Result DocumentController::openDocument(const QString& path) {
  waitForOpenWorker();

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
        QStringLiteral("No work folder could be made in %1 to open %2.").arg(platform::prepareWorkPath(), path));
  const QString outputBase = folder + documentBaseName(path);

  // The request points into these until the next open.
  sourcePath_ = path;
  sourceUnits_ = path.toStdU16String();
  outputBaseUnits_ = outputBase.toStdU16String();
  EngineRequest filled{};
  filled.sourcePath = sourceUnits_.c_str();
  filled.outputBase = outputBaseUnits_.c_str();

  workFolder_ = folder;
  pages_.setWorkFolder(folder);

  filled.notifyWindow = &DocumentController::notifyWindow;
  filled.escapeText = &DocumentController::escapeText;
  filled.owner = &mainWindow_;
  request_ = filled;
  openFailure_ = {};

  workerRunning_.store(true, std::memory_order_release);
  for (int attempt = 0; attempt < 11; ++attempt) {
    try {
      worker_ = std::thread([this] {
        runOpen();
        workerRunning_.store(false, std::memory_order_release);
      });
      return {};
    } catch (const std::system_error&) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  }
  workerRunning_.store(false, std::memory_order_release);
  return platform::Result::failure(platform::Failure::Other,
                                   QStringLiteral("No thread could be started to open %1.").arg(path));
}

void DocumentController::runOpen() {
  exportFirst_ = 0;
  exportCount_ = 0;

  if (sourcePath().endsWith(QStringLiteral(".folx"), Qt::CaseInsensitive)) {
    openPackage();
    return;
  }

  const auto ready = engines::call(engines::kestrel::engineStart);
  if (!ready) {
    setFailure(platform::Failure::LibraryMissing,
               QStringLiteral("the document engine (%1) is not available")
                   .arg(engines::libraryFileName(engines::Library::Kestrel)));
    return;
  }
  if (*ready == 0) {
    setFailure(platform::Failure::LibraryMissing, QStringLiteral("the document engine is not ready"));
    return;
  }
  // Page units are screen pixels: the engine writes at the application's DPI.
  // An engine without this operation writes at 96 DPI.
  if (auto setResolution = reinterpret_cast<EngineSetResolutionFn>(engines::EntryTable::instance().entry(
          engines::kestrel::engineSetResolution.library, engines::kestrel::engineSetResolution.ordinal)))
    setResolution(platform::screenDpiX(), platform::screenDpiY());
  engines::call(engines::kestrel::engineConvert, &request_);
}

void DocumentController::setFailure(platform::Failure kind, const QString& reason) {
  openFailure_ = platform::Result::failure(
      kind, QStringLiteral("Cannot open %1: %2.").arg(sourcePath(), reason));
}

void DocumentController::beginOpenReport() {
  cursor_ = 0;
  openFailure_ = {};
  mainWindow_.send(WM_OPEN_STATUS, OS_BEGIN, 0);
  linkTextIds_.clear();
  linkPageNumbers_.clear();
  linkFlags_.clear();
}

void DocumentController::onEngineEvent(const EngineEvent& event) {
  const auto pagePair = [this] {
    return static_cast<intptr_t>((static_cast<uint32_t>(cursor_ + 1) << 16) |
                                 static_cast<uint32_t>(pageCount_));
  };
  switch (event.code) {
    case OS_BEGIN:
      beginOpenReport();
      break;
    case OS_PAGES_DONE:
      mainWindow_.send(WM_OPEN_STATUS, OS_PAGES_DONE, 0);
      break;
    case OS_DONE:
      mainWindow_.post(WM_OPEN_STATUS, OS_DONE, 0);
      break;
    case OS_PAGE: {
      const auto value = static_cast<uint32_t>(event.value1);
      cursor_ = static_cast<int>((value >> 16) - 1);
      pageCount_ = static_cast<int>(value & 0xFFFF);
      mainWindow_.send(WM_OPEN_STATUS, OS_PAGE, pagePair());
      break;
    }
    case OS_TEXT_LINK:
      linkTextIds_.push_back(event.value1);
      linkPageNumbers_.push_back(cursor_ + 1);
      linkFlags_.push_back(event.value2);
      mainWindow_.send(WM_OPEN_STATUS, OS_TEXT_LINK, 0);
      break;
    case OS_PAGE_DONE:
      mainWindow_.send(WM_OPEN_STATUS, OS_PAGE_DONE, pagePair());
      break;
    case OS_FAILED:
    {
      const platform::Result failure = engineOpenFailure(event.value1);
      setFailure(failure.failure(), failure.text());
    }
      mainWindow_.send(WM_OPEN_STATUS, OS_FAILED, event.value1);
      break;
    default:
      break;
  }
}

QString DocumentController::sourcePath() const { return sourcePath_; }

QString DocumentController::wholePageDocumentPath(int pageNumber) const {
  return pageDocumentPath(pageNumber) + QStringLiteral(".whole.svg");
}

QString DocumentController::pageDocumentPath(int pageNumber) const {
  return workFolder_ + documentBaseName(sourcePath()) + QLatin1Char('_') +
         QString::number(pageNumber) + QStringLiteral(".svg");
}

QString DocumentController::pagePdfDocumentPath(int pageNumber) const {
  return workFolder_ + documentBaseName(sourcePath()) + QLatin1Char('_') +
         QString::number(pageNumber) + QStringLiteral("_4pdf.svg");
}

intptr_t DocumentController::notifyWindow(void* owner, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  auto* port = static_cast<platform::MessagePort*>(owner);
  return port ? port->send(message, wParam, lParam) : 0;
}

const char* DocumentController::escapeText(const char* utf8) {
  // Kept per thread until the next call: the engine reads it at once.
  thread_local std::string escaped;
  QString text = platform::fromUtf8(utf8);
  text.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
  text.replace(QLatin1Char('"'), QStringLiteral("&quot;"));
  text.replace(QLatin1Char('\''), QStringLiteral("&apos;"));
  text.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
  text.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
  escaped = platform::toUtf8(text);
  return escaped.c_str();
}

}  // namespace document
