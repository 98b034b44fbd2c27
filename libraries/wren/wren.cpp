// libwren: picture files and drawing canvases for Quillmark, on QImage and
// QPainter with Qt's image-format plug-ins, giflib for writing GIF, libwmf and
// libemf2svg + librsvg for metafiles.
//
// The C interface of engines/records.h. Paths are UTF-16; a colour is
// 0x00BBGGRR; a nonzero result means success. Pictures are read by their
// content, never by their name. Every function catches everything: a null,
// empty or missing path, a broken or oversized picture give the failure
// result. Called on the main thread, except imgScaleInPlace (any thread).
#include "engines/records.h"
#include "libraries/wren/Canvas.h"
#include "libraries/wren/ImageOps.h"
#include "libraries/wren/PictureLimits.h"
#include "libraries/wren/PictureReader.h"
#include "libraries/wren/PictureWriter.h"

#include <QMargins>
#include <QTextDocument>

#include <cmath>
#include <type_traits>

namespace {

using wren::FileKind;
using wren::PictureReader;
using wren::PictureWriter;
namespace ImageOps = wren::ImageOps;

QString pathArg(const char16_t* path) { return path ? QString::fromUtf16(path) : QString(); }

// Runs `body`, turning any exception into the failure result.
template <typename Body>
auto guarded(Body body) noexcept -> decltype(body()) {
  try {
    return body();
  } catch (...) {
    if constexpr (!std::is_void_v<decltype(body())>) return {};
  }
}

int32_t result(bool ok) { return ok ? 1 : 0; }

// The picture at `path` (a metafile drawn at `size` when valid). A picture
// that cannot be read fails alone: the operation gives the failure result
// and the reason goes to standard error.
QImage readPicture(const QString& path, QSize size = QSize()) {
  QString why;
  QImage image = PictureReader::read(path, size, &why);
  if (image.isNull() && !path.isEmpty())
    qWarning("libwren: %s: %s", qUtf8Printable(path), qUtf8Printable(why));
  return image;
}

// The requested size, or the picture's own for (0, 0) and other non-sizes.
QSize wantedSize(int32_t width, int32_t height) {
  return width > 0 && height > 0 ? QSize(width, height) : QSize();
}

// The kind of a target whose name may not say: its extension, else PNG.
FileKind kindOrPng(const QString& path) {
  return PictureWriter::kindForPath(path).value_or(FileKind::Png);
}

// The picture at `src`, at `size` when valid.
QImage readAt(const QString& src, QSize size) {
  const QImage image = readPicture(src, size);
  return size.isValid() ? ImageOps::scaled(image, size) : image;
}

// Reads `src`, at `size` when valid, and writes it as `kind` to `dst`.
bool convert(const QString& src, const QString& dst, QSize size, FileKind kind) {
  if (dst.isEmpty()) return false;
  return PictureWriter::write(readAt(src, size), dst, kind);
}

// The picture at `src` inside a border of `colour` (a 0x00BBGGRR value).
QImage framed(const QString& src, uint32_t colour, const QMargins& margins) {
  return ImageOps::withMargins(readPicture(src), ImageOps::fromColorRef(colour), margins);
}

// The file's own kind when libwren writes it, else PNG: in-place operations
// keep a JPEG a JPEG.
FileKind kindOfContent(const QString& path) {
  const char16_t* ext = PictureReader::formatExtension(path);
  if (!ext) return FileKind::Png;
  return PictureWriter::kindForPath(QStringLiteral("x") + QString::fromUtf16(ext))
      .value_or(FileKind::Png);
}

// Hands `image` to `sink` as premultiplied or opaque 32-bit pixels.
bool handOver(const QImage& image, QmPixelSink sink, void* context) {
  if (image.isNull() || !sink) return false;
  const bool alpha = image.hasAlphaChannel();
  const QImage pixels =
      image.convertToFormat(alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
  if (pixels.isNull()) return false;
  const QmPixels handed{pixels.width(), pixels.height(), int32_t(pixels.bytesPerLine()), alpha ? 1 : 0,
                        pixels.constBits()};
  sink(context, &handed);
  return true;
}

QRect toQRect(const QmRect* rect) {
  if (!rect) return {};
  return QRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
}

}  // namespace

extern "C" {

QM_EXPORT int32_t quillmarkInterfaceVersion(void) { return QUILLMARK_INTERFACE_VERSION; }

QM_EXPORT void imgStartup(void) {
  guarded([] { PictureReader::setUpLimits(); });
}

QM_EXPORT void imgShutdown(void) {
  guarded([] { wren::CanvasRegistry::clear(); });
}

QM_EXPORT int32_t imgRotateToPng(const char16_t* src, const char16_t* dst, int32_t degrees) {
  return guarded([&] {
    const QImage turned = ImageOps::rotated(readPicture(pathArg(src)), degrees);
    return result(PictureWriter::write(turned, pathArg(dst), FileKind::Png));
  });
}

QM_EXPORT int32_t imgScaleToPng(const char16_t* src, const char16_t* dst, int32_t width,
                                int32_t height) {
  return guarded([&] {
    if (!wren::sizeAllowed(width, height)) return 0;
    return result(convert(pathArg(src), pathArg(dst), QSize(width, height), FileKind::Png));
  });
}

QM_EXPORT int32_t imgScaleToPixels(const char16_t* src, int32_t width, int32_t height,
                                   QmPixelSink sink, void* context) {
  return guarded([&] {
    const bool ownSize = width == 0 && height == 0;
    if (!ownSize && !wren::sizeAllowed(width, height)) return 0;
    return result(handOver(readAt(pathArg(src), wantedSize(width, height)), sink, context));
  });
}

QM_EXPORT int32_t imgShrinkInPlace(const char16_t* path, int32_t width, int32_t height) {
  return guarded([&] {
    const QString file = pathArg(path);
    if (!wren::sizeAllowed(width, height)) return 0;
    return result(convert(file, file, QSize(width, height), kindOfContent(file)));
  });
}

QM_EXPORT int32_t imgScaleInPlace(const char16_t* path, double fx, double fy, int32_t) {
  return guarded([&] {
    const QString file = pathArg(path);
    if (!(std::isfinite(fx) && std::isfinite(fy) && fx > 0 && fy > 0)) return 0;
    const QImage image = readPicture(file);
    if (image.isNull()) return 0;
    const double width = std::round(image.width() * fx);
    const double height = std::round(image.height() * fy);
    if (!wren::sizeAllowed(qint64(std::max(width, 1.0)), qint64(std::max(height, 1.0)))) return 0;
    const QSize size(std::max(int(width), 1), std::max(int(height), 1));
    return result(PictureWriter::write(ImageOps::scaled(image, size), file, kindOfContent(file)));
  });
}

QM_EXPORT int32_t imgAddMargin(const char16_t* src, const char16_t* dst, uint32_t colour,
                               int32_t left, int32_t top, int32_t right, int32_t bottom) {
  return guarded([&] {
    const QString target = pathArg(dst);
    return result(PictureWriter::write(framed(pathArg(src), colour, QMargins(left, top, right, bottom)),
                                       target, kindOrPng(target)));
  });
}

QM_EXPORT int32_t imgAddMarginToPixels(const char16_t* src, uint32_t colour, int32_t left,
                                       int32_t top, int32_t right, int32_t bottom,
                                       QmPixelSink sink, void* context) {
  return guarded([&] {
    return result(handOver(framed(pathArg(src), colour, QMargins(left, top, right, bottom)), sink, context));
  });
}

QM_EXPORT int32_t imgBlank(const char16_t* path, int32_t width, int32_t height,
                           uint32_t colour) {
  return guarded([&] {
    const QString target = pathArg(path);
    const QImage blank = ImageOps::filled(QSize(width, height), ImageOps::fromColorRef(colour));
    return result(PictureWriter::write(blank, target, kindOrPng(target)));
  });
}

QM_EXPORT QmCanvas canvasOpen(const char16_t* imagePath, int32_t pngFlag, int32_t width,
                              int32_t height, uint32_t colour) {
  return guarded([&]() -> QmCanvas {
    if (!wren::sizeAllowed(width, height)) return nullptr;
    auto canvas = std::make_unique<wren::Canvas>(QSize(width, height),
                                                 ImageOps::fromColorRef(colour), pngFlag != 0);
    if (!canvas->isValid()) return nullptr;
    const QString background = pathArg(imagePath);
    if (!background.isEmpty()) {
      const QImage picture = readPicture(background, QSize(width, height));
      if (!canvas->drawPicture(picture, QRect(0, 0, width, height))) return nullptr;
    }
    return wren::CanvasRegistry::adopt(std::move(canvas));
  });
}

QM_EXPORT int32_t canvasDrawImage(QmCanvas canvas, const char16_t* imagePath,
                                  const QmRect* rect) {
  return guarded([&] {
    wren::Canvas* target = wren::CanvasRegistry::find(canvas);
    const QRect box = toQRect(rect);
    if (!target || box.isEmpty()) return 0;
    return result(target->drawPicture(readPicture(pathArg(imagePath), box.size()), box));
  });
}

QM_EXPORT int32_t canvasDrawText(QmCanvas canvas, QmEditWindow edit, const QmRect* rect,
                                 int32_t degrees) {
  return guarded([&] {
    wren::Canvas* target = wren::CanvasRegistry::find(canvas);
    const auto* document = static_cast<const QTextDocument*>(edit);
    if (!target || !document) return 0;
    return result(target->drawText(*document, toQRect(rect), degrees));
  });
}

QM_EXPORT int32_t canvasSave(QmCanvas canvas, const char16_t* path) {
  return guarded([&] {
    // Released whatever happens to the file.
    const std::unique_ptr<wren::Canvas> owned = wren::CanvasRegistry::take(canvas);
    return result(owned && owned->save(pathArg(path)));
  });
}

QM_EXPORT int32_t imgToJpeg(const char16_t* src, const char16_t* dst, int32_t width,
                            int32_t height) {
  return guarded([&] {
    return result(convert(pathArg(src), pathArg(dst), wantedSize(width, height), FileKind::Jpeg));
  });
}

QM_EXPORT int32_t imgToPng(const char16_t* src, const char16_t* dst, int32_t width,
                           int32_t height) {
  return guarded([&] {
    return result(convert(pathArg(src), pathArg(dst), wantedSize(width, height), FileKind::Png));
  });
}

QM_EXPORT int32_t imgHasAlpha(const char16_t* path, int32_t* hasAlpha) {
  return guarded([&] {
    if (!hasAlpha) return 0;
    const QImage image = readPicture(pathArg(path));
    if (image.isNull()) return 0;
    *hasAlpha = ImageOps::hasTransparency(image) ? 1 : 0;
    return 1;
  });
}

QM_EXPORT int32_t imgSplitAlpha(const char16_t* src, const char16_t* jpegDst,
                                const char16_t* pngDst) {
  return guarded([&] {
    const QImage image = readPicture(pathArg(src));
    const QString jpeg = pathArg(jpegDst), png = pathArg(pngDst);
    if (image.isNull() || jpeg.isEmpty() || png.isEmpty()) return 0;
    return result(PictureWriter::write(ImageOps::colours(image), jpeg, FileKind::Jpeg) &&
                  PictureWriter::write(ImageOps::alphaMask(image), png, FileKind::Png));
  });
}

QM_EXPORT int32_t imgPictureSize(const char16_t* src, int32_t* width, int32_t* height) {
  return guarded([&] {
    if (!width || !height) return 0;
    QString why;
    const QString path = pathArg(src);
    const QSize size = PictureReader::size(path, &why);
    if (!size.isValid()) {
      if (!path.isEmpty()) qWarning("libwren: %s: %s", qUtf8Printable(path), qUtf8Printable(why));
      return 0;
    }
    *width = size.width();
    *height = size.height();
    return 1;
  });
}

QM_EXPORT const char16_t* imgFormatExt(const char16_t* path) {
  return guarded([&]() -> const char16_t* { return PictureReader::formatExtension(pathArg(path)); });
}

}  // extern "C"
