// libheron: the Office library of engines/OfficeLibrary.h, PDF to Word
// (.docx) and PowerPoint (.pptx). Reads the text (fonts, sizes, colours,
// positions) and pictures of each page with poppler and writes them with the
// library's own Office Open XML writer, on the library's worker thread.
#include "engines/OfficeLibrary.h"
#include "libraries/heron/ExportThread.h"

#include <optional>

namespace {

using heron::ExportJob;
using platform::Failure;
using platform::Result;

// The request as a job, or nothing when it is not well formed.
std::optional<ExportJob> jobFrom(const engines::OfficeRequest& request) {
  if (request.sources.empty() || request.tempFolder.isEmpty() || !request.report) return std::nullopt;
  ExportJob job;
  job.tempFolder = request.tempFolder;
  for (const engines::OfficeSource& source : request.sources) {
    if (source.sourcePdf.isEmpty() || source.outputFolder.isEmpty()) return std::nullopt;
    if (source.kind != engines::OfficeKind::Word && source.kind != engines::OfficeKind::PowerPoint)
      return std::nullopt;
    job.sources.push_back({source.sourcePdf, source.outputFolder, source.kind});
  }
  return job;
}

class Heron final : public engines::OfficeLibrary {
 public:
  Result start(engines::OfficeRequest request) override {
    try {
      std::optional<ExportJob> job = jobFrom(request);
      if (!job) return Result::failure(Failure::Other, QStringLiteral("the export request is not complete"));
      if (!thread_.start(std::move(*job), std::move(request.report)))
        return Result::failure(Failure::Busy, QStringLiteral("an export is still running"));
      return {};
    } catch (...) {
      return Result::failure(Failure::Other, QStringLiteral("the export could not be started"));
    }
  }

  void finish() override {
    try {
      thread_.finish();
    } catch (...) {
    }
  }

 private:
  heron::ExportThread thread_;  // joined when the library is unloaded
};

}  // namespace

extern "C" QM_EXPORT engines::OfficeLibrary* quillmarkOfficeLibrary(int interfaceVersion) {
  if (interfaceVersion != QUILLMARK_INTERFACE_VERSION) return nullptr;
  static Heron library;
  return &library;
}
