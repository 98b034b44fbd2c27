// Gives the text that Qt's PDF engine drew on a page its characters back.
//
// The engine writes one text object (BT .. ET) per run of text of one font
// on a line, each glyph by itself at its place. Its font's character map
// leaves ligatures without their letters, and readers such as poppler merge
// a line of single letters with equal gaps ("a b c") into one word. Each
// text object whose glyphs are all found among the glyphs drawn on that page
// (by place and font size) is wrapped in a marked-content span whose
// ActualText is exactly the characters of those glyphs, blanks included;
// search, copy, text extraction and screen readers read that text, while
// the glyphs and so the page's looks stay as they are. A text object with a
// glyph that is not found keeps its content unchanged.
#pragma once

#include "libraries/osprey/GlyphText.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <vector>

namespace osprey {

class ActualTextSpans {
 public:
  // Rewrites the content of `page` of `pdf` with the spans; `glyphs`: what
  // was drawn on it, origins in points from the top-left corner of its media
  // box. May throw qpdf's exceptions for a damaged content stream.
  static void add(QPDF& pdf, QPDFPageObjectHelper page, const std::vector<GlyphText>& glyphs);
};

}  // namespace osprey
