// The widget-free text box and the rich-edit item that shows one: the item
// lays the text out exactly as the box alone does, typing into the item
// reaches the box, and the box outlives nothing it should not.
#include "platform/richtext/RichEditItem.h"
#include "platform/richtext/TextBox.h"

#include <QGraphicsScene>
#include <QKeyEvent>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <memory>

using richtext::RichEditItem;
using richtext::TextBox;

namespace {

struct Lines {
  std::vector<int> starts;
  std::vector<int> tops;
  bool operator==(const Lines&) const = default;
};

Lines linesOf(const TextBox& box) {
  Lines lines;
  for (int i = 0; i < box.lineCount(); ++i) {
    lines.starts.push_back(box.lineStart(i));
    lines.tops.push_back(box.positionOfChar(box.lineStart(i)).y());
  }
  return lines;
}

// A formatted text: a large bold first word, a coloured run, two paragraphs.
void fill(TextBox& box) {
  box.setText(QStringLiteral("Headline words that wrap over several lines of a narrow box\n"
                             "and a second paragraph, right aligned, in a smaller size"));
  box.selectRange(0, 8);
  box.setCharFormat(richtext::fontFormat(QStringLiteral("Liberation Sans"), 20, {.bold = true}), true);
  box.selectRange(60, 20);
  box.setAlignment(Qt::AlignRight);
  box.setCharFormat(richtext::fontFormat(QStringLiteral("Liberation Serif"), 9), true);
  box.collapseSelection();
}

struct LayoutCase {
  platform::Rect box;
  int rotation;
};

class TextBoxShown : public ::testing::TestWithParam<LayoutCase> {};

// What the page model measures headless is what the window shows: a box
// put under an item in a shown scene keeps every line where the box alone
// laid it out.
TEST_P(TextBoxShown, TheItemKeepsTheBoxsLines) {
  TextBox alone(GetParam().box);
  alone.setRotation(GetParam().rotation);
  fill(alone);
  ASSERT_GT(alone.lineCount(), 2);

  auto shown = std::make_unique<TextBox>(GetParam().box);
  shown->setRotation(GetParam().rotation);
  fill(*shown);
  QGraphicsScene scene;
  auto* item = new RichEditItem(std::move(shown));
  scene.addItem(item);
  item->setVisible(true);
  item->setEditable(true);

  EXPECT_EQ(linesOf(item->textBox()), linesOf(alone));
  EXPECT_EQ(item->box(), GetParam().box.toQRect());
  EXPECT_EQ(item->textAreaWidth(), alone.textAreaWidth());
  EXPECT_EQ(item->boundingRect().size(), QSizeF(alone.textAreaWidth(), alone.textAreaHeight()));
}

INSTANTIATE_TEST_SUITE_P(Cases, TextBoxShown,
                         ::testing::Values(LayoutCase{{10, 20, 190, 300}, 0}, LayoutCase{{0, 0, 120, 400}, 0},
                                           LayoutCase{{30, 40, 330, 160}, 90},
                                           LayoutCase{{5, 5, 205, 305}, 180}, LayoutCase{{0, 0, 300, 180}, 270}));

TEST(TextBox, TypingIntoTheItemChangesTheBoxAndItsLayout) {
  QGraphicsScene scene;
  auto box = std::make_unique<TextBox>(platform::Rect{0, 0, 200, 100});
  box->setText(QStringLiteral("ab"));
  TextBox* text = box.get();
  auto* item = new RichEditItem(std::move(box));
  scene.addItem(item);
  item->setEditable(true);
  item->setFocus();
  item->selectRange(1, 0);

  QKeyEvent key(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
  scene.sendEvent(item, &key);
  EXPECT_EQ(text->text(), QStringLiteral("axb"));
  EXPECT_EQ(item->selectionStart(), 2);

  // Formats act on the item's caret, and land in the box.
  item->selectRange(0, 3);
  item->setCharFormat(richtext::fontFormat(QStringLiteral("Liberation Sans"), 30), true);
  text->selectRange(1, 1);
  EXPECT_EQ(richtext::pointsOf(text->charFormat(true)), 30);

  // The item's box is the text box's.
  item->setBox(QRect(0, 0, 40, 300));
  EXPECT_EQ(text->box(), (platform::Rect{0, 0, 40, 300}));
  delete item;  // with its box and document; the scene is left empty
  EXPECT_TRUE(scene.items().isEmpty());
}

TEST(TextBox, FittingLengthCountsTheLinesThatFitAndLeavesTheTextAlone) {
  TextBox box({0, 0, 60, 40});
  box.setText(QStringLiteral("one two three four five six seven eight nine ten"));
  const QString before = box.text();
  const int fits = box.fittingLength({});
  EXPECT_GT(fits, 0);
  EXPECT_LT(fits, box.textLength());
  EXPECT_EQ(box.lineStart(box.lineCount() - 1) > fits, true);
  EXPECT_EQ(box.text(), before);
  EXPECT_FALSE(box.textFits());
  box.setBox({0, 0, 60, 2000});
  EXPECT_EQ(box.fittingLength({}), box.textLength());
  EXPECT_TRUE(box.textFits());
}

// The top of a character's line alone is the top positionOfChar gives, for
// every character, the caret after the last one, and positions out of range.
TEST(TextBox, TheLineTopOfACharacterIsTheTopOfItsPosition) {
  TextBox box({0, 0, 90, 400});
  fill(box);
  ASSERT_GT(box.lineCount(), 3);
  for (int position = -1; position <= box.textLength() + 1; ++position)
    EXPECT_EQ(box.lineTopOfChar(position), box.positionOfChar(position).y()) << "at " << position;
}

}  // namespace
