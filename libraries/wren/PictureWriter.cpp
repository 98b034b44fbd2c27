#include "libraries/wren/PictureWriter.h"

#include "libraries/wren/GifEncoder.h"
#include "libraries/wren/ImageOps.h"

#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>

namespace wren {
namespace {

constexpr int kJpegQuality = 90;

bool encode(const QImage& image, QIODevice& device, FileKind kind) {
  switch (kind) {
    case FileKind::Png:
      return QImageWriter(&device, "png").write(image);
    case FileKind::Jpeg: {
      QImageWriter writer(&device, "jpeg");
      writer.setQuality(kJpegQuality);
      return writer.write(ImageOps::overWhite(image));
    }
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
  return false;
}

}  // namespace

std::optional<FileKind> PictureWriter::kindForPath(const QString& path) {
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix == u"png") return FileKind::Png;
  if (suffix == u"jpg" || suffix == u"jpeg") return FileKind::Jpeg;
  if (suffix == u"gif") return FileKind::Gif;
  if (suffix == u"tif" || suffix == u"tiff") return FileKind::Tiff;
  if (suffix == u"bmp") return FileKind::Bmp;
  return std::nullopt;
}

bool PictureWriter::write(const QImage& image, const QString& path, FileKind kind) {
  if (image.isNull() || path.isEmpty()) return false;
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  if (!encode(image, file, kind)) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

}  // namespace wren
