// Page documents: loading with whole text runs, failures, saving, the number
// rules, readBox and the unescaping of span texts.
#include "PageFixtures.h"

#include "pagemodel/NumberRules.h"
#include "pagemodel/PageDocument.h"
#include "pagemodel/Vocabulary.h"

#include <gtest/gtest.h>

#include <QFile>

#include <climits>
#include <cmath>

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

using namespace pagemodel;
using namespace pagemodel::testing;

namespace {

// ---- Loading keeps character data as one text node ----------------------

struct RunCase {
  const char* name;
  std::string fileText;  // between <svg:tspan> and </svg:tspan>
  std::string loaded;    // the span's single text child
};
// Google Test finds this function by argument-dependent lookup, so it has to stay in the namespace
// of RunCase. A failing case is then reported by its name instead of by the contents of the
// struct.
void PrintTo(const RunCase& c, std::ostream* os) { *os << c.name; }

class WholeRuns : public ::testing::TestWithParam<RunCase> {};

// In its default text mode Mini-XML makes a node of every word, so "a  b" would come back as two
// nodes and lose its exact spacing. The loader has to deliver the run as one node, which is why
// the node must have no sibling.
TEST_P(WholeRuns, SpanTextIsOneTextNode) {
  const RunCase& c = GetParam();
  PageFile file(pageWith("<svg:text><svg:paragraph><svg:tspan>" + c.fileText +
                         "</svg:tspan><svg:tspan>next</svg:tspan></svg:paragraph></svg:text>"));
  PageDocument helper;
  ASSERT_TRUE(helper.loadPage(file.path())) << helper.lastFailure().toStdString();
  Node* span = firstElement(helper.tree(), svg::kTspan);
  Node* text = firstTextChild(span);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(textOf(text), c.loaded);
  EXPECT_EQ(mxmlGetNextSibling(text), nullptr) << "the run was split";
}

// Leading line feeds are dropped, but only up to the first other character, so the one in " \nx"
// stays. Entities are decoded once up to the first white space that is kept and left as written
// from there on. In "\n&amp;amp;lt; b" the dropped line feed does not count, so the first "&amp;"
// becomes "&" and the result is "&amp;lt; b".
INSTANTIATE_TEST_SUITE_P(
    Loading, WholeRuns,
    ::testing::Values(
        RunCase{"LetterTwoBlanksLetter", "a  b", "a  b"},
        RunCase{"InnerAndTrailingWhiteSpaceKept", "a \t b\n \n", "a \t b\n \n"},
        RunCase{"LeadingLineFeedsDropped", "\n\nab", "ab"},
        RunCase{"OtherLeadingWhiteSpaceKept", "  \n x", "  \n x"},
        RunCase{"LineFeedAfterBlankKept", " \nx", " \nx"},
        RunCase{"EntitiesBeforeWhiteSpaceDecoded", "A&amp;B&lt;&#65;", "A&B<A"},
        RunCase{"EntitiesFromFirstWhiteSpaceKeptAsWritten", "x&lt; &amp; &lt;y&gt;",
                "x< &amp; &lt;y&gt;"},
        RunCase{"DroppedLineFeedDoesNotStopDecoding", "\n&amp;amp;lt; b", "&amp;lt; b"},
        RunCase{"MultiByteText", "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC", "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC"},
        RunCase{"LongRun", std::string(20000, 'a') + " " + std::string(20000, 'b'),
                std::string(20000, 'a') + " " + std::string(20000, 'b')}),
    [](const auto& info) { return info.param.name; });

TEST(Loading, MarkupAroundRunsIsParsedAsMarkup) {
  // Quoted '>' and entities in attributes, comments and white space between
  // elements must not be mistaken for character data.
  PageFile file(pageWith(
      "<!-- a <comment> & more -->\n"
      "<svg:text atIndex=\"3\" transform=\"a>b &amp; c\">\n"
      "  <svg:textObject x=\"1\"/>\n"
      "  <svg:paragraph align='right'><svg:tspan font-family=\"Tom &amp; Co\">t</svg:tspan>"
      "<svg:tspan>\n</svg:tspan></svg:paragraph></svg:text>"));
  PageDocument helper;
  ASSERT_TRUE(helper.loadPage(file.path())) << helper.lastFailure().toStdString();
  Node* text = firstElement(helper.tree(), svg::kText);
  EXPECT_STREQ(attribute(text, svg::kTransform), "a>b & c");
  EXPECT_STREQ(attribute(text, svg::kAtIndex), "3");
  // "\n  " between elements keeps its blanks but loses its line feed.
  EXPECT_STREQ(textOf(mxmlGetFirstChild(text)), "  ");
  const auto spans = elements(helper.tree(), svg::kTspan);
  ASSERT_EQ(spans.size(), 2u);
  EXPECT_STREQ(attribute(spans[0], svg::kFontFamily), "Tom & Co");
  EXPECT_EQ(mxmlGetFirstChild(spans[1]), nullptr) << "a lone line feed is no text";
  EXPECT_EQ(helper.pageSize(), (PageSize{816, 1056}));
}

TEST(Loading, DocumentThatCannotBeOpenedOrParsedGivesNoTreeAndAReason) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  // The NUL case gives its length, 9 + 1 + 10 = 20 bytes, because a string built from the bare
  // literal would end at the NUL and test an unclosed element instead.
  const Case cases[] = {
      {"empty", ""},
      {"only blanks", "\n\n"},
      {"not XML", "hello"},
      {"unclosed element", pageWith("<svg:text><svg:paragraph>")},
      {"mismatched close", "<svg:svg><svg:text></svg:svg></svg:text>"},
      {"bare less-than", "<svg:svg><svg:tspan>a < b</svg:tspan></svg:svg>"},
      {"unterminated entity", "<svg:svg><svg:tspan>&amp</svg:tspan></svg:svg>"},
      {"unterminated attribute", "<svg:svg width=\"10></svg:svg>"},
      {"two roots", "<a/><b/>"},
      {"NUL byte", std::string("<svg:svg>\0</svg:svg>", 20)},
      // Names that would be written back unescaped and not load again.
      {"entity in element name", "<svg:sv&amp;g/>"},
      {"entity in attribute name", "<svg:svg a&amp;b=\"1\"/>"},
      {"entity in declaration", "<svg:svg><!DOCTYPE a&lt;b></svg:svg>"},
      {"entity in declaration name", "<svg:svg><!-&quot;- x --></svg:svg>"},
      {"character reference in element name", "<svg:s&#35;/>"},
      {"only a comment", "<!-- page -->"},
      {"text before the first element", "page<svg:svg/>"},
      {"element after a comment", "<!-- page --><svg:svg/>"},
      {"attribute without a value", "<svg:svg x?/>"},
  };
  PageDocument helper;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A good page is loaded before each bad one, so the null tree below shows that a failed load
    // also lets go of the page held before.
    PageFile good(pageWith(""));
    ASSERT_TRUE(helper.loadPage(good.path()));
    PageFile bad(c.bytes);
    EXPECT_FALSE(helper.loadPage(bad.path()));
    EXPECT_EQ(helper.tree(), nullptr);
    EXPECT_FALSE(helper.lastFailure().isEmpty());
  }
  EXPECT_FALSE(helper.loadPage(QStringLiteral("/nonexistent/folder/Page_1.svg")));
  // The reason names the file, so that a message shown to a user says which page failed.
  EXPECT_TRUE(helper.lastFailure().contains(QStringLiteral("Page_1.svg")));
  EXPECT_EQ(helper.tree(), nullptr);
}

