// GIF writing with giflib: the exact palette when the picture has at most 256
// colours, else giflib's median-cut quantiser; pixels less than half opaque
// become the transparent colour.
#pragma once

#include <QImage>

class QIODevice;

namespace wren {

class GifEncoder {
 public:
  static bool write(const QImage& image, QIODevice& out);
};

}  // namespace wren
