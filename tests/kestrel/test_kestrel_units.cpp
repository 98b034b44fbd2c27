// The engine's parts on small inputs: unit reading, picture types, escaping,
// story linking, arrowheads and table borders.
#include "Arrowheads.h"
#include "PageCollector.h"
#include "PropertyAdapter.h"
#include "StoryLinker.h"
#include "SvgWriter.h"
#include "TableBorders.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace kestrel;
using librevenge::RVNGPropertyList;

// The adapter turns lengths into page units, which are inches times the DPI, whatever unit the
// value was stored with. 36 points are 0.5 inch, so 48 units at 96 DPI and 60 at 120; 2880 twips
// are 2 inches, so 192 and 240.
TEST(PropertyAdapter, ReadsEveryValueWithItsUnit) {
  RVNGPropertyList list;
  list.insert("svg:x", 1.5);                              // inches
  list.insert("svg:y", 36.0, librevenge::RVNG_POINT);      // half an inch
  list.insert("svg:width", 2880.0, librevenge::RVNG_TWIP);  // two inches
  list.insert("fo:font-size", 10.0 / 72.0);               // libmspub: points / 72 in inches
  list.insert("librevenge:rotate", -90.0);                // libmspub: degrees tagged as inches
  // A percentage is held as a fraction already: 0.5 means one half and must come back as 0.5, not
  // divided by 100.
  list.insert("draw:opacity", 0.5, librevenge::RVNG_PERCENT);
  list.insert("fo:color", "#FF8000");

  struct Case {
    double dpi;
    double x, y, width;
  };
  // Two resolutions separate what scales from what must not: the three lengths change with the
  // DPI, while font size, angle and opacity are expected to be the same in both rounds.
  for (const Case c : {Case{96, 144, 48, 192}, Case{120, 180, 60, 240}}) {
    SCOPED_TRACE(c.dpi);
    const PropertyAdapter p(list, c.dpi, c.dpi);
    EXPECT_DOUBLE_EQ(*p.x("svg:x"), c.x);
    EXPECT_DOUBLE_EQ(*p.y("svg:y"), c.y);
    EXPECT_DOUBLE_EQ(*p.x("svg:width"), c.width);
    // The size goes in as 10/72, which has no exact binary form, so multiplying back by 72 is
    // compared with a tolerance.
    EXPECT_NEAR(*p.points("fo:font-size"), 10.0, 1e-9);
    EXPECT_DOUBLE_EQ(*p.degrees("librevenge:rotate"), -90);
    EXPECT_DOUBLE_EQ(*p.fraction("draw:opacity"), 0.5);
    // Colours come back in lower case, and the other tests compare against lower-case values for
    // the same reason.
    EXPECT_EQ(*p.colour("fo:color"), "#ff8000");
    // A property that is absent from the list gives an empty optional rather than 0, so a caller
    // can tell "not set" from "set to zero".
    EXPECT_FALSE(p.x("svg:height").has_value());
  }
}

// A declared type that is known decides by itself, even with no data: the x- forms lose their
// prefix and image/jpg becomes image/jpeg. With an empty or generic type the start of the base64
// text decides.
TEST(PictureType, NamesTheTypesThePageModelKnowsAndSniffsTheRest) {
  struct Case {
    const char* mime;
    const char* base64;
    const char* expected;
  };
  const Case cases[] = {
      {"image/png", "", "image/png"},
      {"image/x-wmf", "", "image/wmf"},
      {"image/jpg", "", "image/jpeg"},
      {"image/x-emf", "", "image/emf"},
      {"", "iVBORw0KGgo=", "image/png"},                 // PNG signature
      {"application/octet-stream", "183GmgAA", "image/wmf"},  // placeable WMF key
      {"", "/9j/4AAQ", "image/jpeg"},
      {"", "R0lGODlh", "image/gif"},
      {"image/svg+xml", "PHN2Zz4=", "image/svg+xml"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.base64);
    EXPECT_EQ(pictureType(c.mime, c.base64), c.expected);
  }
}

