// One export of the library: each source PDF read and written as a Word
// document or PowerPoint presentation, with its progress reported.
// Runs on the library's worker thread.
#pragma once

#include "engines/records.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace heron {

// What each source becomes.
enum class OfficeKind { Word = QM_OFFICE_WORD, PowerPoint = QM_OFFICE_POWERPOINT };

struct SourceJob {
  QString sourcePdf;
  QString outputFolder;
  OfficeKind kind = OfficeKind::Word;
};

struct ExportJob {
  std::vector<SourceJob> sources;
  QString tempFolder;
};

// Sends one report and waits until it has been handled.
using Reporter = std::function<void(uintptr_t code, intptr_t lParam)>;

class OfficeExport {
 public:
  // Converts every source in turn: report 2, per source 6, 3 per page, 7
  // and 4 for what was produced, finally 5. Returns the paths produced.
  static std::vector<QString> run(const ExportJob& job, const Reporter& report);

  // The document for `source`: output folder + its base name + ".docx" or
  // ".pptx".
  static QString targetPath(const SourceJob& source);

 private:
  // Converts one source; the produced path, or empty when nothing was
  // produced (no file left behind).
  static QString convert(const SourceJob& source, const QString& tempFolder,
                         const Reporter& report);
};

}  // namespace heron
