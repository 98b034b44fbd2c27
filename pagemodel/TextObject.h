// One text frame of a page: its svg:text element, its box and where it is.
#pragma once

#include "pagemodel/ModelRecord.h"
#include "pagemodel/PageGeometry.h"
#include "pagemodel/PageTree.h"

namespace pagemodel {

struct TextObject : ModelRecord {
  int pageNumber = 0;    // 0 for frames found while one page is processed
  int objectIndex = -1;  // svg:text atIndex; -1 when absent
  Box box;               // readBox of the svg:textObject
  Node* textElement = nullptr;        // svg:text
  Node* textObjectElement = nullptr;  // its first svg:textObject, or null
};

}  // namespace pagemodel
