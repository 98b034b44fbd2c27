#include "libraries/wren/PictureReader.h"

#include "libraries/wren/Metafile.h"
#include "libraries/wren/PictureLimits.h"

#include <QFile>
#include <QImageReader>

#include <mutex>
#include <utility>

namespace wren {
namespace {

// Metafiles are read whole; larger ones are refused.
constexpr qint64 kMaxMetafileBytes = 128 * 1024 * 1024;
// An icon file holds a few sizes of one picture; more are not looked at.
constexpr int kMaxIconImages = 64;

QByteArray readHead(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.read(64);
}

QByteArray readWhole(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxMetafileBytes) return {};
  return file.readAll();
}

// Qt's reader, choosing the format from the content alone.
void prepare(QImageReader& reader) {
  reader.setDecideFormatFromContent(true);
  reader.setAutoTransform(true);  // JPEG orientation as the camera meant it
}

QImage readRaster(const QString& path) {
  QImageReader reader(path);
  prepare(reader);
  if (!reader.canRead()) return {};
  const bool icon = reader.format() == "ico" || reader.format() == "cur";
  const int count = icon ? qMin(reader.imageCount(), kMaxIconImages) : 1;
  QImage best;
  for (int i = 0; i < count; ++i) {
    if (i > 0 && !reader.jumpToImage(i)) break;
    // The header's size first: a bomb is refused before it is decoded.
    const QSize declared = reader.size();
    if (declared.isValid() && !sizeAllowed(declared)) return {};
    QImage image;
    if (!reader.read(&image)) break;
    if (!sizeAllowed(image.size())) return {};
    // Of an icon's sizes, the largest.
    if (best.isNull() || qint64(image.width()) * image.height() >
                             qint64(best.width()) * best.height())
      best = std::move(image);
  }
  return best;
}

struct FormatName {
  const char* qtName;
  const char16_t* extension;
};
constexpr FormatName kFormats[] = {
    {"png", u".png"}, {"jpeg", u".jpg"}, {"jpg", u".jpg"}, {"bmp", u".bmp"},
    {"gif", u".gif"}, {"tiff", u".tif"}, {"tif", u".tif"}, {"tga", u".tga"},
    {"ico", u".ico"}, {"cur", u".cur"},  {"webp", u".webp"}, {"pbm", u".pbm"},
    {"pgm", u".pgm"}, {"ppm", u".ppm"},  {"xbm", u".xbm"},  {"xpm", u".xpm"},
    {"wbmp", u".wbmp"}, {"icns", u".icns"}, {"mng", u".mng"},
};

}  // namespace

void PictureReader::setUpLimits() {
  static std::once_flag once;
  std::call_once(once, [] {
    const int neededMb = int(kMaxPixels * 4 / (1024 * 1024)) + 1;
    const int current = QImageReader::allocationLimit();
    if (current != 0 && current < neededMb) QImageReader::setAllocationLimit(neededMb);
  });
}

const char16_t* PictureReader::formatExtension(const QString& path) {
  if (path.isEmpty()) return nullptr;
  const QByteArray head = readHead(path);
  if (head.isEmpty()) return nullptr;
  switch (Metafile::sniff(head)) {
    case Metafile::Kind::Wmf:
      return u".wmf";
    case Metafile::Kind::Emf:
      return u".emf";
    case Metafile::Kind::None:
      break;
  }
  QImageReader reader(path);
  prepare(reader);
  if (!reader.canRead()) return nullptr;
  const QByteArray format = reader.format().toLower();
  for (const FormatName& name : kFormats)
    if (format == name.qtName) return name.extension;
  return nullptr;
}

QImage PictureReader::read(const QString& path, QSize renderSize) {
  if (path.isEmpty()) return {};
  setUpLimits();
  const QByteArray head = readHead(path);
  if (head.isEmpty()) return {};
  const Metafile::Kind kind = Metafile::sniff(head);
  if (kind != Metafile::Kind::None) return Metafile::render(kind, readWhole(path), renderSize);
  return readRaster(path);
}

}  // namespace wren
