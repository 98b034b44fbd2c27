// What each glyph of a drawn text document stands for, and where it lands.
//
// Qt's PDF engine writes every glyph by itself, mapped back to characters
// only through the font's character map: a ligature ("fi", "ti") comes out
// with no characters or as a compatibility form, and text readers guess the
// blanks from the gaps. Knowing which characters each glyph was shaped from
// and where it was put, the output can say what its text really is
// (see ActualTextSpans).
#pragma once

#include <QPointF>
#include <QString>

#include <vector>

class QTextDocument;
class QTransform;

namespace osprey {

struct GlyphText {
  QPointF origin;   // the glyph's origin on the page, points from the top-left corner
  qreal pixelSize;  // the font size it is drawn at, in the units of the drawing
  QString text;     // the characters it stands for; empty for the further
                    // glyphs of characters shaped into several glyphs
};

// Appends to `out` the glyphs of every laid-out line of `document`, in
// line order and, within a line, in the order of its glyph runs, placed on
// the page by `toPage` (layout coordinates to page points). Characters that
// have no glyph (line and paragraph separators, tabs) appear in none.
// Main thread (the document's layouts belong to it).
void appendGlyphTexts(const QTextDocument& document, const QTransform& toPage,
                      std::vector<GlyphText>& out);

}  // namespace osprey
