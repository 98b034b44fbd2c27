#include "libraries/osprey/DrawnImages.h"

#include "libraries/osprey/MaskedImage.h"

#include <QCryptographicHash>

#include <memory>

namespace osprey {

DrawnImages::DrawnImages(qsizetype maxBytes) : images_(maxBytes) {}

QImage DrawnImages::image(const QByteArray& jpeg, const QImage& mask) {
  QCryptographicHash digest(QCryptographicHash::Sha256);
  digest.addData(jpeg);
  if (!mask.isNull()) {
    // The mask's pixels row by row (the padding at a row's end is not a pixel), with its size and format.
    const int header[] = {mask.width(), mask.height(), int(mask.format())};
    digest.addData(QByteArrayView(reinterpret_cast<const char*>(header), sizeof header));
    const qsizetype row = (qsizetype(mask.width()) * mask.depth() + 7) / 8;
    for (int y = 0; y < mask.height(); ++y)
      digest.addData(QByteArrayView(reinterpret_cast<const char*>(mask.constScanLine(y)), row));
  }
  const QByteArray key = digest.result();
  if (const QImage* known = images_.object(key)) return *known;
  const QImage made = MaskedImage::make(jpeg, mask);
  if (!made.isNull()) images_.insert(key, new QImage(made), made.sizeInBytes());
  return made;
}

}  // namespace osprey
