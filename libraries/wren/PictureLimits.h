// The largest pictures libwren reads, makes or writes. Anything larger is
// refused before it is allocated: a damaged or hostile file (a decompression
// bomb, a metafile with an absurd extent) must not take the process's memory.
#pragma once

#include "engines/records.h"

#include <QSize>
#include <QtGlobal>

namespace wren {

// One picture keeps to a few hundred MB: 256 MB at 32 bits a pixel, say
// 9000 x 7000 pixels, before any copy an operation makes.
inline constexpr int kMaxSide = QM_MAX_PICTURE_SIDE;
inline constexpr qint64 kMaxPixels = QM_MAX_PICTURE_PIXELS;

inline bool sizeAllowed(qint64 width, qint64 height) {
  return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide &&
         width * height <= kMaxPixels;
}
inline bool sizeAllowed(QSize size) { return sizeAllowed(size.width(), size.height()); }

// Metafiles go through a converter, an SVG text and librsvg before they are
// pixels, each step holding its own copy: their bounds are tighter, so that
// one picture keeps to a few hundred MB in all.
inline constexpr qint64 kMaxMetafileBytes = 32 * 1024 * 1024;
// librsvg holds some 4 KB for each element of the SVG text, and each drawing
// record makes one; long texts take seconds to lay out.
inline constexpr qint64 kMaxMetafileRecords = 50'000;
inline constexpr qint64 kMaxMetafilePoints = 1'000'000;
inline constexpr qint64 kMaxMetafileCharacters = 100'000;
// The canvas a metafile is drawn on: 64 MB, 4096 x 4096 pixels, a picture
// of 42 inches square at 96 dots per inch.
inline constexpr qint64 kMaxMetafilePixels = 16 * 1024 * 1024;
// All the bitmaps one metafile holds, together: each is decoded, converted
// to PNG for the SVG text and decoded again by librsvg.
inline constexpr qint64 kMaxMetafileBitmapPixels = 16 * 1024 * 1024;
// The SVG text a converter made; librsvg's tree of it is several times larger.
inline constexpr qint64 kMaxMetafileSvgBytes = 64 * 1024 * 1024;

inline bool metafileSizeAllowed(qint64 width, qint64 height) {
  return sizeAllowed(width, height) && width * height <= kMaxMetafilePixels;
}
inline bool metafileSizeAllowed(QSize size) {
  return metafileSizeAllowed(size.width(), size.height());
}

}  // namespace wren
