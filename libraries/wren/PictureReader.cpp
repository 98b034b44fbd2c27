#include "libraries/wren/PictureReader.h"

#include "libraries/wren/Metafile.h"
#include "libraries/wren/PictureLimits.h"

#include <QFile>
#include <QImageReader>

#include <stb_image.h>

#include <mutex>
#include <utility>

namespace wren {
namespace {

// Metafiles and TGA pictures are read whole; larger ones are refused.
constexpr qint64 kMaxWholeFileBytes = 128 * 1024 * 1024;
// An icon file holds a few sizes of one picture; more are not looked at.
constexpr int kMaxIconImages = 64;

QByteArray readHead(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.read(64);
}

QByteArray readWhole(const QString& path, qint64 limit = kMaxWholeFileBytes) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly) || file.size() > limit) return {};
  return file.readAll();
}

// Sets `*why` (when asked for) and gives a null image.
QImage failed(QString* why, const QString& reason) {
  if (why) *why = reason;
  return {};
}

// Sets `*why` (when asked for) and gives an invalid size.
QSize noSize(QString* why, const QString& reason) {
  failed(why, reason);
  return {};
}

QString tooLarge(QSize size) {
  return QStringLiteral("the picture is %1 x %2 pixels, beyond the limits").arg(size.width()).arg(size.height());
}

void prepare(QImageReader& reader) {
  reader.setAutoTransform(true);  // JPEG orientation as the camera meant it
}

// A TGA header: TGA has no signature, only fields with few valid values.
bool looksLikeTga(const QByteArray& head) {
  if (head.size() < 18) return false;
  const auto byte = [&](int at) { return quint8(head[at]); };
  const int colourMapType = byte(1), imageType = byte(2), depth = byte(16);
  const int width = byte(12) | byte(13) << 8, height = byte(14) | byte(15) << 8;
  const bool knownType = imageType == 1 || imageType == 2 || imageType == 3 ||
                         imageType == 9 || imageType == 10 || imageType == 11;
  const bool knownDepth = depth == 8 || depth == 15 || depth == 16 || depth == 24 || depth == 32;
  return colourMapType <= 1 && knownType && knownDepth && width > 0 && height > 0;
}

// The format that reads the file, chosen from its content alone: Qt's name
// for it, or "tga". A true-colour TGA header also passes for an icon
// directory without entries, so such "icons" are taken as TGA.
QByteArray rasterFormat(const QString& path, const QByteArray& head) {
  QImageReader reader(path);
  reader.setDecideFormatFromContent(true);
  const QByteArray format = reader.canRead() ? reader.format().toLower() : QByteArray();
  const bool emptyIcon = (format == "ico" || format == "cur") && head.size() >= 6 &&
                         head[4] == '\0' && head[5] == '\0';
  if (format.isEmpty() || emptyIcon || format == "tga")
    return looksLikeTga(head) ? QByteArray("tga") : QByteArray();
  return format;
}

// TGA through stb_image: Qt's reader takes only TrueVision 2.0 files without
// compression, while pictures in documents are often older or RLE-packed.
QImage readTga(const QString& path, QString* why) {
  const QByteArray data = readWhole(path);
  if (data.isEmpty()) return failed(why, QStringLiteral("the TGA file is empty or too large"));
  const auto* bytes = reinterpret_cast<const stbi_uc*>(data.constData());
  int width = 0, height = 0, channels = 0;
  if (!stbi_info_from_memory(bytes, int(data.size()), &width, &height, &channels))
    return failed(why, QStringLiteral("the TGA header is damaged"));
  if (!sizeAllowed(width, height)) return failed(why, tooLarge(QSize(width, height)));
  stbi_uc* pixels = stbi_load_from_memory(bytes, int(data.size()), &width, &height, &channels, 4);
  if (!pixels) return failed(why, QStringLiteral("the TGA data is damaged"));
  const QImage image =
      QImage(pixels, width, height, width * 4, QImage::Format_RGBA8888).copy();
  stbi_image_free(pixels);
  return image;
}

