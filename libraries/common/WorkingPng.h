// PNG writing tuned for the application's working files (page backgrounds,
// thumbnails, pictures handed between libraries), which are read back at once
// and never kept: zlib's fastest level and a single row filter. About four
// times faster than libpng's defaults, for files about a third larger.
#pragma once

#include <cstddef>
#include <functional>

namespace qm {

// 32-bit pixels in the layout of QImage::Format_ARGB32 and cairo's
// CAIRO_FORMAT_ARGB32 (0xAARRGGBB words in native byte order), not
// premultiplied unless `opaque`, where alpha is ignored and RGB is written.
struct PixelRows {
  const unsigned char* data;
  int width;
  int height;
  std::ptrdiff_t stride;
  bool opaque;
};

// Receives the encoded bytes in order; returns false to stop the encoding.
using ByteSink = std::function<bool(const unsigned char* bytes, std::size_t size)>;

// Encodes `pixels` as PNG into `sink`. False for an empty picture, a sink
// that failed, or an encoder error.
bool writeWorkingPng(const PixelRows& pixels, const ByteSink& sink);

// The same into a file (UTF-8 path). A failed write leaves no file.
bool writeWorkingPngFile(const PixelRows& pixels, const char* path);

}  // namespace qm
