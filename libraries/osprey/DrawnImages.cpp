#include "libraries/osprey/DrawnImages.h"

#include "libraries/osprey/MaskedImage.h"

#include <memory>

namespace osprey {

namespace {

qsizetype bytesOf(const std::vector<DrawnImages::Made>& made, const QByteArray& jpeg) {
  qsizetype bytes = jpeg.size();
  for (const auto& m : made) bytes += m.mask.sizeInBytes() + m.image.sizeInBytes();
  return bytes;
}

// The masks' pixels are equal (a null mask equals only a null mask).
bool sameMask(const QImage& a, const QImage& b) {
  if (a.isNull() || b.isNull()) return a.isNull() == b.isNull();
  return a.format() == b.format() && a == b;
}

}  // namespace

DrawnImages::DrawnImages(qsizetype maxBytes) : images_(maxBytes) {}

QImage DrawnImages::image(const QByteArray& jpeg, const QImage& mask) {
  std::vector<Made>* known = images_.object(jpeg);
  if (known)
    for (const Made& made : *known)
      if (sameMask(made.mask, mask)) return made.image;
  const QImage image = MaskedImage::make(jpeg, mask);
  if (image.isNull()) return image;
  // The entry of this JPEG goes in again with the new image, its cost counted anew.
  auto entry = std::make_unique<std::vector<Made>>(known ? *known : std::vector<Made>());
  entry->push_back({mask, image});
  const qsizetype cost = bytesOf(*entry, jpeg);
  images_.insert(jpeg, entry.release(), cost);
  return image;
}

}  // namespace osprey
