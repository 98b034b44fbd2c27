// The view base and the text block: notifications and their order, geometry,
// fitting, fonts in twips, editing states, caret and selection reports.
#include "platform/richtext/RichEditItem.h"
#include "platform/richtext/RichTextEdit.h"
#include "views/TextBlockView.h"
#include "views/PageObjectView.h"
#include "views/PictureView.h"
#include "tests/views/ViewLog.h"

#include <QApplication>
#include <QGraphicsScene>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace views;

namespace {

using views_test::ViewLog;


// Fixture for tests that need a scene and an observer's log. Views refer to items they do not own,
// so a test's blocks, being locals, go first; then TearDown drops the observer, and the scene, log
// and items follow in reverse order of declaration.
class Views : public ::testing::Test {
 protected:
  void SetUp() override {
    views::setViewObserver(&main_);
    // A scene with no QGraphicsView is never activated by a window, and an inactive scene gives no
    // item the keyboard focus. Without this event the keys sent by type() would reach no edit.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&scene_, &activate);
  }
  // The observer is a global pointer to a member of this fixture, so it has to be cleared before
  // the member is destroyed.
  void TearDown() override { views::setViewObserver(nullptr); }

  // A shown block whose frame on the panel is `r`, over a text item the
  // fixture keeps.
  std::unique_ptr<TextBlockView> block(const Rect& r, const QString& text = {}) {
    // The item is stored in page coordinates, which lie 10 pixels up and left of the panel's: a
    // frame of {10, 20, 170, 84} needs an item at {0, 10, 160, 74}. The list keeps the item alive
    // for as long as the block refers to it.
    items_.push_back(document::newTextItem(views::offPanel(r)));
    auto b = std::make_unique<TextBlockView>(&scene_, *items_.back());
    b->setVisible(true);
    if (!text.isEmpty()) b->edit->setText(text);
    return b;
  }
  // Sends one key press to the scene, which passes it to the item that has the focus. The key code
  // is the same for every call; the edit inserts the text, so a whole string can arrive in one
  // press.
  void type(const QString& text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, text);
    QApplication::sendEvent(&scene_, &press);
  }

  document::ItemList items_;  // destroyed last
  ViewLog main_;
  QGraphicsScene scene_;
};

// The item behind views that show none of it.
document::PageItem& probeItem() {
  // One static item shared by all tests that call this. They must leave it unchanged, since
  // FreshViewAndBlockFields expects its fields to be zero in whatever order the tests run.
  static document::PageItem item(QString(), Rect{});
  return item;
}

// A view whose selectionChanged writes into the observer's log.
struct RecordingView : PageObjectView {
  // The log is borrowed and must outlive the view. Passing the observer's own log puts
  // notifications and virtual calls into one sequence, so a test can compare their order.
  explicit RecordingView(std::vector<std::string>* log) : PageObjectView(ViewKind::Generic, probeItem()), log(log) {}
  void selectionChanged(bool on) override { log->push_back(on ? "changed(1)" : "changed(0)"); }
  std::vector<std::string>* log;
};

TEST_F(Views, SetSelectedNotifiesAroundSelectionChangedOnlyWhenTheFlagChanges) {
  RecordingView view(&main_.log);
  setSelected(&view, true);
  EXPECT_EQ(main_.log, (std::vector<std::string>{"selected", "changed(1)", "selectionEnded"}));
  EXPECT_TRUE(main_.selectedWhenNotified.front());  // already set when handled

  main_.log.clear();
  // Setting the flag to the value it already has must neither notify nor call selectionChanged.
  setSelected(&view, true);
  EXPECT_TRUE(main_.log.empty());

  setSelected(&view, false);
  // Deselecting a plain view calls selectionChanged alone; the notifications before and after it
  // belong to selecting.
  EXPECT_EQ(main_.log, (std::vector<std::string>{"changed(0)"}));
  EXPECT_EQ(view.selected, 0);
}

