// Placing a page's items: the missing last frames of connected text, text
// split around objects inside a text box, overflow handed on along a story,
// page-number fields.
#include "document/PagePlacement.h"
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
using document::ItemList;
using document::PageItem;
using document::Rect;

QString words(int count) {
  QStringList list;
  for (int i = 1; i <= count; ++i) list << QStringLiteral("w%1").arg(i, 3, 10, QLatin1Char('0'));
  return list.join(QLatin1Char(' '));
}

class Placement : public ::testing::Test {
 protected:
  PageItem* addText(ItemList& list, const Rect& frame, const QString& text, int64_t textId = 0) {
    std::unique_ptr<PageItem> block = document::newTextItem(frame);
    block->text()->setText(text);
    block->textId = textId;
    block->pageNumber = 1;
    PageItem* made = block.get();
    list.push_back(std::move(block));
    return made;
  }
  // A picture item without a file: placement reads only its frame.
  PageItem* addImage(ItemList& list, const Rect& frame) {
    list.push_back(std::make_unique<PageItem>(QString(), frame));
    return list.back().get();
  }
  static QString textOf(const PageItem* item) { return item->text()->text(); }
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
    ItemList list;
    const QString text = words(400);
    addText(list, box, text);
    addImage(list, c.image);
    wrapPageObjects(list);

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
  ItemList list;
  addText(list, {0, 0, 300, 300}, QStringLiteral("short text"));
  addImage(list, {100, 100, 200, 200});
  addText(list, {400, 0, 500, 100}, words(50));
  addImage(list, {450, 150, 480, 180});  // below that box, not inside it
  wrapPageObjects(list);
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0]->frame(), (Rect{0, 0, 300, 99}));
  EXPECT_EQ(textOf(list[0].get()), QStringLiteral("short text"));
  EXPECT_EQ(list[2]->frame(), (Rect{400, 0, 500, 100}));
}

TEST_F(Placement, ATextBoxLeftWithoutRegionsHandsItsStoryOnAndIsRemoved) {
  ItemList list;
  addText(list, {0, 0, 100, 100}, QStringLiteral("first frame text"), 7);
  PageItem* next = addText(list, {200, 0, 400, 300}, QStringLiteral("second"), 7);
  addImage(list, {2, 2, 98, 98});  // covers the box: every region is too small
  wrapPageObjects(list);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].get(), next);
  EXPECT_EQ(next->text()->text(), QStringLiteral("first frame textsecond"));
}

TEST_F(Placement, OverflowMovesAlongTheStoryWithItsFormats) {
  ItemList list;
  const QString text = words(200);
  PageItem* first = addText(list, {0, 0, 120, 60}, text, 3);
  PageItem* other = addText(list, {300, 0, 420, 60}, QStringLiteral("other story"), 4);
  PageItem* last = addText(list, {150, 0, 600, 600}, QStringLiteral("tail"), 3);
  // Bold from the 200th character on: it must stay bold where it lands.
  QTextCursor bold(first->text()->document());
  bold.setPosition(200);
  bold.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
  QTextCharFormat format;
  format.setFontWeight(QFont::Bold);
  bold.mergeCharFormat(format);

  const int fits = first->text()->fittingLength({});
  ASSERT_GT(fits, 0);
  ASSERT_LT(fits, 200);
  flowChainOverflow(list, first, fits, true);

  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(first->text()->text(), text.left(fits));
  EXPECT_EQ(other->text()->text(), QStringLiteral("other story"));
  EXPECT_EQ(last->text()->text(), text.mid(fits) + QStringLiteral("tail"));
  QTextCursor probe(last->text()->document());
  probe.setPosition(200 - fits + 1);
  EXPECT_EQ(probe.charFormat().fontWeight(), QFont::Bold);
  probe.setPosition(1);
  EXPECT_NE(probe.charFormat().fontWeight(), QFont::Bold);

  // Without truncation the source keeps nothing on the page: it is removed.
  flowChainOverflow(list, first, 0, false);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_TRUE(last->text()->text().startsWith(text.left(fits)));
  // A block that is not in the list moves nothing.
  std::unique_ptr<PageItem> stranger = document::newTextItem({0, 0, 50, 50});
  stranger->textId = 3;
  stranger->text()->setText(QStringLiteral("lost"));
  flowChainOverflow(list, stranger.get(), 0, false);
  EXPECT_FALSE(last->text()->text().contains(QStringLiteral("lost")));
}

