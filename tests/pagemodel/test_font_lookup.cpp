// The shell's font lookup: the answer to the page model's font question,
// from the headless driver and as the page model sees it.
#include "PageFixtures.h"

#include "pagemodel/FontFallbacks.h"
#include "pagemodel/PageDocument.h"
#include "pagemodel/Vocabulary.h"
#include "shell/FontLookup.h"
#include "shell/HeadlessDriver.h"

#include <QFontDatabase>

#include <gtest/gtest.h>

using namespace pagemodel;
using namespace pagemodel::testing;

namespace {

// lookUp answers with a number: 0 when the asked family is itself offered, otherwise the one-based
// place in the fallback table of the first entry that is offered, and -1 when neither is found.
// With Lucida Sans Unicode, Arial and Times New Roman offered, "X" gives 1, because Times New
// Roman heads the table although it comes last in the offered list. Names must match whole and in
// case, so "DejaVu" does not answer for "DejaVu Sans".
TEST(FontLookup, AnswersByTheOfferedList) {
  struct Case {
    const char* name;
    QStringList offered;
    QString asked;
    int answer;
  };
  const Case cases[] = {
      {"offered family", {"DejaVu Sans", "Arial"}, "DejaVu Sans", 0},
      {"Arial without Times New Roman", {"DejaVu Sans", "Arial"}, "Frutiger", 2},
      {"table order, not list order", {"Lucida Sans Unicode", "Arial", "Times New Roman"}, "X", 1},
      {"later fallbacks", {"Arial Unicode MS", "Lucida Sans Unicode"}, "X", 4},
      {"case-sensitive", {"arial", "dejavu sans"}, "DejaVu Sans", -1},
      {"whole names", {"Meiryo UI", "DejaVu"}, "DejaVu Sans", 3},
      {"nothing offered", {}, "Arial", -1},
      {"fallback family itself", {"Arial"}, "Arial", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(shell::FontLookup(c.offered).lookUp(c.asked), c.answer);
  }
}

TEST(FontLookup, HeadlessDriverAnswersFromTheInstalledFamilies) {
  const QStringList installed = QFontDatabase::families();
  if (installed.isEmpty()) GTEST_SKIP() << "no font is installed";
  // The expected answer is worked out from the fonts of the machine running the test, so no
  // particular font has to be installed. The loop relies on kNoFamilyOffered being below zero, and
  // it ends at the first table entry found, since the stored place i + 1 is at least 1.
  int expectedFallback = kNoFamilyOffered;
  for (size_t i = 0; i < kFallbackFamilies.size() && expectedFallback < 0; ++i)
    if (installed.contains(QString::fromUtf8(kFallbackFamilies[i])))
      expectedFallback = static_cast<int>(i) + 1;

  shell::HeadlessDriver driver;
  const auto ask = [&](const QString& family) { return driver.answer(family); };
  EXPECT_EQ(ask(installed.first()), 0);
  EXPECT_EQ(ask(installed.last()), 0);
  EXPECT_EQ(ask(QStringLiteral("No Such Family 7f3a")), expectedFallback);

  // The page model's question reaches the driver.
  pagemodel::setFontQuestion(&driver);
  const std::string family = installed.first().toStdString();
  PageFile file(pageWith("<svg:text><svg:textObject/><svg:paragraph>"
                         "<svg:tspan font-family=\"" + family + "\">a</svg:tspan>"
                         "<svg:tspan font-family=\"No Such Family 7f3a\">b</svg:tspan>"
                         "</svg:paragraph></svg:text>"));
  PageDocument helper;
  ASSERT_TRUE(helper.loadPage(file.path()));
  helper.readTextObject(firstElement(helper.tree(), svg::kText));
  pagemodel::setFontQuestion(nullptr);
  const auto& spans = helper.paragraphs().at(0)->spans;
  EXPECT_EQ(spans.at(0).fontFamily, family);
  // Answer n names table entry n - 1, so an answer of 2 puts entry 1 into the span. Without an
  // installed fallback the span keeps the name it asked for.
  EXPECT_EQ(spans.at(1).fontFamily, expectedFallback > 0
                                        ? kFallbackFamilies[static_cast<size_t>(expectedFallback - 1)]
                                        : "No Such Family 7f3a");
}

// The family not offered, with Arial offered and Times New Roman not.
TEST(FontLookup, SpanFamilyNotOfferedBecomesArial) {
  const shell::FontLookup fonts({QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
  pagemodel::setFontQuestion(&fonts);
  PageFile file(pageWith("<svg:text><svg:textObject/><svg:paragraph>"
                         "<svg:tspan font-family=\"Frutiger\">a</svg:tspan>"
                         "<svg:tspan font-family=\"Liberation Sans\">b</svg:tspan>"
                         "</svg:paragraph></svg:text>"));
  PageDocument helper;
  ASSERT_TRUE(helper.loadPage(file.path()));
  helper.readTextObject(firstElement(helper.tree(), svg::kText));
  pagemodel::setFontQuestion(nullptr);
  const auto& spans = helper.paragraphs().at(0)->spans;
  // The lookup answers 2 for Frutiger here, and entry 2 - 1 = 1 of the fallback table is Arial.
  // The second span is answered with 0 and keeps its own name.
  EXPECT_EQ(spans.at(0).fontFamily, "Arial");
  EXPECT_EQ(spans.at(1).fontFamily, "Liberation Sans");
}

}  // namespace