TEST(XmlEscape, EscapesSpecialsAndDropsForbiddenCharacters) {
  EXPECT_EQ(xmlEscape("a<b>&\"c'"), "a&lt;b&gt;&amp;&quot;c&apos;");
  // The explicit length of 8 takes in the literal's closing NUL after its seven characters. That
  // NUL, \x01 and \x0b are all forbidden in XML and must go, while the tab is allowed and stays.
  EXPECT_EQ(xmlEscape(std::string("x\x01y\x0bz\tq", 8)), "xyz\tq");
  // These three bytes are the UTF-8 form of U+2029, the paragraph separator. Escaping must pass
  // multi-byte characters through whole.
  EXPECT_EQ(xmlEscape("\xE2\x80\xA9"), "\xE2\x80\xA9");  // breaks stay
}

// Builds a box at the origin with one paragraph of one 10 pt span. Two calls with the same
// arguments give identical boxes, which is what the linking test uses as a story's repeated
// frames.
TextBox frame(const std::string& text, double width, double height) {
  TextBox box;
  box.box = {0, 0, width, height};
  Paragraph p;
  Span s;
  s.text = text;
  s.fontSize = 10;
  p.spans.push_back(s);
  box.paragraphs.push_back(p);
  return box;
}

// Takes the box by value, so a caller can pass the same variable twice and put an equal copy on
// each page.
Item textItem(TextBox box) {
  Item item{};
  item.kind = Item::Kind::Text;
  item.text = std::move(box);
  return item;
}

// Linking needs three things at once: the same text on more than one page, text too tall for its
// box, and a box that is not a table. Each group of items below, apart from the first, fails one
// of these and must keep textId 0.
TEST(StoryLinker, ChainsOverflowingTwinsOnlyAndNeverTables) {
  const std::string story(2000, 'x');
  DocumentModel model;
  model.pages.resize(2);
  // A story over two pages: 2000 characters do not fit 200 x 300 units.
  model.pages[0].items.push_back(textItem(frame(story, 200, 300)));
  model.pages[1].items.push_back(textItem(frame(story, 200, 300)));
  // A heading repeated on both pages: fits its box.
  model.pages[0].items.push_back(textItem(frame("Business Name", 200, 40)));
  model.pages[1].items.push_back(textItem(frame("Business Name", 200, 40)));
  // A long text that appears once.
  model.pages[1].items.push_back(textItem(frame(std::string(3000, 'y'), 200, 300)));
  // Two identical tables.
  TextBox table = frame(story, 200, 30);
  // Nonzero rows and columns make this box a table. Its text would overflow 30 units and it has a
  // twin on the other page, so being a table is the one thing that keeps it unlinked.
  table.rows = table.columns = 1;
  model.pages[0].items.push_back(textItem(table));
  model.pages[1].items.push_back(textItem(table));

  // By the height estimate, 2000 characters of 10 pt are about 13333 units long, so some 67 lines
  // of 16 units in a 200 unit box: over 1000 units against a height of 300. The 13 characters of
  // the heading take one line, 16 units against 40.
  linkStories(model, 96);
  EXPECT_EQ(model.pages[0].items[0].text.textId, 1);
  EXPECT_EQ(model.pages[1].items[0].text.textId, 1);
  EXPECT_EQ(model.pages[0].items[1].text.textId, 0);
  EXPECT_EQ(model.pages[1].items[1].text.textId, 0);
  // Item 2 differs between the pages: here it is the long text that appears once, and on the first
  // page it is the table.
  EXPECT_EQ(model.pages[1].items[2].text.textId, 0);
  EXPECT_EQ(model.pages[0].items[2].text.textId, 0);
  // The set leaves out 0, the id of unlinked text, so a page with one linked story and three
  // unlinked boxes reports a single id.
  EXPECT_EQ(pageTextIds(model.pages[1]), std::set<int>{1});
}

TEST(StoryLinker, EstimatesHeightFromLinesAndLineBreaks) {
  // 20 characters of 10 pt at 96 DPI: 20 * 5 pt = 100 pt = 133.3 units wide.
  const TextBox oneLine = frame(std::string(20, 'a'), 1000, 0);
  // The same 133.3 units of text no longer fit a width of 100, so they wrap to a second line.
  const TextBox twoLines = frame(std::string(20, 'a'), 100, 0);
  // Four letters are far narrower than 1000 units, so the second line here can come from the break
  // alone.
  const TextBox broken = frame(std::string("aa") + kLineBreak + "bb", 1000, 0);
  // A line is 1.2 times the font size: 12 pt for 10 pt text, which is 16 units at 96 DPI.
  const double line = 12 * 96.0 / 72.0;
  EXPECT_NEAR(estimatedTextHeight(oneLine.paragraphs, 1000, 96), line, 1e-6);
  EXPECT_NEAR(estimatedTextHeight(twoLines.paragraphs, 100, 96), 2 * line, 1e-6);
  EXPECT_NEAR(estimatedTextHeight(broken.paragraphs, 1000, 96), 2 * line, 1e-6);
}

