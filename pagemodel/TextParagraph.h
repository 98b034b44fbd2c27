// One paragraph of a text object (an svg:paragraph) with its spans.
#pragma once

#include "pagemodel/ModelRecord.h"
#include "pagemodel/PageTree.h"
#include "pagemodel/TextSpan.h"

#include <vector>

namespace pagemodel {

// Paragraph alignment codes, those of the text views.
enum Alignment : int { AlignLeft = 1, AlignRight = 2, AlignCenter = 3 };

struct TextParagraph : ModelRecord {
  int start = 0;   // first character in the object's plain text (UTF-16 units)
  int length = 0;  // characters of all its spans
  int alignment = AlignLeft;
  std::vector<TextSpan> spans;  // in document order; spans follow one another
  Node* element = nullptr;      // its svg:paragraph
};

}  // namespace pagemodel
