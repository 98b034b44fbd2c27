// libheron: PDF to Word (.docx) and PowerPoint (.pptx) for Quillmark. Reads
// the text (fonts, sizes, colours, positions) and pictures of each page with
// poppler and writes them with the library's own Office Open XML writer.
//
// The C interface of engines/records.h: officeConvert checks the request,
// copies it and starts the export on the library's worker thread, which
// reports to the request's window; officeFinish releases what the export
// kept. Every function catches everything.
#include "engines/records.h"
#include "libraries/heron/ExportThread.h"

#include <optional>

namespace {

using heron::ExportJob;
using heron::OfficeKind;
using heron::SourceJob;

heron::ExportThread& exportThread() {
  static heron::ExportThread thread;  // joined when the library is unloaded
  return thread;
}

// A NUL-terminated path of any length.
QString pathFrom(const char16_t* path) { return QString::fromUtf16(path); }

// The request as a job, or nothing when it is not well formed.
std::optional<ExportJob> jobFrom(const OfficeRequest* r) {
  if (!r || r->version != 1 || r->count < 1 || !r->sourcePdfs || !r->outputFolders ||
      !r->tempFolder || !r->kinds || !r->notifyWindow)
    return std::nullopt;
  ExportJob job;
  job.tempFolder = pathFrom(r->tempFolder);
  for (int32_t i = 0; i < r->count; ++i) {
    if (!r->sourcePdfs[i] || !r->outputFolders[i]) return std::nullopt;
    if (r->kinds[i] != 0 && r->kinds[i] != 1) return std::nullopt;
    job.sources.push_back({pathFrom(r->sourcePdfs[i]), pathFrom(r->outputFolders[i]),
                           r->kinds[i] == QM_OFFICE_WORD ? OfficeKind::Word : OfficeKind::PowerPoint});
  }
  return job;
}

}  // namespace

extern "C" {

QM_EXPORT int32_t quillmarkInterfaceVersion(void) { return QUILLMARK_INTERFACE_VERSION; }

QM_EXPORT intptr_t officeConvert(OfficeRequest* request) {
  try {
    std::optional<ExportJob> job = jobFrom(request);
    if (!job) return 0;
    const QmNotifyWindowFn notify = request->notifyWindow;
    void* const window = request->window;
    const uint32_t message = request->message;
    heron::Reporter report = [notify, window, message](uintptr_t code, intptr_t lParam) {
      notify(window, message, code, lParam);
    };
    return exportThread().start(std::move(*job), std::move(report)) ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

QM_EXPORT void officeFinish(void) {
  try {
    exportThread().finish();
  } catch (...) {
  }
}

}  // extern "C"