// Drives the collector in the nesting order it is fed in: page, text object, paragraph, span, then
// the closing calls in reverse. The model is read after endPage, and the written page is searched
// for the fragments that matter.
TEST(PageCollector, CollectsTextTablesAndPageNumberFields) {
  PageCollector collector(96, 96);
  RVNGPropertyList page;
  page.insert("svg:width", 8.5);
  page.insert("svg:height", 11.0);
  collector.startPage(page);
  RVNGPropertyList box;
  box.insert("svg:x", 1.0);
  box.insert("svg:y", 1.0);
  box.insert("svg:width", 2.0);
  box.insert("svg:height", 1.0);
  box.insert("librevenge:rotate", -90.0);
  collector.startTextObject(box);
  RVNGPropertyList para;
  para.insert("fo:text-align", "end");
  collector.openParagraph(para);
  RVNGPropertyList span;
  span.insert("fo:font-size", 12.0 / 72.0);
  span.insert("fo:font-weight", "bold");
  span.insert("style:font-name", "Arial");
  collector.openSpan(span);
  collector.insertText("Page ");
  RVNGPropertyList field;
  field.insert("librevenge:field-type", "text:page-number");
  collector.insertField(field);
  collector.insertLineBreak();
  // The carriage return is the paragraph's own end mark. Left in, it would show up in the text
  // beside the paragraph break that the collector adds itself.
  collector.insertText("two\r");
  collector.closeSpan();
  collector.closeParagraph();
  // The second paragraph has no properties and no open span, so its text must get a span from the
  // collector's defaults.
  collector.openParagraph(RVNGPropertyList());
  collector.insertText("second");
  collector.closeParagraph();
  collector.endTextObject();
  collector.endPage();

  const Page& p = collector.model().pages.at(0);
  EXPECT_DOUBLE_EQ(p.width, 816);
  EXPECT_DOUBLE_EQ(p.height, 1056);
  const std::string svg = writePageSvg(p);
  EXPECT_NE(svg.find("width=\"816.0000\" height=\"1056.0000\""), std::string::npos);
  // The sign of the angle turns over: -90 in the input is written as rotate(90). The centre is
  // that of the box, which starts at 96, 96 and is 192 by 96 units: 96 + 192/2 = 192 and 96 + 96/2
  // = 144.
  EXPECT_NE(svg.find("<svg:text atIndex=\"0\" transform=\"rotate(90.0000, 192.0000, 144.0000)\">"
                     "<svg:textObject x=\"96.0000\" y=\"96.0000\" width=\"192.0000\" height=\"96.0000\""),
            std::string::npos)
      << svg;
  EXPECT_NE(svg.find("<svg:paragraph align=\"right\"><svg:tspan font-family=\"Arial\" font-size=\"12.0000\" "
                     "font-weight=\"bold\" fill=\"#000000\">Page </svg:tspan>"),
            std::string::npos)
      << svg;
  // The field is a span of its own; the paragraph's end mark is dropped and
  // replaced by the paragraph break.
  EXPECT_NE(svg.find(">#</svg:tspan>"), std::string::npos);
  // The field has split the span, so the line break opens the text of the next one.
  EXPECT_NE(svg.find(std::string(">") + kLineBreak + "two" + kParagraphBreak + "</svg:tspan>"),
            std::string::npos)
      << svg;
  // A paragraph break is written between paragraphs, so the last one ends without it. An extra
  // break here would add an empty line to the story.
  EXPECT_NE(svg.find(">second</svg:tspan></svg:paragraph></svg:text>"), std::string::npos);
}

