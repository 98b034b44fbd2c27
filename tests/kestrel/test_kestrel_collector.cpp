// What the page collector makes of the calls the Publisher reader adds for
// older versions: list labels, date and page-count fields, nested layers and
// table row heights.
#include "Converter.h"
#include "PageCollector.h"
#include "SvgWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using namespace kestrel;
using librevenge::RVNGPropertyList;
using librevenge::RVNGPropertyListVector;

// Joins the spans without a separator, so a comparison does not depend on how the collector
// divides the text, a list label included.
std::string textOf(const Paragraph& paragraph) {
  std::string text;
  for (const Span& span : paragraph.spans) text += span.text;
  return text;
}

// Adds one list element without opening a paragraph in it: the element itself has to become the
// paragraph. A text object and a list level must already be open.
void addElement(PageCollector& collector, const char* text) {
  collector.openListElement(RVNGPropertyList());
  collector.openSpan(RVNGPropertyList());
  collector.insertText(text);
  collector.closeSpan();
  collector.closeListElement();
}

// Sends a lettered list with a bulleted list inside it, then an ordinary paragraph, and checks
// that each level keeps its own label and count.
TEST(PageCollectorLists, ElementsAreLabelledByTheirLevel) {
  PageCollector collector(96, 96);
  collector.startPage(RVNGPropertyList());
  collector.startTextObject(RVNGPropertyList());
  RVNGPropertyList ordered;
  ordered.insert("style:num-format", "a");
  ordered.insert("style:num-prefix", "(");
  ordered.insert("style:num-suffix", ")");
  // Numbering begins at 3, the letter c, so the three ordered elements are expected as (c), (d)
  // and (e).
  ordered.insert("text:start-value", 3);
  collector.openOrderedListLevel(ordered);
  addElement(collector, "first");
  RVNGPropertyList bullets;
  bullets.insert("text:bullet-char", "\u25AA");
  collector.openUnorderedListLevel(bullets);
  addElement(collector, "inner");
  collector.closeUnorderedListLevel();
  // The outer level must resume its count once the inner one is closed: this is (d), neither a
  // second (c) nor a bullet.
  addElement(collector, "second");
  collector.openListElement(RVNGPropertyList());  // an empty element keeps its label
  collector.closeListElement();
  collector.closeOrderedListLevel();
  // With both levels closed, a paragraph must carry no label.
  collector.openParagraph(RVNGPropertyList());
  collector.insertText("after");
  collector.closeParagraph();
  collector.endTextObject();
  collector.endPage();

  const TextBox& box = collector.model().pages.at(0).items.at(0).text;
  ASSERT_EQ(box.paragraphs.size(), 5u);
  EXPECT_EQ(textOf(box.paragraphs[0]), "(c) first");
  EXPECT_EQ(textOf(box.paragraphs[1]), "\u25AA inner");
  EXPECT_EQ(textOf(box.paragraphs[2]), "(d) second");
  // The blank after the label belongs to the label, so it is there even without any text.
  EXPECT_EQ(textOf(box.paragraphs[3]), "(e) ");
  EXPECT_EQ(textOf(box.paragraphs[4]), "after");
}

// Letters run from 1 to 26 and then double: 27 is "aa" and 28 is "AB" in capitals. 1994 goes
// through the subtractive Roman pairs, M CM XC IV. Zero has no Roman numeral and "?" is no known
// format, so both are expected as plain digits.
TEST(PageCollectorLists, NumbersInEveryFormat) {
  struct Case {
    int value;
    const char* format;
    const char* expected;
  };
  for (const Case c : {Case{7, "1", "7"}, Case{1, "a", "a"}, Case{27, "a", "aa"}, Case{28, "A", "AB"},
                       Case{4, "i", "iv"}, Case{1994, "I", "MCMXCIV"}, Case{0, "i", "0"}, Case{5, "?", "5"}}) {
    SCOPED_TRACE(std::string(c.format) + " " + std::to_string(c.value));
    EXPECT_EQ(listNumber(c.value, c.format), c.expected);
  }
}

// A date format as the reader describes one: a list of parts.
RVNGPropertyList dateField(const char* type, std::initializer_list<std::pair<const char*, const char*>> parts) {
  // Each part is a pair. For "text" the second string is the literal to show; for any other kind
  // it is the style: empty, "long", "textual" or "long-textual".
  RVNGPropertyList field;
  field.insert("librevenge:field-type", type);
  RVNGPropertyListVector format;
  for (const auto& [kind, style] : parts) {
    RVNGPropertyList part;
    if (std::string(kind) == "text") {
      part.insert("librevenge:value-type", "text");
      part.insert("librevenge:text", style);
    } else {
      part.insert("librevenge:value-type", kind);
      // The two tests are independent, so "long-textual" sets both properties: a month written as
      // a full name, such as December. "textual" alone gives Dec.
      if (std::string(style) == "long" || std::string(style) == "long-textual") part.insert("number:style", "long");
      if (std::string(style).find("textual") != std::string::npos) part.insert("number:textual", true);
    }
    format.append(part);
  }
  // Without parts the field gets no format property at all, which is how the last date case
  // reaches the default form.
  if (format.count()) field.insert("librevenge:format", format);
  return field;
}