// Each view must come back from the cast to its own kind as the same object and from the other
// cast as null. Addresses are compared as void pointers because the expected classes differ.
TEST_F(Views, KindCastsGiveTheViewOnlyAsItsOwnClass) {
  PageObjectView generic(ViewKind::Generic, probeItem());
  auto text = block({0, 0, 50, 20});
  document::PageItem pictureItem(QString(), Rect{0, 0, 5, 5});
  views::PictureView picture(&scene_, pictureItem);
  struct Case {
    PageObjectView* view;
    views::ViewKind kind;
    void* asText;
    void* asPicture;
  };
  const Case cases[] = {{&generic, views::ViewKind::Generic, nullptr, nullptr},
                        {text.get(), views::ViewKind::TextBlock, text.get(), nullptr},
                        {&picture, views::ViewKind::Picture, nullptr, &picture}};
  for (const Case& c : cases) {
    // The casts have const overloads as well, which are called only through a pointer to const.
    const PageObjectView* constant = c.view;
    EXPECT_EQ(c.view->kind(), c.kind);
    EXPECT_EQ(static_cast<void*>(c.view->asTextBlock()), c.asText);
    EXPECT_EQ(static_cast<void*>(c.view->asPicture()), c.asPicture);
    EXPECT_EQ(static_cast<const void*>(constant->asTextBlock()), c.asText);
    EXPECT_EQ(static_cast<const void*>(constant->asPicture()), c.asPicture);
  }
}

TEST_F(Views, FreshViewAndBlockFields) {
  PageObjectView base(ViewKind::Generic, probeItem());
  EXPECT_EQ(base.selected + base.resizing + base.rotation() + base.textId(), 0);
  EXPECT_EQ(base.kind(), views::ViewKind::Generic);
  EXPECT_EQ(base.frame(), Rect{});
  const document::PageItem& fresh = probeItem();
  EXPECT_EQ(fresh.placementValue + fresh.pageNumber + fresh.objectIndex, 0);

  auto b = block({10, 20, 170, 84});
  EXPECT_TRUE(b->isTextBlock());
  EXPECT_EQ(b->parentControl, &scene_);
  EXPECT_EQ(b->frame(), (Rect{10, 20, 170, 84}));
  // The content rectangle has the frame's size but starts at the origin: 170 - 10 = 160 wide and
  // 84 - 20 = 64 high.
  EXPECT_EQ(b->contentRect(), (Rect{0, 0, 160, 64}));
  EXPECT_FALSE(b->edit->isEditable());
  EXPECT_EQ(scene_.items().size(), 1);
  // Destroying the block must also take its edit window out of the scene, which holds nothing else
  // here.
  b.reset();
  EXPECT_TRUE(scene_.items().isEmpty());
}

TEST_F(Views, DeselectingATextBlockHidesTheTipAndEndsEditing) {
  auto b = block({0, 0, 160, 64}, "text");
  setSelected(b.get(), true);
  b->beginEditing();
  EXPECT_EQ(b->editing, 1);
  // A selection from 1 to 3 makes the reset visible: deselecting has to bring both of its ends
  // back to 0.
  b->edit->selectRange(1, 2);
  main_.log.clear();

  setSelected(b.get(), false);
  EXPECT_EQ(main_.log, (std::vector<std::string>{"hideMoreTextTip"}));
  EXPECT_EQ(b->editing, 0);
  EXPECT_FALSE(b->edit->isEditable());
  EXPECT_EQ(b->edit->window->selectionStart(), 0);
  EXPECT_EQ(b->edit->window->selectionEnd(), 0);

  // Selecting a block that is being edited also ends editing.
  b->mouseDownWhenSelected(1, 1);  // not selected: nothing
  EXPECT_EQ(b->editing, 0);
  setSelected(b.get(), true);
  b->mouseDownWhenSelected(1, 1);
  EXPECT_EQ(b->editing, 1);
  // Called directly, because setSelected would skip a view whose flag is already set.
  b->selectionChanged(true);
  EXPECT_EQ(b->editing, 0);
}

