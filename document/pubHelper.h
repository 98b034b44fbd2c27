// The document controller: opens a document through the document engine (or
// from a package), keeps its work folder and the engine's bookkeeping, and
// names every per-page file in the work folder.
//
// An open has three stages: openDocument() prepares the work folder and the
// EngineRequest on the main thread and starts the open worker; the worker
// calls the engine, whose events the main thread handles one by one
// (onEngineEvent, while the worker waits); the completion is posted to the
// main window, which then builds the pages.
#pragma once

#include "engines/records.h"

#include <QString>

#include <atomic>
#include <thread>
#include <vector>

class QGraphicsScene;

namespace platform {
class MessagePort;
}

namespace document {

// What openDocument() answers: whether the worker started, and why not.
struct OpenStart {
  bool started = false;
  QString error;
};

// A text for the user for each QmOpenFailure.
QString openFailureText(int failure);

// The document base name: the file name without the text after its last dot
// ("Flyer.v2.pub" gives "Flyer.v2"; a name without a dot is used whole).
QString documentBaseName(const QString& path);

class pubHelper {
 public:
  // `mainWindow` receives the open statuses; `request` is the main window's
  // record, reused by every open; `pagePanel` parents the page views.
  pubHelper(platform::MessagePort& mainWindow, EngineRequest& request,
            QGraphicsScene* pagePanel = nullptr);
  ~pubHelper();  // waits for a running open worker
  pubHelper(const pubHelper&) = delete;
  pubHelper& operator=(const pubHelper&) = delete;

  // Main thread. Makes a new work folder, fills the request and starts the
  // open worker without waiting for it. A path that does not fit the
  // request (260 UTF-16 units or more, terminator included) is refused.
  OpenStart openDocument(const QString& path);

  // Main thread: handles WM_ENGINE_EVENT.
  void onEngineEvent(const EngineEvent& event);

  // Main thread: waits until the open worker has ended, handling the
  // messages it sends meanwhile. Called before the next open and on
  // destruction.
  void waitForOpenWorker();
  bool openWorkerRunning() const { return workerRunning_.load(); }

  int pageCount() const { return pageCount_; }
  int cursor() const { return cursor_; }
  QString workFolder() const { return workFolder_; }
  QString sourcePath() const;
  QString pageDocumentPath(int pageNumber) const;
  QString pagePdfDocumentPath(int pageNumber) const;

  // The text links reported by the engine since the last OS_BEGIN.
  const std::vector<int>& linkTextIds() const { return linkTextIds_; }
  const std::vector<int>& linkPageNumbers() const { return linkPageNumbers_; }
  const std::vector<int>& linkFlags() const { return linkFlags_; }

  // Why the last open produced no pages, empty when nothing went wrong.
  QString openFailure() const { return openFailure_; }

  QString exportPath() const { return exportPath_; }
  int exportFirstPage() const { return exportFirst_; }
  int exportPageCount() const { return exportCount_; }

  // The request callbacks handed to the engine.
  static intptr_t notifyWindow(void* owner, uint32_t message, uintptr_t wParam, intptr_t lParam);
  static const char* escapeText(const char* utf8);

 private:
  void runOpen();
  void openPackage();
  void setFailure(const QString& reason);

  platform::MessagePort& mainWindow_;
  QString workFolder_;
  EngineRequest& request_;
  QGraphicsScene* pagePanel_;
  int cursor_ = -1;
  int pageCount_ = 0;
  std::vector<int> linkTextIds_;
  std::vector<int> linkPageNumbers_;
  std::vector<int> linkFlags_;
  QString exportPath_;
  int exportFirst_ = 0;
  int exportCount_ = 0;
  QString openFailure_;

  std::thread worker_;
  std::atomic<bool> workerRunning_{false};
};

}  // namespace document
