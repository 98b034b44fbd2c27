// Text blocks by geometry, for text that the PDF writer did not note (a PDF
// from elsewhere, or text in a background page): lines that follow each
// other closely, overlap across and are of like size form a block; inside
// it a paragraph ends where the next line's first word would still have fit
// on the line (so the line was broken on purpose), where the gap grows, or
// where the alignment changes. Each paragraph's alignment is read from where
// its lines start and end; lines more than one apart keep their distance as
// exact spacing.
#pragma once

#include "libraries/heron/PageContent.h"

#include <vector>

namespace heron {

class LineGrouping {
 public:
  // `lines` in reading order; the blocks in the order of their first lines.
  static std::vector<TextBlock> blocks(std::vector<TextLine> lines);
};

}  // namespace heron
