#include "libraries/wren/Canvas.h"

#include "libraries/wren/ImageOps.h"
#include "libraries/wren/PictureLimits.h"
#include "libraries/wren/PictureWriter.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTextDocument>

#include <mutex>
#include <unordered_map>

namespace wren {

Canvas::Canvas(QSize size, const QColor& background, bool pngTarget)
    : image_(ImageOps::filled(size, background)), pngTarget_(pngTarget) {
  // Canvas pixels are screen pixels: text sizes in points follow the screen.
  if (!image_.isNull() && qGuiApp) {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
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
  // Fonts and text layout need the GUI application.
  if (!isValid() || !qGuiApp || rect.width() <= 0 || rect.height() <= 0) return false;
  const int angle = ((degrees % 360) + 360) % 360;
  const bool across = angle == 90 || angle == 270;
  const QSizeF box = across ? QSizeF(rect.height(), rect.width()) : QSizeF(rect.size());

  // A copy, so the caller's layout stays as it is, laid out at the width the
  // document is laid out at (the window's), else at the box's width.
  std::unique_ptr<QTextDocument> copy(document.clone());
  copy->setTextWidth(document.textWidth() > 0 ? document.textWidth() : box.width());

  QPainter painter(&image_);
  painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
  painter.translate(QRectF(rect).center());
  painter.rotate(angle);
  painter.translate(-box.width() / 2, -box.height() / 2);
  const QRectF clip(QPointF(0, 0), box);
  painter.setClipRect(clip);

  QAbstractTextDocumentLayout::PaintContext context;
  context.clip = clip;
  // Text without a colour of its own is black, whatever the desktop theme.
  context.palette.setColor(QPalette::Text, Qt::black);
  copy->documentLayout()->draw(&painter, context);
  return true;
}

bool Canvas::save(const QString& path) const {
  if (!isValid() || path.isEmpty()) return false;
  const std::optional<FileKind> kind =
      pngTarget_ ? std::optional<FileKind>(FileKind::Png) : PictureWriter::kindForPath(path);
  // A canvas is saved as the picture the user asked for.
  return kind && PictureWriter::write(image_, path, *kind, PngCompression::Compact);
}

namespace {

std::mutex& registryMutex() {
  static std::mutex mutex;
  return mutex;
}
std::unordered_map<void*, std::unique_ptr<Canvas>>& canvases() {
  static std::unordered_map<void*, std::unique_ptr<Canvas>> map;
  return map;
}

}  // namespace

void* CanvasRegistry::adopt(std::unique_ptr<Canvas> canvas) {
  if (!canvas) return nullptr;
  std::lock_guard lock(registryMutex());
  void* handle = canvas.get();
  canvases().emplace(handle, std::move(canvas));
  return handle;
}

Canvas* CanvasRegistry::find(void* handle) {
  std::lock_guard lock(registryMutex());
  const auto it = canvases().find(handle);
  return it == canvases().end() ? nullptr : it->second.get();
}

std::unique_ptr<Canvas> CanvasRegistry::take(void* handle) {
  std::lock_guard lock(registryMutex());
  const auto it = canvases().find(handle);
  if (it == canvases().end()) return nullptr;
  std::unique_ptr<Canvas> canvas = std::move(it->second);
  canvases().erase(it);
  return canvas;
}

void CanvasRegistry::clear() {
  std::lock_guard lock(registryMutex());
  canvases().clear();
}

}  // namespace wren
