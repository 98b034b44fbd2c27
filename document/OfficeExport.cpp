/*
 * Carries a document export from its start to the finished file at the target. An atomic stage
 * drives it: begin() resets the results, requestPosted() marks the request as waiting,
 * runRequest() loads the library and starts it, and onReport() follows its queued reports until
 * Completed. The produced file then replaces the target through replaceFile(), the work folders
 * are cleaned up, and finish() records the outcome and emits finished(). Reports count only while
 * the stage is Converting, so a stopped export ignores late ones.
 */
#include "document/OfficeExport.h"

#include "engines/LibraryLoader.h"
#include "platform/AppPaths.h"
#include "platform/Text.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace document {

namespace {

QString kindName(engines::OfficeKind kind) {
  return kind == engines::OfficeKind::PowerPoint
             ? QCoreApplication::translate("OfficeExport", "PowerPoint presentation")
             : QCoreApplication::translate("OfficeExport", "Word document");
}

// `source` copied into a temporary file beside `target`, then renamed over it.
bool copyOver(const QString& source, const QString& target, QString* error) {
  QFile in(source);
  if (!in.open(QIODevice::ReadOnly)) {
    *error =
        QCoreApplication::translate("OfficeExport", "the produced document cannot be read: %1").arg(in.errorString());
    return false;
  }
  QSaveFile out(target);
  if (!out.open(QIODevice::WriteOnly)) {
    *error = out.errorString();
    return false;
  }
  // Copies in blocks of 65536 bytes: a file of 150000 bytes takes reads of 65536, 65536 and 18928,
  // then a read of 0 ends the loop.
  char buffer[1 << 16];
  qint64 n;
  while ((n = in.read(buffer, sizeof buffer)) > 0) {
    // A short write leaves n positive; QSaveFile remembers the write error, so commit() below
    // fails and the target is kept.
    if (out.write(buffer, n) != n) break;
  }
  // A negative n is a read error. It is tested first so that a partly read source is never
  // committed over the target.
  if (n < 0 || !out.commit()) {
    out.cancelWriting();
    *error = out.errorString();
    return false;
  }
  return true;
}

}  // namespace

platform::Result replaceFile(const QString& source, const QString& target) {
  QString reason;
  if (!QFileInfo(source).isFile()) {
    reason = QCoreApplication::translate("OfficeExport", "the produced document %1 does not exist").arg(source);
  } else if (QFileInfo(target).isDir()) {
    reason = QCoreApplication::translate("OfficeExport", "a folder is in the way");
  } else if (std::rename(QFile::encodeName(source).constData(),
                         QFile::encodeName(target).constData()) == 0) {
    return {};  // one step on the same file system
  } else if (errno != EXDEV) {
    reason = QString::fromLocal8Bit(std::strerror(errno));
  } else if (copyOver(source, target, &reason)) {
    // The target is already complete here, so a source that cannot be removed does not turn the
    // result into a failure.
    QFile::remove(source);
    return {};
  }
  return platform::Result::failure(platform::Failure::Write, reason);
}

OfficeExport::OfficeExport(QObject* parent) : QObject(parent) {}

// If the library is still converting, finished() is emitted from inside this destructor.
OfficeExport::~OfficeExport() { finishNow(); }

void OfficeExport::finishNow() {
  // Only a running library is stopped; an export still at its PDF stage or waiting as Requested
  // keeps its stage.
  if (stage() != Stage::Converting) return;
  // The library's reports are queued, never waited for: its thread ends.
  if (engines::LibraryLoader::instance().isLoaded(engines::Library::Heron))
    if (engines::OfficeLibrary* office = engines::officeLibrary()) office->finish();
  finish(false, QCoreApplication::translate("OfficeExport", "the export was stopped"));
}

QString OfficeExport::libraryFolder() const {
  return libraryFolder_.isEmpty() ? platform::libraryFolder() : libraryFolder_;
}

bool OfficeExport::active() const {
  // Read once, so both comparisons see the same value even if another thread changes the stage in
  // between.
  const Stage now = stage();
  return now != Stage::Idle && now != Stage::Finished;
}

void OfficeExport::begin(const QString& target, engines::OfficeKind kind) {
  // All results of the previous export are cleared before the stage changes, so a leftover
  // produced_ cannot be taken for this export's document.
  target_ = target;
  kind_ = kind;
  request_ = {};
  produced_.clear();
  written_ = false;
  error_.clear();
  stage_.store(Stage::BuildingPdf, std::memory_order_release);
}

