/*
 * Turns pages into the XML parts of a .pptx, collected in one OoxmlPackage that goes to disk as
 * the last step. write walks the pages: it adds a page's pictures to the package first, because
 * slideXml needs their relation ids, then the slide, and ends with the presentation, master,
 * layout and theme the slides hang from. The helpers append to whatever element is open on a
 * shared QXmlStreamWriter, so the order of calls is the order of elements, which the format fixes.
 * Some relation ids are spelt out as rId1, so the order in which write adds relations matters too.
 */
#include "libraries/heron/PptxWriter.h"

#include "libraries/heron/OoxmlPackage.h"

#include <algorithm>
#include <cmath>

namespace heron {

namespace {

// Bound to the prefix p by namespaces. The elements below are written as plain "p:" names, so
// prefix and namespace must stay paired.
constexpr char kPresentationNs[] = "http://schemas.openxmlformats.org/presentationml/2006/main";
// The content types write passes to addPart with the main parts. A reader tells a slide from a
// master or layout by these, not by the part's name.
constexpr char kPresentationType[] =
    "application/vnd.openxmlformats-officedocument.presentationml.presentation.main+xml";
constexpr char kSlideType[] = "application/vnd.openxmlformats-officedocument.presentationml.slide+xml";
constexpr char kMasterType[] =
    "application/vnd.openxmlformats-officedocument.presentationml.slideMaster+xml";
constexpr char kLayoutType[] =
    "application/vnd.openxmlformats-officedocument.presentationml.slideLayout+xml";
constexpr char kThemeType[] = "application/vnd.openxmlformats-officedocument.theme+xml";

// The slide size PowerPoint accepts, in EMU (1 to 56 inches).
constexpr qint64 kMinSlideEmu = 914400;
constexpr qint64 kMaxSlideEmu = 51206400;

// The colours, fonts and formats every presentation's theme must list.
constexpr char kThemeXml[] = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<a:theme xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" name="Office Theme"><a:themeElements><a:clrScheme name="Office"><a:dk1><a:srgbClr val="000000"/></a:dk1><a:lt1><a:srgbClr val="FFFFFF"/></a:lt1><a:dk2><a:srgbClr val="1F497D"/></a:dk2><a:lt2><a:srgbClr val="EEECE1"/></a:lt2><a:accent1><a:srgbClr val="4F81BD"/></a:accent1><a:accent2><a:srgbClr val="C0504D"/></a:accent2><a:accent3><a:srgbClr val="9BBB59"/></a:accent3><a:accent4><a:srgbClr val="8064A2"/></a:accent4><a:accent5><a:srgbClr val="4BACC6"/></a:accent5><a:accent6><a:srgbClr val="F79646"/></a:accent6><a:hlink><a:srgbClr val="0000FF"/></a:hlink><a:folHlink><a:srgbClr val="800080"/></a:folHlink></a:clrScheme><a:fontScheme name="Office"><a:majorFont><a:latin typeface="Arial"/><a:ea typeface=""/><a:cs typeface=""/></a:majorFont><a:minorFont><a:latin typeface="Arial"/><a:ea typeface=""/><a:cs typeface=""/></a:minorFont></a:fontScheme><a:fmtScheme name="Office"><a:fillStyleLst><a:solidFill><a:schemeClr val="phClr"/></a:solidFill><a:solidFill><a:schemeClr val="phClr"/></a:solidFill><a:solidFill><a:schemeClr val="phClr"/></a:solidFill></a:fillStyleLst><a:lnStyleLst><a:ln w="9525"><a:solidFill><a:schemeClr val="phClr"/></a:solidFill></a:ln><a:ln w="25400"><a:solidFill><a:schemeClr val="phClr"/></a:solidFill></a:ln><a:ln w="38100"><a:solidFill><a:schemeClr val="phClr"/></a:solidFill></a:ln></a:lnStyleLst><a:effectStyleLst><a:effectStyle><a:effectLst/></a:effectStyle><a:effectStyle><a:effectLst/></a:effectStyle><a:effectStyle><a:effectLst/></a:effectStyle></a:effectStyleLst><a:bgFillStyleLst><a:solidFill><a:schemeClr val="phClr"/></a:solidFill><a:solidFill><a:schemeClr val="phClr"/></a:solidFill><a:solidFill><a:schemeClr val="phClr"/></a:solidFill></a:bgFillStyleLst></a:fmtScheme></a:themeElements><a:objectDefaults/><a:extraClrSchemeLst/></a:theme>
)";

// Plain decimal digits whatever the locale, since the format's integer attributes take no group
// separators.
QString number(qint64 value) { return QString::number(value); }

// Must run straight after the root element is started, while attributes can still be added to it.
// The prefixes are declared as ordinary attributes because the elements are written by their
// prefixed names.
void namespaces(QXmlStreamWriter& w) {
  w.writeAttribute(QStringLiteral("xmlns:a"), QString::fromLatin1(ns::kDrawing));
  w.writeAttribute(QStringLiteral("xmlns:r"), QString::fromLatin1(ns::kRelationships));
  w.writeAttribute(QStringLiteral("xmlns:p"), QString::fromLatin1(kPresentationNs));
}

// Writes a box as offset and extent in EMU, 12700 to the point. Offsets may be negative, for a box
// that starts off the slide, but the format takes no negative extent, so width and height stop at
// 0. The box is the unturned one; a rotation turns it about its centre.
void transform(QXmlStreamWriter& w, const QRectF& box, int degrees = 0) {
  w.writeStartElement(QStringLiteral("a:xfrm"));
  // The format counts angles in 60000ths of a degree, so 90 becomes 5400000. Zero is the default
  // and is left out. The cast comes before the product so that it is done in 64 bits.
  if (degrees) w.writeAttribute(QStringLiteral("rot"), number(qint64(degrees) * 60000));
  w.writeEmptyElement(QStringLiteral("a:off"));
  w.writeAttribute(QStringLiteral("x"), number(emu(box.left())));
  w.writeAttribute(QStringLiteral("y"), number(emu(box.top())));
  w.writeEmptyElement(QStringLiteral("a:ext"));
  w.writeAttribute(QStringLiteral("cx"), number(std::max<qint64>(emu(box.width()), 0)));
  w.writeAttribute(QStringLiteral("cy"), number(std::max<qint64>(emu(box.height()), 0)));
  w.writeEndElement();
}

// Has to follow transform inside the shape properties, since the format wants the position before
// the geometry. The empty a:avLst leaves the preset's adjustments at their defaults.
void rectangleGeometry(QXmlStreamWriter& w) {
  w.writeStartElement(QStringLiteral("a:prstGeom"));
  w.writeAttribute(QStringLiteral("prst"), QStringLiteral("rect"));
  w.writeEmptyElement(QStringLiteral("a:avLst"));
  w.writeEndElement();
}

// The empty group every shape tree starts with.
void shapeTreeStart(QXmlStreamWriter& w) {
  // p:spTree is still open on return: the caller adds its shapes, if it has some, and closes it.
  // The group takes id 1, so a slide's own shapes count from 2.
  w.writeStartElement(QStringLiteral("p:spTree"));
  w.writeStartElement(QStringLiteral("p:nvGrpSpPr"));
  w.writeEmptyElement(QStringLiteral("p:cNvPr"));
  w.writeAttribute(QStringLiteral("id"), QStringLiteral("1"));
  w.writeAttribute(QStringLiteral("name"), QString());
  w.writeEmptyElement(QStringLiteral("p:cNvGrpSpPr"));
  w.writeEmptyElement(QStringLiteral("p:nvPr"));
  w.writeEndElement();
  w.writeStartElement(QStringLiteral("p:grpSpPr"));
  w.writeStartElement(QStringLiteral("a:xfrm"));
  // The flag picks the attribute names: x and y for the two offsets, cx and cy for the two sizes.
  // With all of them 0 the group neither shifts nor scales, so shapes are placed in slide
  // coordinates.
  const std::pair<const char*, bool> parts[] = {
      {"a:off", false}, {"a:ext", true}, {"a:chOff", false}, {"a:chExt", true}};
  for (const auto& [name, isSize] : parts) {
    w.writeEmptyElement(QString::fromLatin1(name));
    w.writeAttribute(isSize ? QStringLiteral("cx") : QStringLiteral("x"), QStringLiteral("0"));
    w.writeAttribute(isSize ? QStringLiteral("cy") : QStringLiteral("y"), QStringLiteral("0"));
  }
  w.writeEndElement();
  w.writeEndElement();
}

// Serves runs, line breaks and the end of a paragraph, whose properties have the same content
// under different element names. The fill must come before the fonts.
void runProperties(QXmlStreamWriter& w, const TextFormat& format,
                   const QString& element = QStringLiteral("a:rPr")) {
  w.writeStartElement(element);
  w.writeAttribute(QStringLiteral("lang"), QStringLiteral("en-US"));
  // Sizes are in hundredths of a point: 10.5 becomes 1050. The limits are the format's, 1 to 4000
  // points, so a size of 0 is written as 100.
  w.writeAttribute(QStringLiteral("sz"),
                   number(std::clamp<qint64>(std::llround(format.size * 100), 100, 400000)));
  // Bold and italic are written even when off, so that the run states its look and inherits
  // neither.
  w.writeAttribute(QStringLiteral("b"), format.bold ? QStringLiteral("1") : QStringLiteral("0"));
  w.writeAttribute(QStringLiteral("i"), format.italic ? QStringLiteral("1") : QStringLiteral("0"));
  if (format.underline) w.writeAttribute(QStringLiteral("u"), QStringLiteral("sng"));
  w.writeAttribute(QStringLiteral("dirty"), QStringLiteral("0"));
  w.writeStartElement(QStringLiteral("a:solidFill"));
  w.writeEmptyElement(QStringLiteral("a:srgbClr"));
  // The mask drops a top byte such as alpha, which would make eight digits: 0xFF0A1B2C becomes
  // 0A1B2C. The padding keeps small values at six digits, so 0xFF gives 0000FF and not FF.
  w.writeAttribute(QStringLiteral("val"),
                   QStringLiteral("%1").arg(format.rgb & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper());
  w.writeEndElement();
  const QString family = xmlSafe(format.family);
  // Latin, East Asian and complex scripts take their font from separate slots. With one left out,
  // text of that script would be shown in the theme's font instead of the run's.
  for (const char* slot : {"a:latin", "a:ea", "a:cs"}) {
    w.writeEmptyElement(QString::fromLatin1(slot));
    w.writeAttribute(QStringLiteral("typeface"), family);
  }
  w.writeEndElement();
}

// Writes the alignment as an attribute, then line spacing, space before and space after, in the
// order the format demands.
void paragraphProperties(QXmlStreamWriter& w, const textmarks::MarkedParagraph& format) {
  using textmarks::LineRule;
  static const QString kAlignment[] = {QStringLiteral("l"), QStringLiteral("ctr"), QStringLiteral("r"),
                                       QStringLiteral("just")};
  w.writeStartElement(QStringLiteral("a:pPr"));
  // The alignment is used as an index, so its values must run from 0 in the order left, centre,
  // right, justified. A new value needs an entry in kAlignment, or this reads past its end.
  w.writeAttribute(QStringLiteral("algn"), kAlignment[int(format.align)]);
  w.writeStartElement(QStringLiteral("a:lnSpc"));
  // Percentages are in thousandths: a proportional spacing of 115 becomes 115000. Single ignores
  // format.spacing and gives 100000.
  if (format.rule == LineRule::Single || format.rule == LineRule::Proportional) {
    w.writeEmptyElement(QStringLiteral("a:spcPct"));
    const double percent = format.rule == LineRule::Single ? 100 : format.spacing;
    w.writeAttribute(QStringLiteral("val"), number(std::clamp<qint64>(std::llround(percent * 1000), 0, 13200000)));
  } else {
    // PowerPoint has no "at least": the distance itself.
    w.writeEmptyElement(QStringLiteral("a:spcPts"));
    // Distances are in hundredths of a point, so 14.4 becomes 1440; the upper limit is 1584
    // points.
    w.writeAttribute(QStringLiteral("val"), number(std::clamp<qint64>(std::llround(format.spacing * 100), 0, 158400)));
  }
  w.writeEndElement();
  // Same unit and limits as the line distance: 6 points become 600, and a negative space becomes
  // 0.
  const std::pair<const char*, double> spaces[] = {{"a:spcBef", format.spaceBefore}, {"a:spcAft", format.spaceAfter}};
  for (const auto& [name, points] : spaces) {
    w.writeStartElement(QString::fromLatin1(name));
    w.writeEmptyElement(QStringLiteral("a:spcPts"));
    w.writeAttribute(QStringLiteral("val"), number(std::clamp<qint64>(std::llround(points * 100), 0, 158400)));
    w.writeEndElement();
  }
  w.writeEndElement();  // a:pPr
}

// A paragraph; a line break inside a run becomes a:br. An empty paragraph
// keeps the size of the one before it.
void paragraphXml(QXmlStreamWriter& w, const Paragraph& paragraph, const TextFormat& endFormat) {
  w.writeStartElement(QStringLiteral("a:p"));
  paragraphProperties(w, paragraph.format);
  for (const TextRun& run : paragraph.runs) {
    // "a\nb" gives a run, a break and a run; "a\n" gives a run and a break. Splitting an empty
    // text yields one empty string, so an empty run writes nothing.
    const QStringList lines = run.text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
      if (i > 0) {
        w.writeStartElement(QStringLiteral("a:br"));
        // A break has a format of its own, which sets the height of a line that holds nothing
        // else, such as the middle one of "a\n\nb".
        runProperties(w, run.format);
        w.writeEndElement();
      }
      // Tested after the break is written, so an empty line still counts as a line.
      if (lines[i].isEmpty()) continue;
      w.writeStartElement(QStringLiteral("a:r"));
      runProperties(w, run.format);
      w.writeTextElement(QStringLiteral("a:t"), xmlSafe(lines[i]));
      w.writeEndElement();
    }
  }
  // The format of the paragraph's end, which gives a paragraph without text its height. It must be
  // the last child of a:p.
  runProperties(w, endFormat, QStringLiteral("a:endParaRPr"));
  w.writeEndElement();  // a:p
}

// A text body named `element` (a shape's or a table cell's) holding
// `paragraphs`; at least one paragraph, as the format asks.
void textBody(QXmlStreamWriter& w, const QString& element, const QMarginsF& insets,
              const std::vector<Paragraph>& paragraphs) {
  w.writeStartElement(element);
  w.writeStartElement(QStringLiteral("a:bodyPr"));
  // Adds attributes to a:bodyPr, so it has to come before the first child, which closes the start
  // tag.
  textBodyAttributes(w, insets);
  // Keeps box and font size as given, where PowerPoint could otherwise shrink the text or grow the
  // shape.
  w.writeEmptyElement(QStringLiteral("a:noAutofit"));
  w.writeEndElement();
  w.writeEmptyElement(QStringLiteral("a:lstStyle"));
  // Lives across the loop and follows the last run seen. For an empty paragraph, one ending in 18
  // points and another empty one, the end formats are 12, 18 and 18 points.
  TextFormat endFormat{QStringLiteral("Arial"), 12};
  for (const Paragraph& paragraph : paragraphs) {
    if (!paragraph.runs.empty()) endFormat = paragraph.runs.back().format;
    paragraphXml(w, paragraph, endFormat);
  }
  if (paragraphs.empty()) paragraphXml(w, Paragraph{}, endFormat);
  w.writeEndElement();
}

// A text box at the block's box, turned as the block is, its text wrapping
// at the box's width.
void textBox(QXmlStreamWriter& w, const TextBlock& block, int id) {
  w.writeStartElement(QStringLiteral("p:sp"));
  w.writeStartElement(QStringLiteral("p:nvSpPr"));
  w.writeEmptyElement(QStringLiteral("p:cNvPr"));
  w.writeAttribute(QStringLiteral("id"), number(id));
  w.writeAttribute(QStringLiteral("name"), QStringLiteral("TextBox %1").arg(id));
  w.writeEmptyElement(QStringLiteral("p:cNvSpPr"));
  w.writeAttribute(QStringLiteral("txBox"), QStringLiteral("1"));
  w.writeEmptyElement(QStringLiteral("p:nvPr"));
  w.writeEndElement();
  w.writeStartElement(QStringLiteral("p:spPr"));
  transform(w, block.box, block.degrees);
  rectangleGeometry(w);
  // An explicit "no fill", so that the pictures placed beneath stay visible through the box.
  w.writeEmptyElement(QStringLiteral("a:noFill"));
  w.writeEndElement();
  textBody(w, QStringLiteral("p:txBody"), block.insets, block.paragraphs);
  w.writeEndElement();  // p:sp
}

// A table at its box: fixed columns, rows at least as high as the grid's,
// its cells holding their blocks' paragraphs; no lines or fills of its own,
// since the page's drawings show the grid.
void tableFrame(QXmlStreamWriter& w, const Table& table, int id) {
  w.writeStartElement(QStringLiteral("p:graphicFrame"));
  w.writeStartElement(QStringLiteral("p:nvGraphicFramePr"));
  w.writeEmptyElement(QStringLiteral("p:cNvPr"));
  w.writeAttribute(QStringLiteral("id"), number(id));
  w.writeAttribute(QStringLiteral("name"), QStringLiteral("Table %1").arg(id));
  w.writeStartElement(QStringLiteral("p:cNvGraphicFramePr"));
  // PowerPoint does not group tables with other shapes, and this lock states it.
  w.writeEmptyElement(QStringLiteral("a:graphicFrameLocks"));
  w.writeAttribute(QStringLiteral("noGrp"), QStringLiteral("1"));
  w.writeEndElement();
  w.writeEmptyElement(QStringLiteral("p:nvPr"));
  w.writeEndElement();  // p:nvGraphicFramePr
  // Written here and not by transform, because a graphic frame's position is a p:xfrm where a
  // shape has an a:xfrm. It has no rotation: tableOf in TableGrouping.cpp accepts upright blocks
  // only.
  w.writeStartElement(QStringLiteral("p:xfrm"));
  w.writeEmptyElement(QStringLiteral("a:off"));
  w.writeAttribute(QStringLiteral("x"), number(emu(table.box.left())));
  w.writeAttribute(QStringLiteral("y"), number(emu(table.box.top())));
  w.writeEmptyElement(QStringLiteral("a:ext"));
  // Needs at least one row and one column, as it divides by both. The cell size is made whole
  // first and the frame sized from it, so that frame and columns agree exactly: 100 points over 3
  // columns give 423333 EMU each and a frame of 1269999, not 1270000.
  const qint64 columnWidth = emu(table.box.width() / table.columns);
  const qint64 rowHeight = emu(table.box.height() / table.rows);
  w.writeAttribute(QStringLiteral("cx"), number(columnWidth * table.columns));
  w.writeAttribute(QStringLiteral("cy"), number(rowHeight * table.rows));
  w.writeEndElement();  // p:xfrm
  w.writeStartElement(QStringLiteral("a:graphic"));
  w.writeStartElement(QStringLiteral("a:graphicData"));
  // Names the kind of content that follows; a reader goes by it to find a table in the frame.
  w.writeAttribute(QStringLiteral("uri"), QStringLiteral("http://schemas.openxmlformats.org/drawingml/2006/table"));
  w.writeStartElement(QStringLiteral("a:tbl"));
  w.writeEmptyElement(QStringLiteral("a:tblPr"));
  w.writeStartElement(QStringLiteral("a:tblGrid"));
  for (int c = 0; c < table.columns; ++c) {
    w.writeEmptyElement(QStringLiteral("a:gridCol"));
    w.writeAttribute(QStringLiteral("w"), number(columnWidth));
  }
  w.writeEndElement();
  for (int r = 0; r < table.rows; ++r) {
    w.writeStartElement(QStringLiteral("a:tr"));
    w.writeAttribute(QStringLiteral("h"), number(rowHeight));
    for (int c = 0; c < table.columns; ++c) {
      const std::optional<TextBlock>& cell = table.cell(r, c);
      w.writeStartElement(QStringLiteral("a:tc"));
      // A grid place without a block still gets its a:tc, with zero margins and one empty
      // paragraph, because a row must have a cell for each column of a:tblGrid.
      const QMarginsF insets = cell ? cell->insets : QMarginsF();
      textBody(w, QStringLiteral("a:txBody"), insets, cell ? cell->paragraphs : std::vector<Paragraph>{});
      w.writeStartElement(QStringLiteral("a:tcPr"));  // a cell's margins are its own
      const std::pair<const char*, double> margins[] = {
          {"marL", insets.left()}, {"marR", insets.right()}, {"marT", insets.top()}, {"marB", insets.bottom()}};
      // Zero margins are written as well, since a missing one takes the format's default, 0.1 inch
      // at the sides.
      for (const auto& [side, points] : margins) w.writeAttribute(QString::fromLatin1(side), number(emu(points)));
      // The borders are switched off one by one, and they must come before the cell's own fill.
      for (const char* line : {"a:lnL", "a:lnR", "a:lnT", "a:lnB"}) {
        w.writeStartElement(QString::fromLatin1(line));
        w.writeEmptyElement(QStringLiteral("a:noFill"));
        w.writeEndElement();
      }
      w.writeEmptyElement(QStringLiteral("a:noFill"));
      w.writeEndElement();  // a:tcPr
      w.writeEndElement();  // a:tc
    }
    w.writeEndElement();  // a:tr
  }
  w.writeEndElement();  // a:tbl
  w.writeEndElement();  // a:graphicData
  w.writeEndElement();  // a:graphic
  w.writeEndElement();  // p:graphicFrame
}

// The relation id must come from the relations of the slide that holds the picture, as r:embed is
// looked up there.
void picture(QXmlStreamWriter& w, const Picture& picture, const QString& relationId, int id) {
  w.writeStartElement(QStringLiteral("p:pic"));
  w.writeStartElement(QStringLiteral("p:nvPicPr"));
  w.writeEmptyElement(QStringLiteral("p:cNvPr"));
  w.writeAttribute(QStringLiteral("id"), number(id));
  w.writeAttribute(QStringLiteral("name"), (picture.backdrop ? QStringLiteral("Drawings %1")
                                                               : QStringLiteral("Picture %1"))
                                               .arg(id));
  w.writeStartElement(QStringLiteral("p:cNvPicPr"));
  w.writeEmptyElement(QStringLiteral("a:picLocks"));
  w.writeAttribute(QStringLiteral("noChangeAspect"), QStringLiteral("1"));
  w.writeEndElement();
  w.writeEmptyElement(QStringLiteral("p:nvPr"));
  w.writeEndElement();
  w.writeStartElement(QStringLiteral("p:blipFill"));
  w.writeEmptyElement(QStringLiteral("a:blip"));
  w.writeAttribute(QStringLiteral("r:embed"), relationId);
  // Stretches the image over the whole of picture.area, so its pixel size and resolution do not
  // affect its place or size on the slide.
  w.writeStartElement(QStringLiteral("a:stretch"));
  w.writeEmptyElement(QStringLiteral("a:fillRect"));
  w.writeEndElement();
  w.writeEndElement();
  w.writeStartElement(QStringLiteral("p:spPr"));
  transform(w, picture.area);
  rectangleGeometry(w);
  w.writeEndElement();
  w.writeEndElement();  // p:pic
}

// Says that the slide or layout uses the colour mapping of the master, the p:clrMap in masterXml,
// unchanged.
void colourMappingOverride(QXmlStreamWriter& w) {
  w.writeStartElement(QStringLiteral("p:clrMapOvr"));
  w.writeEmptyElement(QStringLiteral("a:masterClrMapping"));
  w.writeEndElement();
}

// `pictureRelations` are those of the pictures in placing order.
QByteArray slideXml(const PageContent& page, const std::vector<QString>& pictureRelations) {
  XmlPart part;
  QXmlStreamWriter& w = part.xml();
  w.writeStartElement(QStringLiteral("p:sld"));
  namespaces(w);
  w.writeStartElement(QStringLiteral("p:cSld"));
  shapeTreeStart(w);
  int id = 1;
  // Pictures first, so that the text lies over them.
  const std::vector<const Picture*> pictures = picturesInPlacingOrder(page);
  // pictureRelations is indexed without a check, so it must have an entry for each picture. write
  // fills it from the same picturesInPlacingOrder, which keeps the two in step. Ids are raised
  // before use: two pictures, one block and one table get 2, 3, 4 and 5.
  for (size_t i = 0; i < pictures.size(); ++i) picture(w, *pictures[i], pictureRelations[i], ++id);
  for (const TextBlock& block : page.blocks) textBox(w, block, ++id);
  // Later shapes lie over earlier ones, so tables end up on top.
  for (const Table& table : page.tables) tableFrame(w, table, ++id);
  w.writeEndElement();  // p:spTree
  w.writeEndElement();  // p:cSld
  colourMappingOverride(w);
  w.writeEndElement();
  return part.finish();
}

// A master without shapes of its own: nothing from it shows on the slides.
QByteArray masterXml() {
  XmlPart part;
  QXmlStreamWriter& w = part.xml();
  w.writeStartElement(QStringLiteral("p:sldMaster"));
  namespaces(w);
  w.writeStartElement(QStringLiteral("p:cSld"));
  shapeTreeStart(w);
  w.writeEndElement();
  w.writeEndElement();
  w.writeEmptyElement(QStringLiteral("p:clrMap"));
  // Ties the colour roles to the theme's slots: background bg1 to lt1, which is white in
  // kThemeXml, and text tx1 to dk1, which is black. The format requires all twelve.
  const std::pair<const char*, const char*> mapping[] = {
      {"bg1", "lt1"},         {"tx1", "dk1"},         {"bg2", "lt2"},         {"tx2", "dk2"},
      {"accent1", "accent1"}, {"accent2", "accent2"}, {"accent3", "accent3"}, {"accent4", "accent4"},
      {"accent5", "accent5"}, {"accent6", "accent6"}, {"hlink", "hlink"},     {"folHlink", "folHlink"}};
  for (const auto& [name, value] : mapping)
    w.writeAttribute(QString::fromLatin1(name), QString::fromLatin1(value));
  w.writeStartElement(QStringLiteral("p:sldLayoutIdLst"));
  w.writeEmptyElement(QStringLiteral("p:sldLayoutId"));
  // Master and layout ids share one number space that starts at 2147483648. presentationXml gives
  // that first one to the master, so the layout takes the next; the two must differ.
  w.writeAttribute(QStringLiteral("id"), QStringLiteral("2147483649"));
  // Looked up in the master's relations, where write adds the layout before the theme.
  w.writeAttribute(QStringLiteral("r:id"), QStringLiteral("rId1"));
  w.writeEndElement();
  // The styles can stay empty because runs and paragraphs carry their formats themselves.
  w.writeStartElement(QStringLiteral("p:txStyles"));
  for (const char* style : {"p:titleStyle", "p:bodyStyle", "p:otherStyle"})
    w.writeEmptyElement(QString::fromLatin1(style));
  w.writeEndElement();
  w.writeEndElement();
  return part.finish();
}

// The layout the slides refer to; it has no placeholders, so PowerPoint has none to offer on them.
// "preserve" keeps it even when no slide uses it.
QByteArray layoutXml() {
  XmlPart part;
  QXmlStreamWriter& w = part.xml();
  w.writeStartElement(QStringLiteral("p:sldLayout"));
  namespaces(w);
  w.writeAttribute(QStringLiteral("type"), QStringLiteral("blank"));
  w.writeAttribute(QStringLiteral("preserve"), QStringLiteral("1"));
  w.writeStartElement(QStringLiteral("p:cSld"));
  w.writeAttribute(QStringLiteral("name"), QStringLiteral("Blank"));
  shapeTreeStart(w);
  w.writeEndElement();
  w.writeEndElement();
  colourMappingOverride(w);
  w.writeEndElement();
  return part.finish();
}

// Lists the master, the slides in page order and the sizes, in the sequence the format fixes.
// slideRelations holds the ids that presentationRels gave the slides.
QByteArray presentationXml(const std::vector<QString>& slideRelations, const QSizeF& slideSize) {
  XmlPart part;
  QXmlStreamWriter& w = part.xml();
  w.writeStartElement(QStringLiteral("p:presentation"));
  namespaces(w);
  w.writeStartElement(QStringLiteral("p:sldMasterIdLst"));
  w.writeEmptyElement(QStringLiteral("p:sldMasterId"));
  w.writeAttribute(QStringLiteral("id"), QStringLiteral("2147483648"));
  // The master's relation, which write adds to presentationRels before the others.
  w.writeAttribute(QStringLiteral("r:id"), QStringLiteral("rId1"));
  w.writeEndElement();
  // Without pages the list is left out altogether.
  if (!slideRelations.empty()) {
    w.writeStartElement(QStringLiteral("p:sldIdLst"));
    for (size_t i = 0; i < slideRelations.size(); ++i) {
      w.writeEmptyElement(QStringLiteral("p:sldId"));
      // Slide ids must be 256 or more and differ from each other: three slides get 256, 257 and
      // 258. They are separate from the relation ids.
      w.writeAttribute(QStringLiteral("id"), number(qint64(256 + i)));
      w.writeAttribute(QStringLiteral("r:id"), slideRelations[i]);
    }
    w.writeEndElement();
  }
  w.writeEmptyElement(QStringLiteral("p:sldSz"));
  // A width of 612 points gives 7772400 EMU and passes unchanged; 50 points would be 635000 and is
  // raised to 914400. Only the slide is adjusted: shapes keep their coordinates and are not
  // scaled.
  w.writeAttribute(QStringLiteral("cx"),
                   number(std::clamp(emu(slideSize.width()), kMinSlideEmu, kMaxSlideEmu)));
  w.writeAttribute(QStringLiteral("cy"),
                   number(std::clamp(emu(slideSize.height()), kMinSlideEmu, kMaxSlideEmu)));
  // The format requires a notes size even though no notes are written; this is 7.5 by 10 inches.
  w.writeEmptyElement(QStringLiteral("p:notesSz"));
  w.writeAttribute(QStringLiteral("cx"), QStringLiteral("6858000"));
  w.writeAttribute(QStringLiteral("cy"), QStringLiteral("9144000"));
  w.writeEndElement();
  return part.finish();
}

}  // namespace