// The tip depends on whether the text fits the new frame. Comparing the whole log fixes the order
// and also rules out a second tip notification.
TEST_F(Views, SetFrameSendsPositionThenExactlyOneTipNotification) {
  struct Case {
    const char* text;
    Rect frame;
    const char* tip;
  } cases[] = {
      {"short", {0, 0, 160, 64}, "hideMoreTextTip"},
      {"a much longer text that wraps over many lines in a narrow box", {0, 0, 60, 30},
       "showMoreTextTip"},
      {"", {0, 0, 60, 5}, "hideMoreTextTip"},  // an empty block always fits
  };
  for (const Case& c : cases) {
    auto b = block({0, 0, 160, 64}, c.text);
    // Creating and filling the block may have logged something; only what setFrame sends is to be
    // compared.
    main_.log.clear();
    b->setFrame(c.frame, nullptr);
    EXPECT_EQ(main_.log, (std::vector<std::string>{"positionChanging", c.tip})) << c.text;
    EXPECT_EQ(b->frame(), c.frame);
  }
}

// Unlike setFrame, these two change the block silently, so neither a position nor a tip
// notification may appear.
TEST_F(Views, MoveToAndSetVisibleDoNotNotify) {
  auto b = block({0, 0, 160, 64}, "text");
  main_.log.clear();
  b->moveTo({5, 6, 105, 56});
  EXPECT_EQ(b->frame(), (Rect{5, 6, 105, 56}));
  b->setVisible(false);
  EXPECT_FALSE(b->edit->isVisible());
  b->setVisible(true);
  EXPECT_TRUE(b->edit->isVisible());
  EXPECT_TRUE(main_.log.empty());
}

TEST_F(Views, ABlockOutlivingItsSceneIsSafe) {
  auto scene = std::make_unique<QGraphicsScene>();
  auto item = document::newTextItem(Rect{0, 0, 100, 50});
  auto b = std::make_unique<TextBlockView>(scene.get(), *item);
  scene.reset();  // deletes the edit window with the scene's items
  // The edit's window pointer must turn null when the scene deletes the window, or the block's
  // later calls and its destructor would use a deleted object.
  EXPECT_EQ(b->edit->window, nullptr);
  EXPECT_EQ(b->frame(), (Rect{10, 10, 110, 60}));  // the item's, still
  b.reset();
}

TEST_F(Views, RotateTurnsTheFrameAboutItsCentreAndBack) {
  auto b = block({100, 100, 260, 164}, "rotated text");
  main_.log.clear();
  b->rotate(90);
  EXPECT_EQ(b->rotation(), 90);
  // The centre is (180, 132) and the size 160 by 64. Turned, the half sizes are 32 across and 80
  // down, which gives 148 to 212 and 52 to 212.
  EXPECT_EQ(b->frame(), (Rect{148, 52, 212, 212}));
  // Lines still run along the unturned width, so a quarter turn does not wrap the text anew.
  EXPECT_EQ(b->edit->textAreaWidth(), 160);
  EXPECT_EQ(b->edit->window->sceneBoundingRect().toRect(), QRect(148, 52, 64, 160));
  EXPECT_EQ(main_.log.front(), "positionChanging");

  // The angle is absolute, not added to the current one: after 90 this gives 180, not 270, and the
  // frame returns to its first shape.
  b->rotate(180);
  EXPECT_EQ(b->frame(), (Rect{100, 100, 260, 164}));
  EXPECT_EQ(b->edit->window->rotationDegrees(), 180);
  EXPECT_EQ(b->edit->window->sceneBoundingRect().toRect(), QRect(100, 100, 160, 64));

  // An angle the edit cannot show still becomes the view's rotation.
  b->rotate(45);
  EXPECT_EQ(b->rotation(), 45);
  EXPECT_EQ(b->edit->window->rotationDegrees(), 180);
}

