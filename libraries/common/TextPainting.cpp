/*
 * Clones the document, lays the clone out at a fixed width and draws it through a translated,
 * turned and clipped painter, whose state is put back afterwards.
 */
#include "libraries/common/TextPainting.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QPainter>
#include <QTextDocument>

#include <memory>

namespace textpaint {

bool paintText(QPainter& painter, const QTextDocument& document, const QRectF& box, int degrees) {
  // Fonts and text layout need the GUI application.
  if (!qGuiApp || !painter.isActive() || !(box.width() > 0) || !(box.height() > 0)) return false;
  // The remainder keeps the sign in C++, so -90 needs the added 360 to become 270; 450 becomes 90.
  const int angle = ((degrees % 360) + 360) % 360;
  const bool across = angle == 90 || angle == 270;
  const QSizeF upright = across ? QSizeF(box.height(), box.width()) : box.size();

  std::unique_ptr<QTextDocument> copy(document.clone());
  copy->setTextWidth(document.textWidth() > 0 ? document.textWidth() : upright.width());

  painter.save();
  painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
  painter.translate(box.center());
  painter.rotate(angle);  // y points down: a positive angle turns clockwise
  // Moves from the centre to the text's corner: a 100 x 40 box at 90 degrees is laid out 40 x 100,
  // so by (-20, -50).
  painter.translate(-upright.width() / 2, -upright.height() / 2);
  const QRectF clip(QPointF(0, 0), upright);
  painter.setClipRect(clip, Qt::IntersectClip);

  QAbstractTextDocumentLayout::PaintContext context;
  context.clip = clip;
  context.palette.setColor(QPalette::Text, Qt::black);
  copy->documentLayout()->draw(&painter, context);
  painter.restore();
  return true;
}

}  // namespace textpaint
