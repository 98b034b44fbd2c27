// Placing a page's views: the missing last frames of connected text, text
// split around objects inside a text box, overflow handed on along a story,
// page-number fields.
#include "document/PagePlacement.h"
#include "views/PictureView.h"
#include "views/TextBlockView.h"

#include <QGraphicsScene>
#include <QTextCharFormat>
#include <QTextCursor>

#include <gtest/gtest.h>

namespace {

using document::completeChainFrames;
using document::fillPageNumber;
using document::flowChainOverflow;
using document::reflowStory;
using document::storyFrom;
using document::wrapPageObjects;
using views::TextBlockView;
using views::Rect;

QString words(int count) {
  QStringList list;
  for (int i = 1; i <= count; ++i) list << QStringLiteral("w%1").arg(i, 3, 10, QLatin1Char('0'));
  return list.join(QLatin1Char(' '));
}

class Placement : public ::testing::Test {
 protected:
  TextBlockView* addText(views::ViewList& list, const Rect& frame, const QString& text, int64_t textId = 0) {
    auto block = std::make_unique<TextBlockView>(&panel, frame, false, false);
    block->edit->setText(text);
    block->textId = textId;
    block->pageNumber = 1;
    TextBlockView* made = block.get();
    list.push_back(std::move(block));
    return made;
  }
  views::PictureView* addImage(views::ViewList& list, const Rect& frame) {
    auto image = std::make_unique<views::PictureView>(&panel, frame, false);
    views::PictureView* made = image.get();
    list.push_back(std::move(image));
    return made;
  }
  static QString textOf(const views::PageObjectView* view) {
    return static_cast<const TextBlockView*>(view)->edit->text();
  }

  QGraphicsScene panel;
};

TEST_F(Placement, AnImageInsideATextBoxSplitsItIntoTheRegionsAroundIt) {
  struct Case {
    const char* name;
    Rect image;
    std::vector<Rect> regions;  // expected frames of the pieces, in order
  };
  const Rect box{0, 0, 300, 300};
  const std::vector<Case> cases = {
      {"centre", {100, 100, 200, 200},
       {{0, 0, 300, 99}, {201, 100, 301, 200}, {0, 100, 99, 200}, {0, 201, 300, 300}}},
      // 10 pixels or less on the left and above: those regions are left out
      {"top left", {8, 5, 200, 200}, {{201, 5, 301, 200}, {0, 201, 300, 300}}},
      // within the 2-pixel slack on the right: the right region is 10 wide, left out
      {"right edge", {100, 100, 290, 200},
       {{0, 0, 300, 99}, {0, 100, 99, 200}, {0, 201, 300, 300}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    views::ViewList list;
    const QString text = words(400);
    addText(list, box, text);
    addImage(list, c.image);
    wrapPageObjects(list, &panel);

    ASSERT_EQ(list.size(), c.regions.size() + 1);
    QString joined;
    for (size_t i = 0; i < c.regions.size(); ++i) {
      ASSERT_TRUE(list[i]->isTextBlock());
      EXPECT_EQ(list[i]->frame(), c.regions[i]) << "piece " << i;
      EXPECT_EQ(list[i]->pageNumber, 1);
      joined += textOf(list[i].get());
    }
    EXPECT_TRUE(list.back()->isPicture());
    EXPECT_EQ(joined, text);  // nothing lost, nothing repeated, in reading order
  }
}

TEST_F(Placement, ShortTextFillsOnlyTheFirstRegionsAndObjectsOutsideSplitNothing) {
  views::ViewList list;
  addText(list, {0, 0, 300, 300}, QStringLiteral("short text"));
  addImage(list, {100, 100, 200, 200});
  addText(list, {400, 0, 500, 100}, words(50));
  addImage(list, {450, 150, 480, 180});  // below that box, not inside it
  wrapPageObjects(list, &panel);
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0]->frame(), (Rect{0, 0, 300, 99}));
  EXPECT_EQ(textOf(list[0].get()), QStringLiteral("short text"));
  EXPECT_EQ(list[2]->frame(), (Rect{400, 0, 500, 100}));
}

TEST_F(Placement, ATextBoxLeftWithoutRegionsHandsItsStoryOnAndIsRemoved) {
  views::ViewList list;
  addText(list, {0, 0, 100, 100}, QStringLiteral("first frame text"), 7);
  TextBlockView* next = addText(list, {200, 0, 400, 300}, QStringLiteral("second"), 7);
  addImage(list, {2, 2, 98, 98});  // covers the box: every region is too small
  wrapPageObjects(list, &panel);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].get(), next);
  EXPECT_EQ(next->edit->text(), QStringLiteral("first frame textsecond"));
}

TEST_F(Placement, OverflowMovesAlongTheStoryWithItsFormats) {
  views::ViewList list;
  const QString text = words(200);
  TextBlockView* first = addText(list, {0, 0, 120, 60}, text, 3);
  TextBlockView* other = addText(list, {300, 0, 420, 60}, QStringLiteral("other story"), 4);
  TextBlockView* last = addText(list, {150, 0, 600, 600}, QStringLiteral("tail"), 3);
  // Bold from the 200th character on: it must stay bold where it lands.
  QTextCursor bold(first->edit->window->document());
  bold.setPosition(200);
  bold.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
  QTextCharFormat format;
  format.setFontWeight(QFont::Bold);
  bold.mergeCharFormat(format);

  const int fits = first->edit->fittingLength({});
  ASSERT_GT(fits, 0);
  ASSERT_LT(fits, 200);
  flowChainOverflow(list, first, fits, true);

  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(first->edit->text(), text.left(fits));
  EXPECT_EQ(other->edit->text(), QStringLiteral("other story"));
  EXPECT_EQ(last->edit->text(), text.mid(fits) + QStringLiteral("tail"));
  QTextCursor probe(last->edit->window->document());
  probe.setPosition(200 - fits + 1);
  EXPECT_EQ(probe.charFormat().fontWeight(), QFont::Bold);
  probe.setPosition(1);
  EXPECT_NE(probe.charFormat().fontWeight(), QFont::Bold);

  // Without truncation the source keeps nothing on the page: it is removed.
  flowChainOverflow(list, first, 0, false);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_TRUE(last->edit->text().startsWith(text.left(fits)));
  // A block that is not in the list moves nothing.
  TextBlockView stranger(&panel, {0, 0, 50, 50}, false, false);
  stranger.textId = 3;
  stranger.edit->setText(QStringLiteral("lost"));
  flowChainOverflow(list, &stranger, 0, false);
  EXPECT_FALSE(last->edit->text().contains(QStringLiteral("lost")));
}