// Part names count from the package's root, but a relation's target counts from the folder of the
// part that owns it. That is why the same layout is "ppt/slideLayouts/..." as a part and
// "../slideLayouts/..." in a slide's relations.
bool PptxWriter::write(const std::vector<PageContent>& pages, const QString& path) {
  OoxmlPackage package;
  Relationships packageRels;
  packageRels.add(rel::kOfficeDocument, QStringLiteral("ppt/presentation.xml"));
  package.addPart(QStringLiteral("_rels/.rels"), packageRels.xml());

  // Filled further inside the loop, so its XML is taken only after the last slide has been added.
  Relationships presentationRels;
  // Has to be added first, because presentationXml refers to the master as rId1.
  presentationRels.add(rel::kSlideMaster, QStringLiteral("slideMasters/slideMaster1.xml"));
  presentationRels.add(rel::kTheme, QStringLiteral("theme/theme1.xml"));
  std::vector<QString> slideRelations;
  // One for the whole presentation, as the slides share the ppt/media folder.
  MediaParts mediaParts(QStringLiteral("ppt/media"));
  for (size_t s = 0; s < pages.size(); ++s) {
    // Relative to ppt, where presentation.xml lies. The first page becomes slides/slide1.xml here
    // and ppt/slides/slide1.xml as a part.
    const QString slide = QStringLiteral("slides/slide%1.xml").arg(s + 1);
    slideRelations.push_back(presentationRels.add(rel::kSlide, slide));
    Relationships slideRels;
    slideRels.add(rel::kSlideLayout, QStringLiteral("../slideLayouts/slideLayout1.xml"));
    std::vector<QString> pictureRelations;
    for (const Picture* picture : picturesInPlacingOrder(pages[s])) {
      // The name that add returns is completed to a path as seen from ppt/slides.
      const QString media = QStringLiteral("../media/") + mediaParts.add(package, picture->png);
      pictureRelations.push_back(slideRels.add(rel::kImage, media));
    }
    package.addPart(QStringLiteral("ppt/") + slide, QString::fromLatin1(kSlideType),
                    slideXml(pages[s], pictureRelations));
    package.addPart(QStringLiteral("ppt/slides/_rels/slide%1.xml.rels").arg(s + 1), slideRels.xml());
  }

  package.addPart(QStringLiteral("ppt/presentation.xml"), QString::fromLatin1(kPresentationType),
                  presentationXml(slideRelations, pages.empty() ? QSizeF(720, 540) : pages.front().size));
  package.addPart(QStringLiteral("ppt/_rels/presentation.xml.rels"), presentationRels.xml());

  // The layout goes before the theme, since masterXml refers to it as rId1.
  Relationships masterRels;
  masterRels.add(rel::kSlideLayout, QStringLiteral("../slideLayouts/slideLayout1.xml"));
  masterRels.add(rel::kTheme, QStringLiteral("../theme/theme1.xml"));
  package.addPart(QStringLiteral("ppt/slideMasters/slideMaster1.xml"), QString::fromLatin1(kMasterType),
                  masterXml());
  package.addPart(QStringLiteral("ppt/slideMasters/_rels/slideMaster1.xml.rels"), masterRels.xml());

  // Layout and master point at each other; the format needs both directions.
  Relationships layoutRels;
  layoutRels.add(rel::kSlideMaster, QStringLiteral("../slideMasters/slideMaster1.xml"));
  package.addPart(QStringLiteral("ppt/slideLayouts/slideLayout1.xml"), QString::fromLatin1(kLayoutType),
                  layoutXml());
  package.addPart(QStringLiteral("ppt/slideLayouts/_rels/slideLayout1.xml.rels"), layoutRels.xml());
  package.addPart(QStringLiteral("ppt/theme/theme1.xml"), QString::fromLatin1(kThemeType),
                  QByteArray(kThemeXml));
  // The result of this last step is the one the caller gets.
  return package.write(path);
}

}  // namespace heron
