#include "document/OfficeExport.h"

#include "engines/EntryTable.h"
#include "platform/AppPaths.h"
#include "platform/FileManager.h"
#include "platform/Text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace document {

namespace {

// The library's report codes.

QString kindName(int kind) {
  return kind == 1 ? QStringLiteral("PowerPoint presentation") : QStringLiteral("Word document");
}

// `source` copied into a temporary file beside `target`, then renamed over it.
bool copyOver(const QString& source, const QString& target, QString* error) {
  QFile in(source);
  if (!in.open(QIODevice::ReadOnly)) {
    *error = QStringLiteral("the produced document cannot be read: %1").arg(in.errorString());
    return false;
  }
  QSaveFile out(target);
  if (!out.open(QIODevice::WriteOnly)) {
    *error = out.errorString();
    return false;
  }
  char buffer[1 << 16];
  qint64 n;
  while ((n = in.read(buffer, sizeof buffer)) > 0) {
    if (out.write(buffer, n) != n) break;
  }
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
    reason = QStringLiteral("the produced document %1 does not exist").arg(source);
  } else if (QFileInfo(target).isDir()) {
    reason = QStringLiteral("a folder is in the way");
  } else if (std::rename(QFile::encodeName(source).constData(),
                         QFile::encodeName(target).constData()) == 0) {
    return {};  // one step on the same file system
  } else if (errno != EXDEV) {
    reason = QString::fromLocal8Bit(std::strerror(errno));
  } else if (copyOver(source, target, &reason)) {
    QFile::remove(source);
    return {};
  }
  return platform::Result::failure(platform::Failure::Write, reason);
}

OfficeExport::OfficeExport(QObject* parent) : QObject(parent) {}

OfficeExport::~OfficeExport() { finishNow(); }

void OfficeExport::finishNow() {
  if (stage() != Stage::Converting) return;
  // The library's reports are queued, never waited for: its thread ends.
  engines::call(engines::heron::officeFinish);
  finish(false, QStringLiteral("the export was stopped"));
}

QString OfficeExport::libraryFolder() const {
  return libraryFolder_.isEmpty() ? platform::libraryFolder() : libraryFolder_;
}

bool OfficeExport::active() const {
  const Stage now = stage();
  return now != Stage::Idle && now != Stage::Finished;
}

void OfficeExport::begin(const QString& target, int kind) {
  target_ = target;
  kind_ = kind;
  request_ = nullptr;
  produced_.clear();
  written_ = false;
  error_.clear();
  stage_.store(Stage::BuildingPdf, std::memory_order_release);
}

void OfficeExport::requestPosted() { stage_.store(Stage::Requested, std::memory_order_release); }

void OfficeExport::fail(const QString& reason) { finish(false, reason); }

void OfficeExport::finish(bool written, const QString& error) {
  written_ = written;
  error_ = error;
  stage_.store(Stage::Finished, std::memory_order_release);
  emit finished();
}

intptr_t OfficeExport::report(void* receiver, uint32_t, uintptr_t code, intptr_t value) {
  auto* office = static_cast<OfficeExport*>(receiver);
  if (!office) return 0;
  // The produced document's path is valid only during this call.
  QString produced;
  if (static_cast<int>(code) == QM_OFFICE_PRODUCED && value)
    produced = platform::fromUtf16(reinterpret_cast<const char16_t*>(value));
  QMetaObject::invokeMethod(
      office, [office, code = static_cast<int>(code), value, produced] { office->onProgress(code, value, produced); },
      Qt::QueuedConnection);
  return 0;
}

intptr_t OfficeExport::runRequest(OfficeRequest* request) {
  if (!request) return 0;
  request_ = request;
  request->window = this;
  request->notifyWindow = &OfficeExport::report;

  const engines::Library heron = engines::Library::Heron;
  if (const platform::Result loaded = engines::EntryTable::instance().load(heron, libraryFolder()); !loaded) {
    // No report follows: the export ends here, and the user is told.
    finish(false, QStringLiteral("the export library %1 could not be loaded (%2)")
                      .arg(engines::libraryFileName(heron), loaded.text()));
    return 0;
  }
  stage_.store(Stage::Converting, std::memory_order_release);
  const intptr_t started = engines::call(engines::heron::officeConvert, request).value_or(0);
  // A library that refuses the request reports nothing; one that accepted
  // it may already have finished (reports are sent from its worker).
  if (started == 0 && stage() == Stage::Converting)
    finish(false, QStringLiteral("the export library refused the request"));
  return started;
}

void OfficeExport::onProgress(int code, intptr_t value, const QString& produced) {
  if (stage() != Stage::Converting) return;  // a report after the export was stopped
  switch (code) {
    case QM_OFFICE_PRODUCED:
      produced_ = produced;
      emit step(OfficeStep::Produced);
      return;
    case QM_OFFICE_STARTED:
      emit step(OfficeStep::Started);
      return;
    case QM_OFFICE_SOURCE_READ:
      emit step(OfficeStep::SourceRead);
      return;
    case QM_OFFICE_WRITTEN:
      emit step(OfficeStep::Written);
      return;
    case QM_OFFICE_PAGE:
      emit pageConverted(static_cast<int>(value >> 16), static_cast<int>(value & 0xFFFF));
      return;
    case QM_OFFICE_COMPLETED:
      break;
    default:
      return;
  }
  engines::call(engines::heron::officeFinish);
  if (!produced_.isEmpty() && QFileInfo(produced_).isFile()) {
    const bool replaced = takeOverOfficeResult(produced_);
    finish(replaced, replaced ? QString() : error_);
  } else {
    // Nothing produced: the target stays as it was, and so does the work folder.
    finish(false, QStringLiteral("the export library did not produce a %1").arg(kindName(kind_)));
  }
}

bool OfficeExport::takeOverOfficeResult(const QString& produced) {
  const platform::Result moved = replaceFile(produced, target_);
  const bool replaced = moved.ok();
  if (!replaced)
    error_ = QStringLiteral("the %1 could not be put there (%2)").arg(kindName(kind_), moved.text());
  if (replaced && reveal_ && QFileInfo::exists(target_)) platform::showInFileManager(target_);
  cleanUp();
  return replaced;
}

void OfficeExport::cleanUp() {
  if (!request_) return;
  QDir().rmdir(platform::fromUtf16(request_->tempFolder));  // only when empty
  if (request_->count > 0 && request_->sourcePdfs && request_->sourcePdfs[0])
    QFile::remove(platform::fromUtf16(request_->sourcePdfs[0]));
  if (request_->count > 0 && request_->outputFolders && request_->outputFolders[0])
    QDir().rmdir(platform::fromUtf16(request_->outputFolders[0]));
}

}  // namespace document