TEST(Loading, DeclarationHoldsWhatFollowsIt) {
  LoadResult loaded = parsePageDocument(
      "<?xml version=\"1.0\"?><!-- page 1 --><svg:svg width=\"10\"><svg:text/></svg:svg>");
  ASSERT_NE(loaded.tree, nullptr) << loaded.failure;
  // A leading declaration becomes the root of the tree, and the comment and svg:svg after it
  // become its children. Code that wants svg:svg therefore has to look below the root; in a
  // document without a declaration, svg:svg itself is the root.
  EXPECT_STREQ(mxmlGetElement(loaded.tree), "?xml version=\"1.0\"?");
  EXPECT_EQ(mxmlGetParent(loaded.tree), nullptr);
  Node* comment = mxmlGetFirstChild(loaded.tree);
  EXPECT_STREQ(mxmlGetElement(comment), "!-- page 1 --");
  Node* svg = mxmlGetNextSibling(comment);
  EXPECT_TRUE(isElement(svg, svg::kSvg));
  EXPECT_TRUE(isElement(mxmlGetFirstChild(svg), svg::kText));
  // The caller owns the tree that parsePageDocument returns and has to release it; a PageDocument
  // does this for the pages it loads.
  releaseTree(loaded.tree);
}

// Heap bytes in use, as glibc's allocator counts them.
long long heapInUse() { return static_cast<long long>(mallinfo2().uordblks); }

