#include "libraries/osprey/MaskedImage.h"

#include <QImageReader>

namespace osprey {

namespace {

QImage readPicture(const QString& path) {
  if (path.isEmpty()) return {};
  QImageReader reader(path);
  reader.setDecideFormatFromContent(true);
  reader.setAutoTransform(true);
  return reader.read();
}

}  // namespace

QImage MaskedImage::load(const QString& colourPath, const QString& maskPath) {
  const QImage colours = readPicture(colourPath);
  if (colours.isNull() || maskPath.isEmpty()) return colours;
  QImage mask = readPicture(maskPath);
  if (mask.isNull()) return {};
  if (mask.size() != colours.size())
    mask = mask.scaled(colours.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  mask = mask.convertToFormat(QImage::Format_ARGB32);

  QImage out = colours.convertToFormat(QImage::Format_ARGB32);
  if (out.isNull() || mask.isNull()) return {};
  for (int y = 0; y < out.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    const auto* maskLine = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
    for (int x = 0; x < out.width(); ++x) {
      const int alpha = qGray(maskLine[x]) * qAlpha(maskLine[x]) / 255;
      line[x] = qRgba(qRed(line[x]), qGreen(line[x]), qBlue(line[x]), alpha);
    }
  }
  return out;
}

}  // namespace osprey
