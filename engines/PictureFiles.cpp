#include "engines/PictureFiles.h"

#include <QImageReader>

namespace engines {

bool isKeptPicture(const QString& path) {
  return path.endsWith(kKeptPictureSuffix, Qt::CaseInsensitive);
}

QSize pictureFileSize(const QString& path) {
  if (!isKeptPicture(path)) return QImageReader(path).size();
  const std::u16string from = platform::toUtf16(path);
  int32_t width = 0, height = 0;
  const auto measured = call(wren::imgPictureSize, from.c_str(), &width, &height);
  return measured && *measured != 0 ? QSize(width, height) : QSize();
}

QImage readPictureFile(const QString& path) {
  // (0, 0): the picture at its own size.
  return isKeptPicture(path) ? receivePicture(wren::imgScaleToPixels, path, int32_t(0), int32_t(0)) : QImage(path);
}

bool canReadPictureFile(const QString& path) {
  return isKeptPicture(path) ? pictureFileSize(path).isValid() : QImageReader(path).canRead();
}

void keepHandedPicture(void* context, const QmPixels* pixels) {
  const QImage handed(pixels->bits, pixels->width, pixels->height, pixels->bytesPerLine,
                      pixels->hasAlpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
  *static_cast<QImage*>(context) = handed.copy();
}

}  // namespace engines
