/*
 * Writes the pages as a Word document in which everything sits at a fixed place on its page.
 * DocxWriter::write gives each page one tiny paragraph and anchors to it first the pictures, then
 * the text blocks, then the tables, the latter two inside text boxes. The helpers all append to
 * the one QXmlStreamWriter they are given, so the order of calls is the order of elements, which
 * the format prescribes in many places. Pictures and relationships are gathered on the way, and
 * the remaining parts are packed once the body is complete.
 */
#include "libraries/heron/DocxWriter.h"

#include "libraries/heron/OoxmlPackage.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace heron {

namespace {

constexpr char kWordNs[] = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
constexpr char kWordDrawingNs[] =
    "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing";
// Serves twice: as the namespace behind the wps prefix and as the uri that tells a:graphicData its
// content is such a shape.
constexpr char kShapeUri[] = "http://schemas.microsoft.com/office/word/2010/wordprocessingShape";
constexpr char kCompatibilityNs[] = "http://schemas.openxmlformats.org/markup-compatibility/2006";

QString number(qint64 value) { return QString::number(value); }

// QXmlStreamWriter keeps an empty element open for attributes until something else is written, so
// attributes have to follow it directly. The code relies on this wherever writeAttribute comes
// after writeEmptyElement.
void element(QXmlStreamWriter& w, const QString& name, const QString& attribute,
             const QString& value) {
  w.writeEmptyElement(name);
  w.writeAttribute(attribute, value);
}

// Paragraph spacing: none before and after, single lines.
void tightSpacing(QXmlStreamWriter& w) {
  w.writeEmptyElement(QStringLiteral("w:spacing"));
  w.writeAttribute(QStringLiteral("w:before"), QStringLiteral("0"));
  w.writeAttribute(QStringLiteral("w:after"), QStringLiteral("0"));
  // Under the auto rule the value counts 240ths of a line, so 240 is exactly one line.
  w.writeAttribute(QStringLiteral("w:line"), QStringLiteral("240"));
  w.writeAttribute(QStringLiteral("w:lineRule"), QStringLiteral("auto"));
}

// Writes a complete w:rPr, used for runs, paragraph marks and the document defaults alike. The
// children keep the schema's sequence: fonts, bold, italic, colour, sizes, underline. A new
// property has to go in at its place in that sequence, not at the end.
void runProperties(QXmlStreamWriter& w, const TextFormat& format) {
  w.writeStartElement(QStringLiteral("w:rPr"));
  const QString family = xmlSafe(format.family);
  w.writeEmptyElement(QStringLiteral("w:rFonts"));
  // Word picks the font by the kind of character, so the family is set for all four kinds;
  // otherwise East Asian or complex-script letters would fall back to another font.
  for (const char* slot : {"w:ascii", "w:hAnsi", "w:eastAsia", "w:cs"})
    w.writeAttribute(QString::fromLatin1(slot), family);
  if (format.bold) w.writeEmptyElement(QStringLiteral("w:b"));
  if (format.italic) w.writeEmptyElement(QStringLiteral("w:i"));
  // The mask drops the alpha byte and the padding keeps six digits: 0xFF0080FF becomes 0080FF.
  element(w, QStringLiteral("w:color"), QStringLiteral("w:val"),
          QStringLiteral("%1").arg(format.rgb & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper());
  // Sizes are stored in half-points, so 10.5 points becomes 21. The bounds keep the result between
  // 1 and 1638 points; a size of 0 ends up as 2 half-points.
  const qint64 halfPoints = std::clamp<qint64>(std::llround(format.size * 2), 2, 3276);
  element(w, QStringLiteral("w:sz"), QStringLiteral("w:val"), number(halfPoints));
  element(w, QStringLiteral("w:szCs"), QStringLiteral("w:val"), number(halfPoints));
  if (format.underline) element(w, QStringLiteral("w:u"), QStringLiteral("w:val"), QStringLiteral("single"));
  w.writeEndElement();
}

// Writes w:pPr in the schema's sequence: spacing, justification, then the properties of the
// paragraph mark. All the spacing attributes belong to the single w:spacing element, so nothing
// else may be written until the switch is done.
void paragraphProperties(QXmlStreamWriter& w, const Paragraph& paragraph) {
  using textmarks::Align;
  using textmarks::LineRule;
  const textmarks::MarkedParagraph& format = paragraph.format;
  w.writeStartElement(QStringLiteral("w:pPr"));
  w.writeEmptyElement(QStringLiteral("w:spacing"));
  w.writeAttribute(QStringLiteral("w:before"), number(twips(format.spaceBefore)));
  w.writeAttribute(QStringLiteral("w:after"), number(twips(format.spaceAfter)));
  switch (format.rule) {
    case LineRule::Single:
    case LineRule::Proportional: {
      const double percent = format.rule == LineRule::Single ? 100 : format.spacing;
      // 100 percent is 240, hence the factor 2.4: 150 percent gives 360. The lower bound of 1
      // catches a percentage of zero or below.
      w.writeAttribute(QStringLiteral("w:line"), number(std::max<qint64>(1, std::llround(2.4 * percent))));
      w.writeAttribute(QStringLiteral("w:lineRule"), QStringLiteral("auto"));
      break;
    }
    case LineRule::Exact:
    case LineRule::AtLeast:
      // Here the same attribute is a length in twentieths of a point instead of a share of a line:
      // 14 points is 280.
      w.writeAttribute(QStringLiteral("w:line"), number(std::max<qint64>(1, twips(format.spacing))));
      w.writeAttribute(QStringLiteral("w:lineRule"),
                       format.rule == LineRule::Exact ? QStringLiteral("exact") : QStringLiteral("atLeast"));
      break;
  }
  // Indexed by the value of Align, so the entries must stay in the order of that enum: Justify is
  // 3 and gives "both", Word's term for justified text.
  static const QString kJustification[] = {QStringLiteral("left"), QStringLiteral("center"),
                                           QStringLiteral("right"), QStringLiteral("both")};
  element(w, QStringLiteral("w:jc"), QStringLiteral("w:val"), kJustification[int(format.align)]);
  // The paragraph mark in the format of the paragraph's first letters, so
  // that an empty paragraph keeps its height.
  if (!paragraph.runs.empty()) runProperties(w, paragraph.runs.front().format);
  w.writeEndElement();
}

// A paragraph with its runs; a line break inside one becomes w:br.
void paragraphXml(QXmlStreamWriter& w, const Paragraph& paragraph) {
  w.writeStartElement(QStringLiteral("w:p"));
  paragraphProperties(w, paragraph);
  for (const TextRun& run : paragraph.runs) {
    w.writeStartElement(QStringLiteral("w:r"));
    runProperties(w, run.format);
    // Breaks go between the pieces, so "a", two newlines and "b" split into three pieces and give
    // two w:br with no w:t for the empty middle one. A newline at the end of a run still leaves
    // its break.
    const QStringList lines = run.text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
      if (i > 0) w.writeEmptyElement(QStringLiteral("w:br"));
      if (lines[i].isEmpty()) continue;
      w.writeStartElement(QStringLiteral("w:t"));
      // Without this, Word drops spaces at the ends of a w:t, and words would run together where
      // one run ends and the next begins.
      w.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
      w.writeCharacters(xmlSafe(lines[i]));
      w.writeEndElement();
    }
    w.writeEndElement();
  }
  w.writeEndElement();  // w:p
}

// Describes the section that ends here. It is written either inside the w:pPr of a section's last
// paragraph or, for the final section, directly in w:body; write() uses both places.
void sectionProperties(QXmlStreamWriter& w, const QSizeF& size) {
  w.writeStartElement(QStringLiteral("w:sectPr"));
  element(w, QStringLiteral("w:type"), QStringLiteral("w:val"), QStringLiteral("nextPage"));
  w.writeEmptyElement(QStringLiteral("w:pgSz"));
  // Width and height are the page's real ones in twentieths of a point, so 612 x 792 points gives
  // 12240 x 15840. The orientation is added to them and swaps nothing; a square page goes without
  // it.
  w.writeAttribute(QStringLiteral("w:w"), number(twips(size.width())));
  w.writeAttribute(QStringLiteral("w:h"), number(twips(size.height())));
  if (size.width() > size.height())
    w.writeAttribute(QStringLiteral("w:orient"), QStringLiteral("landscape"));
  w.writeEmptyElement(QStringLiteral("w:pgMar"));
  // With no margins and no room for header or footer, the page's tiny paragraph starts at the very
  // top and the whole page height is left to it.
  for (const char* side : {"w:top", "w:right", "w:bottom", "w:left", "w:header", "w:footer",
                           "w:gutter"})
    w.writeAttribute(QString::fromLatin1(side), QStringLiteral("0"));
  w.writeEndElement();
}

// The start of a drawing anchored to the page with `area` (the upright
// box), up to its a:graphicData of `uri`; pictures lie behind the text, text
// boxes over it, and what is written later over what came before.
void anchorStart(QXmlStreamWriter& w, const QRectF& area, int id, bool behind, const QString& name,
                 const char* uri) {
  // Leaves five elements open, from w:r to a:graphicData. The caller writes the graphic, closes
  // whatever it opened itself, and then calls anchorEnd.
  w.writeStartElement(QStringLiteral("w:r"));
  w.writeStartElement(QStringLiteral("w:drawing"));
  w.writeStartElement(QStringLiteral("wp:anchor"));
  for (const char* distance : {"distT", "distB", "distL", "distR"})
    w.writeAttribute(QString::fromLatin1(distance), QStringLiteral("0"));
  w.writeAttribute(QStringLiteral("simplePos"), QStringLiteral("0"));
  // The drawing's id doubles as its stacking height, so ids must rise in the order in which
  // drawings are to cover each other.
  w.writeAttribute(QStringLiteral("relativeHeight"), number(id));
  w.writeAttribute(QStringLiteral("behindDoc"), behind ? QStringLiteral("1") : QStringLiteral("0"));
  w.writeAttribute(QStringLiteral("locked"), QStringLiteral("0"));
  w.writeAttribute(QStringLiteral("layoutInCell"), QStringLiteral("1"));
  w.writeAttribute(QStringLiteral("allowOverlap"), QStringLiteral("1"));
  // The format demands this element even though the simplePos attribute above switches it off; the
  // position comes from the two offsets below.
  w.writeEmptyElement(QStringLiteral("wp:simplePos"));
  w.writeAttribute(QStringLiteral("x"), QStringLiteral("0"));
  w.writeAttribute(QStringLiteral("y"), QStringLiteral("0"));
  const std::pair<const char*, double> offsets[] = {{"wp:positionH", area.left()},
                                                    {"wp:positionV", area.top()}};
  for (const auto& [axis, points] : offsets) {
    w.writeStartElement(QString::fromLatin1(axis));
    w.writeAttribute(QStringLiteral("relativeFrom"), QStringLiteral("page"));
    // Offsets are in EMU, 12700 to the point: 72 points is 914400. They may be negative for a
    // drawing that starts off the page, whereas the extents below are held at zero or more.
    w.writeTextElement(QStringLiteral("wp:posOffset"), number(emu(points)));
    w.writeEndElement();
  }
  w.writeEmptyElement(QStringLiteral("wp:extent"));
  w.writeAttribute(QStringLiteral("cx"), number(std::max<qint64>(emu(area.width()), 0)));
  w.writeAttribute(QStringLiteral("cy"), number(std::max<qint64>(emu(area.height()), 0)));
  w.writeEmptyElement(QStringLiteral("wp:effectExtent"));
  for (const char* side : {"l", "t", "r", "b"})
    w.writeAttribute(QString::fromLatin1(side), QStringLiteral("0"));
  // Text does not flow around the drawing, so a drawing cannot push the paragraph that carries it
  // out of place.
  w.writeEmptyElement(QStringLiteral("wp:wrapNone"));
  w.writeEmptyElement(QStringLiteral("wp:docPr"));
  w.writeAttribute(QStringLiteral("id"), number(id));
  w.writeAttribute(QStringLiteral("name"), name);
  w.writeStartElement(QStringLiteral("wp:cNvGraphicFramePr"));
  // Only pictures are drawn behind the text, so the flag also decides that resizing in Word keeps
  // their proportions; text boxes can be stretched freely.
  if (behind) {
    w.writeEmptyElement(QStringLiteral("a:graphicFrameLocks"));
    w.writeAttribute(QStringLiteral("noChangeAspect"), QStringLiteral("1"));
  }
  w.writeEndElement();
  w.writeStartElement(QStringLiteral("a:graphic"));
  w.writeStartElement(QStringLiteral("a:graphicData"));
  w.writeAttribute(QStringLiteral("uri"), QString::fromLatin1(uri));
}

// Closes what anchorStart opened, innermost first. writeEndElement closes whichever element is
// current, so an unbalanced graphic in between would shift all the closings after it.
void anchorEnd(QXmlStreamWriter& w) {
  w.writeEndElement();  // a:graphicData
  w.writeEndElement();  // a:graphic
  w.writeEndElement();  // wp:anchor
  w.writeEndElement();  // w:drawing
  w.writeEndElement();  // w:r
}

// A shape's place inside its anchor, turned clockwise by `degrees`.
void shapeTransform(QXmlStreamWriter& w, const QRectF& area, int degrees) {
  w.writeStartElement(QStringLiteral("a:xfrm"));
  // Angles are in 60000ths of a degree: 90 becomes 5400000. The extents below stay those of the
  // unturned box, because the shape is turned about its centre, just as a block's box is.
  if (degrees) w.writeAttribute(QStringLiteral("rot"), number(qint64(degrees) * 60000));
  // The anchor already places the drawing on the page, so the shape starts at the anchor's own
  // corner.
  w.writeEmptyElement(QStringLiteral("a:off"));
  w.writeAttribute(QStringLiteral("x"), QStringLiteral("0"));
  w.writeAttribute(QStringLiteral("y"), QStringLiteral("0"));
  w.writeEmptyElement(QStringLiteral("a:ext"));
  w.writeAttribute(QStringLiteral("cx"), number(std::max<qint64>(emu(area.width()), 0)));
  w.writeAttribute(QStringLiteral("cy"), number(std::max<qint64>(emu(area.height()), 0)));
  w.writeEndElement();  // a:xfrm
  w.writeStartElement(QStringLiteral("a:prstGeom"));
  w.writeAttribute(QStringLiteral("prst"), QStringLiteral("rect"));
  w.writeEmptyElement(QStringLiteral("a:avLst"));
  w.writeEndElement();
}

// A picture anchored to the page at its area, behind the text.
void anchoredPicture(QXmlStreamWriter& w, const Picture& picture, const QString& relationId,
                     int id) {
  anchorStart(w, picture.area, id, true,
              (picture.backdrop ? QStringLiteral("Drawings %1") : QStringLiteral("Picture %1")).arg(id),
              ns::kPicture);
  w.writeStartElement(QStringLiteral("pic:pic"));
  w.writeStartElement(QStringLiteral("pic:nvPicPr"));
  w.writeEmptyElement(QStringLiteral("pic:cNvPr"));
  w.writeAttribute(QStringLiteral("id"), number(id));
  // Only a label; the image itself is found through the relationship id in a:blip.
  w.writeAttribute(QStringLiteral("name"), QStringLiteral("image%1.png").arg(id));
  w.writeEmptyElement(QStringLiteral("pic:cNvPicPr"));
  w.writeEndElement();
  w.writeStartElement(QStringLiteral("pic:blipFill"));
  element(w, QStringLiteral("a:blip"), QStringLiteral("r:embed"), relationId);
  // Stretches the image over the whole area, whatever its size in pixels.
  w.writeStartElement(QStringLiteral("a:stretch"));
  w.writeEmptyElement(QStringLiteral("a:fillRect"));
  w.writeEndElement();
  w.writeEndElement();  // pic:blipFill
  w.writeStartElement(QStringLiteral("pic:spPr"));
  shapeTransform(w, picture.area, 0);
  w.writeEndElement();  // pic:spPr
  w.writeEndElement();  // pic:pic
  anchorEnd(w);
}

// A text box anchored to the page: a shape without fill or outline at `box`,
// turned clockwise by `degrees`, its content written by `content`. Word 2010
// and later read such shapes; the alternate content says so.
void anchoredTextBox(QXmlStreamWriter& w, const QRectF& box, int degrees, const QMarginsF& insets,
                     int id, const std::function<void()>& content) {
  w.writeStartElement(QStringLiteral("mc:AlternateContent"));
  w.writeStartElement(QStringLiteral("mc:Choice"));
  // Names a namespace prefix, not an address, so it has to match the xmlns:wps declared on
  // w:document.
  w.writeAttribute(QStringLiteral("Requires"), QStringLiteral("wps"));
  anchorStart(w, box, id, false, QStringLiteral("Text Box %1").arg(id), kShapeUri);
  w.writeStartElement(QStringLiteral("wps:wsp"));
  w.writeEmptyElement(QStringLiteral("wps:cNvSpPr"));
  w.writeAttribute(QStringLiteral("txBox"), QStringLiteral("1"));
  w.writeStartElement(QStringLiteral("wps:spPr"));
  shapeTransform(w, box, degrees);
  w.writeEmptyElement(QStringLiteral("a:noFill"));
  w.writeStartElement(QStringLiteral("a:ln"));
  w.writeEmptyElement(QStringLiteral("a:noFill"));
  w.writeEndElement();
  w.writeEndElement();  // wps:spPr
  w.writeStartElement(QStringLiteral("wps:txbx"));
  w.writeStartElement(QStringLiteral("w:txbxContent"));
  // Runs while w:txbxContent is open, so it must write complete paragraphs or tables and close
  // every element it starts. Word wants a paragraph at the end, which is why tableXml adds one
  // after its table.
  content();
  w.writeEndElement();  // w:txbxContent
  w.writeEndElement();  // wps:txbx
  w.writeStartElement(QStringLiteral("wps:bodyPr"));
  // Has to come right after the start tag: attributes can no longer be added once the a:noAutofit
  // child is written.
  textBodyAttributes(w, insets);
  // Keeps the box at its given size, even when Word's line breaks make the text taller or shorter.
  w.writeEmptyElement(QStringLiteral("a:noAutofit"));
  w.writeEndElement();  // wps:bodyPr
  w.writeEndElement();  // wps:wsp
  anchorEnd(w);
  w.writeEndElement();  // mc:Choice
  w.writeEndElement();  // mc:AlternateContent
}

// A table of fixed columns and rows at least as high as the grid's, its
// cells holding their blocks' paragraphs; no borders of its own, since the
// page's drawings show the grid.
void tableXml(QXmlStreamWriter& w, const Table& table) {
  // Columns share the width equally, as rows share the height, so the table needs at least one of
  // each. A box 300 points wide with 4 columns gives 75 points, or 1500 twips, per column.
  const qint64 columnWidth = twips(table.box.width() / table.columns);
  const qint64 rowHeight = twips(table.box.height() / table.rows);
  w.writeStartElement(QStringLiteral("w:tbl"));
  w.writeStartElement(QStringLiteral("w:tblPr"));
  w.writeEmptyElement(QStringLiteral("w:tblW"));
  // Taken from the rounded column width so that table and grid agree: 100 points over 3 columns is
  // 2000 twips, which three equal whole widths cannot add up to.
  w.writeAttribute(QStringLiteral("w:w"), number(columnWidth * table.columns));
  w.writeAttribute(QStringLiteral("w:type"), QStringLiteral("dxa"));
  // Stops Word from widening columns to suit their text, which would move the cells off the grid
  // in the page's drawings.
  element(w, QStringLiteral("w:tblLayout"), QStringLiteral("w:type"), QStringLiteral("fixed"));
  w.writeStartElement(QStringLiteral("w:tblCellMar"));
  // Cleared explicitly, since Word otherwise keeps some space at the left and right of each cell
  // and lines would wrap earlier.
  for (const char* side : {"w:top", "w:left", "w:bottom", "w:right"}) {
    w.writeEmptyElement(QString::fromLatin1(side));
    w.writeAttribute(QStringLiteral("w:w"), QStringLiteral("0"));
    w.writeAttribute(QStringLiteral("w:type"), QStringLiteral("dxa"));
  }
  w.writeEndElement();  // w:tblCellMar
  w.writeEndElement();  // w:tblPr
  w.writeStartElement(QStringLiteral("w:tblGrid"));
  for (int c = 0; c < table.columns; ++c)
    element(w, QStringLiteral("w:gridCol"), QStringLiteral("w:w"), number(columnWidth));
  w.writeEndElement();
  for (int r = 0; r < table.rows; ++r) {
    w.writeStartElement(QStringLiteral("w:tr"));
    w.writeStartElement(QStringLiteral("w:trPr"));
    w.writeEmptyElement(QStringLiteral("w:trHeight"));
    w.writeAttribute(QStringLiteral("w:val"), number(rowHeight));
    // A row may grow when its text needs more room, instead of cutting the text off.
    w.writeAttribute(QStringLiteral("w:hRule"), QStringLiteral("atLeast"));
    w.writeEndElement();
    // Every grid position gets a w:tc, filled or not, so that each row has as many cells as
    // w:tblGrid has columns and later cells do not slide to the left.
    for (int c = 0; c < table.columns; ++c) {
      const std::optional<TextBlock>& cell = table.cell(r, c);
      w.writeStartElement(QStringLiteral("w:tc"));
      w.writeStartElement(QStringLiteral("w:tcPr"));
      w.writeEmptyElement(QStringLiteral("w:tcW"));
      w.writeAttribute(QStringLiteral("w:w"), number(columnWidth));
      w.writeAttribute(QStringLiteral("w:type"), QStringLiteral("dxa"));
      // Overrides the table's zero margin for this cell alone, moving its text down: an inset of 5
      // points becomes 100.
      if (cell && cell->insets.top() > 0) {
        w.writeStartElement(QStringLiteral("w:tcMar"));
        w.writeEmptyElement(QStringLiteral("w:top"));
        w.writeAttribute(QStringLiteral("w:w"), number(twips(cell->insets.top())));
        w.writeAttribute(QStringLiteral("w:type"), QStringLiteral("dxa"));
        w.writeEndElement();
      }
      w.writeEndElement();  // w:tcPr
      if (cell && !cell->paragraphs.empty()) {
        for (const Paragraph& paragraph : cell->paragraphs) paragraphXml(w, paragraph);
      } else {
        w.writeEmptyElement(QStringLiteral("w:p"));  // a cell ends with a paragraph
      }
      w.writeEndElement();  // w:tc
    }
    w.writeEndElement();  // w:tr
  }
  w.writeEndElement();  // w:tbl
  // Text boxes end with a paragraph too; a tiny one keeps the box's height.
  w.writeStartElement(QStringLiteral("w:p"));
  w.writeStartElement(QStringLiteral("w:pPr"));
  w.writeStartElement(QStringLiteral("w:rPr"));
  element(w, QStringLiteral("w:sz"), QStringLiteral("w:val"), QStringLiteral("2"));
  w.writeEndElement();
  w.writeEndElement();
  w.writeEndElement();
}

// Sets the defaults for whatever carries no properties of its own, such as the bare w:p of an
// empty table cell. runProperties brings its own w:rPr, but tightSpacing writes only the w:spacing
// element, so w:pPr is opened around it here.
QByteArray stylesXml() {
  XmlPart part;
  QXmlStreamWriter& w = part.xml();
  w.writeStartElement(QStringLiteral("w:styles"));
  w.writeAttribute(QStringLiteral("xmlns:w"), QString::fromLatin1(kWordNs));
  w.writeStartElement(QStringLiteral("w:docDefaults"));
  w.writeStartElement(QStringLiteral("w:rPrDefault"));
  runProperties(w, TextFormat{QStringLiteral("Arial"), 12});
  w.writeEndElement();
  w.writeStartElement(QStringLiteral("w:pPrDefault"));
  w.writeStartElement(QStringLiteral("w:pPr"));
  tightSpacing(w);
  w.writeEndElement();
  w.writeEndElement();
  w.writeEndElement();  // w:docDefaults
  w.writeStartElement(QStringLiteral("w:style"));
  w.writeAttribute(QStringLiteral("w:type"), QStringLiteral("paragraph"));
  // Makes this the style of paragraphs that name none, which is the case for all those written in
  // this file.
  w.writeAttribute(QStringLiteral("w:default"), QStringLiteral("1"));
  w.writeAttribute(QStringLiteral("w:styleId"), QStringLiteral("Normal"));
  element(w, QStringLiteral("w:name"), QStringLiteral("w:val"), QStringLiteral("Normal"));
  w.writeEmptyElement(QStringLiteral("w:qFormat"));
  w.writeEndElement();
  w.writeEndElement();  // w:styles
  return part.finish();
}

}  // namespace

