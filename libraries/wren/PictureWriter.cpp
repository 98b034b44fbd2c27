/*
 * Encodes a picture into any QIODevice, choosing the encoder by the requested kind. Saving to a
 * path and encoding to memory share that one step and differ only in the device behind it: a
 * QSaveFile that is committed on success, or a QBuffer. Null pictures are turned away before a
 * device is opened, so the encoders never get one.
 */
#include "libraries/wren/PictureWriter.h"

#include "libraries/common/WorkingPng.h"
#include "libraries/wren/GifEncoder.h"
#include "libraries/wren/ImageOps.h"
#include "libraries/wren/JpegEncoder.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>

namespace wren {
namespace {

constexpr int kJpegQuality = 90;

// Colour pictures through the fast working-file encoder; grey and indexed
// pictures stay with Qt's writer, whose PNG types are smaller for them anyway.
bool encodeFastPng(const QImage& image, QIODevice& device) {
  const bool grey = image.format() == QImage::Format_Grayscale8 ||
                    image.format() == QImage::Format_Grayscale16;
  // Depth counts bits per pixel: 1-bit, 8-bit indexed and 16-bit RGB pictures stop here, while
  // RGB888 at 24 goes on to the fast encoder.
  if (grey || image.depth() < 24) return QImageWriter(&device, "png").write(image);
  const bool opaque = !image.hasAlphaChannel();
  // Kept in a local because the encoder is handed a bare pointer to these pixels, which must stay
  // alive until it returns.
  const QImage pixels =
      image.convertToFormat(opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32);
  return qm::writeWorkingPng(
      {pixels.constBits(), pixels.width(), pixels.height(), pixels.bytesPerLine(), opaque},
      [&device](const unsigned char* bytes, std::size_t size) {
        // A short write, or -1 on error, differs from the size asked for and so counts as failure.
        return device.write(reinterpret_cast<const char*>(bytes), static_cast<qint64>(size)) ==
               static_cast<qint64>(size);
      });
}

bool encode(const QImage& image, QIODevice& device, FileKind kind, PngCompression png) {
  switch (kind) {
    case FileKind::Png:
      if (png == PngCompression::Fast) return encodeFastPng(image, device);
      return QImageWriter(&device, "png").write(image);
    case FileKind::Jpeg:
      return JpegEncoder::write(ImageOps::overWhite(image), kJpegQuality, device);
    case FileKind::Bmp:
      return QImageWriter(&device, "bmp").write(ImageOps::overWhite(image));
    case FileKind::Tiff: {
      QImageWriter writer(&device, "tiff");
      writer.setCompression(1);  // LZW
      return writer.write(image);
    }
    case FileKind::Gif:
      return GifEncoder::write(image, device);
  }
  // Reached only when `kind` holds a value outside the enumeration.
  return false;
}

}  // namespace

std::optional<FileKind> PictureWriter::kindForPath(const QString& path) {
  // Only the text after the last dot counts: "a.b.JPG" gives "jpg", and a name without a dot gives
  // an empty suffix and so no kind.
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix == u"png") return FileKind::Png;
  if (suffix == u"jpg" || suffix == u"jpeg") return FileKind::Jpeg;
  if (suffix == u"gif") return FileKind::Gif;
  if (suffix == u"tif" || suffix == u"tiff") return FileKind::Tiff;
  if (suffix == u"bmp") return FileKind::Bmp;
  return std::nullopt;
}

bool PictureWriter::write(const QImage& image, const QString& path, FileKind kind,
                          PngCompression png) {
  if (image.isNull() || path.isEmpty()) return false;
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  if (!encode(image, file, kind, png)) {
    file.cancelWriting();
    return false;
  }
  // Fails too when an earlier write to the file failed, even if the encoder reported success.
  return file.commit();
}

QByteArray PictureWriter::bytes(const QImage& image, FileKind kind) {
  QByteArray out;
  if (image.isNull()) return out;
  QBuffer buffer(&out);
  // A failed encoder may have left partial bytes in `out`, so an empty array is returned instead.
  if (!buffer.open(QIODevice::WriteOnly) || !encode(image, buffer, kind, PngCompression::Fast)) return {};
  return out;
}

}  // namespace wren
