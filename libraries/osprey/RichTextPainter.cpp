/*
 * Paints a rich-text document, turned, into a rectangle given in points and records what was
 * painted. The draw clones the document, applies the fallback fonts, lays the clone out in pixels
 * and paints it through a transform that scales back to points. While that transform is still set,
 * the glyphs are appended to the caller's record; then the laid-out clone is read for the block's
 * paragraphs and lines. Unusable input is refused before the painter or the record is touched.
 */
#include "libraries/osprey/RichTextPainter.h"

#include "libraries/osprey/FallbackFonts.h"
#include "engines/records.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextDocument>

#include <algorithm>
#include <memory>

namespace osprey {

namespace {

constexpr qreal kPointsPerInch = 72;

textmarks::Align alignOf(Qt::Alignment alignment) {
  if (alignment & Qt::AlignHCenter) return textmarks::Align::Center;
  if (alignment & Qt::AlignJustify) return textmarks::Align::Justify;
  if (alignment & Qt::AlignRight) return textmarks::Align::Right;
  return textmarks::Align::Left;
}

// The paragraphs and lines of `document`, laid out in a box of `box` points
// at `pixelsPerPoint`.
textmarks::MarkedBlock markedBlock(const QTextDocument& document, const QRectF& box,
                                   qreal pixelsPerPoint) {
  using namespace textmarks;
  // In a box 100 points high, a line whose top is at 99.6 counts as hidden and one at 99.4 as
  // shown.
  constexpr qreal kCut = 0.5;  // points of a line that must show for it to count as shown
  MarkedBlock marked;
  marked.box = box;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    const QTextBlockFormat format = block.blockFormat();
    MarkedParagraph paragraph;
    paragraph.align = alignOf(format.alignment());
    switch (format.lineHeightType()) {
      case QTextBlockFormat::ProportionalHeight:
        paragraph.rule = LineRule::Proportional;
        // A percentage, so it is not converted; the two heights below are layout pixels and become
        // points, 20 pixels at 96 per inch giving 15.
        paragraph.spacing = format.lineHeight();
        break;
      case QTextBlockFormat::FixedHeight:
        paragraph.rule = LineRule::Exact;
        paragraph.spacing = format.lineHeight() / pixelsPerPoint;
        break;
      case QTextBlockFormat::MinimumHeight:
        paragraph.rule = LineRule::AtLeast;
        paragraph.spacing = format.lineHeight() / pixelsPerPoint;
        break;
      default:
        break;
    }
    paragraph.spaceBefore = format.topMargin() / pixelsPerPoint;
    paragraph.spaceAfter = format.bottomMargin() / pixelsPerPoint;
    // Taken before the push, so it is this paragraph's own position; a block without a layout
    // keeps its entry too, and later indices stay right.
    const int index = int(marked.paragraphs.size());
    marked.paragraphs.push_back(paragraph);

    const QTextLayout* layout = block.layout();
    if (!layout) continue;
    const QString text = block.text();
    for (int i = 0; i < layout->lineCount(); ++i) {
      const QTextLine line = layout->lineAt(i);
      const QRectF at = line.naturalTextRect().translated(layout->position());
      const QRectF points(at.topLeft() / pixelsPerPoint, at.size() / pixelsPerPoint);
      // An empty line at the block's start gives -1 here, which the range test below turns into no
      // line break.
      const int last = line.textStart() + line.textLength() - 1;
      marked.lines.push_back(
          {index, points, points.bottom() > kCut && points.top() < box.height() - kCut,
           last >= 0 && last < text.size() && text[last] == QChar::LineSeparator});
    }
  }
  return marked;
}

}  // namespace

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
                           DrawnText& drawn) const {
  if (!qGuiApp || !painter.isActive() || !(rect.width() > 0) || !(rect.height() > 0)) return false;
  // Brings any angle into 0 to 359: -90 gives 270 and 450 gives 90.
  const int angle = ((degrees % 360) + 360) % 360;
  const bool across = angle == 90 || angle == 270;
  const QSizeF box = across ? QSizeF(rect.height(), rect.width()) : rect.size();
  const QSizeF layoutBox = box * pixelsPerPoint_;

  // A copy, so that the view's own layout and formats stay as they are,
  // laid out at the width the document is laid out at (the window's, which
  // the box in whole points only approximates), else at the box's width.
  std::unique_ptr<QTextDocument> copy(document.clone());
  fallback.apply(*copy);
  copy->setTextWidth(document.textWidth() > 0 ? document.textWidth() : layoutBox.width());
  // 401 layout pixels at 96 per inch are 300.75 points; in a box 300 wide the clip is widened to
  // that, so line ends are not cut.
  const QSizeF shown(std::max(box.width(), copy->textWidth() / pixelsPerPoint_), box.height());

  painter.save();
  painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
  // Points pass through these calls in reverse: pixels are scaled to points, the box is centred on
  // the origin, turned, then moved to the rectangle's centre. The clip is set before the scaling,
  // so it is in points.
  painter.translate(rect.center());
  painter.rotate(angle);  // y points down: a positive angle turns clockwise
  painter.translate(-box.width() / 2, -box.height() / 2);
  painter.setClipRect(QRectF(QPointF(0, 0), shown), Qt::IntersectClip);
  painter.scale(1 / pixelsPerPoint_, 1 / pixelsPerPoint_);

  QAbstractTextDocumentLayout::PaintContext context;
  context.clip = QRectF(QPointF(0, 0), shown * pixelsPerPoint_);
  context.palette.setColor(QPalette::Text, Qt::black);
  copy->documentLayout()->draw(&painter, context);
  appendGlyphTexts(*copy, painter.transform(), drawn.glyphs);
  painter.restore();

  // The recorded box is the unturned one: for a 100 by 40 rectangle at the origin and 90 degrees
  // it is 40 by 100 with its corner at (30, -30).
  textmarks::MarkedBlock block =
      markedBlock(*copy, QRectF(rect.center() - QPointF(box.width() / 2, box.height() / 2), box),
                  pixelsPerPoint_);
  block.degrees = angle;
  const QList<int> cell = document.property(QM_TABLE_CELL_PROPERTY).value<QList<int>>();
  if (cell.size() == 5) {
    const textmarks::MarkedCell marked{cell[0], cell[1], cell[2], cell[3], cell[4]};
    if (marked.valid()) block.cell = marked;
  }
  drawn.blocks.push_back(std::move(block));
  return true;
}

}  // namespace osprey