// Standard error goes nowhere while it lives (Mini-XML reports every failure).
class QuietStandardError {
 public:
  // The redirection is made on the file descriptor, so it also catches what a C library writes to
  // stderr. The original descriptor is duplicated first, since dup2 closes it.
  QuietStandardError() : saved_(dup(STDERR_FILENO)) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDERR_FILENO);
    // Descriptor 2 now refers to /dev/null by itself, so this second descriptor is no longer
    // needed.
    close(null);
  }
  ~QuietStandardError() {
    // Puts the original back before closing the duplicate; the other way round there would be
    // nothing left to restore from.
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }

 private:
  // Duplicate of the original standard error, owned by this object until the destructor restores
  // it.
  int saved_;
};

// Loads that fail part-way, at the top level or deep down, and a load that
// reads more than the document: none keeps any of what it read.
TEST(Loading, LeavesNothingAllocatedWhetherItSucceedsOrFails) {
  QFile fixture(QStringLiteral(QUILLMARK_TEST_DATA "/page-document-load-failure-leak.svg"));
  ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
  const QByteArray found = fixture.readAll();
  const std::string cases[] = {
      found.toStdString(),
      "<svg:svg x?/>",
      "<svg:svg><svg:text><svg:tspan a></svg:text></svg:svg>",
      "<svg:svg><svg:text>",
      "<!-- page --><svg:svg/>",
      "<!-- page --><svg:svg><svg:text>",
      "<svg:svg/>\n text after the root <!-- x -->",
      pageWith("<svg:text><svg:paragraph><svg:tspan>a</svg:tspan></svg:paragraph></svg:text>"),
  };
  // Stays in force to the end of the test. Google Test prints its failures to standard output, so
  // they are still seen.
  QuietStandardError quiet;
  for (const std::string& bytes : cases) {
    SCOPED_TRACE(bytes);
    releaseTree(parsePageDocument(bytes).tree);  // first-use allocations of the libraries
    const long long before = heapInUse();
    // The repetition lifts a leak above the tolerance: a single block of 16 bytes lost per load
    // would add 200 * 16 = 3200 bytes, beyond the 2048 allowed for the allocator's own variation.
    // Failed loads come through here as well, so releaseTree has to accept a null tree.
    for (int i = 0; i < 200; ++i) releaseTree(parsePageDocument(bytes).tree);
    EXPECT_LT(heapInUse() - before, 2048);
  }
}

TEST(Loading, ReleasePageIsHarmlessWhenNothingIsLoaded) {
  PageDocument helper;
  // Releasing has to work before the first load, after a load and a second time in a row, and it
  // leaves the document without a tree.
  helper.releasePage();
  PageFile file(pageWith("<svg:text/>"));
  ASSERT_TRUE(helper.loadPage(file.path()));
  helper.releasePage();
  EXPECT_EQ(helper.tree(), nullptr);
  helper.releasePage();
  EXPECT_FALSE(helper.savePage()) << "nothing to save";
}

// ---- Saving ---------------------------------------------------------------

