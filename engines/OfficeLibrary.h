// The Office export library (libheron): PDFs to Word documents (.docx) and
// PowerPoint presentations (.pptx), on a worker thread of the library's own.
#pragma once

#include "engines/LibraryInterface.h"
#include "platform/Result.h"

#include <QString>

#include <functional>
#include <vector>

namespace engines {

enum class OfficeKind { Word, PowerPoint };

// One PDF to convert into `outputFolder`, as <its base name>.docx or .pptx.
struct OfficeSource {
  QString sourcePdf;
  QString outputFolder;
  OfficeKind kind = OfficeKind::Word;
};

// What an export reports, in this order: Started; per source SourceRead,
// Page for each page read, Written and Produced (with the document's path)
// when it produced one; finally Completed, always last.
struct OfficeReport {
  enum Kind { Started, SourceRead, Page, Written, Produced, Completed };
  Kind kind = Started;
  int page = 0;      // Page: the page read, from 1
  int pages = 0;     // Page: the source's page count
  QString produced;  // Produced: the document written
};

struct OfficeRequest {
  std::vector<OfficeSource> sources;
  QString tempFolder;  // the library's working files
  // Receives each report on the library's worker; returns at once.
  std::function<void(const OfficeReport&)> report;
};

class OfficeLibrary {
 public:
  virtual ~OfficeLibrary() = default;
  // Starts the export and returns at once; fails when the request is not
  // well formed (no source, an empty path or temporary folder, no report
  // function) or an export is still running (then nothing is reported).
  // An export counts as ended from its Completed report on.
  virtual platform::Result start(OfficeRequest request) = 0;
  // Releases what the last export kept. Does not wait: it may be called from
  // inside a report.
  virtual void finish() = 0;
};

}  // namespace engines

extern "C" QM_EXPORT engines::OfficeLibrary* quillmarkOfficeLibrary(int interfaceVersion);