// A story in three frames, edited in its first: what it can no longer hold
// flows on, what it has room for comes back, and nothing is lost on the way.
TEST_F(Placement, AStoryFlowsAgainFromAnEditedFrameBothWays) {
  views::ViewList list;
  const QString story = words(300);
  TextBlockView* first = addText(list, {0, 0, 120, 60}, story, 9);
  TextBlockView* third = addText(list, {300, 0, 420, 60}, QString(), 9);
  TextBlockView* other = addText(list, {450, 0, 600, 60}, QStringLiteral("other story"), 4);
  TextBlockView* second = addText(list, {150, 0, 270, 60}, QString(), 9);
  TextBlockView* before = addText(list, {-200, 0, -80, 60}, QStringLiteral("earlier frame"), 9);
  const std::vector<TextBlockView*> frames = storyFrom(list, *first);
  ASSERT_EQ(frames, (std::vector<TextBlockView*>{first, second, third}));  // by left edge, none before
  EXPECT_EQ(storyFrom(list, *other), std::vector<TextBlockView*>{other});

  const auto joined = [&] { return first->edit->text() + second->edit->text() + third->edit->text(); };
  reflowStory(frames);
  EXPECT_EQ(joined(), story);
  EXPECT_TRUE(first->edit->textFits());
  EXPECT_TRUE(second->edit->textFits());
  EXPECT_FALSE(third->edit->textFits());  // the rest: the more-text tip's case
  EXPECT_GT(second->edit->textLength(), 0);
  EXPECT_EQ(first->edit->text(), story.left(first->edit->textLength()));

  // Typed in the middle of the first frame: the words flow on whole.
  const QString typed = QStringLiteral("inserted words here ");
  first->edit->selectRange(5, 0);
  first->edit->replaceSelection(typed);
  reflowStory(frames);
  EXPECT_EQ(joined(), story.left(5) + typed + story.mid(5));
  EXPECT_TRUE(first->edit->textFits());

  // Deleted again: the following text comes back into the first frame.
  first->edit->selectRange(5, int(typed.size()));
  first->edit->replaceSelection(QString());
  const int held = first->edit->textLength();
  reflowStory(frames);
  EXPECT_EQ(joined(), story);
  EXPECT_GT(first->edit->textLength(), held);
  EXPECT_EQ(before->edit->text(), QStringLiteral("earlier frame"));
  EXPECT_EQ(other->edit->text(), QStringLiteral("other story"));
}

TEST_F(Placement, TheLastFrameOfAChainGetsAnEmptyBlockWhenItHasNone) {
  pagemodel::ChainList chains;
  for (int id : {5, 6}) {
    auto chain = std::make_unique<pagemodel::ConnectedTextObject>();
    chain->textId = id;
    for (int left : {0, 200}) {
      auto frame = std::make_unique<pagemodel::TextObject>();
      frame->box = {left, 10, left + 100, 110};
      frame->objectIndex = left + id;
      chain->frames.push_back(std::move(frame));
    }
    chains.push_back(std::move(chain));
  }
  views::ViewList list;
  addText(list, {200, 10, 300, 110}, QStringLiteral("present"), 5);
  completeChainFrames(list, chains, 2, &panel);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[1]->textId, 6);
  EXPECT_EQ(list[1]->frame(), (Rect{200, 10, 300, 110}));
  EXPECT_EQ(list[1]->objectIndex, 206);
  EXPECT_EQ(list[1]->pageNumber, 2);
  EXPECT_EQ(static_cast<TextBlockView*>(list[1].get())->edit->textLength(), 0);
}

TEST_F(Placement, PageNumberFieldsAndPageMarks) {
  struct Case {
    QString text;
    Rect frame;
    QString expected;
  };
  const int height = 800;
  const Case cases[] = {
      {"#", {10, 10, 60, 40}, "3"},            // near the top
      {"<#>", {10, 750, 60, 790}, "3"},        // near the bottom
      {"#", {10, 300, 60, 340}, "#"},          // in the middle of the page
      {"# #x", {10, 10, 60, 40}, "# #x"},      // too long for a field
      {"Page #", {10, 300, 100, 340}, "Page 3"},
      {"Page #12", {10, 300, 100, 340}, "Page 3"},
      {"Page #123", {10, 300, 100, 340}, "Page #123"},  // 9 characters
      {"Page 1", {10, 300, 100, 340}, "Page 1"},
  };
  for (const Case& c : cases) {
    TextBlockView block(&panel, c.frame, false, false);
    block.edit->setText(c.text);
    fillPageNumber(block, 3, height);
    EXPECT_EQ(block.edit->text(), c.expected) << c.text.toStdString();
  }
}

}  // namespace