TEST_F(Views, FontIsSetAndReadInTwips) {
  auto b = block({0, 0, 160, 64}, "abc");
  b->edit->selectRange(0, 3);
  b->edit->setCharFormat(richtext::fontFormat("Liberation Sans", 10, {.italic = true, .strikeOut = true}, 0), true);
  // A twip is a twentieth of a point, so 10 points are 200.
  EXPECT_EQ(b->edit->charHeightTwips(true), 200);
  const QTextCharFormat f = b->edit->charFormat(true);
  EXPECT_EQ(richtext::pointsOf(f), 10);
  EXPECT_EQ(richtext::faceOf(f), "Liberation Sans");
  EXPECT_TRUE(f.fontItalic());
  EXPECT_TRUE(f.fontStrikeOut());
  EXPECT_FALSE(richtext::isBold(f));

  // setDefaultFont: face, size and charset of all text; effects stay.
  b->edit->setDefaultFont();
  b->edit->selectRange(0, 3);
  const QTextCharFormat d = b->edit->charFormat(true);
  EXPECT_EQ(richtext::faceOf(d), "Times New Roman");
  EXPECT_EQ(richtext::pointsOf(d), 12);
  EXPECT_EQ(richtext::charsetOf(d), 1);
  EXPECT_TRUE(d.fontItalic());
}

TEST_F(Views, FittingLength) {
  // A single line taller than the box less its 4-pixel reserve holds nothing.
  auto tall = block({0, 0, 300, 40}, "Tall");
  tall->edit->selectRange(0, 4);
  tall->edit->setCharFormat(richtext::fontFormat("Liberation Sans", 48, {}, 0), true);
  // Of the 40 pixels 36 are left after the reserve, too few for a 48-point line, so not even the
  // first character counts as fitting.
  EXPECT_EQ(tall->edit->fittingLength({}), 0);

  // A text that fits entirely: its whole length, for the client area or a given box.
  auto fits = block({0, 0, 300, 200}, "one line\nand another");
  // An empty rectangle stands for the edit's own client area.
  EXPECT_EQ(fits->edit->fittingLength({}), fits->edit->textLength());
  EXPECT_EQ(fits->edit->fittingLength({5, 5, 305, 205}), fits->edit->textLength());

  // A text longer than the box: the cut falls on a line start inside the text.
  auto longer = block({0, 0, 100, 60}, "alpha beta gamma delta epsilon zeta eta theta iota kappa lambda");
  const int n = longer->edit->fittingLength({});
  EXPECT_GT(n, 0);
  EXPECT_LT(n, longer->edit->textLength());
  bool atLineStart = false;
  // The cut must equal the start of some line, so the comparison is gathered over all lines.
  for (int i = 0; i < longer->edit->lineCount(); ++i) atLineStart |= longer->edit->lineStart(i) == n;
  EXPECT_TRUE(atLineStart) << n;
  // The same text fits a taller box whole.
  EXPECT_EQ(longer->edit->fittingLength({0, 0, 100, 1000}), longer->edit->textLength());
}

TEST_F(Views, ANewBlockIgnoresTypingUntilEditingBegins) {
  auto b = block({0, 0, 160, 64}, "abc");
  // Focus alone must not make the block accept text, and neither must selection, which is tried
  // next.
  b->edit->setFocus();
  type("x");
  EXPECT_EQ(b->edit->text(), "abc");

  setSelected(b.get(), true);
  type("x");
  EXPECT_EQ(b->edit->text(), "abc");

  main_.log.clear();
  b->beginEditing();
  EXPECT_EQ(b->editing, 1);
  EXPECT_EQ(main_.log, (std::vector<std::string>{"firstResponder"}));
  type("x");
  EXPECT_EQ(b->edit->text(), "abcx");  // typed at the end: caretToEnd

  setSelected(b.get(), false);
  type("y");
  EXPECT_EQ(b->edit->text(), "abcx");
}

