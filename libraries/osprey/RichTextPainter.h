// Draws a text block's rich text onto a PDF page the way the picture export
// draws it onto a canvas, so that both exports agree with each other.
//
// The rectangle is where the turned text lands, in page points. The text is
// turned counterclockwise by the angle about the rectangle's centre (the
// export hands over 360 minus the view's clockwise rotation, so the page
// shows the block as the screen does); at 90 and 270 degrees it is laid out
// as wide as the rectangle is high. Lines break as on
// the screen: the text is laid out in screen pixels (the resolution the
// views use) and drawn scaled to points. It is clipped to the rectangle; text
// without a colour of its own is black. Main thread (the document belongs to
// it); the caller's document is not changed. What each drawn glyph stands for
// is handed back, so that the output can carry the text itself (GlyphText.h),
// and so are the block's box, paragraphs and lines, so that the Office export
// can rebuild the block (TextBlockMarks.h).
#pragma once

#include "libraries/common/TextBlockMarks.h"
#include "libraries/osprey/GlyphText.h"

#include <QRectF>

#include <vector>

class QPainter;
class QTextDocument;

namespace osprey {

class FallbackFonts;

// The text drawn on one page.
struct DrawnText {
  std::vector<GlyphText> glyphs;
  std::vector<textmarks::MarkedBlock> blocks;  // in drawing order
};

class RichTextPainter {
 public:
  // `pixelsPerInch`: the resolution the text is laid out at (the screen's).
  explicit RichTextPainter(qreal pixelsPerInch);

  // The primary screen's logical resolution, 96 without a screen.
  static qreal screenPixelsPerInch();

  // Appends the drawn glyphs, placed on the painter's device, and the
  // block to `drawn`.
  bool draw(QPainter& painter, const QTextDocument& document, const QRectF& rect, int degrees,
            FallbackFonts& fallback, DrawnText& drawn) const;

 private:
  qreal pixelsPerPoint_;
};

}  // namespace osprey
