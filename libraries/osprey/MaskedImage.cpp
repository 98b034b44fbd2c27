/*
 * Decodes a JPEG and gives it an alpha channel taken from a second picture, pixel by pixel, once
 * both have the same size and are 32-bit ARGB.
 */
#include "libraries/osprey/MaskedImage.h"

#include <QBuffer>
#include <QImageReader>

namespace osprey {

QImage MaskedImage::make(const QByteArray& jpeg, QImage mask) {
  QBuffer buffer;
  buffer.setData(jpeg);
  QImageReader reader(&buffer, "jpeg");
  // Any EXIF turn is applied while reading, so the mask is matched to the turned picture's size.
  reader.setAutoTransform(true);
  const QImage colours = reader.read();
  if (colours.isNull() || mask.isNull()) return colours;
  if (mask.size() != colours.size())
    mask = mask.scaled(colours.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  mask = mask.convertToFormat(QImage::Format_ARGB32);

  QImage out = colours.convertToFormat(QImage::Format_ARGB32);
  if (out.isNull() || mask.isNull()) return {};
  const int width = out.width();  // QImage::width is a call: not once a pixel
  for (int y = 0; y < out.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    const auto* maskLine = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
    for (int x = 0; x < width; ++x) {
      // Either factor can hide the pixel: grey 200 at alpha 128 gives 200 * 128 / 255 = 100.
      const int alpha = qGray(maskLine[x]) * qAlpha(maskLine[x]) / 255;
      line[x] = qRgba(qRed(line[x]), qGreen(line[x]), qBlue(line[x]), alpha);
    }
  }
  return out;
}

}  // namespace osprey
