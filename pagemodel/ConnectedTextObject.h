// A chain of connected text frames: the frames of one story (one text id),
// on one page or across pages.
#pragma once

#include "pagemodel/ModelRecord.h"
#include "pagemodel/TextObject.h"

#include <memory>
#include <vector>

namespace pagemodel {

struct ConnectedTextObject : ModelRecord {
  int textId = -1;  // -1 until set
  // In the order they were found; the flow sorts them by their left edge.
  std::vector<std::unique_ptr<TextObject>> frames;
};

// The chains of a page as reported to the controller (frames without elements).
using ChainList = std::vector<std::unique_ptr<ConnectedTextObject>>;

}  // namespace pagemodel
