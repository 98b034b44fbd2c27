/*
 * Composes a picture in one in-memory image and writes it out. The constructor allocates the
 * image; a refused size leaves it null, and then drawing and saving return false. Pictures and
 * text are painted over what is already there, so the order of the calls is the stacking order.
 */
#include "libraries/wren/Canvas.h"

#include "libraries/common/TextPainting.h"

#include "libraries/wren/ImageOps.h"
#include "libraries/wren/PictureLimits.h"
#include "libraries/wren/PictureWriter.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTextDocument>


namespace wren {

Canvas::Canvas(QSize size, const QColor& background, bool pngTarget)
    : image_(ImageOps::filled(size, background)), pngTarget_(pngTarget) {
  // Canvas pixels are screen pixels: text sizes in points follow the screen.
  if (!image_.isNull() && qGuiApp) {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
      // Dots per inch over 0.0254 metres an inch: 96 becomes 3780 dots per metre.
      image_.setDotsPerMeterX(qRound(screen->logicalDotsPerInchX() / 0.0254));
      image_.setDotsPerMeterY(qRound(screen->logicalDotsPerInchY() / 0.0254));
    }
  }
}

bool Canvas::drawPicture(const QImage& picture, const QRect& rect) {
  if (!isValid() || picture.isNull() || rect.width() <= 0 || rect.height() <= 0) return false;
  QPainter painter(&image_);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(rect, picture);
  return true;
}

bool Canvas::drawText(const QTextDocument& document, const QRect& rect, int degrees) {
  if (!isValid()) return false;
  QPainter painter(&image_);
  return textpaint::paintText(painter, document, QRectF(rect), degrees);
}

bool Canvas::save(const QString& path) const {
  if (!isValid() || path.isEmpty()) return false;
  // A name of no supported kind gives no value here, so nothing is written.
  const std::optional<FileKind> kind =
      pngTarget_ ? std::optional<FileKind>(FileKind::Png) : PictureWriter::kindForPath(path);
  // A canvas is saved as the picture the user asked for.
  return kind && PictureWriter::write(image_, path, *kind, PngCompression::Compact);
}

}  // namespace wren
