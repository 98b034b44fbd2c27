// Writes the output file: each page of the foreground PDF with its text
// marked with the characters it shows (ActualTextSpans) and its background
// page placed underneath, scaled to the page. The file appears at the target
// only when it is complete (written beside it under another name, then
// renamed); on failure the target is left as it was. Throws nothing.
#pragma once

#include "libraries/osprey/GlyphText.h"

#include <QString>

#include <vector>

namespace osprey {

class BackgroundPages;

class PdfAssembler {
 public:
  // Per foreground page: `backgroundOfPage`, its index in `backgrounds`, or
  // -1 for a blank page; `glyphsOfPage`, the text drawn on it. The counts
  // must agree.
  static bool write(const QString& foregroundPdf, const std::vector<int>& backgroundOfPage,
                    const std::vector<std::vector<GlyphText>>& glyphsOfPage,
                    BackgroundPages& backgrounds, const QString& target);
};

}  // namespace osprey
