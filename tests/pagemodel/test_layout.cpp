// Text layout written back: rotation, span splitting at line ends, shrinking
// to fit, page-number fields, vertical alignment, flattening, tables.
#include "PassFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace pagemodel;
using namespace pagemodel::testing;

namespace {

// buildPage on a page document holding `inner`, keeping what it made.
struct BuiltPage {
  // Only the file is set up in the initializer list; buildPage runs in the body, when all members
  // exist. It fills views and chains and rewrites the tree, so the spans have to be collected
  // after it to show the laid-out result, one inner vector for each svg:text.
  explicit BuiltPage(const std::string& inner, int pageNumber = 1) : file(pageWith(inner)) {
    size = helper.buildPage(file.path(), file.folder() + "/", pageNumber, views, chains);
    spans = spansPerText(helper.tree());
  }
  // Declared first, so the font answers exist before buildPage asks for fonts and are destroyed
  // after all the other members.
  FontAnswers fonts;
  PageFile file;
  PageDocument helper;
  PageObjects views;
  ChainList chains;
  PageSize size;
  // The entries refer to elements of helper's tree, so they can be used only as long as helper
  // keeps that tree.
  std::vector<std::vector<SavedSpan>> spans;
};

TEST(Layout, RotationTurnsToTheNearestQuarter) {
  const struct {
    const char* transform;
    int rotation;
  } cases[] = {
      {"rotate(-90, 10, 20)", 270}, {"rotate(30)", 0},    {"rotate(60)", 90},   {"rotate(-60)", 270},
      {"rotate(120)", 0},           {"rotate(180)", 180}, {"rotate(359.6)", 90}, {"rotate(90 5 5)", 90},
      {"rotate()", 0},              {"translate(5)", 0},  {nullptr, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.transform ? c.transform : "(none)");
    // Negative angles come back as positive ones, so -90 gives 270. A null transform, one without
    // an angle and one that is no rotation all give 0.
    EXPECT_EQ(PageDocument::readRotation(c.transform), c.rotation);
  }
}

TEST(Layout, ATextBlockCarriesTheObjectsSettings) {
  BuiltPage page(textObject({40, 50, 300, 100}, paragraph(span("Hello")), "textid=\"7\"",
                            "atIndex=\"4\" transform=\"rotate(-90, 10, 20)\""),
                 3);
  ASSERT_EQ(page.size, (PageSize{816, 1056}));
  ASSERT_EQ(page.views.size(), 1u);
  const PageObject& block = page.views[0];
  EXPECT_EQ(block.kind, PageObject::Kind::TextBlock);
  // The object is given as x, y, width and height, the frame as edges: 40 + 300 = 340 and 50 + 100
  // = 150. The rotation is reported apart and leaves the frame unturned.
  EXPECT_EQ(block.frame, (platform::Rect{40, 50, 340, 150}));
  EXPECT_EQ(block.pageNumber, 3);
  EXPECT_EQ(block.objectIndex, 4);
  EXPECT_EQ(block.textId, 7);
  EXPECT_EQ(block.rotation, 270);
  EXPECT_EQ(blockText(block), "Hello");
}

TEST(Layout, ASpanCrossingALineEndIsSplitIntoOnePiecePerLine) {
  // The forced line break makes the first line end after the 4th character.
  const std::string text = std::string("abc") + kLineEnd + "defghi";
  BuiltPage page(textObject({100, 200, 300, 200}, paragraph(span(text))));
  ASSERT_EQ(page.spans.size(), 1u);
  const auto& spans = page.spans[0];
  ASSERT_EQ(spans.size(), 2u);
  // The line end stays with the piece it closes, so the pieces joined together still give the
  // original text.
  EXPECT_EQ(spans[0].text, std::string("abc") + kLineEnd);
  EXPECT_EQ(spans[1].text, "defghi");
  // Same attributes, the second piece on the next line at the box's left edge.
  for (const char* name : {"font-family", "font-size", "fill"})
    EXPECT_STREQ(attribute(spans[0].element, name), attribute(spans[1].element, name)) << name;
  EXPECT_EQ(spans[0].x, 100);
  EXPECT_EQ(spans[1].x, 100);
  // In SVG, y is the baseline, so even the first line lies below the box's top edge at 200.
  EXPECT_GT(spans[0].y, 200);
  EXPECT_GT(spans[1].y, spans[0].y + 10);
  // Written with four decimals.
  EXPECT_STREQ(attribute(spans[0].element, "x"), "100.0000");
}

TEST(Layout, AWrappedSpanKeepsEveryCharacterOnce) {
  const std::string words = "one two three four five six seven eight nine ten eleven twelve";
  BuiltPage page(textObject({0, 0, 90, 600}, paragraph(span(words))));
  ASSERT_EQ(page.spans.size(), 1u);
  std::string joined;
  double lastY = -1;
  for (const SavedSpan& s : page.spans[0]) {
    joined += s.text;
    EXPECT_GT(s.y, lastY) << "each piece on a line of its own";
    lastY = s.y;
  }
  // The blanks at which lines wrap must survive in one of the pieces; a blank dropped or doubled
  // at a break would show up here.
  EXPECT_EQ(joined, words);
  // Makes sure that the narrow box of 90 units really wrapped the text; a single unsplit span
  // would pass the checks above.
  EXPECT_GT(page.spans[0].size(), 3u);
}

TEST(Layout, TextIsShrunkPointByPointUntilItFits) {
  // Four lines fit at 9 points but not at 10: three reductions from 12.
  const int height = heightToFit(4, 9);
  // If four lines at 10 points needed no more height than at 9, shrinking would stop at 10 and the
  // sizes expected below would be wrong.
  ASSERT_LT(height, heightToFit(4, 10));
  const std::string text = std::string("A") + kLineEnd + "A" + kLineEnd + "A" + kLineEnd + "A";
  BuiltPage page(textObject({0, 0, 200, height}, paragraph(span(text, "12") )));
  ASSERT_FALSE(page.spans.empty());
  for (const SavedSpan& s : page.spans[0]) EXPECT_EQ(s.fontSize, "9.0000");
  ASSERT_EQ(page.views.size(), 1u);
  const auto& block = page.views[0];
  // The block has to show the same size as the saved spans, so its first character is selected and
  // its format read back.
  block.text->selectRange(0, 1);
  EXPECT_EQ(richtext::pointsOf(block.text->charFormat(true)), 9);
}

// The text block and the measuring view share the twelve reductions: a
// second round on the measuring view would write sizes the block never shows.
TEST(Layout, ShrinkingStopsAfterTwelveReductions) {
  const std::string text = std::string("A") + kLineEnd + "B";
  // A box one unit high cannot hold two lines, so all twelve reductions are spent. Each takes one
  // point from every size: 12 - 12 = 0 for the first span and 20 - 12 = 8 for the second, which
  // keeps the difference between them.
  BuiltPage page(textObject({0, 0, 200, 1}, paragraph(span(text, "12") + span("C", "20"))));
  ASSERT_EQ(page.spans.size(), 1u);
  ASSERT_EQ(page.spans[0].size(), 3u);
  EXPECT_EQ(page.spans[0][0].fontSize, "0.0000");
  EXPECT_EQ(page.spans[0][2].fontSize, "8.0000");
  // The line that does not fit stays in the document, below the box.
  EXPECT_EQ(page.spans[0][1].text + page.spans[0][2].text, "BC");
  EXPECT_GT(page.spans[0][1].y, 1);
  const auto& block = page.views.at(0);
  block.text->selectRange(3, 1);  // "C"
  EXPECT_EQ(richtext::pointsOf(block.text->charFormat(true)), 8);
}

TEST(Layout, HashFieldsBecomeThePageNumber) {
  // Only a span whose whole text is a single "#" is a page-number field; "##" stays as it is.
  BuiltPage page(textObject({100, 10, 300, 60}, paragraph(span("Page ") + span("#") + span("##"))), 7);
  ASSERT_EQ(page.spans.size(), 1u);
  ASSERT_EQ(page.spans[0].size(), 3u);
  EXPECT_EQ(page.spans[0][0].text, "Page ");
  EXPECT_EQ(page.spans[0][1].text, "7");
  EXPECT_EQ(page.spans[0][2].text, "##");
}

TEST(Layout, VerticalAlignmentMovesSpansAndShortensTheBlock) {
  const std::string text = paragraph(span(std::string("one") + kLineEnd + "two"));
  const BoxSpec box{50, 100, 300, 100};
  struct Case {
    const char* mode;
    bool middle;
  };
  BuiltPage top(textObject(box, text, "textarea-vertical-align=\"top\""));
  ASSERT_EQ(top.spans.size(), 1u);
  // The bottom of the last line is counted from the top of the text, not of the page, so it serves
  // as the height of the whole text.
  const int textHeight = top.helper.lineRanges().back().box.bottom;
  for (const Case c : {Case{"middle", true}, Case{"bottom", false}}) {
    SCOPED_TRACE(c.mode);
    BuiltPage page(textObject(box, text, std::string("textarea-vertical-align=\"") + c.mode + "\""));
    // With a text height of 40 in this box of 100, middle moves the text down by 50 - 20 = 30 and
    // bottom by 100 - 40 = 60.
    const double offset = c.middle ? 100 / 2 - textHeight * 0.5 : 100 - textHeight;
    ASSERT_GT(offset, 0);
    ASSERT_EQ(page.spans[0].size(), top.spans[0].size());
    for (size_t i = 0; i < page.spans[0].size(); ++i)
      EXPECT_NEAR(page.spans[0][i].y, top.spans[0][i].y + offset, 0.0001);
    ASSERT_EQ(page.views.size(), 1u);
    // The top edge stays at 100 and the height loses the offset. For a text height of 41, middle
    // gives an offset of 29.5, and the remaining 70.5 is cut to 70, so the bottom edge is 170.
    EXPECT_EQ(page.views[0].frame, (platform::Rect{50, 100, 350, 100 + int(100 - offset)}));
  }
  EXPECT_EQ(top.views[0].frame, (platform::Rect{50, 100, 350, 200}));
}

TEST(Layout, TextObjectsAreFlattenedToPositionedSpans) {
  BuiltPage page(textObject({0, 0, 300, 100}, paragraph(span("First") + span(kParagraphEnd)) +
                                                   paragraph(span("Second"), "center")) +
                 textObject({0, 200, 300, 100}, paragraph(span(std::string(kParagraphEnd) + kLineEnd))));
  // Only the text with characters gets a text block; both are flattened.
  EXPECT_EQ(page.views.size(), 1u);
  for (Node* text : elements(page.helper.tree(), svg::kText)) {
    EXPECT_EQ(firstElement(text, svg::kTextObject), nullptr);
    EXPECT_EQ(firstElement(text, svg::kParagraph), nullptr);
    // Checks every child and not just the spans, so that a leftover text node or wrapper directly
    // under svg:text is noticed too.
    for (Node* child = mxmlGetFirstChild(text); child; child = mxmlGetNextSibling(child)) {
      EXPECT_TRUE(isElement(child, svg::kTspan));
      EXPECT_EQ(parentOf(child), text);
    }
  }
  ASSERT_EQ(page.spans.size(), 2u);
  // A span starting a line leaves an empty piece on the line before.
  std::vector<SavedSpan> shown;
  for (const SavedSpan& s : page.spans[0])
    if (!s.text.empty()) shown.push_back(s);
  // The three are "First", the paragraph end in a span of its own, and "Second", which is why the
  // last is looked up at index 2.
  ASSERT_EQ(shown.size(), 3u);
  EXPECT_EQ(shown[0].text, "First");
  EXPECT_EQ(shown[2].text, "Second");
  EXPECT_GT(shown[2].x, shown[0].x) << "centred";
  EXPECT_GT(shown[2].y, shown[0].y);
  // What was saved is what the tree holds.
  EXPECT_TRUE(page.file.contents().contains("Second</svg:tspan>"));
  EXPECT_FALSE(page.file.contents().contains("svg:paragraph"));
}

TEST(Layout, CoveredTextObjectsGetNoTextBlock) {
  // The first box runs from 10 to 50 in both directions and lies wholly within the second, from 0
  // to 100, which comes later in the document.
  BuiltPage page(textObject({10, 10, 40, 40}, paragraph(span("covered"))) +
                 textObject({0, 0, 100, 100}, paragraph(span("cover"))));
  ASSERT_EQ(page.views.size(), 1u);
  EXPECT_EQ(blockText(page.views[0]), "cover");
}

TEST(Tables, CellBoxesLeaveAUnitForTheGrid) {
  const Box table{0, 0, 101, 51};
  const struct {
    int row, column;
    Box box;
  } cases[] = {{0, 0, {1, 1, 25, 25}}, {0, 1, {26, 1, 50, 25}}, {1, 3, {76, 26, 100, 50}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.row << "," << c.column);
    // One unit of the table is set aside and the rest divided evenly: (101 - 1) / 4 = 25 for each
    // column. Column 3 then starts at 3 * 25 + 1 = 76 and ends at 4 * 25 = 100; rows work the same
    // way with (51 - 1) / 2 = 25.
    EXPECT_EQ(PageDocument::cellBox(table, 2, 4, c.row, c.column), c.box);
  }
}

TEST(Tables, EachCellWithTextGetsItsBlockAndItsOwnShrinking) {
  // 2 x 2: a cell too small for its text at 12 points, an empty cell, two
  // ordinary cells, and a fifth paragraph beyond the table.
  const std::string cells = paragraph(span(std::string("Big") + kLineEnd + "text" + kLineEnd + "here")) +
                            paragraph(span(kParagraphEnd)) + paragraph(span("C")) + paragraph(span("D")) +
                            paragraph(span("extra"));
  const int cellHeight = heightToFit(3, 9);
  // Three units go to the grid, above, between and below the two rows, so that the inside of each
  // cell is exactly cellHeight high.
  const int height = 2 * cellHeight + 3;
  BuiltPage page(textObject({100, 100, 203, height}, cells, "rownum=\"2\" colnum=\"2\"", "atIndex=\"5\""), 2);

  // Paragraphs fill the cells row by row. The second holds only a paragraph end and gets no block,
  // so the views are those of cells 0,0, then 1,0 with "C", then 1,1 with "D".
  ASSERT_EQ(page.views.size(), 3u);
  const platform::Rect cell00{101, 101, 201, 101 + cellHeight};
  const platform::Rect cell10{101, 102 + cellHeight, 201, 102 + 2 * cellHeight};
  const platform::Rect cell11{202, 102 + cellHeight, 302, 102 + 2 * cellHeight};
  EXPECT_EQ(page.views[0].frame, cell00);
  EXPECT_EQ(page.views[1].frame, cell10);
  EXPECT_EQ(page.views[2].frame, cell11);
  EXPECT_EQ(blockText(page.views[1]), "C");
  for (const auto& view : page.views) {
    EXPECT_EQ(view.pageNumber, 2);
    EXPECT_EQ(view.objectIndex, 5);
    EXPECT_EQ(view.textId, 0);
  }

  // Flattened for plain renderers; only the first cell was shrunk; the
  // paragraph beyond the table is gone.
  ASSERT_EQ(page.spans.size(), 1u);
  std::vector<std::string> texts;
  for (const SavedSpan& s : page.spans[0]) {
    if (s.text.empty()) continue;
    texts.push_back(s.text);
    // The text is counted after being added, so the first three are the lines of the first cell.
    // Sizes that were not reduced keep the spelling of the source, "12", while reduced ones are
    // written with four decimals.
    EXPECT_EQ(s.fontSize, texts.size() <= 3 ? "9.0000" : "12") << s.text;
  }
  EXPECT_EQ(texts, (std::vector<std::string>{std::string("Big") + kLineEnd, std::string("text") + kLineEnd,
                                              "here", kParagraphEnd, "C", "D"}));
  Node* text = firstElement(page.helper.tree(), svg::kText);
  EXPECT_EQ(firstElement(text, svg::kTextObject), nullptr);
  EXPECT_EQ(firstElement(text, svg::kParagraph), nullptr);
  // Laid-out cells have positions inside their cell.
  const SavedSpan& d = page.spans[0].back();
  EXPECT_EQ(d.x, cell11.left);
  EXPECT_GT(d.y, cell11.top);
}

TEST(Tables, AZeroColumnCountMakesAnOrdinaryTextObject) {
  // With no columns there are no cells to fill, so both paragraphs go into one block over the
  // whole box. Neither has a paragraph end, hence "AB" without a separator.
  BuiltPage page(textObject({0, 0, 300, 100}, paragraph(span("A")) + paragraph(span("B")),
                            "rownum=\"3\" colnum=\"0\""));
  ASSERT_EQ(page.views.size(), 1u);
  EXPECT_EQ(blockText(page.views[0]), "AB");
  EXPECT_EQ(firstElement(page.helper.tree(), svg::kTextObject), nullptr) << "flattened";
}

}  // namespace
