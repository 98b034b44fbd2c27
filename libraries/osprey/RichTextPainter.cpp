#include "libraries/osprey/RichTextPainter.h"

#include "libraries/osprey/FallbackFonts.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTextDocument>

#include <memory>

namespace osprey {

namespace {
constexpr qreal kPointsPerInch = 72;
}

RichTextPainter::RichTextPainter(qreal pixelsPerInch)
    : pixelsPerPoint_((pixelsPerInch > 0 ? pixelsPerInch : 96) / kPointsPerInch) {}

qreal RichTextPainter::screenPixelsPerInch() {
  // Font sizes in points become pixels at this resolution in the layout.
  if (qGuiApp)
    if (const QScreen* screen = QGuiApplication::primaryScreen())
      return screen->logicalDotsPerInchY();
  return 96;
}

bool RichTextPainter::draw(QPainter& painter, const QTextDocument& document, const QRectF& rect,
                           int degrees, FallbackFonts& fallback,
                           std::vector<GlyphText>& drawn) const {
  if (!qGuiApp || !painter.isActive() || !(rect.width() > 0) || !(rect.height() > 0)) return false;
  const int angle = ((degrees % 360) + 360) % 360;
  const bool across = angle == 90 || angle == 270;
  const QSizeF box = across ? QSizeF(rect.height(), rect.width()) : rect.size();
  const QSizeF layoutBox = box * pixelsPerPoint_;

  // A copy, so that the view's own layout and formats stay as they are.
  std::unique_ptr<QTextDocument> copy(document.clone());
  fallback.apply(*copy);
  copy->setTextWidth(layoutBox.width());

  painter.save();
  painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
  painter.translate(rect.center());
  painter.rotate(angle);  // y points down: a positive angle turns clockwise
  painter.translate(-box.width() / 2, -box.height() / 2);
  painter.setClipRect(QRectF(QPointF(0, 0), box), Qt::IntersectClip);
  painter.scale(1 / pixelsPerPoint_, 1 / pixelsPerPoint_);

  QAbstractTextDocumentLayout::PaintContext context;
  context.clip = QRectF(QPointF(0, 0), layoutBox);
  context.palette.setColor(QPalette::Text, Qt::black);
  copy->documentLayout()->draw(&painter, context);
  appendGlyphTexts(*copy, painter.transform(), drawn);
  painter.restore();
  return true;
}

}  // namespace osprey
