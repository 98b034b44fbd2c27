// libwren: picture files and drawing canvases for Quillmark, on QImage and
// QPainter with Qt's image-format plug-ins, giflib for writing GIF, libwmf and
// libemf2svg + librsvg for metafiles.
//
// The picture library of engines/PictureLibrary.h. Pictures are read by their
// content, never by their name. Every operation catches everything: an
// empty or missing path, a broken or oversized picture give a failure that
// says why. Canvases draw text documents, so they are used on the thread
// that owns those documents; the other operations work on any thread.
#include "engines/PictureLibrary.h"
#include "libraries/wren/Canvas.h"
#include "libraries/wren/ImageOps.h"
#include "libraries/wren/PictureLimits.h"
#include "libraries/wren/PictureReader.h"
#include "libraries/wren/PictureWriter.h"

#include <QTextDocument>

#include <cmath>
#include <type_traits>

namespace {

using platform::Failure;
using platform::Result;
using wren::FileKind;
using wren::PictureReader;
using wren::PictureWriter;
namespace ImageOps = wren::ImageOps;

Result failed(const QString& why) { return Result::failure(Failure::Other, why); }

// Runs `body`, turning any exception into a failure (or an empty value).
template <typename Body>
auto guarded(Body body) noexcept -> decltype(body()) {
  try {
    return body();
  } catch (...) {
    if constexpr (std::is_same_v<decltype(body()), Result>)
      return failed(QStringLiteral("the picture library stopped on an error"));
    else if constexpr (!std::is_void_v<decltype(body())>)
      return {};
  }
}

// The picture at `path` (a metafile drawn at `size` when valid), with the
// reason in `why` when it cannot be read.
QImage readPicture(const QString& path, QSize size, QString* why) {
  if (path.isEmpty()) {
    *why = QStringLiteral("no picture named");
    return {};
  }
  QImage image = PictureReader::read(path, size, why);
  if (image.isNull()) *why = QStringLiteral("%1: %2").arg(path, *why);
  return image;
}

// The picture at `src`, at `size` unless it is empty (then its own).
QImage readAt(const QString& src, QSize size, QString* why) {
  if (size.isEmpty()) return readPicture(src, QSize(), why);
  return ImageOps::scaled(readPicture(src, size, why), size);
}

Result sizeChecked(QSize size) {
  return wren::sizeAllowed(size.width(), size.height())
             ? Result()
             : failed(QStringLiteral("a picture of %1 x %2 pixels is over the limits").arg(size.width()).arg(size.height()));
}

Result written(const QImage& image, const QString& path, FileKind kind, const QString& why) {
  if (image.isNull()) return failed(why);
  if (path.isEmpty()) return failed(QStringLiteral("no target named"));
  return PictureWriter::write(image, path, kind) ? Result() : failed(QStringLiteral("%1 could not be written").arg(path));
}

// The kind of a target whose name may not say: its extension, else PNG.
FileKind kindOrPng(const QString& path) { return PictureWriter::kindForPath(path).value_or(FileKind::Png); }

// The file's own kind when libwren writes it, else PNG: in-place operations
// keep a JPEG a JPEG.
FileKind kindOfContent(const QString& path) {
  const char16_t* ext = PictureReader::formatExtension(path);
  if (!ext) return FileKind::Png;
  return PictureWriter::kindForPath(QStringLiteral("x") + QString::fromUtf16(ext)).value_or(FileKind::Png);
}

// Reads `src`, at `size` unless it is empty, and writes it as `kind` to `dst`.
Result convert(const QString& src, const QString& dst, QSize size, FileKind kind) {
  if (!size.isEmpty()) {
    if (Result allowed = sizeChecked(size); !allowed) return allowed;
  }
  QString why;
  return written(readAt(src, size, &why), dst, kind, why);
}

// The canvas of engines/PictureLibrary.h over wren::Canvas.
class CanvasObject final : public engines::Canvas {
 public:
  explicit CanvasObject(std::unique_ptr<wren::Canvas> canvas) : canvas_(std::move(canvas)) {}

  Result drawPicture(const QString& path, const QRect& box) override {
    return guarded([&] {
      if (box.isEmpty()) return failed(QStringLiteral("an empty place for a picture"));
      QString why;
      const QImage picture = readPicture(path, box.size(), &why);
      if (picture.isNull()) return failed(why);
      return canvas_->drawPicture(picture, box) ? Result() : failed(QStringLiteral("the picture could not be drawn"));
    });
  }

  Result drawText(const QTextDocument& text, const QRect& box, int degrees) override {
    return guarded([&] {
      return canvas_->drawText(text, box, degrees) ? Result() : failed(QStringLiteral("the text could not be drawn"));
    });
  }

  Result save(const QString& path) override {
    return guarded([&] {
      return canvas_->save(path) ? Result() : failed(QStringLiteral("%1 could not be written").arg(path));
    });
  }

 private:
  std::unique_ptr<wren::Canvas> canvas_;
};

class Wren final : public engines::PictureLibrary {
 public:
  Wren() {
    guarded([] { PictureReader::setUpLimits(); });
  }

  QImage read(const QString& path, QSize size) override {
    return guarded([&] {
      if (!size.isEmpty() && !sizeChecked(size)) return QImage();
      QString why;
      const QImage image = readAt(path, size, &why);
      if (image.isNull()) warn(why);
      return image;
    });
  }

  QImage withMargins(const QString& path, const QColor& colour, const QMargins& margins) override {
    return guarded([&] {
      QString why;
      const QImage image = readPicture(path, QSize(), &why);
      if (image.isNull()) warn(why);
      return ImageOps::withMargins(image, colour, margins);
    });
  }

