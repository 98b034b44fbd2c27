// Text objects: paragraphs and spans with their starts and lengths, span
// styles and what reading writes back, font fallbacks, alignment and the
// removal of covered text objects.
#include "PageFixtures.h"

#include "pagemodel/PageDocument.h"
#include "pagemodel/Vocabulary.h"

#include <gtest/gtest.h>

using namespace pagemodel;
using namespace pagemodel::testing;

namespace {

// Builds the page markup that the reading tests feed through ReadPage: the svg:textObject carrying
// the box comes first, the paragraphs follow as its siblings, and both sit in one svg:text. The
// caller passes whole svg:paragraph elements, quotes included, because the string is pasted in
// without escaping.
std::string textObject(const std::string& paragraphs, const std::string& box = "x=\"0\" y=\"0\" width=\"100\" height=\"50\"") {
  return "<svg:text><svg:textObject " + box + "/>" + paragraphs + "</svg:text>";
}

// Loads a page holding one text object and reads it.
struct ReadPage {
  // Does everything in the constructor, so anything that must influence reading, such as a
  // FontAnswers, has to exist before the ReadPage is made. A failed load only leaves loaded false
  // and plain empty, since gtest's ASSERT macros cannot be used in a constructor; tests therefore
  // check loaded before they look at paragraphs.
  explicit ReadPage(const std::string& paragraphs) : file(pageWith(textObject(paragraphs))) {
    loaded = helper.loadPage(file.path());
    if (loaded) plain = helper.readTextObject(firstElement(helper.tree(), svg::kText));
  }
  // Declared before helper so that the file exists before the helper loads it and is destroyed
  // after the helper is gone.
  PageFile file;
  PageDocument helper;
  bool loaded = false;
  QString plain;
};

TEST(TextObjects, SpanAndParagraphStartsFollowOneAnother) {
  FontAnswers fonts;
  // U+1F600 takes two UTF-16 units, U+00E9 one (two bytes of UTF-8).
  ReadPage page(
      "<svg:paragraph><svg:tspan>Hello </svg:tspan><svg:tspan>World</svg:tspan></svg:paragraph>"
      "<svg:paragraph align=\"center\"><svg:tspan>\xF0\x9F\x98\x80" "caf\xC3\xA9</svg:tspan>"
      "<svg:tspan>0</svg:tspan></svg:paragraph>"
      "<svg:paragraph align=\"right\"></svg:paragraph>");
  ASSERT_TRUE(page.loaded);
  // The literals are split because a hex escape takes in every hex digit that follows: without the
  // break, the c, a and f of "caf", and later the 0, would become part of the preceding escape.
  EXPECT_EQ(page.plain, QString::fromUtf8("Hello World\xF0\x9F\x98\x80" "caf\xC3\xA9" "0"));

  const auto& paragraphs = page.helper.paragraphs();
  ASSERT_EQ(paragraphs.size(), 3u);
  struct Expected {
    int start, length;
    Qt::Alignment alignment;
    std::vector<std::pair<int, int>> spans;  // start, length
  };
  // Starts count from the beginning of the whole text object, with nothing added between
  // paragraphs. "Hello World" fills 0 to 10, so the second paragraph starts at 11; its first span
  // is 2 units for the emoji plus 4 for the rest, so "0" starts at 17. The empty paragraph starts
  // at 18, with length 0 and no spans.
  const Expected expected[] = {
      {0, 11, Qt::AlignLeft, {{0, 6}, {6, 5}}},
      {11, 7, Qt::AlignHCenter, {{11, 6}, {17, 1}}},  // the single "0" is kept
      {18, 0, Qt::AlignRight, {}},
  };
  for (size_t p = 0; p < 3; ++p) {
    SCOPED_TRACE(p);
    const TextParagraph& paragraph = *paragraphs[p];
    EXPECT_EQ(paragraph.start, expected[p].start);
    EXPECT_EQ(paragraph.length, expected[p].length);
    EXPECT_EQ(paragraph.alignment, expected[p].alignment);
    EXPECT_TRUE(isElement(paragraph.element, svg::kParagraph));
    // Must stay an ASSERT, because the loop below indexes the expected spans by the actual count.
    ASSERT_EQ(paragraph.spans.size(), expected[p].spans.size());
    for (size_t s = 0; s < paragraph.spans.size(); ++s) {
      EXPECT_EQ(paragraph.spans[s].start, expected[p].spans[s].first);
      EXPECT_EQ(paragraph.spans[s].length, expected[p].spans[s].second);
      EXPECT_TRUE(isElement(paragraph.spans[s].element, svg::kTspan));
    }
  }
}

// Three kinds of span go: an empty one, a self-closed one, and one whose first child is another
// span. The last takes its nested span and its trailing text with it, so neither "inner" nor
// "tail" reaches the plain text.
TEST(TextObjects, SpansWithoutTextAreDeletedFromTheDocument) {
  FontAnswers fonts;
  ReadPage page(
      "<svg:paragraph><svg:tspan>ab</svg:tspan><svg:tspan></svg:tspan>"
      "<svg:tspan><svg:tspan>inner</svg:tspan>tail</svg:tspan><svg:tspan/>"
      "<svg:tspan>cd</svg:tspan></svg:paragraph>");
  ASSERT_TRUE(page.loaded);
  EXPECT_EQ(page.plain, QStringLiteral("abcd"));
  // Refers into the current paragraph list, so it must not be used after the second read below;
  // the last checks fetch the list afresh.
  const auto& spans = page.helper.paragraphs().at(0)->spans;
  ASSERT_EQ(spans.size(), 2u);
  // Deleted spans take up no positions: "cd" follows directly on the 2 units of "ab".
  EXPECT_EQ(spans[1].start, 2);
  const auto left = elements(page.helper.tree(), svg::kTspan);
  ASSERT_EQ(left.size(), 2u);
  EXPECT_STREQ(textOf(firstTextChild(left[0])), "ab");
  EXPECT_STREQ(textOf(firstTextChild(left[1])), "cd");

  // Reading again replaces the paragraph list.
  page.helper.readTextObject(firstElement(page.helper.tree(), svg::kText));
  // If the second read appended instead, there would be 2 paragraphs here.
  EXPECT_EQ(page.helper.paragraphs().size(), 1u);
  EXPECT_EQ(page.helper.paragraphs()[0]->spans.size(), 2u);
}

struct StyleCase {
  const char* name;
  std::string attributes;
  // The size held in the span, which can differ from the attribute written back: with no font-size
  // given, the span says 12 while the document gets 10.0000.
  float size;
  bool bold, italic, underline;
  QColor colour;  // invalid: none given
  // Attributes reading must have written (name=value), or that must be absent (name=).
  std::vector<std::pair<const char*, const char*>> written;
};
// gtest finds this through argument-dependent lookup, so it has to stay in the namespace of
// StyleCase; otherwise failures would print the parameter in gtest's generic form.
void PrintTo(const StyleCase& c, std::ostream* os) { *os << c.name; }

class SpanStyles : public ::testing::TestWithParam<StyleCase> {};

TEST_P(SpanStyles, ReadAndWrittenBack) {
  FontAnswers fonts;
  const StyleCase& c = GetParam();
  // The span needs its "t", since spans without text are deleted and at(0) would then find none.
  ReadPage page("<svg:paragraph><svg:tspan " + c.attributes + ">t</svg:tspan></svg:paragraph>");
  ASSERT_TRUE(page.loaded);
  const TextSpan& span = page.helper.paragraphs().at(0)->spans.at(0);
  EXPECT_FLOAT_EQ(span.fontSize, c.size);
  EXPECT_EQ(span.bold, c.bold);
  EXPECT_EQ(span.italic, c.italic);
  EXPECT_EQ(span.underline, c.underline);
  EXPECT_EQ(span.colour, c.colour);
  for (const auto& [name, value] : c.written) {
    // A null pointer means the attribute is absent. As an empty string in the table stands for
    // absence, a case cannot expect an attribute that is present but empty.
    const char* actual = attribute(span.element, name);
    if (*value)
      EXPECT_STREQ(actual, value) << name;
    else
      EXPECT_EQ(actual, nullptr) << name;
  }
}

// The mere presence of font-style, font-weight or text-decoration switches the style on, whatever
// its value, and the value stays as it was. Without them, italic and bold come from a
// case-sensitive search of the family name. A fill that is black, empty or without hex digits
// gives the same invalid colour as no fill, while "#0000ffzz" is read up to the first non-digit
// and gives blue. The case names become test names, so they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    TextObjects, SpanStyles,
    ::testing::Values(
        StyleCase{"NoSizeReadsTwelveAndWritesTen", "", 12, false, false, false, QColor(),
                  {{"font-size", "10.0000"}, {"font-style", ""}, {"font-weight", ""}}},
        StyleCase{"SizeAsWritten", "font-size=\"9.5\"", 9.5f, false, false, false, QColor(),
                  {{"font-size", "9.5"}}},
        StyleCase{"SizeNotANumber", "font-size=\"big\"", 0, false, false, false, QColor(), {}},
        StyleCase{"FamilyEndingInItalic", "font-size=\"9\" font-family=\"Calibri italic\"", 9,
                  false, true, false, QColor(), {{"font-style", "italic"}}},
        StyleCase{"CapitalItalicIsNotItalic", "font-size=\"9\" font-family=\"Calibri Italic\"", 9,
                  false, false, false, QColor(), {{"font-style", ""}}},
        StyleCase{"FamilyWithBold", "font-size=\"9\" font-family=\"Arial boldface\"", 9, true,
                  false, false, QColor(), {{"font-weight", "bold"}}},
        StyleCase{"FontStyleNormalIsItalic", "font-size=\"9\" font-style=\"normal\" font-family=\"X italic\"", 9,
                  false, true, false, QColor(), {{"font-style", "normal"}}},
        StyleCase{"FontWeightNormalIsBold", "font-size=\"9\" font-weight=\"normal\"", 9, true,
                  false, false, QColor(), {{"font-weight", "normal"}}},
        StyleCase{"AnyDecorationUnderlines", "font-size=\"9\" text-decoration=\"none\"", 9, false,
                  false, true, QColor(), {}},
        StyleCase{"FillRgb", "font-size=\"9\" fill=\"#ff8000\"", 9, false, false,
                  false, QColor(255, 128, 0), {}},
        StyleCase{"FillLeadingHexDigits", "font-size=\"9\" fill=\"#0000ffzz\"", 9, false, false,
                  false, QColor(0, 0, 255), {}},
        StyleCase{"BlackFillIsTheDefault", "font-size=\"9\" fill=\"#000000\"", 9, false, false,
                  false, QColor(), {}},
        StyleCase{"FillWithoutDigits", "font-size=\"9\" fill=\"#zz\"", 9, false, false, false, QColor(),
                  {}},
        StyleCase{"EmptyFill", "font-size=\"9\" fill=\"\"", 9, false, false, false, QColor(), {}}),
    [](const auto& info) { return info.param.name; });

