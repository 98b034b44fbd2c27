// The second stage of a Word or PowerPoint export, once the PDF stage has
// made its request: loads the export library and starts it (runRequest),
// follows its reports, which reach this object from the library's thread as
// queued calls, and, when it has produced a document, puts that document in
// the target's place and cleans up the work folders of the export
// (takeOverOfficeResult).
//
// Every function runs on the main thread unless said otherwise. The stage
// tells whether an export is under way.
#pragma once

#include "engines/OfficeLibrary.h"
#include "platform/Result.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <cstdint>

namespace document {

// The export library's steps besides its pages.
enum class OfficeStep { Started, Produced, SourceRead, Written };

class OfficeExport : public QObject {
  Q_OBJECT
 public:
  enum class Stage {
    Idle,         // no export since start
    BuildingPdf,  // the worker writes the intermediate PDF
    Requested,    // the request waits to be run on the main thread
    Converting,   // the export library runs; its Completed report ends the stage
    Finished      // written() and error() tell how it went
  };

  explicit OfficeExport(QObject* parent = nullptr);
  ~OfficeExport() override;  // lets a running export library finish

  // Where the export library is loaded from (default: platform::libraryFolder()).
  void setLibraryFolder(const QString& folder) { libraryFolder_ = folder; }
  QString libraryFolder() const;

  // A new export of `kind` to `target` begins its PDF stage.
  void begin(const QString& target, engines::OfficeKind kind);
  // Any thread: the PDF stage made its request.
  void requestPosted();
  // Any thread: the PDF stage ended without a request; `reason` is for the user.
  void fail(const QString& reason);

  // Makes this object the receiver of the request's reports (queued to the
  // main thread), loads the export library and starts the export. Fails,
  // and the export with it, when the library cannot be loaded or refuses
  // the request, since no report will follow then.
  platform::Result runRequest(engines::OfficeRequest request);

  // A report of the library: Produced remembers the produced document;
  // Completed lets the library finish and takes the produced document over
  // when it exists. The others only mark progress.
  void onReport(const engines::OfficeReport& report);
  // Lets a running export library end now (its reports after this are
  // ignored); the export fails unless it had finished.
  void finishNow();

  // Moves `produced` to the target, replacing a file there, then removes
  // what the export left in the work folder: the Temp folder and the kind's
  // output folder when empty, the intermediate PDF. A move that fails leaves a file already at the target as it was.
  // True when the target now holds the produced document.
  bool takeOverOfficeResult(const QString& produced);

  Stage stage() const { return stage_.load(std::memory_order_acquire); }
  // True from begin() until the export has finished or failed.
  bool active() const;
  bool written() const { return written_; }
  QString error() const { return error_; }
  QString target() const { return target_; }
  engines::OfficeKind kind() const { return kind_; }
  QString producedPath() const { return produced_; }

 signals:
  void step(document::OfficeStep step);
  // The library has converted page `done` of `total`.
  void pageConverted(int done, int total);
  // The export has finished or failed: written() and error() tell how.
  void finished();

 private:
  void finish(bool written, const QString& error);
  void cleanUp();

  QString libraryFolder_;
  QString target_;
  engines::OfficeKind kind_ = engines::OfficeKind::Word;
  engines::OfficeRequest request_;  // the request being served, its report function apart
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
