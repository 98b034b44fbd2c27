// The main window's side of a Word or PowerPoint export, once the PDF stage
// has posted its request: loads the export library and starts it
// (WM_RUN_OFFICE_EXPORT), follows its reports (WM_OFFICE_PROGRESS) and, when
// it has produced a document, puts that document in the target's place and
// cleans up the work folders of the export (takeOverOfficeResult).
//
// Used by the main window and by the headless driver alike; every function
// runs on the main thread unless said otherwise. The stage tells whether an
// export is under way, so that a caller can wait for its end.
#pragma once

#include "engines/records.h"
#include "platform/Result.h"

#include <QString>

#include <atomic>
#include <cstdint>

namespace platform {
class MessagePort;
}

namespace document {

class OfficeExport {
 public:
  enum class Stage {
    Idle,         // no export since start
    BuildingPdf,  // the worker writes the intermediate PDF
    Requested,    // the request is posted to the main window
    Converting,   // the export library runs; its report 5 ends the stage
    Finished      // written() and error() tell how it went
  };

  // `mainWindow` receives the library's reports; it outlives this object.
  explicit OfficeExport(platform::MessagePort& mainWindow);

  // Where the export library is loaded from (default: platform::libraryFolder()).
  void setLibraryFolder(const QString& folder) { libraryFolder_ = folder; }
  QString libraryFolder() const;
  // Shows the written document in the file manager; off for headless runs.
  void setRevealResult(bool on) { reveal_ = on; }

  // A new export of `kind` (0 Word, 1 PowerPoint) to `target` begins its
  // PDF stage.
  void begin(const QString& target, int kind);
  // Any thread: the PDF stage posted its request.
  void requestPosted();
  // Any thread: the PDF stage ended without a request; `reason` is for the user.
  void fail(const QString& reason);

  // WM_RUN_OFFICE_EXPORT: names the main window in `request`, loads the
  // export library and hands it the request. The library's answer is the
  // message's result; 0 (and the export failed) when the library cannot be
  // loaded or refuses the request, since no report will follow then.
  intptr_t runRequest(OfficeRequest* request);

  // WM_OFFICE_PROGRESS: code 4 remembers the produced document (LParam, a
  // UTF-16 path); code 5 lets the library finish and takes the produced
  // document over when it exists. Other codes only mark progress.
  void onProgress(int code, intptr_t data);

  // Moves `produced` to the target, replacing a file there, then reveals
  // the target and removes what the export left in the work folder: the
  // Temp folder and the kind's output folder when empty, the intermediate
  // PDF. A move that fails leaves a file already at the target as it was.
  // True when the target now holds the produced document.
  bool takeOverOfficeResult(const QString& produced);

  Stage stage() const { return stage_.load(std::memory_order_acquire); }
  // True from begin() until the export has finished or failed.
  bool active() const;
  bool written() const { return written_; }
  QString error() const { return error_; }
  QString target() const { return target_; }
  int kind() const { return kind_; }
  QString producedPath() const { return produced_; }

  // The report function placed in the request: sends the report to the
  // main window port `window` and waits for it to be handled.
  static intptr_t notifyWindow(void* window, uint32_t message, uintptr_t wParam, intptr_t lParam);

 private:
  void finish(bool written, const QString& error);
  void cleanUp();

  platform::MessagePort& mainWindow_;
  QString libraryFolder_;
  bool reveal_ = false;
  QString target_;
  int kind_ = 0;
  OfficeRequest* request_ = nullptr;  // the request being served
  QString produced_;
  bool written_ = false;
  QString error_;
  std::atomic<Stage> stage_{Stage::Idle};
};

// Replaces `target` by the file `source`, which is moved (renamed, or
// copied and removed across file systems). The target is replaced in one
// step: if anything fails, a file already at `target` stays as it was.
platform::Result replaceFile(const QString& source, const QString& target);

}  // namespace document