TEST_F(Views, CaretAndSelectionReportsWhenSelectionEventsAreOn) {
  auto b = block({0, 0, 160, 64}, "hello world");
  main_.log.clear();
  b->edit->selectRange(0, 5);
  EXPECT_TRUE(main_.log.empty());

  setSelectionEvents(b.get(), true);
  // Offset 6 and length 5 are reported as start and end, 6 and 11. The caret move after it has no
  // extent, so it is logged as a caret and adds no range.
  b->edit->selectRange(6, 5);
  b->edit->caretToEnd();
  EXPECT_EQ(main_.log, (std::vector<std::string>{"selection", "caret"}));
  ASSERT_EQ(main_.ranges.size(), 1u);
  EXPECT_EQ(main_.ranges[0], (std::pair<int32_t, int32_t>{6, 11}));

  setSelectionEvents(b.get(), false);
  main_.log.clear();
  b->edit->selectRange(0, 2);
  EXPECT_TRUE(main_.log.empty());
}

// The page model fills text boxes without widgets; the block made over the
// item that holds one puts it on the panel, moved by the page margin, and
// reports its caret and focus as its own.
TEST_F(Views, ABlockOverAFilledTextBoxJoinsTheSceneAndReportsAsItsOwn) {
  auto filled = std::make_unique<richtext::TextBox>(Rect{10, 20, 170, 84});
  filled->setText("filled");
  ASSERT_TRUE(scene_.items().isEmpty());

  // The item takes over the text box. It is declared before the view that refers to it, so it is
  // destroyed after it.
  document::PageItem item(std::move(filled));
  TextBlockView b(&scene_, item);
  EXPECT_EQ(scene_.items().size(), 1);
  // The page margin adds 10 to every edge of the box's own rectangle, {10, 20, 170, 84}.
  EXPECT_EQ(b.frame(), (Rect{20, 30, 180, 94}));
  EXPECT_EQ(b.edit->window->sceneBoundingRect().toRect(), QRect(20, 30, 160, 64));
  EXPECT_EQ(b.edit->text(), "filled");
  EXPECT_FALSE(b.edit->isEditable());

  b.setVisible(true);
  main_.log.clear();
  b.beginEditing();
  EXPECT_EQ(main_.log, (std::vector<std::string>{"firstResponder"}));
  EXPECT_EQ(main_.lastBlock, &b);
  type("!");
  EXPECT_EQ(b.edit->text(), "filled!");
}

TEST_F(Views, RtfCopiesContentBetweenBlocks) {
  auto source = block({0, 0, 160, 64}, "copied text");
  source->edit->selectRange(0, 6);
  source->edit->setCharFormat(richtext::fontFormat("Liberation Serif", 20, {.bold = true}, 0), true);
  // Text already in the array shows that saveRtf appends to it instead of replacing it.
  QByteArray stream("prefix");
  source->edit->saveRtf(&stream);
  ASSERT_TRUE(stream.startsWith("prefix{\\rtf1"));

  auto target = block({0, 0, 160, 64});
  // The six bytes of "prefix" are skipped so that the data begins with the RTF header.
  EXPECT_EQ(target->edit->loadRtf(stream.mid(6)), richtext::RtfStatus::Ok);
  EXPECT_EQ(target->edit->text(), "copied text");
  target->edit->selectRange(0, 6);
  EXPECT_TRUE(richtext::isBold(target->edit->charFormat(true)));
  EXPECT_EQ(richtext::pointsOf(target->edit->charFormat(true)), 20);
}

// With a null window, setters have no effect and getters give zero or empty values. Loading
// reports NotRtf even for well-formed RTF, so that status does not always speak of the data.
TEST_F(Views, AnEditWithoutWindowDoesNothing) {
  richtext::RichTextEdit edit(nullptr);
  edit.setText("ignored");
  edit.selectRange(0, 3);
  EXPECT_EQ(edit.textLength(), 0);
  EXPECT_TRUE(edit.text().isEmpty());
  EXPECT_EQ(edit.windowRect(), Rect{});
  EXPECT_EQ(edit.fittingLength({}), 0);
  EXPECT_EQ(edit.loadRtf("{\\rtf1 x}"), richtext::RtfStatus::NotRtf);
}

}  // namespace