// Answers 1 to 5 each replace the family by a fixed one; 0 and -1 keep the family as written.
TEST(TextObjects, FontFamilyFallsBackByTheMainWindowsAnswer) {
  struct Case {
    int answer;
    const char* family;
  };
  const Case cases[] = {
      {0, "Frutiger italic"},  {1, "Times New Roman"}, {2, "Arial"},
      {3, "Meiryo UI"},        {4, "Arial Unicode MS"}, {5, "Lucida Sans Unicode"},
      {-1, "Frutiger italic"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    // Made anew for each case and ahead of the page, because the question is asked while ReadPage
    // is being constructed.
    FontAnswers fonts(c.answer);
    ReadPage page(
        "<svg:paragraph><svg:tspan font-size=\"9\" font-family=\"Frutiger italic\">t</svg:tspan>"
        "</svg:paragraph>");
    ASSERT_TRUE(page.loaded);
    const TextSpan& span = page.helper.paragraphs().at(0)->spans.at(0);
    EXPECT_EQ(span.fontFamily, c.family);
    EXPECT_TRUE(span.italic) << "style is inferred from the family as written";
    // One span leads to exactly one question, which carries the full family name including the
    // style word.
    EXPECT_EQ(fonts.asked(), QStringList{QStringLiteral("Frutiger italic")});
  }
}

TEST(TextObjects, FontFamilyWithoutMainWindowOrFamilyAttribute) {
  {
    // Read in a scope of its own, before any FontAnswers exists in this test: with nobody to ask,
    // the family is kept as written, its UTF-8 bytes unchanged.
    ReadPage page(
        "<svg:paragraph><svg:tspan font-family=\"Caf\xC3\xA9 Sans\">t</svg:tspan></svg:paragraph>");
    ASSERT_TRUE(page.loaded);
    EXPECT_EQ(page.helper.paragraphs().at(0)->spans.at(0).fontFamily, "Caf\xC3\xA9 Sans");
  }
  FontAnswers fonts(2);
  ReadPage page("<svg:paragraph><svg:tspan>t</svg:tspan></svg:paragraph>");
  // Without a family attribute the name stays empty and no question is asked, even though answer 2
  // would have given Arial.
  EXPECT_EQ(page.helper.paragraphs().at(0)->spans.at(0).fontFamily, "");
  EXPECT_TRUE(fonts.asked().isEmpty());
  EXPECT_EQ(PageDocument::checkFontFamily(QStringLiteral("x")), 2);
}

// Values are matched exactly and with case: "Center", an unsupported "justify" and a missing
// attribute all end as left.
TEST(TextObjects, ReadAlignment) {
  const std::pair<const char*, Qt::Alignment> cases[] = {
      {"align=\"left\"", Qt::AlignLeft},     {"align=\"right\"", Qt::AlignRight},
      {"align=\"center\"", Qt::AlignHCenter}, {"align=\"justify\"", Qt::AlignLeft},
      {"align=\"Center\"", Qt::AlignLeft},   {"", Qt::AlignLeft},
  };
  for (const auto& [attributes, code] : cases) {
    LoadResult loaded = parsePageDocument(std::string("<svg:paragraph ") + attributes + "/>");
    ASSERT_NE(loaded.tree, nullptr);
    EXPECT_EQ(PageDocument::readAlignment(loaded.tree), code) << attributes;
    // The tree belongs to this test, not to a PageDocument, so it is released by hand. The check
    // above is an EXPECT so that a mismatch still reaches this line.
    releaseTree(loaded.tree);
  }
}

// ---- Covered text objects ---------------------------------------------------

struct CoverCase {
  const char* name;
  std::vector<Box> boxes;     // in document order; a zero-size box means no svg:textObject
  std::vector<int> kept;      // indexes of the objects left
};
void PrintTo(const CoverCase& c, std::ostream* os) { *os << c.name; }

class CoveredObjects : public ::testing::TestWithParam<CoverCase> {};

// An earlier box counts as inside a later one when its left and top are at or beyond the later
// one's, and its right and bottom are strictly less.
TEST_P(CoveredObjects, OnlyEarlierObjectsInsideLaterOnesAreDeleted) {
  const CoverCase& c = GetParam();
  std::string inner;
  for (size_t i = 0; i < c.boxes.size(); ++i) {
    const Box& b = c.boxes[i];
    // The position goes into the markup so that the survivors can still be told apart once others
    // have been deleted.
    inner += "<svg:text atIndex=\"" + std::to_string(i) + "\">";
    // Only the width is tested, so a box of zero width gets no svg:textObject whatever its height.
    if (b.right != b.left)
      inner += "<svg:textObject x=\"" + std::to_string(b.left) + "\" y=\"" +
               std::to_string(b.top) + "\" width=\"" + std::to_string(b.right - b.left) +
               "\" height=\"" + std::to_string(b.bottom - b.top) + "\"/>";
    inner += "<svg:paragraph><svg:tspan>t</svg:tspan></svg:paragraph></svg:text>";
  }
  PageFile file(pageWith(inner));
  PageDocument helper;
  ASSERT_TRUE(helper.loadPage(file.path()));
  helper.removeCoveredTextObjects(helper.tree());
  std::vector<int> kept;
  // Survivors are collected in document order, so the expected indexes must be listed in ascending
  // order.
  for (Node* text : elements(helper.tree(), svg::kText))
    kept.push_back(std::atoi(attribute(text, svg::kAtIndex)));
  EXPECT_EQ(kept, c.kept);
}

// Equal boxes are both kept because their right edges coincide: 50 is not less than 50. With a
// shared top left corner the earlier one goes, as 0 may equal 0 and 50 is less than 100. In the
// chain, object 0 lies inside 1 and 1 inside 2, leaving only 2. The object without svg:textObject
// is deleted for lacking it, not for being covered: a box of zeros would lie outside the later
// one, which starts at 10.
INSTANTIATE_TEST_SUITE_P(
    TextObjects, CoveredObjects,
    ::testing::Values(
        CoverCase{"SameBoxBothKept", {{10, 10, 50, 50}, {10, 10, 50, 50}}, {0, 1}},
        CoverCase{"EarlierInsideLaterDeleted", {{10, 10, 50, 50}, {0, 0, 100, 100}}, {1}},
        CoverCase{"LaterInsideEarlierKept", {{0, 0, 100, 100}, {10, 10, 50, 50}}, {0, 1}},
        CoverCase{"SharedRightEdgeKept", {{50, 10, 100, 50}, {0, 0, 100, 100}}, {0, 1}},
        CoverCase{"SharedBottomEdgeKept", {{10, 50, 50, 100}, {0, 0, 100, 100}}, {0, 1}},
        CoverCase{"SharedTopLeftCornerDeleted", {{0, 0, 50, 50}, {0, 0, 100, 100}}, {1}},
        CoverCase{"OverlapOnlyKept", {{50, 50, 150, 150}, {0, 0, 100, 100}}, {0, 1}},
        CoverCase{"NestedChain", {{20, 20, 30, 30}, {10, 10, 50, 50}, {0, 0, 100, 100}}, {2}},
        CoverCase{"WithoutTextObjectDeleted", {{0, 0, 0, 0}, {10, 10, 50, 50}}, {1}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
