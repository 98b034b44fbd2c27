// The largest pictures libwren reads, makes or writes. Anything larger is
// refused before it is allocated: a damaged or hostile file (a decompression
// bomb, a metafile with an absurd extent) must not take the process's memory.
#pragma once

#include <QSize>
#include <QtGlobal>

namespace wren {

inline constexpr int kMaxSide = 32768;
inline constexpr qint64 kMaxPixels = 100'000'000;  // 400 MB at 32 bits a pixel

inline bool sizeAllowed(qint64 width, qint64 height) {
  return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide &&
         width * height <= kMaxPixels;
}
inline bool sizeAllowed(QSize size) { return sizeAllowed(size.width(), size.height()); }

}  // namespace wren