  QSize size(const QString& path) override {
    return guarded([&] {
      QString why;
      const QSize size = PictureReader::size(path, &why);
      if (!size.isValid() && !path.isEmpty()) warn(QStringLiteral("%1: %2").arg(path, why));
      return size;
    });
  }

  QString formatExtension(const QString& path) override {
    return guarded([&] {
      const char16_t* ext = PictureReader::formatExtension(path);
      return ext ? QString::fromUtf16(ext) : QString();
    });
  }

  std::optional<bool> hasTransparency(const QString& path) override {
    return guarded([&]() -> std::optional<bool> {
      QString why;
      const QImage image = readPicture(path, QSize(), &why);
      if (image.isNull()) return std::nullopt;
      return ImageOps::hasTransparency(image);
    });
  }

  Result toPng(const QString& src, const QString& dst, QSize size) override {
    return guarded([&] { return convert(src, dst, size, FileKind::Png); });
  }

  Result toJpeg(const QString& src, const QString& dst, QSize size) override {
    return guarded([&] { return convert(src, dst, size, FileKind::Jpeg); });
  }

  Result rotateToPng(const QString& src, const QString& dst, int degrees) override {
    return guarded([&] {
      QString why;
      return written(ImageOps::rotated(readPicture(src, QSize(), &why), degrees), dst, FileKind::Png, why);
    });
  }

  Result addMargins(const QString& src, const QString& dst, const QColor& colour, const QMargins& margins) override {
    return guarded([&] {
      QString why;
      return written(ImageOps::withMargins(readPicture(src, QSize(), &why), colour, margins), dst, kindOrPng(dst), why);
    });
  }

  Result shrinkInPlace(const QString& path, QSize size) override {
    return guarded([&] {
      if (size.isEmpty()) return failed(QStringLiteral("no size to shrink to"));
      return convert(path, path, size, kindOfContent(path));
    });
  }

  Result scaleInPlace(const QString& path, double fx, double fy) override {
    return guarded([&] {
      if (!(std::isfinite(fx) && std::isfinite(fy) && fx > 0 && fy > 0))
        return failed(QStringLiteral("scale factors must be above 0"));
      QString why;
      const QImage image = readPicture(path, QSize(), &why);
      if (image.isNull()) return failed(why);
      const double width = std::round(image.width() * fx);
      const double height = std::round(image.height() * fy);
      if (!wren::sizeAllowed(qint64(std::max(width, 1.0)), qint64(std::max(height, 1.0))))
        return failed(QStringLiteral("the scaled picture is over the limits"));
      const QSize size(std::max(int(width), 1), std::max(int(height), 1));
      return written(ImageOps::scaled(image, size), path, kindOfContent(path), why);
    });
  }

  Result splitAlpha(const QString& src, const QString& jpegDst, const QString& maskDst) override {
    return guarded([&] {
      QString why;
      const QImage image = readPicture(src, QSize(), &why);
      if (image.isNull()) return failed(why);
      if (jpegDst.isEmpty() || maskDst.isEmpty()) return failed(QStringLiteral("no target named"));
      if (Result colours = written(ImageOps::colours(image), jpegDst, FileKind::Jpeg, why); !colours) return colours;
      return written(ImageOps::alphaMask(image), maskDst, FileKind::Png, why);
    });
  }

  std::optional<engines::PdfPicture> pdfPicture(const QImage& picture) override {
    return guarded([&]() -> std::optional<engines::PdfPicture> {
      if (picture.isNull()) return std::nullopt;
      // As splitAlpha and toJpeg write them, without the files. The three
      // steps read a picture with alpha as ARGB32: converted once for all.
      const QImage argb = picture.hasAlphaChannel() ? picture.convertToFormat(QImage::Format_ARGB32) : picture;
      const bool transparent = ImageOps::hasTransparency(argb);
      engines::PdfPicture split;
      split.jpeg = PictureWriter::bytes(transparent ? ImageOps::colours(argb) : picture, FileKind::Jpeg);
      if (split.jpeg.isEmpty()) return std::nullopt;
      if (transparent) split.mask = ImageOps::alphaMask(argb);
      return split;
    });
  }

  Result blank(const QString& path, QSize size, const QColor& colour) override {
    return guarded([&] {
      return written(ImageOps::filled(size, colour), path, kindOrPng(path),
                     QStringLiteral("a picture of %1 x %2 pixels cannot be made").arg(size.width()).arg(size.height()));
    });
  }

  std::unique_ptr<engines::Canvas> openCanvas(const QString& background, bool pngTarget, QSize size,
                                              const QColor& colour) override {
    return guarded([&]() -> std::unique_ptr<engines::Canvas> {
      if (!wren::sizeAllowed(size.width(), size.height())) return nullptr;
      auto canvas = std::make_unique<wren::Canvas>(size, colour, pngTarget);
      if (!canvas->isValid()) return nullptr;
      if (!background.isEmpty()) {
        QString why;
        const QImage picture = readPicture(background, size, &why);
        if (picture.isNull()) warn(why);
        if (!canvas->drawPicture(picture, QRect(QPoint(0, 0), size))) return nullptr;
      }
      return std::make_unique<CanvasObject>(std::move(canvas));
    });
  }

 private:
  // A picture that cannot be read fails alone; the reason goes to standard error.
  static void warn(const QString& why) {
    if (!why.isEmpty()) qWarning("libwren: %s", qUtf8Printable(why));
  }
};

}  // namespace

extern "C" QM_EXPORT engines::PictureLibrary* quillmarkPictureLibrary(int interfaceVersion) {
  if (interfaceVersion != QUILLMARK_INTERFACE_VERSION) return nullptr;
  static Wren library;
  return &library;
}
