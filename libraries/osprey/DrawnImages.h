// The pictures of one output as they are drawn (MaskedImage): a JPEG and mask
// drawn before give back the image made then, the same QImage, which Qt's PDF
// engine knows by its cache key and writes into the PDF once, however many
// times and wherever it is drawn.
#pragma once

#include <QByteArray>
#include <QCache>
#include <QImage>

#include <vector>

namespace osprey {

class DrawnImages {
 public:
  // At most `maxBytes` of images are kept; the least recently used JPEG's go first.
  explicit DrawnImages(qsizetype maxBytes = 64 * 1024 * 1024);

  // MaskedImage::make(jpeg, mask), made once for equal bytes and mask pixels.
  QImage image(const QByteArray& jpeg, const QImage& mask);

  // An image made, with the mask it was made with.
  struct Made {
    QImage mask;
    QImage image;
  };

 private:
  // By the JPEG's bytes: the images made of them, each with its mask.
  QCache<QByteArray, std::vector<Made>> images_;
};

}  // namespace osprey
