// GIF writing with giflib: the exact palette when the picture has at most 256
// colours, else giflib's median-cut quantiser. Transparent parts come out
// white, as the pictures written here (composed pages) are opaque.
#pragma once

#include <QImage>

class QIODevice;

namespace wren {

class GifEncoder {
 public:
  static bool write(const QImage& image, QIODevice& out);
};

}  // namespace wren