TEST(PageCollector, PictureFilledFramesBecomePatternPolygons) {
  PageCollector collector(96, 96);
  collector.startPage(RVNGPropertyList());
  RVNGPropertyList style;
  style.insert("draw:fill", "bitmap");
  style.insert("draw:fill-image", "iVBORw0KGgo=");
  style.insert("librevenge:mime-type", "image/png");
  // Without an outline the picture fill is all that is left to draw, and the polygon's style must
  // say so with "stroke: none".
  style.insert("draw:stroke", "none");
  collector.setStyle(style);
  RVNGPropertyList polygon;
  librevenge::RVNGPropertyListVector points;
  // The outline is closed by repeating its first point. Five points go in and four are expected in
  // the SVG, because a polygon closes itself.
  for (const auto& [x, y] : std::vector<std::pair<double, double>>{{1, 1}, {2, 1}, {2, 2}, {1, 2}, {1, 1}}) {
    RVNGPropertyList point;
    point.insert("svg:x", x);
    point.insert("svg:y", y);
    points.append(point);
  }
  polygon.insert("svg:points", points);
  collector.drawPolygon(polygon);
  collector.endPage();

  const std::string svg = writePageSvg(collector.model().pages.at(0));
  EXPECT_NE(svg.find("<svg:defs><svg:pattern id=\"picture1\""), std::string::npos) << svg;
  EXPECT_NE(svg.find("xlink:href=\"data:image/png;base64,iVBORw0KGgo=\""), std::string::npos);
  EXPECT_NE(svg.find("<svg:polygon style=\"fill: url(#picture1); stroke: none\" points=\"96.0000,96.0000 "
                     "192.0000,96.0000 192.0000,192.0000 96.0000,192.0000\" atIndex=\"0\""),
            std::string::npos)
      << svg;
  // The page model reads a framed picture's stacking index from its image.
  EXPECT_NE(svg.find("<svg:image x=\"96.0000\" y=\"96.0000\" width=\"96.0000\" height=\"96.0000\" "
                     "atIndex=\"0\""),
            std::string::npos)
      << svg;
}

// The coordinates are inserted without a unit and so count as inches; the collector turns them
// into page units.
RVNGPropertyList pointList(const std::vector<std::pair<double, double>>& inches) {
  RVNGPropertyList props;
  librevenge::RVNGPropertyListVector points;
  for (const auto& [x, y] : inches) {
    RVNGPropertyList point;
    point.insert("svg:x", x);
    point.insert("svg:y", y);
    points.append(point);
  }
  props.insert("svg:points", points);
  return props;
}

// The size check leaves this helper before a shorter list is indexed out of range, but it does not
// stop the calling test. The tolerance allows for coordinates that were rounded when written as
// path text.
void expectPoints(const std::vector<Point>& actual, const std::vector<Point>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(actual[i].x, expected[i].x, 1e-3) << "point " << i;
    EXPECT_NEAR(actual[i].y, expected[i].y, 1e-3) << "point " << i;
  }
}

