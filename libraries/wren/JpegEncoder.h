// JPEG writing with libjpeg-turbo, reading 32-bit and grey pictures straight
// from their scanlines: the same file Qt's JPEG writer makes (same settings,
// same JFIF density), without its copy of every line into 24-bit RGB. Any
// other picture, or one with a colour profile or text to keep, goes to Qt's
// writer.
#pragma once

#include <QImage>

class QIODevice;

namespace wren {

class JpegEncoder {
 public:
  // `image` opaque (what is not opaque is written as its colour channels).
  static bool write(const QImage& image, int quality, QIODevice& out);
};

}  // namespace wren
