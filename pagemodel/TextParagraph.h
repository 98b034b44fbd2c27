// One paragraph of a text object (an svg:paragraph) with its spans.
#pragma once

#include "pagemodel/ModelRecord.h"
#include "pagemodel/PageTree.h"
#include "pagemodel/TextSpan.h"

#include <Qt>

#include <vector>

namespace pagemodel {

struct TextParagraph : ModelRecord {
  int start = 0;   // first character in the object's plain text (UTF-16 units)
  int length = 0;  // characters of all its spans
  Qt::Alignment alignment = Qt::AlignLeft;
  std::vector<TextSpan> spans;  // in document order; spans follow one another
  Node* element = nullptr;      // its svg:paragraph
};

}  // namespace pagemodel
