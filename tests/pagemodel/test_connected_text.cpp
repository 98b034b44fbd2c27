// Connected text: a story's frames on one page and across pages each keep
// their share of the text; cutting spans at a position.
#include "PassFixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace pagemodel;
using namespace pagemodel::testing;

namespace {

// Lines of ten UTF-16 units: nine letters and a line break, "aaaaaaaaa|bbb...".
std::string storyLines(int lines) {
  std::string text;
  for (int i = 0; i < lines; ++i) text += std::string(9, char('a' + i)) + kLineEnd;
  return text;
}
std::string expectedLines(int first, int count) {
  std::string text;
  for (int i = first; i < first + count; ++i) text += std::string(9, char('a' + i)) + kLineEnd;
  return text;
}

// A frame of story `id` at (left, top) that holds `lines` lines of 12 points.
std::string frame(int id, int left, int top, double lines, const std::string& story, int index = 0) {
  const int lineHeight = heightToFit(2, 12);
  return textObject({left, top, 250, int(lines * lineHeight)}, paragraph(span(story)),
                    "textid=\"" + std::to_string(id) + "\"", "atIndex=\"" + std::to_string(index) + "\"");
}

struct BuiltPage {
  explicit BuiltPage(const std::string& inner) : file(pageWith(inner)) {
    helper.buildPage(file.path(), file.folder() + "/", 1, views, chains);
  }
  FontAnswers fonts;
  PageFile file;
  PageDocument helper;
  PageObjects views;
  ChainList chains;
};

TEST(ConnectedText, FramesOnAPageTakeTheStoryInTheOrderOfTheirLeftEdges) {
  const std::string story = storyLines(7);
  // The middle frame comes first in the document, the leftmost second.
  BuiltPage page(frame(5, 300, 10, 2.5, story, 1) + frame(5, 10, 10, 2.5, story, 2) +
                 frame(5, 600, 10, 2.5, story, 3));
  ASSERT_EQ(page.views.size(), 3u);
  EXPECT_EQ(blockText(page.views[1]), expectedLines(0, 2));
  EXPECT_EQ(blockText(page.views[0]), expectedLines(2, 2));
  // The last frame on the page takes the rest, whatever its size.
  EXPECT_EQ(blockText(page.views[2]), expectedLines(4, 3));
  for (const auto& view : page.views) EXPECT_EQ(view.textId, 5);

  // The chain is reported without elements, frames sorted by left edge.
  ASSERT_EQ(page.chains.size(), 1u);
  const ConnectedTextObject& chain = *page.chains[0];
  EXPECT_EQ(chain.textId, 5);
  ASSERT_EQ(chain.frames.size(), 3u);
  EXPECT_EQ(chain.frames[0]->box.left, 10);
  EXPECT_EQ(chain.frames[0]->objectIndex, 2);
  EXPECT_EQ(chain.frames[2]->objectIndex, 3);
  for (const auto& f : chain.frames) {
    EXPECT_EQ(f->pageNumber, 0);
    EXPECT_EQ(f->textElement, nullptr);
  }
}

TEST(ConnectedText, AFrameTooSmallForALineKeepsNothingAndTheNextGoesOn) {
  const std::string story = storyLines(4);
  BuiltPage page(frame(8, 10, 10, 2.5, story) + frame(8, 300, 10, 0.2, story) + frame(8, 600, 10, 2.5, story));
  ASSERT_EQ(page.views.size(), 2u) << "the empty frame gets no text block";
  EXPECT_EQ(blockText(page.views[0]), expectedLines(0, 2));
  EXPECT_EQ(blockText(page.views[1]), expectedLines(2, 2));
}

TEST(ConnectedText, FramesAfterTheEndOfTheStoryAreDeletedAndLoneFramesAreLeftAlone) {
  const std::string story = storyLines(2);
  BuiltPage page(frame(3, 10, 10, 4, story) + frame(3, 300, 10, 4, story) + frame(4, 600, 10, 1.5, story));
  // Story 3 ends in its first frame; story 4 has a single frame: no flow.
  ASSERT_EQ(page.views.size(), 2u);
  EXPECT_EQ(blockText(page.views[0]), expectedLines(0, 2));
  EXPECT_EQ(blockText(page.views[1]), expectedLines(0, 2));
  EXPECT_EQ(elements(page.helper.tree(), svg::kText).size(), 2u);
  ASSERT_EQ(page.chains.size(), 1u);
  EXPECT_EQ(page.chains[0]->textId, 3);
}

TEST(ConnectedText, CuttingAtASpanBoundary) {
  FontAnswers fonts;
  PageFile file(pageWith(textObject({0, 0, 300, 100}, paragraph(span("Hello ") + span("World")) +
                                                           paragraph(span("Again")))));
  struct Case {
    CutMode mode;
    int position;
    std::vector<std::string> kept;
  };
  const Case cases[] = {
      {CutMode::After, 6, {"World", "Again"}},  // the first span goes, the second stays whole
      {CutMode::Before, 6, {"Hello "}},
      {CutMode::After, 8, {"rld", "Again"}},
      {CutMode::Before, 8, {"Hello ", "Wo"}},
      {CutMode::After, 11, {"Again"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << (c.mode == CutMode::After ? "after " : "before ") << c.position);
    PageDocument helper;
    ASSERT_TRUE(helper.loadPage(file.path()));
    Node* text = firstElement(helper.tree(), svg::kText);
    helper.readTextObject(text);
    TextSpan* span = helper.spanAt(c.position, c.mode);
    ASSERT_NE(span, nullptr);
    helper.cutSpanAt(*span, c.position, c.mode);
    std::vector<std::string> kept;
    for (Node* s : elements(text, svg::kTspan)) kept.push_back(textOf(firstTextChild(s)));
    EXPECT_EQ(kept, c.kept);
    EXPECT_NE(firstElement(text, svg::kTextObject), nullptr) << "the text object element stays";
  }
  PageDocument helper;
  ASSERT_TRUE(helper.loadPage(file.path()));
  helper.readTextObject(firstElement(helper.tree(), svg::kText));
  EXPECT_EQ(helper.spanAt(16, CutMode::After), nullptr) << "the end of the text has no next span";
  EXPECT_EQ(helper.spanAt(17, CutMode::Before), nullptr);
}

// Page documents 1 to n in one folder, for the cross-page pass.
struct PageSet {
  explicit PageSet(const std::vector<std::string>& pages) {
    for (size_t i = 0; i < pages.size(); ++i) {
      const QString path = dir.filePath(QStringLiteral("Doc_%1.svg").arg(i + 1));
      QFile file(path);
      if (file.open(QIODevice::WriteOnly)) file.write(QByteArray::fromStdString(pageWith(pages[i])));
      paths << path;
    }
  }
  QByteArray contents(int page) const {
    QFile file(paths[page - 1]);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  // The span texts of the frames of story `id` on `page`.
  std::vector<std::string> frameTexts(int page, int id) const {
    PageDocument helper;
    std::vector<std::string> texts;
    if (!helper.loadPage(paths[page - 1])) return texts;
    for (Node* text : elements(helper.tree(), svg::kText)) {
      const char* textId = attribute(firstElement(text, svg::kTextObject), svg::kTextId);
      if (!textId || std::stoi(textId) != id) continue;
      std::string joined;
      for (Node* s : elements(text, svg::kTspan))
        if (const char* t = textOf(firstTextChild(s))) joined += t;
      texts.push_back(joined);
    }
    return texts;
  }
  QTemporaryDir dir;
  QStringList paths;
};

TEST(ConnectedText, AStoryAcrossPagesContinuesWhereThePreviousPageStopped) {
  FontAnswers fonts;
  const std::string story = storyLines(6);
  PageSet pages({frame(9, 10, 10, 2.5, story), frame(9, 10, 10, 2.5, story), frame(9, 10, 10, 5, story)});
  PageDocument helper;
  helper.linkPagesText({9, 9, 9}, {0, 0, 0}, {1, 2, 3}, pages.paths);
  EXPECT_EQ(pages.frameTexts(1, 9), std::vector<std::string>{expectedLines(0, 2)});
  EXPECT_EQ(pages.frameTexts(2, 9), std::vector<std::string>{expectedLines(2, 2)});
  EXPECT_EQ(pages.frameTexts(3, 9), std::vector<std::string>{expectedLines(4, 2)});
}

TEST(ConnectedText, APageAfterTheEndOfTheStoryLosesItsFrame) {
  FontAnswers fonts;
  const std::string story = storyLines(2);
  PageSet pages({frame(4, 10, 10, 5, story) + frame(6, 10, 300, 5, "other"), frame(4, 10, 10, 5, story),
                 frame(4, 10, 10, 5, story) + frame(6, 10, 300, 5, "other")});
  const QByteArray page2 = pages.contents(2);
  PageDocument helper;
  helper.linkPagesText({4, 4, 6}, {0, 0, 0}, {1, 3, 1}, pages.paths);
  EXPECT_EQ(pages.frameTexts(1, 4), std::vector<std::string>{expectedLines(0, 2)});
  EXPECT_TRUE(pages.frameTexts(3, 4).empty());
  EXPECT_EQ(pages.frameTexts(3, 6), std::vector<std::string>{"other"}) << "other stories stay";
  EXPECT_EQ(pages.contents(2), page2) << "a page not in the story is not touched";
}

TEST(ConnectedText, TwoFramesOfAStoryOnOnePageShareItsPartAcrossPages) {
  FontAnswers fonts;
  const std::string story = storyLines(8);
  PageSet pages({frame(2, 10, 10, 2.5, story) + frame(2, 300, 10, 2.5, story), frame(2, 10, 10, 9, story)});
  PageDocument helper;
  helper.linkPagesText({2, 2}, {0, 0}, {1, 2}, pages.paths);
  EXPECT_EQ(pages.frameTexts(1, 2), (std::vector<std::string>{expectedLines(0, 2), expectedLines(2, 2)}));
  EXPECT_EQ(pages.frameTexts(2, 2), std::vector<std::string>{expectedLines(4, 4)});
  // Both frames of page 1 are marked: the page pass leaves them alone.
  EXPECT_EQ(pages.contents(1).count("needCheckConnection=\"no\""), 2);

  // The page pass leaves marked frames alone: flowing them again would give
  // the first frame's lines to it and delete the second.
  PageDocument pass;
  PageObjects views;
  ChainList chains;
  pass.buildPage(pages.paths[0], pages.dir.path() + "/", 1, views, chains);
  ASSERT_EQ(views.size(), 2u);
  EXPECT_EQ(blockText(views[0]), expectedLines(0, 2));
  EXPECT_EQ(blockText(views[1]), expectedLines(2, 2));
  EXPECT_TRUE(chains.empty());
}

// When the frames of one page together hold the rest of the story, the story
// ends there: the later pages lose their frames instead of showing it again.
TEST(ConnectedText, AStoryThatEndsInTheFramesOfAPageEndsThere) {
  FontAnswers fonts;
  const std::string story = storyLines(6);
  PageSet pages({frame(2, 10, 10, 2.5, story),
                 frame(2, 10, 10, 2.5, story) + frame(2, 300, 10, 4, story),
                 frame(2, 10, 10, 9, story)});
  PageDocument helper;
  helper.linkPagesText({2, 2, 2}, {0, 0, 0}, {1, 2, 3}, pages.paths);
  EXPECT_EQ(pages.frameTexts(1, 2), std::vector<std::string>{expectedLines(0, 2)});
  EXPECT_EQ(pages.frameTexts(2, 2), (std::vector<std::string>{expectedLines(2, 2), expectedLines(4, 2)}));
  EXPECT_TRUE(pages.frameTexts(3, 2).empty());
}

TEST(ConnectedText, FlaggedEntriesAndSingleMemberStoriesChangeNothing) {
  FontAnswers fonts;
  const std::string story = storyLines(6);
  PageSet pages({frame(1, 10, 10, 2.5, story) + frame(7, 10, 200, 2.5, story), frame(1, 10, 10, 2.5, story)});
  const QByteArray before1 = pages.contents(1), before2 = pages.contents(2);
  PageDocument helper;
  helper.linkPagesText({1, 1, 7, 7}, {1, 2, 0, 0}, {1, 2, 1, 1}, pages.paths);
  EXPECT_EQ(pages.contents(1), before1);
  EXPECT_EQ(pages.contents(2), before2);
}

}  // namespace
