/*
 * Turns, scales, frames and flattens pictures, and splits them into colours and alpha. The
 * functions do not depend on each other and leave the caller's picture as it is. Those that can
 * enlarge a picture ask sizeAllowed first, before memory is taken for the result. The pixel loops
 * convert to ARGB32 beforehand, so that a scan line can be read as QRgb values.
 */
#include "libraries/wren/ImageOps.h"

#include "libraries/wren/PictureLimits.h"

#include <QPainter>
#include <QTransform>

namespace wren::ImageOps {

QImage rotated(const QImage& image, int degrees) {
  if (image.isNull()) return {};
  // The % operator keeps the sign of its left side, so 360 is added and the remainder taken again:
  // -90 stays -90, then becomes 270; 725 becomes 5.
  const int angle = ((degrees % 360) + 360) % 360;
  if (angle == 0) return image;
  const QTransform turn = QTransform().rotate(angle);
  if (angle % 90 == 0) return image.transformed(turn);  // exact pixel moves
  // The turned size is worked out before any pixel is: 100 x 100 at 45 degrees needs about 141
  // each way.
  const QRect extent = turn.mapRect(QRect(QPoint(0, 0), image.size()));
  if (!sizeAllowed(extent.size())) return {};
  // The alpha channel is needed for the empty corners; premultiplied, smoothing does not draw in
  // the colour of transparent pixels.
  return image.convertToFormat(QImage::Format_ARGB32_Premultiplied)
      .transformed(turn, Qt::SmoothTransformation);
}

QImage scaled(const QImage& image, QSize size) {
  if (image.isNull() || !sizeAllowed(size)) return {};
  if (image.size() == size) return image;
  return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage withMargins(const QImage& image, const QColor& colour, const QMargins& margins) {
  if (image.isNull() || margins.left() < 0 || margins.top() < 0 || margins.right() < 0 ||
      margins.bottom() < 0)
    return {};
  // Summed in 64 bits, since int margins could overflow before the limit is checked.
  const qint64 width = qint64(image.width()) + margins.left() + margins.right();
  const qint64 height = qint64(image.height()) + margins.top() + margins.bottom();
  if (!sizeAllowed(width, height)) return {};
  const QImage::Format format = image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                        : QImage::Format_RGB32;
  QImage framed(int(width), int(height), format);
  if (framed.isNull()) return {};
  framed.fill(colour);
  QPainter painter(&framed);
  // The picture's own pixels, transparency included, inside the border.
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.drawImage(margins.left(), margins.top(), image);
  return framed;
}

QImage filled(QSize size, const QColor& colour) {
  if (!sizeAllowed(size)) return {};
  QImage image(size, QImage::Format_RGB32);
  if (!image.isNull()) image.fill(colour);
  return image;
}

bool hasTransparency(const QImage& image) {
  // An alpha channel only says that pixels may be transparent, so they are still looked at below.
  if (image.isNull() || !image.hasAlphaChannel()) return false;
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  const int width = argb.width();  // QImage::width is a call: not once a pixel
  for (int y = 0; y < argb.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    for (int x = 0; x < width; ++x)
      if (qAlpha(line[x]) != 255) return true;
  }
  return false;
}

QImage colours(const QImage& image) {
  if (image.isNull()) return {};
  // Not premultiplied, so colours come back at full strength: half-transparent red stored as 128
  // at alpha 128 reads as 255.
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  QImage out(argb.size(), QImage::Format_RGB32);
  if (out.isNull()) return {};
  const int width = argb.width();
  for (int y = 0; y < argb.height(); ++y) {
    const auto* in = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < width; ++x) line[x] = qRgb(qRed(in[x]), qGreen(in[x]), qBlue(in[x]));
  }
  return out;
}

QImage alphaMask(const QImage& image) {
  if (image.isNull()) return {};
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  QImage mask(argb.size(), QImage::Format_Grayscale8);
  if (mask.isNull()) return {};
  const int width = argb.width();
  for (int y = 0; y < argb.height(); ++y) {
    const auto* in = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    // Fetched anew for each row, because QImage pads rows to four bytes.
    uchar* line = mask.scanLine(y);
    for (int x = 0; x < width; ++x) line[x] = uchar(qAlpha(in[x]));
  }
  return mask;
}

QImage overWhite(const QImage& image) {
  if (image.isNull()) return {};
  if (!image.hasAlphaChannel()) return image.convertToFormat(QImage::Format_RGB32);
  QImage out(image.size(), QImage::Format_RGB32);
  if (out.isNull()) return {};
  out.fill(Qt::white);
  QPainter painter(&out);
  // The default mode blends with what is there: black at alpha 128 comes out as grey 127.
  painter.drawImage(0, 0, image);
  return out;
}

}  // namespace wren::ImageOps