// The moment is chosen so that styles cannot be confused: day 5 tells "5" from "05", and hour 13
// tells a 12-hour clock from a 24-hour one.
TEST(PageCollectorFields, DatesAndTimesFollowTheirFormat) {
  std::tm t{};
  t.tm_year = 2026 - 1900;
  // Months count from 0 in std::tm, so 11 is December.
  t.tm_mon = 11;
  t.tm_mday = 5;
  t.tm_hour = 13;
  t.tm_min = 7;
  t.tm_sec = 9;
  // A negative value lets mktime work out whether daylight saving applies; a wrong fixed value
  // could move the hour. mktime reads the fields as local time and the expected texts show that
  // same clock time.
  t.tm_isdst = -1;
  const std::time_t when = std::mktime(&t);
  struct Case {
    RVNGPropertyList field;
    const char* expected;
  };
  // An am-pm part turns the hours into 12-hour ones, 13 into 1; without it they stay 13.
  const Case cases[] = {
      {dateField("text:date", {{"month", ""}, {"text", "/"}, {"day", ""}, {"text", "/"}, {"year", ""}}), "12/5/26"},
      {dateField("text:date", {{"day-of-week", "long"}, {"text", ", "}, {"month", "long-textual"}, {"text", " "},
                               {"day", "long"}, {"text", ", "}, {"year", "long"}}),
       "Saturday, December 05, 2026"},
      {dateField("text:date", {{"day", ""}, {"text", "-"}, {"month", "textual"}, {"text", "-"}, {"year", ""}}),
       "5-Dec-26"},
      {dateField("text:time", {{"hours", ""}, {"text", ":"}, {"minutes", "long"}, {"text", " "}, {"am-pm", ""}}),
       "1:07 PM"},
      {dateField("text:time", {{"hours", "long"}, {"text", ":"}, {"minutes", "long"}, {"text", ":"},
                               {"seconds", "long"}}),
       "13:07:09"},
      {dateField("text:date", {}), "12/05/2026"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(fieldDateText(c.field, when), c.expected);
  }
}

// The number of pages is not known while a page is being collected, so that field must stay
// recognisable in the model, while a date can become ordinary text at once.
TEST(PageCollectorFields, PageCountIsAFieldSpanAndDatesAreText) {
  PageCollector collector(96, 96);
  collector.startPage(RVNGPropertyList());
  collector.startTextObject(RVNGPropertyList());
  collector.openParagraph(RVNGPropertyList());
  collector.openSpan(RVNGPropertyList());
  collector.insertText("of ");
  RVNGPropertyList count;
  count.insert("librevenge:field-type", "text:page-count");
  collector.insertField(count);
  collector.insertField(dateField("text:date", {{"year", "long"}}));
  collector.closeSpan();
  collector.closeParagraph();
  collector.endTextObject();
  collector.endPage();

  const Paragraph& paragraph = collector.model().pages.at(0).items.at(0).text.paragraphs.at(0);
  int countFields = 0;
  // The flag is a bool, so the sum is the number of flagged spans.
  for (const Span& span : paragraph.spans) countFields += span.pageCountField;
  EXPECT_EQ(countFields, 1);
  const std::string text = textOf(paragraph);
  // "#" holds the place of the count until fillPageCounts puts the number in.
  EXPECT_EQ(text.substr(0, 4), "of #");
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // The date comes from the clock at the time of the run, so the test looks for the current year
  // instead of a fixed text.
  EXPECT_NE(text.find(std::to_string(local.tm_year + 1900)), std::string::npos) << text;
}

// A one-inch square at the top of the page. Only x differs between calls, so a shape can be
// recognised later by its position: x = 2 becomes 192 at 96 dpi.
RVNGPropertyList rectangle(double x) {
  RVNGPropertyList props;
  props.insert("svg:x", x);
  props.insert("svg:y", 0.0);
  props.insert("svg:width", 1.0);
  props.insert("svg:height", 1.0);
  return props;
}

// A layer is expected as a group item whose children keep the order of the calls, with an inner
// layer as a group inside the outer one.
TEST(PageCollectorLayers, NestedLayersKeepTheirShapes) {
  PageCollector collector(96, 96);
  // A layer the reader opens before any page draws nothing and upsets no
  // later group.
  collector.startLayer(RVNGPropertyList());
  collector.drawRectangle(rectangle(9));
  collector.endLayer();
  collector.startPage(RVNGPropertyList());
  collector.startLayer(RVNGPropertyList());
  collector.startLayer(RVNGPropertyList());
  collector.drawRectangle(rectangle(1));
  collector.endLayer();
  collector.drawRectangle(rectangle(2));
  collector.endLayer();
  collector.drawRectangle(rectangle(3));
  collector.endPage();

  const std::vector<Item>& items = collector.model().pages.at(0).items;
  // The outer layer's group and the rectangle drawn after it; the rectangle at 9 from before the
  // page must not appear.
  ASSERT_EQ(items.size(), 2u);
  ASSERT_EQ(items[0].kind, Item::Kind::Group);
  ASSERT_EQ(items[0].children.size(), 2u);
  ASSERT_EQ(items[0].children[0].kind, Item::Kind::Group);
  ASSERT_EQ(items[0].children[0].children.size(), 1u);
  // Positions stay relative to the page even two groups deep: 1 inch is 96, with no offset from
  // the groups.
  EXPECT_DOUBLE_EQ(items[0].children[0].children[0].rect.x, 96);
  EXPECT_DOUBLE_EQ(items[0].children[1].rect.x, 192);
  EXPECT_DOUBLE_EQ(items[1].rect.x, 288);
}

// The table is given a position and a width but no height, so the height can only come from its
// rows.
TEST(PageCollectorTables, RowHeightsGiveATableItsHeight) {
  PageCollector collector(96, 96);
  collector.startPage(RVNGPropertyList());
  RVNGPropertyList table;
  table.insert("svg:x", 1.0);
  table.insert("svg:y", 1.0);
  table.insert("svg:width", 2.0);
  collector.startTableObject(table);
  for (int row = 0; row < 2; ++row) {
    RVNGPropertyList rowProps;
    // The rows differ, 0.25 and 0.5 inches, so neither counting one row twice nor taking only the
    // last gives the expected 72.
    rowProps.insert("style:row-height", 0.25 * (row + 1));
    collector.openTableRow(rowProps);
    collector.openTableCell(RVNGPropertyList());
    collector.closeTableCell();
    collector.closeTableRow();
  }
  collector.endTableObject();
  collector.endPage();

  const TextBox& box = collector.model().pages.at(0).items.at(0).text;
  EXPECT_EQ(box.rows, 2);
  EXPECT_DOUBLE_EQ(box.box.height, 72);  // 0.25 in + 0.5 in at 96 dpi
}

}  // namespace

