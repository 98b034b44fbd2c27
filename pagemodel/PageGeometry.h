// Page and object sizes in page units (screen pixels), as read from page
// documents by the number rules.
#pragma once

#include <cstdint>

namespace pagemodel {

// Width and height of a page in whole page units.
struct PageSize {
  int32_t width = 0;
  int32_t height = 0;
  bool operator==(const PageSize&) const = default;
};

// An object's box: right = left + width, bottom = top + height.
struct Box {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool operator==(const Box&) const = default;
};

}  // namespace pagemodel
