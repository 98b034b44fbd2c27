// One export of the library: each source PDF read and written as a Word
// document or PowerPoint presentation, with its progress reported.
// Runs on the library's worker thread.
#pragma once

#include "engines/OfficeLibrary.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace heron {

// What each source becomes.
using OfficeKind = engines::OfficeKind;

struct SourceJob {
  QString sourcePdf;
  QString outputFolder;
  OfficeKind kind = OfficeKind::Word;
};

struct ExportJob {
  std::vector<SourceJob> sources;
  QString tempFolder;
};

// Hands one report on; returns at once.
using Reporter = std::function<void(const engines::OfficeReport& report)>;

class OfficeExport {
 public:
  // Converts every source in turn, reporting Started; per source SourceRead,
  // Page per page, Written and Produced for what was produced; finally
  // Completed. Returns the paths produced.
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
