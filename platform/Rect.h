// A rectangle in page-panel pixels: left, top, right, bottom, with right and
// bottom exclusive.
#pragma once

#include <QRect>

#include <cstdint>

namespace platform {

struct Rect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  int32_t width() const { return right - left; }
  int32_t height() const { return bottom - top; }
  QRect toQRect() const { return QRect(left, top, width(), height()); }
  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace platform