// Builds the body in memory first and assembles the package afterwards; the result is that of the
// final package write. An empty list of pages still gives a document, with one blank section.
bool DocxWriter::write(const std::vector<PageContent>& pages, const QString& path) {
  OoxmlPackage package;
  Relationships documentRels;
  documentRels.add(rel::kStyles, QStringLiteral("styles.xml"));

  XmlPart document;
  QXmlStreamWriter& w = document.xml();
  w.writeStartElement(QStringLiteral("w:document"));
  // The helpers write prefixes as plain text in element names, so each prefix they use has to be
  // declared here on the root.
  w.writeAttribute(QStringLiteral("xmlns:w"), QString::fromLatin1(kWordNs));
  w.writeAttribute(QStringLiteral("xmlns:r"), QString::fromLatin1(ns::kRelationships));
  w.writeAttribute(QStringLiteral("xmlns:wp"), QString::fromLatin1(kWordDrawingNs));
  w.writeAttribute(QStringLiteral("xmlns:a"), QString::fromLatin1(ns::kDrawing));
  w.writeAttribute(QStringLiteral("xmlns:pic"), QString::fromLatin1(ns::kPicture));
  w.writeAttribute(QStringLiteral("xmlns:wps"), QString::fromLatin1(kShapeUri));
  w.writeAttribute(QStringLiteral("xmlns:mc"), QString::fromLatin1(kCompatibilityNs));
  w.writeStartElement(QStringLiteral("w:body"));
  MediaParts mediaParts(QStringLiteral("word/media"));
  int drawingCount = 0;  // pictures and text boxes, numbered across the document
  for (size_t p = 0; p < pages.size(); ++p) {
    const PageContent& page = pages[p];
    // The page's one paragraph: empty and tiny, holding the pictures and
    // text boxes and, on every page but the last, the section's properties.
    w.writeStartElement(QStringLiteral("w:p"));
    w.writeStartElement(QStringLiteral("w:pPr"));
    // One point high, so that it never pushes the page over.
    w.writeEmptyElement(QStringLiteral("w:spacing"));
    w.writeAttribute(QStringLiteral("w:before"), QStringLiteral("0"));
    w.writeAttribute(QStringLiteral("w:after"), QStringLiteral("0"));
    w.writeAttribute(QStringLiteral("w:line"), QStringLiteral("20"));
    w.writeAttribute(QStringLiteral("w:lineRule"), QStringLiteral("exact"));
    w.writeStartElement(QStringLiteral("w:rPr"));
    // In half-points, so the paragraph mark is one point tall and fits the line height set above.
    element(w, QStringLiteral("w:sz"), QStringLiteral("w:val"), QStringLiteral("2"));
    w.writeEndElement();
    // With three pages, the first two carry their section here and the third gets its own after
    // the loop. Putting the last one here as well would begin a further section and add an empty
    // page.
    if (p + 1 < pages.size()) sectionProperties(w, page.size);
    w.writeEndElement();  // w:pPr
    for (const Picture* picture : picturesInPlacingOrder(page)) {
      // The image part lies in word/media, but relationship targets are resolved from
      // word/document.xml, so the target starts at media/.
      const QString media = QStringLiteral("media/") + mediaParts.add(package, picture->png);
      anchoredPicture(w, *picture, documentRels.add(rel::kImage, media), ++drawingCount);
    }
    // The lambda runs before anchoredTextBox returns, so capturing the loop's variables by
    // reference is fine; it must not be kept for later.
    for (const TextBlock& block : page.blocks)
      anchoredTextBox(w, block.box, block.degrees, block.insets, ++drawingCount, [&] {
        for (const Paragraph& paragraph : block.paragraphs) paragraphXml(w, paragraph);
      });
    // The table's box gets no insets, because tableXml gives the cells their own. Coming after the
    // blocks, tables have higher ids and lie over them.
    for (const Table& table : page.tables)
      anchoredTextBox(w, table.box, 0, QMarginsF(), ++drawingCount, [&] { tableXml(w, table); });
    w.writeEndElement();  // w:p
  }
  // The final section stands directly in w:body and must be its last child. Without pages, a
  // Letter size of 612 x 792 points stands in.
  sectionProperties(w, pages.empty() ? QSizeF(612, 792) : pages.back().size);
  w.writeEndElement();  // w:body
  w.writeEndElement();  // w:document

  // The relationships are written out only now, since the loop adds an entry to documentRels for
  // every picture it places; writing them earlier would leave r:embed ids without a target.
  Relationships packageRels;
  // A reader starts at this package-level relationship to find the main document, so its target
  // must match the name of the part added below.
  packageRels.add(rel::kOfficeDocument, QStringLiteral("word/document.xml"));
  package.addPart(QStringLiteral("_rels/.rels"), packageRels.xml());
  package.addPart(
      QStringLiteral("word/document.xml"),
      QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"),
      document.finish());
  package.addPart(QStringLiteral("word/_rels/document.xml.rels"), documentRels.xml());
  package.addPart(
      QStringLiteral("word/styles.xml"),
      QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml"),
      stylesXml());
  return package.write(path);
}

}  // namespace heron