TEST(Saving, WritesTheTreeWithoutAddedWhiteSpaceAndEscapesText) {
  // A long run of attributes would be wrapped by Mini-XML's default margin.
  const std::string attributes =
      "font-family=\"Liberation Serif\" font-size=\"12.0000\" font-weight=\"bold\" "
      "fill=\"#102030\" text-decoration=\"underline\" x=\"120.0000\" y=\"300.0000\"";
  // The text starts with "x " so that the loader meets white space early and leaves the entities
  // after it as written, which gives unescapeSpanTexts something to do.
  PageFile file(pageWith("<svg:text><svg:paragraph><svg:tspan " + attributes +
                         ">x &amp;amp;lt; &quot;q&quot; &gt;</svg:tspan></svg:paragraph></svg:text>"));
  PageDocument helper;
  ASSERT_TRUE(helper.loadPage(file.path()));
  // Saving escapes the text again, so without this step each load and save would add another level
  // of "&amp;". Here "&amp;amp;lt;" is reduced to "&lt;" and then to "<", and it is written as a
  // single "&lt;".
  helper.unescapeSpanTexts();
  ASSERT_TRUE(helper.savePage()) << helper.lastFailure().toStdString();
  const QByteArray expected = QByteArray::fromStdString(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
      "<svg:svg xmlns:svg=\"http://www.w3.org/2000/svg\" width=\"816\" height=\"1056\">"
      "<svg:text><svg:paragraph><svg:tspan " + attributes +
      ">x &lt; &quot;q&quot; &gt;</svg:tspan></svg:paragraph></svg:text></svg:svg>\n");
  // The whole file is compared byte for byte, so a line break inserted between attributes or
  // elements would fail the test.
  EXPECT_EQ(file.contents(), expected);

  // What was written loads again to the same text.
  ASSERT_TRUE(helper.loadPage(file.path()));
  EXPECT_STREQ(textOf(firstTextChild(firstElement(helper.tree(), svg::kTspan))),
               "x &lt; &quot;q&quot; &gt;")
      << "from the first blank on, entities stay as written";
}

TEST(Saving, UnwritablePathFailsWithAReason) {
  PageFile file(pageWith(""));
  PageDocument helper;
  ASSERT_TRUE(helper.loadPage(file.path()));
  // The failure comes back as text that contains the path, here asked of the free function
  // directly and not through a PageDocument.
  const std::string failure = savePageDocument(helper.tree(), "/nonexistent/folder/out.svg");
  EXPECT_NE(failure.find("out.svg"), std::string::npos) << failure;
}

// ---- Numbers ----------------------------------------------------------------