QImage readRaster(const QString& path, const QByteArray& format, QString* why) {
  if (format.isEmpty()) return failed(why, QStringLiteral("the file is no picture this library reads"));
  if (format == "tga") return readTga(path, why);
  QImageReader reader(path, format);
  prepare(reader);
  const bool icon = format == "ico" || format == "cur";
  const int count = icon ? qMin(reader.imageCount(), kMaxIconImages) : 1;
  QImage best;
  for (int i = 0; i < count; ++i) {
    if (i > 0 && !reader.jumpToImage(i)) break;
    // The header's size first: a bomb is refused before it is decoded.
    const QSize declared = reader.size();
    if (declared.isValid() && !sizeAllowed(declared)) return failed(why, tooLarge(declared));
    QImage image;
    if (!reader.read(&image)) break;
    if (!sizeAllowed(image.size())) return failed(why, tooLarge(image.size()));
    // Of an icon's sizes, the largest.
    if (best.isNull() || qint64(image.width()) * image.height() >
                             qint64(best.width()) * best.height())
      best = std::move(image);
  }
  if (best.isNull()) return failed(why, QStringLiteral("the picture cannot be decoded: %1").arg(reader.errorString()));
  return best;
}

// The size readRaster gives, from the header where it tells.
QSize rasterSize(const QString& path, const QByteArray& format, QString* why) {
  if (format.isEmpty()) return noSize(why, QStringLiteral("the file is no picture this library reads"));
  QSize size;
  if (format == "tga") {
    const QByteArray head = readHead(path);
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(head.constData()), int(head.size()), &width,
                               &height, &channels))
      return noSize(why, QStringLiteral("the TGA header is damaged"));
    size = QSize(width, height);
  } else if (format != "ico" && format != "cur") {  // an icon's largest size needs every image
    QImageReader reader(path, format);
    prepare(reader);
    size = reader.size();
    if (size.isValid() && reader.transformation().testFlag(QImageIOHandler::TransformationRotate90))
      size.transpose();
  }
  if (!size.isValid()) {
    const QImage image = readRaster(path, format, why);
    return image.isNull() ? QSize() : image.size();
  }
  if (!sizeAllowed(size)) return noSize(why, tooLarge(size));
  return size;
}

// Reads the file's head and hands a metafile's whole data to `onMetafile`,
// any other file's raster format (empty when unknown) to `onRaster`; Result()
// when the file is missing or empty.
template <typename Result, typename OnMetafile, typename OnRaster>
Result byContent(const QString& path, QString* why, OnMetafile onMetafile, OnRaster onRaster) {
  const auto fail = [why](const QString& reason) {
    if (why) *why = reason;
    return Result();
  };
  if (path.isEmpty()) return fail(QStringLiteral("no file was named"));
  PictureReader::setUpLimits();
  const QByteArray head = readHead(path);
  if (head.isEmpty()) return fail(QStringLiteral("the file is missing, unreadable or empty"));
  const Metafile::Kind kind = Metafile::sniff(head);
  if (kind == Metafile::Kind::None) return onRaster(rasterFormat(path, head));
  const QByteArray data = readWhole(path, kMaxMetafileBytes);
  if (data.isEmpty()) return fail(QStringLiteral("the metafile is larger than %1 bytes").arg(kMaxMetafileBytes));
  return onMetafile(kind, data);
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
  const QByteArray format = rasterFormat(path, head);
  for (const FormatName& name : kFormats)
    if (format == name.qtName) return name.extension;
  return nullptr;
}

QImage PictureReader::read(const QString& path, QSize renderSize, QString* why) {
  return byContent<QImage>(
      path, why,
      [&](Metafile::Kind kind, const QByteArray& data) { return Metafile::render(kind, data, renderSize, why); },
      [&](const QByteArray& format) { return readRaster(path, format, why); });
}

QSize PictureReader::size(const QString& path, QString* why) {
  return byContent<QSize>(
      path, why, [&](Metafile::Kind kind, const QByteArray& data) { return Metafile::size(kind, data, why); },
      [&](const QByteArray& format) { return rasterSize(path, format, why); });
}

}  // namespace wren