namespace {

// An 8 x 8 two-colour pattern as the reader hands one (the PNG's header is
// enough: only its size is read).
constexpr const char* kPatternPng = "iVBORw0KGgoAAAANSUhEUgAAAAgAAAAIAQMAAAD+wSzIAAAABlBMVEX/////AAAbNr3aAAAAEUlEQVQI12NgYGBgYGBgYGAAAAUAAfNvkLQAAAAASUVORK5CYII=";

// A picture pixel counts as 1/96 inch, so the 8 pixel pattern gives a tile of 8 at 96 dpi and 8 *
// 120 / 96 = 10 at 120 dpi. A fill that says nothing about repeating is expected to tile just like
// "repeat".
TEST(PageCollectorFills, RepeatingPicturesTileAtTheirPixelSizeAndStretchedOnesFrameTheShape) {
  struct Case {
    const char* repeat;  // style:repeat, or none
    double dpi;
    bool tiled;
    const char* tile;  // the pattern's width and height
  };
  for (const Case c : {Case{nullptr, 96, true, "width=\"8.0000\" height=\"8.0000\""},
                       Case{"repeat", 120, true, "width=\"10.0000\" height=\"10.0000\""},
                       Case{"stretch", 96, false, ""}}) {
    SCOPED_TRACE(c.repeat ? c.repeat : "none");
    PageCollector collector(c.dpi, c.dpi);
    collector.startPage(RVNGPropertyList());
    RVNGPropertyList style;
    style.insert("draw:fill", "bitmap");
    style.insert("draw:fill-image", kPatternPng);
    style.insert("librevenge:mime-type", "image/png");
    if (c.repeat) style.insert("style:repeat", c.repeat);
    // The style applies to shapes drawn after it, so it has to be set before drawPolygon.
    collector.setStyle(style);
    RVNGPropertyList polygon;
    RVNGPropertyListVector points;
    // Corners in inches. A triangle does not fill its bounding box, so its outline has to survive
    // in the drawing.
    for (const auto& [x, y] : {std::pair{1.0, 1.0}, {2.0, 1.0}, {1.5, 2.0}}) {
      RVNGPropertyList point;
      point.insert("svg:x", x);
      point.insert("svg:y", y);
      points.append(point);
    }
    polygon.insert("svg:points", points);
    collector.drawPolygon(polygon);
    collector.endPage();

    const std::string svg = writePageSvg(collector.model().pages.at(0));
    if (c.tiled) {
      // The triangle itself, filled with tiles, stays in the drawing: no
      // polygon that the page model would take for a picture frame.
      EXPECT_EQ(svg.find("<svg:polygon"), std::string::npos) << svg;
      EXPECT_NE(svg.find("<svg:path d=\"M "), std::string::npos) << svg;
      EXPECT_NE(svg.find("style=\"fill: url(#tiles"), std::string::npos) << svg;
      EXPECT_NE(svg.find(c.tile), std::string::npos) << svg;
    } else {
      // A stretched picture takes the opposite path: the shape stays a polygon, filled with the
      // one picture.
      EXPECT_NE(svg.find("<svg:polygon style=\"fill: url(#picture"), std::string::npos) << svg;
    }
  }
}

}  // namespace

