// The ActualText spans over a page's content as the PDF engine and other
// writers lay it out: the text objects whose glyphs are found are wrapped in
// a span, and nothing else of the content changes.
#include "libraries/osprey/ActualTextSpans.h"

#include <qpdf/Pl_String.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <gtest/gtest.h>

#include <string>

namespace {

// The content of a 200 x 100 point page after the spans, for `content` and the
// glyph "A" drawn at 12 points with its origin 10 points right of and 10
// below the top-left corner.
std::string spanned(const std::string& content) {
  auto pdf = QPDF::create();
  pdf->emptyPDF();
  QPDFObjectHandle page = QPDFObjectHandle::parse("<< /Type /Page /MediaBox [0 0 200 100] /Resources << >> >>");
  page.replaceKey("/Contents", QPDFObjectHandle::newStream(pdf.get(), content));
  QPDFPageDocumentHelper(*pdf).addPage(QPDFPageObjectHelper(pdf->makeIndirectObject(page)), false);
  QPDFPageObjectHelper added = QPDFPageDocumentHelper(*pdf).getAllPages().front();
  osprey::ActualTextSpans::add(*pdf, added, {{QPointF(10, 10), 12, QStringLiteral("A")}});
  std::string out;
  Pl_String pipe("content", nullptr, out);
  added.pipeContents(&pipe);
  return out;
}

const std::string kSpanStart = "/Span <</ActualText <FEFF0041>>> BDC\n";
const std::string kSpanEnd = "\nEMC\n";

// The engine's way: the glyph placed by its own text matrix.
const std::string kGlyphA = "BT /F1 12 Tf 1 0 0 1 10 90 Tm <0041> Tj ET";

}  // namespace

TEST(ActualTextSpans, FoundTextObjectsAreSpannedAndTheRestIsLeftAsItIs) {
  struct Case {
    const char* name;
    std::string content;
    std::string expected;
  };
  const Case cases[] = {
      {"a found glyph", "q " + kGlyphA + " Q", "q " + kSpanStart + kGlyphA + kSpanEnd + " Q"},
      {"a glyph found nowhere", "BT /F1 12 Tf 1 0 0 1 50 50 Tm <0041> Tj ET", ""},
      {"another font size", "BT /F1 9 Tf 1 0 0 1 10 90 Tm <0041> Tj ET", ""},
      {"placed by cm and Td", "q 1 0 0 1 4 80 cm BT /F1 12 Tf 6 10 Td <0041> Tj ET Q",
       "q 1 0 0 1 4 80 cm " + kSpanStart + "BT /F1 12 Tf 6 10 Td <0041> Tj ET" + kSpanEnd + " Q"},
      {"a hex string with blanks and an odd digit count", "BT /F1 12 Tf 1 0 0 1 10 90 Tm <00 4> Tj ET",
       kSpanStart + "BT /F1 12 Tf 1 0 0 1 10 90 Tm <00 4> Tj ET" + kSpanEnd},
      {"a literal string of two bytes with escapes", "BT /F1 12 Tf 1 0 0 1 10 90 Tm (\\000\\)) Tj ET",
       kSpanStart + "BT /F1 12 Tf 1 0 0 1 10 90 Tm (\\000\\)) Tj ET" + kSpanEnd},
      {"operators inside a string and a comment",
       "(BT ET (nested) \\) ET) pop % BT ET in a comment\n" + kGlyphA,
       "(BT ET (nested) \\) ET) pop % BT ET in a comment\n" + kSpanStart + kGlyphA + kSpanEnd},
      {"a dictionary and names with digits", "/P <</MCID 3 /N /F1>> BDC " + kGlyphA + " EMC",
       "/P <</MCID 3 /N /F1>> BDC " + kSpanStart + kGlyphA + kSpanEnd + " EMC"},
      {"a glyph shown by TJ", "BT /F1 12 Tf 1 0 0 1 10 90 Tm [<0041>] TJ ET", ""},
      {"a text object not ended", "BT /F1 12 Tf 1 0 0 1 10 90 Tm <0041> Tj", ""},
      {"a text object begun inside another", "BT /F1 12 Tf " + kGlyphA,
       "BT /F1 12 Tf " + kSpanStart + kGlyphA + kSpanEnd},
      {"text after an inline image", "BI /W 1 /H 1 /BPC 8 /CS /G ID \xff" "ET) EI " + kGlyphA,
       "BI /W 1 /H 1 /BPC 8 /CS /G ID \xff" "ET) EI " + kSpanStart + kGlyphA + kSpanEnd},
      {"an inline image not ended", "BI /W 1 /H 1 ID \xff" "BT ET", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Empty: the content comes back as it was.
    EXPECT_EQ(spanned(c.content), c.expected.empty() ? c.content : c.expected);
  }
}