void OfficeExport::requestPosted() { stage_.store(Stage::Requested, std::memory_order_release); }

void OfficeExport::fail(const QString& reason) { finish(false, reason); }

// The outcome is stored before the stage: the release store pairs with the acquire in stage(), so
// a thread that sees Finished also sees written_ and error_. The signal is emitted on the calling
// thread, which need not be the main one when fail() is the caller.
void OfficeExport::finish(bool written, const QString& error) {
  written_ = written;
  error_ = error;
  stage_.store(Stage::Finished, std::memory_order_release);
  emit finished();
}

platform::Result OfficeExport::runRequest(engines::OfficeRequest request) {
  // Called on the library's thread; the report reaches this object queued.
  request.report = [this](const engines::OfficeReport& report) {
    // The report is captured by value because the queued call runs after the library's callback
    // has returned.
    QMetaObject::invokeMethod(this, [this, report] { onReport(report); }, Qt::QueuedConnection);
  };
  // A copy is kept because the request itself is moved into start(), while cleanUp() later needs
  // its folders and sources.
  request_ = request;
  request_.report = nullptr;

  const engines::Library heron = engines::Library::Heron;
  if (const platform::Result loaded = engines::LibraryLoader::instance().load(heron, libraryFolder()); !loaded) {
    // No report follows: the export ends here, and the user is told.
    const QString why = QCoreApplication::translate("OfficeExport", "the export library %1 could not be loaded (%2)")
                            .arg(engines::libraryFileName(heron), loaded.text());
    finish(false, why);
    return platform::Result::failure(platform::Failure::LibraryMissing, why);
  }
  // Set before start(), because onReport() drops reports at any other stage and the refusal check
  // below tests for this one.
  stage_.store(Stage::Converting, std::memory_order_release);
  platform::Result started = engines::officeLibrary()->start(std::move(request));
  // A library that refuses the request reports nothing; one that accepted
  // it may already have finished (reports are queued from its worker).
  if (!started && stage() == Stage::Converting)
    finish(
        false,
        QCoreApplication::translate("OfficeExport", "the export library refused the request (%1)").arg(started.text()));
  return started;
}

void OfficeExport::onReport(const engines::OfficeReport& report) {
  if (stage() != Stage::Converting) return;  // a report after the export was stopped
  switch (report.kind) {
    case engines::OfficeReport::Produced:
      // Stored before the signal, so a directly connected slot can already read producedPath().
      produced_ = report.produced;
      emit step(OfficeStep::Produced);
      return;
    case engines::OfficeReport::Started:
      emit step(OfficeStep::Started);
      return;
    case engines::OfficeReport::SourceRead:
      emit step(OfficeStep::SourceRead);
      return;
    case engines::OfficeReport::Written:
      emit step(OfficeStep::Written);
      return;
    case engines::OfficeReport::Page:
      emit pageConverted(report.page, report.pages);
      return;
    case engines::OfficeReport::Completed:
      break;
  }
  if (engines::OfficeLibrary* office = engines::officeLibrary()) office->finish();
  if (!produced_.isEmpty() && QFileInfo(produced_).isFile()) {
    const bool replaced = takeOverOfficeResult(produced_);
    // On failure error_ already holds the reason set by takeOverOfficeResult().
    finish(replaced, replaced ? QString() : error_);
  } else {
    // Nothing produced: the target stays as it was, and so does the work folder.
    finish(false,
           QCoreApplication::translate("OfficeExport", "the export library did not produce a %1").arg(kindName(kind_)));
  }
}

bool OfficeExport::takeOverOfficeResult(const QString& produced) {
  const platform::Result moved = replaceFile(produced, target_);
  const bool replaced = moved.ok();
  if (!replaced)
    error_ = QCoreApplication::translate("OfficeExport", "the %1 could not be put there (%2)")
                 .arg(kindName(kind_), moved.text());
  // Runs after a failed move too; a produced document still in its output folder keeps that
  // folder, since rmdir removes only empty ones.
  cleanUp();
  return replaced;
}

void OfficeExport::cleanUp() {
  if (!request_.tempFolder.isEmpty()) QDir().rmdir(request_.tempFolder);  // only when empty
  for (const engines::OfficeSource& source : request_.sources) {
    // The PDF goes first, as one lying in the output folder would keep rmdir from removing it.
    QFile::remove(source.sourcePdf);
    QDir().rmdir(source.outputFolder);
  }
}

}  // namespace document