namespace {

// One master holding a rectangle and a page-count field is followed by three pages: one that names
// it, one that names none and one that names a master nobody defined.
TEST(PageCollectorMasters, MastersAreDrawnUnderTheirPagesAndAreNoPagesOfTheirOwn) {
  PageCollector collector(96, 96);
  RVNGPropertyList master;
  master.insert("librevenge:master-page-name", "PM1");
  collector.startMasterPage(master);
  collector.drawRectangle(rectangle(5));
  collector.startTextObject(RVNGPropertyList());
  collector.openParagraph(RVNGPropertyList());
  collector.openSpan(RVNGPropertyList());
  RVNGPropertyList count;
  count.insert("librevenge:field-type", "text:page-count");
  collector.insertField(count);
  collector.closeSpan();
  collector.closeParagraph();
  collector.endTextObject();
  collector.endMasterPage();
  for (const char* name : {"PM1", "", "PM9"}) {
    RVNGPropertyList page;
    // The empty name leaves the property out altogether, which stands for a page without a master.
    if (*name) page.insert("librevenge:master-page-name", name);
    collector.startPage(page);
    collector.drawRectangle(rectangle(1));
    collector.endPage();
  }
  // Taken by reference, since the two calls below change the collector's model in place.
  DocumentModel& model = collector.model();
  // Masters are applied first, so that the count field they bring is already among the page's
  // items when the counts are filled in.
  applyMasters(model);
  fillPageCounts(model);

  ASSERT_EQ(model.pages.size(), 3u);
  // The page using the master: its rectangle, its page count, then the
  // page's own rectangle on top.
  const std::vector<Item>& first = model.pages[0].items;
  ASSERT_EQ(first.size(), 3u);
  EXPECT_DOUBLE_EQ(first[0].rect.x, 480);
  EXPECT_EQ(first[1].kind, Item::Kind::Text);
  // The placeholder has become the number of real pages: 3, with the master not counted.
  EXPECT_EQ(textOf(first[1].text.paragraphs.at(0)), "3");
  EXPECT_DOUBLE_EQ(first[2].rect.x, 96);
  // No master, or a master that is not there: the page's own drawing only.
  EXPECT_EQ(model.pages[1].items.size(), 1u);
  EXPECT_EQ(model.pages[2].items.size(), 1u);
}

}  // namespace

namespace {

// Missing, zero, negative and infinite measures must all end as 8.5 x 11 inches, which is 816 x
// 1056 at 96 dpi. Where only one side is unusable, the other already has its Letter measure, so
// one expectation serves every case.
TEST(PageCollectorPages, APageWithoutAUsableSizeIsALetterPage) {
  struct Case {
    double width, height;  // inches; NaN: not given
  };
  for (const Case c : {Case{std::nan(""), std::nan("")}, Case{0, 11}, Case{-3, 11}, Case{8.5, 1.0 / 0.0}}) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    PageCollector collector(96, 96);
    RVNGPropertyList props;
    // NaN only marks a side as absent in the table above; it is never handed to the collector as a
    // value.
    if (!std::isnan(c.width)) props.insert("svg:width", c.width);
    if (!std::isnan(c.height)) props.insert("svg:height", c.height);
    collector.startPage(props);
    collector.endPage();
    EXPECT_DOUBLE_EQ(collector.model().pages.at(0).width, 8.5 * 96);
    EXPECT_DOUBLE_EQ(collector.model().pages.at(0).height, 11 * 96);
  }
}

}  // namespace