TEST(NumberRules, RoundingRules) {
  struct Case {
    const char* text;
    int box, polygon, fontSize;
  };
  // Values beyond the range of int stop at its limits and a NaN becomes 0, since converting either
  // to int directly is undefined in C++.
  const Case cases[] = {
      {"595.5", 596, 596, 596},
      {"595.4999", 595, 595, 595},
      {"-0.7", 0, 0, 0},
      {"-1.7", -1, -1, -1},
      {"10.499995", 10, 11, 10},  // 0.500001 for boxes, 0.50001 for polygons
      {"9", 9, 9, 9},
      {" 12.5pt", 13, 13, 13},  // leading blanks and trailing text as strtod
      {"1e2", 100, 100, 100},
      {"abc", 0, 0, 0},
      {"", 0, 0, 0},
      {"1e300", INT_MAX, INT_MAX, INT_MAX},
      {"-1e300", INT_MIN, INT_MIN, INT_MIN},
      {"nan", 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const double value = readDecimal(c.text);
    // The rules add slightly more than a half and cut towards zero. For boxes 10.499995 + 0.500001
    // = 10.999996 gives 10, while for polygons 10.499995 + 0.50001 = 11.000005 gives 11. Negative
    // values therefore lean upwards: -1.7 becomes about -1.2 and is cut to -1, not -2.
    EXPECT_EQ(roundBoxValue(value), c.box);
    EXPECT_EQ(roundPolygonCoordinate(value), c.polygon);
    EXPECT_EQ(roundFontSize(value), c.fontSize);
  }
  EXPECT_EQ(readDecimal(nullptr), 0.0);
}

TEST(NumberRules, IntegersAndWriting) {
  // Reading skips leading blanks, takes a sign and stops at the first character that is no digit,
  // so "3.9" is cut to 3 and not rounded. Text without a number and null give 0, and too large a
  // number stops at INT_MAX.
  EXPECT_EQ(readInteger("42"), 42);
  EXPECT_EQ(readInteger(" -7x"), -7);
  EXPECT_EQ(readInteger("+5"), 5);
  EXPECT_EQ(readInteger("3.9"), 3);
  EXPECT_EQ(readInteger("abc"), 0);
  EXPECT_EQ(readInteger(nullptr), 0);
  EXPECT_EQ(readInteger("99999999999999999999"), INT_MAX);

  // Positions and font sizes are written with exactly four decimals, rounded at the last one:
  // 12.34567 becomes 12.3457.
  EXPECT_EQ(formatPosition(120), "120.0000");
  EXPECT_EQ(formatPosition(-3.25), "-3.2500");
  EXPECT_EQ(formatPosition(12.34567), "12.3457");
  EXPECT_EQ(formatFontSize(9), "9.0000");
  EXPECT_EQ(formatInteger(-12), "-12");
  EXPECT_STREQ(kDefaultFontSizeText, "10.0000");
}

TEST(NumberRules, ReadBoxStopsAtTheFirstMissingAttribute) {
  struct Case {
    const char* attributes;
    Box box;
  };
  // The attributes are read in the order x, y, width, height, and reading ends at the first one
  // missing, whatever follows it: without x the whole box stays 0. Width and height are rounded by
  // themselves before they are added, so x 10.5 gives 11, width 595.5 gives 596 and the right edge
  // is 11 + 596 = 607, although the unrounded sum is 606.
  const Case cases[] = {
      {"x=\"10.5\" y=\"20\" width=\"595.5\" height=\"-0.7\"", {11, 20, 607, 20}},
      {"y=\"20\" width=\"30\" height=\"40\"", {0, 0, 0, 0}},
      {"x=\"10\" width=\"30\" height=\"40\"", {10, 0, 0, 0}},
      {"x=\"10\" y=\"20\" height=\"40\"", {10, 20, 0, 0}},
      {"x=\"10\" y=\"20\" width=\"30\"", {10, 20, 40, 0}},
      // Absurd sizes stay at the int range instead of wrapping round; -5 rounds to -4.
      {"x=\"11\" y=\"-5\" width=\"1e300\" height=\"-1e300\"", {11, -4, INT_MAX, INT_MIN}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attributes);
    // The element is parsed as a document of its own, so the root of the tree is the node that
    // readBox expects.
    LoadResult loaded =
        parsePageDocument(std::string("<svg:textObject ") + c.attributes + "/>");
    ASSERT_NE(loaded.tree, nullptr) << loaded.failure;
    EXPECT_EQ(PageDocument::readBox(loaded.tree), c.box);
    releaseTree(loaded.tree);
  }
  EXPECT_EQ(PageDocument::readBox(nullptr), Box{});
}

// ---- Unescaping span texts --------------------------------------------------

TEST(Unescaping, SpanTextsInParagraphsOfTextObjects) {
  struct Case {
    const char* before;
    const char* after;
  };
  // Unescaping goes on until no entity is left. "&AMP;Amp;GT;" becomes "&Amp;GT;", then "&GT;" and
  // finally ">". An entity needs its semicolon, so "&amp" without one stays as it is.
  const Case cases[] = {
      {"&amp;amp;lt;", "<"},  // a less-than sign escaped three times
      {"&amp;amp;amp;amp;", "&"},
      {"&amp;amp;amp;", "&"},
      {"&amp;amp;quot;", "\""},
      {"&amp;quot;", "\""},
      {"Tom&amp;apos;s", "Tom's"},
      {"&AMP;Amp;GT;", ">"},  // letters without regard to case
      {"a &lt;b&gt; &apos;c&apos;", "a <b> 'c'"},
      {"&amp;amp;amp;amp;amp;amp;amp;amp;lt;", "<"},  // escaped nine times
      {"&amp", "&amp"},
      {"plain", "plain"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    PageFile file(pageWith("<svg:tspan>outside</svg:tspan><svg:text><svg:textObject/>"
                           "<svg:paragraph><svg:tspan>X</svg:tspan></svg:paragraph></svg:text>"));
    PageDocument helper;
    ASSERT_TRUE(helper.loadPage(file.path()));
    const auto spans = elements(helper.tree(), svg::kTspan);
    ASSERT_EQ(spans.size(), 2u);
    // The texts are set in the tree and not in the file, because the loader would already decode
    // one level of entities. The first span stands outside svg:text and svg:paragraph and gets the
    // same text, to show that it is left alone.
    setText(firstTextChild(spans[0]), c.before);
    setText(firstTextChild(spans[1]), c.before);
    helper.unescapeSpanTexts();
    EXPECT_STREQ(textOf(firstTextChild(spans[1])), c.after);
    EXPECT_STREQ(textOf(firstTextChild(spans[0])), c.before) << "not inside a text object";
  }
}

}  // namespace
