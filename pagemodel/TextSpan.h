// One text run of a paragraph (an svg:tspan), as read from a page document.
#pragma once

#include "pagemodel/ModelRecord.h"
#include "pagemodel/PageTree.h"

#include <QColor>

#include <cstdint>
#include <string>

namespace pagemodel {

struct TextSpan : ModelRecord {
  int start = 0;   // first character in the object's plain text (UTF-16 units)
  int length = 0;  // UTF-16 units of its text
  std::string fontFamily;  // UTF-8, after fallback
  float fontSize = 0.0f;   // points
  bool bold = false;
  bool italic = false;
  bool underline = false;
  QColor colour;  // invalid: none given
  Node* element = nullptr;  // its svg:tspan
};

}  // namespace pagemodel