// A story in three frames, edited in its first: what it can no longer hold
// flows on, what it has room for comes back, and nothing is lost on the way.
TEST_F(Placement, AStoryFlowsAgainFromAnEditedFrameBothWays) {
  ItemList list;
  const QString story = words(300);
  PageItem* first = addText(list, {0, 0, 120, 60}, story, 9);
  PageItem* third = addText(list, {300, 0, 420, 60}, QString(), 9);
  PageItem* other = addText(list, {450, 0, 600, 60}, QStringLiteral("other story"), 4);
  PageItem* second = addText(list, {150, 0, 270, 60}, QString(), 9);
  PageItem* before = addText(list, {-200, 0, -80, 60}, QStringLiteral("earlier frame"), 9);
  const std::vector<PageItem*> frames = storyFrom(list, *first);
  ASSERT_EQ(frames, (std::vector<PageItem*>{first, second, third}));  // by left edge, none before
  EXPECT_EQ(storyFrom(list, *other), std::vector<PageItem*>{other});

  const auto joined = [&] { return first->text()->text() + second->text()->text() + third->text()->text(); };
  EXPECT_EQ(reflowStory(frames, 0), 0);
  EXPECT_EQ(joined(), story);
  EXPECT_TRUE(first->text()->textFits());
  EXPECT_TRUE(second->text()->textFits());
  EXPECT_FALSE(third->text()->textFits());  // the rest: the more-text tip's case
  EXPECT_GT(second->text()->textLength(), 0);
  EXPECT_EQ(first->text()->text(), story.left(first->text()->textLength()));

  // Typed in the middle of the first frame: the words flow on whole.
  const QString typed = QStringLiteral("inserted words here ");
  first->text()->selectRange(5, 0);
  first->text()->replaceSelection(typed);
  // The caret after the typed words stays where it is: they fit.
  EXPECT_EQ(reflowStory(frames, 5 + int(typed.size())), 5 + int(typed.size()));
  EXPECT_EQ(joined(), story.left(5) + typed + story.mid(5));
  EXPECT_TRUE(first->text()->textFits());

  // Deleted again: the following text comes back into the first frame.
  first->text()->selectRange(5, int(typed.size()));
  first->text()->replaceSelection(QString());
  const int held = first->text()->textLength();
  // A caret past the first frame's end comes back to it.
  const int caret = reflowStory(frames, 100000);
  EXPECT_EQ(caret, first->text()->textLength());
  EXPECT_EQ(joined(), story);
  EXPECT_GT(first->text()->textLength(), held);
  EXPECT_EQ(before->text()->text(), QStringLiteral("earlier frame"));
  EXPECT_EQ(other->text()->text(), QStringLiteral("other story"));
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
  ItemList list;
  addText(list, {200, 10, 300, 110}, QStringLiteral("present"), 5);
  completeChainFrames(list, chains, 2);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[1]->textId, 6);
  EXPECT_EQ(list[1]->frame(), (Rect{200, 10, 300, 110}));
  EXPECT_EQ(list[1]->objectIndex, 206);
  EXPECT_EQ(list[1]->pageNumber, 2);
  EXPECT_EQ(list[1]->textLength(), 0);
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
    std::unique_ptr<PageItem> block = document::newTextItem(c.frame);
    block->text()->setText(c.text);
    fillPageNumber(*block, 3, height);
    EXPECT_EQ(block->text()->text(), c.expected) << c.text.toStdString();
  }
}

}  // namespace