TEST(KestrelArrowheads, PointAlongTheLineWithTheirTipOnItsEnd) {
  // A 20 x 30 triangle with its tip at the top middle, 0.2in wide: at 96 dpi
  // it is 19.2 wide and 28.8 long.
  struct Case {
    const char* name;
    bool polyline;
    std::vector<std::pair<double, double>> line;  // inches
    const char* which;                            // marker-start or marker-end
    bool centred;
    // The tip comes first, then the two base corners. For the line to the right the tip is at x =
    // 96 and the base at 96 - 28.8 = 67.2, with corners 19.2 / 2 = 9.6 above and below. Centring
    // moves the head on by half its length, 14.4, to 110.4 and 81.6.
    std::vector<Point> head;  // page units; empty: no arrowhead
    // An arrowhead belongs to the line's stroke, so a line that is not stroked must not get one
    // either.
    bool stroked = true;
  };
  const Case cases[] = {
      {"end of a line to the right", false, {{0, 0}, {1, 0}}, "draw:marker-end", false,
       {{96, 0}, {67.2, -9.6}, {67.2, 9.6}}},
      {"start of a line downwards", false, {{1, 1}, {1, 2}}, "draw:marker-start", false,
       {{96, 96}, {86.4, 124.8}, {105.6, 124.8}}},
      {"centred on the end", false, {{0, 0}, {1, 0}}, "draw:marker-end", true,
       {{110.4, 0}, {81.6, -9.6}, {81.6, 9.6}}},
      {"last segment of a polyline, repeated end point", true, {{0, 0}, {1, 0}, {1, 1}, {1, 1}},
       "draw:marker-end", false, {{96, 96}, {105.6, 67.2}, {86.4, 67.2}}},
      {"a line of no length", false, {{1, 1}, {1, 1}}, "draw:marker-end", false, {}},
      {"an unstroked line", false, {{0, 0}, {1, 0}}, "draw:marker-end", false, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PageCollector collector(96, 96);
    collector.startPage(RVNGPropertyList());
    RVNGPropertyList style;
    style.insert("draw:stroke", c.stroked ? "solid" : "none");
    style.insert("svg:stroke-color", "#FF0000");
    const std::string key = c.which;
    // Relative data with an implied line: from the tip at 10, 0 the pair -10 30 leads to 0, 30,
    // and h20 to 20, 30. The view box is 20 wide and the marker 19.2 units, a scale of 0.96.
    style.insert((key + "-path").c_str(), "m10 0-10 30h20z");
    style.insert((key + "-viewbox").c_str(), "0 0 20 30");
    style.insert((key + "-width").c_str(), 0.2);
    style.insert((key + "-center").c_str(), c.centred);
    collector.setStyle(style);
    if (c.polyline) {
      collector.drawPolyline(pointList(c.line));
    } else {
      // A connector has two ends and no point list, so just the first two points of the case are
      // used.
      RVNGPropertyList connector;
      connector.insert("svg:x1", c.line[0].first);
      connector.insert("svg:y1", c.line[0].second);
      connector.insert("svg:x2", c.line[1].first);
      connector.insert("svg:y2", c.line[1].second);
      collector.drawConnector(connector);
    }
    collector.endPage();
    const std::vector<Item>& items = collector.model().pages.at(0).items;
    // The head is an item of its own directly after its line. When none can be placed, for want of
    // a direction or a stroke, the line is still kept.
    ASSERT_EQ(items.size(), c.head.empty() ? 1u : 2u);
    if (c.head.empty()) continue;
    const Item& head = items[1];
    EXPECT_EQ(head.kind, Item::Kind::Path);
    EXPECT_EQ(head.pathData.front(), 'M');
    EXPECT_EQ(head.pathData.back(), 'Z');
    expectPoints(pathPoints(head.pathData), c.head);
    // Filled in the line's colour, drawn as a shape of the page.
    const std::string svg = writePageSvg(collector.model().pages.at(0));
    EXPECT_NE(svg.find("<svg:path d=\"" + head.pathData + "\" style=\"fill: #ff0000; stroke: none\"/>"),
              std::string::npos)
        << svg;
  }
}

TEST(KestrelArrowheads, ReadsRelativePathDataAndRefusesWhatItCannotPlace) {
  // Covers numbers run together at a minus sign and a switch from relative to absolute commands:
  // h20 gives 20, 30, v-5 gives 20, 25, H3 gives 3, 25 and V1 gives 3, 1. The closing z adds no
  // point.
  expectPoints(pathPoints("m10 0-10 30h20v-5H3V1z"), {{10, 0}, {0, 30}, {20, 30}, {20, 25}, {3, 25}, {3, 1}});
  // Control points are returned along with end points. The q is relative to the curve's end at 7,
  // 8, so it adds 8, 9 and 9, 10.
  expectPoints(pathPoints("M 1 2 C 3 4 5 6 7 8 q 1 1 2 2"), {{1, 2}, {3, 4}, {5, 6}, {7, 8}, {8, 9}, {9, 10}});
  // Data that cannot be read gives no points at all, not those read up to the error.
  EXPECT_TRUE(pathPoints("M 1 x").empty());
  const Marker arc{"M 0 0 A 5 5 0 0 1 10 0 Z", Rect{0, 0, 10, 5}, 10, false};
  // Arcs are not placed. The empty string means "no arrowhead", so a head is left out rather than
  // drawn wrongly.
  EXPECT_EQ(placeMarker(arc, {0, 0}, {10, 0}), "");
  // Without a view box the path's own bounds stand in for it.
  const Marker bare{"M 5 0 L 0 10 L 10 10 Z", std::nullopt, 20, false};
  // The bounds are 10 wide and the marker 20, a scale of 2, so the head is 20 long. The line runs
  // upwards to y = -100, which puts the tip there and the base at -80, 10 units to either side.
  expectPoints(pathPoints(placeMarker(bare, {0, 0}, {0, -100})), {{0, -100}, {-10, -80}, {10, -80}});
}

TEST(KestrelTableBorders, ReadsBorderValues) {
  struct Case {
    const char* value;
    bool drawn;
    double width = 0;
    const char* colour = "#000000";
    size_t dashes = 0;
  };
  const Case cases[] = {
      {"0.0139in solid #000000", true, 0.0139 * 96},
      {"1pt dashed #0000FF", true, 96.0 / 72, "#0000ff", 2},
      {"#00ff00 dotted 0.5mm", true, 0.5 / 25.4 * 96, "#00ff00", 2},
      {"solid", true, 1},
      {"none", false},
      {"0.02in hidden #000000", false},
      {"0in solid #000000", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const auto stroke = readBorder(c.value, 96);
    ASSERT_EQ(stroke.has_value(), c.drawn);
    if (!stroke) continue;
    EXPECT_NEAR(stroke->strokeWidth, c.width, 1e-9);
    EXPECT_EQ(stroke->strokeColour, c.colour);
    EXPECT_EQ(stroke->dashes.size(), c.dashes);
    EXPECT_EQ(stroke->fill, ShapeStyle::Fill::None);
  }
}

TEST(KestrelTableBorders, CellBordersBecomeLinesAroundMergedCellsOutsideTheText) {
  // Three 1in columns, two 0.5in rows at (1in, 1in). Row 0: a cell over two
  // columns with every border, then a cell over both rows with a right
  // border only. Row 1: a cell with a dashed bottom and no left border, and
  // a cell without borders.
  PageCollector collector(96, 96);
  collector.startPage(RVNGPropertyList());
  RVNGPropertyList table;
  table.insert("svg:x", 1.0);
  table.insert("svg:y", 1.0);
  table.insert("svg:width", 3.0);
  table.insert("svg:height", 1.0);
  librevenge::RVNGPropertyListVector columns;
  for (int i = 0; i < 3; ++i) {
    RVNGPropertyList column;
    column.insert("style:column-width", 1.0);
    columns.append(column);
  }
  table.insert("librevenge:table-columns", columns);
  collector.startTableObject(table);
  RVNGPropertyList row;
  row.insert("librevenge:row-height", 0.5);
  // Spans are passed when greater than 1, as a plain cell carries no span property. Each cell
  // holds a short text, so the table has content for its text object besides the borders.
  const auto cell = [&](int column, int columnSpan, int rowSpan, std::vector<std::pair<const char*, const char*>> borders) {
    RVNGPropertyList props;
    props.insert("librevenge:column", column);
    if (columnSpan > 1) props.insert("table:number-columns-spanned", columnSpan);
    if (rowSpan > 1) props.insert("table:number-rows-spanned", rowSpan);
    for (const auto& [key, value] : borders) props.insert(key, value);
    collector.openTableCell(props);
    collector.openParagraph(RVNGPropertyList());
    collector.insertText("x");
    collector.closeParagraph();
    collector.closeTableCell();
  };
  collector.openTableRow(row);
  cell(0, 2, 1, {{"fo:border", "0.02in solid #FF0000"}});
  cell(2, 1, 2, {{"fo:border-right", "1pt solid #0000ff"}});
  collector.closeTableRow();
  collector.openTableRow(row);
  // A side's own property overrides the general one. Three sides are switched off here, which
  // leaves the bottom edge of the dashed border.
  cell(0, 1, 1, {{"fo:border", "1pt dashed #00ff00"}, {"fo:border-left", "none"},
                 {"fo:border-top", "none"}, {"fo:border-right", "none"}});
  // Stands for the place in this row taken by the two-row cell above. It must not draw a border,
  // and the next cell still goes to the column it names.
  collector.insertCoveredTableCell(RVNGPropertyList());
  cell(1, 1, 1, {});
  collector.closeTableRow();
  collector.endTableObject();
  collector.endPage();

  const Page& page = collector.model().pages.at(0);
  // One text item and six lines: four around the merged cell, one right border and one dashed
  // bottom. The merged cell has no line at x = 192, the column edge inside it.
  ASSERT_EQ(page.items.size(), 7u);
  EXPECT_EQ(page.items[0].kind, Item::Kind::Text);
  struct Line {
    Point a, b;
    const char* colour;
    double width;
    bool dashed;
  };
  const Line expected[] = {
      {{96, 96}, {288, 96}, "#ff0000", 1.92, false},    // merged cell: top
      {{288, 96}, {288, 144}, "#ff0000", 1.92, false},  // right
      {{96, 144}, {288, 144}, "#ff0000", 1.92, false},  // bottom
      {{96, 96}, {96, 144}, "#ff0000", 1.92, false},    // left
      {{384, 96}, {384, 192}, "#0000ff", 96.0 / 72, false},
      {{96, 192}, {192, 192}, "#00ff00", 96.0 / 72, true},
  };
  // Item 0 is the table's text, so line i is item i + 1. Lines come cell by cell, and within a
  // cell as top, right, bottom, left.
  for (size_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    const Item& line = page.items[i + 1];
    ASSERT_EQ(line.kind, Item::Kind::Line);
    expectPoints(line.points, {expected[i].a, expected[i].b});
    EXPECT_EQ(line.style.strokeColour, expected[i].colour);
    EXPECT_NEAR(line.style.strokeWidth, expected[i].width, 1e-9);
    EXPECT_EQ(line.style.dashes.empty(), !expected[i].dashed);
  }
  // The lines are shapes of the page, after the text object and outside it.
  const std::string svg = writePageSvg(page);
  const size_t textEnd = svg.find("</svg:text>");
  ASSERT_NE(textEnd, std::string::npos);
  // The first line element in the page must be the merged cell's top edge, so the order of the
  // items survives writing.
  EXPECT_EQ(svg.find("<svg:line"), svg.find("<svg:line x1=\"96.0000\" y1=\"96.0000\" x2=\"288.0000\""));
  EXPECT_GT(svg.find("<svg:line"), textEnd);
  EXPECT_NE(svg.find("rownum=\"2\" colnum=\"3\""), std::string::npos);
}

TEST(KestrelTableBorders, CellBackgroundsAreFilledRectanglesUnderTheText) {
  // Two 1in columns, two 0.5in rows at (1in, 1in): a grey cell over both
  // columns, then a white cell and a cell without a background.
  PageCollector collector(96, 96);
  collector.startPage(RVNGPropertyList());
  RVNGPropertyList table;
  table.insert("svg:x", 1.0);
  table.insert("svg:y", 1.0);
  table.insert("svg:width", 2.0);
  table.insert("svg:height", 1.0);
  // No column widths are given this time. The table's 192 units are shared by its two columns,
  // which is why the white cell is expected to be 96 wide.
  collector.startTableObject(table);
  RVNGPropertyList row;
  row.insert("librevenge:row-height", 0.5);
  const auto cell = [&](int column, int columnSpan, const char* background) {
    RVNGPropertyList props;
    props.insert("librevenge:column", column);
    if (columnSpan > 1) props.insert("table:number-columns-spanned", columnSpan);
    // With a null background the property is left out altogether, and such a cell must add no
    // rectangle.
    if (background) props.insert("fo:background-color", background);
    collector.openTableCell(props);
    collector.closeTableCell();
  };
  collector.openTableRow(row);
  cell(0, 2, "#C0C0C0");
  collector.closeTableRow();
  collector.openTableRow(row);
  cell(0, 1, "#ffffff");
  cell(1, 1, nullptr);
  collector.closeTableRow();
  collector.endTableObject();
  collector.endPage();

  const Page& page = collector.model().pages.at(0);
  // Two rectangles and the text; the cell without a background adds nothing. The grey one covers
  // both columns and is 192 wide.
  ASSERT_EQ(page.items.size(), 3u);
  const struct {
    Rect box;
    const char* colour;
  } expected[] = {{{96, 96, 192, 48}, "#c0c0c0"}, {{96, 144, 96, 48}, "#ffffff"}};
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const Item& fill = page.items[i];
    ASSERT_EQ(fill.kind, Item::Kind::Rect);
    EXPECT_DOUBLE_EQ(fill.rect.x, expected[i].box.x);
    EXPECT_DOUBLE_EQ(fill.rect.y, expected[i].box.y);
    EXPECT_DOUBLE_EQ(fill.rect.width, expected[i].box.width);
    EXPECT_DOUBLE_EQ(fill.rect.height, expected[i].box.height);
    EXPECT_EQ(fill.style.fill, ShapeStyle::Fill::Solid);
    EXPECT_EQ(fill.style.fillColour, expected[i].colour);
    // A background must not bring an outline with it, since borders are drawn as separate lines.
    EXPECT_FALSE(fill.style.stroke);
  }
  EXPECT_EQ(page.items[2].kind, Item::Kind::Text);
  // In the page document, the backgrounds come before the table's text.
  const std::string svg = writePageSvg(page);
  ASSERT_NE(svg.find("<svg:rect"), std::string::npos);
  // SVG paints in document order, so a rectangle written after the text would cover it.
  EXPECT_LT(svg.find("<svg:rect"), svg.find("<svg:text"));
}

}  // namespace
