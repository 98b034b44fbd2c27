// Pages and objects in the window, in-process under the offscreen platform:
// the navigation row and the page commands, the EDIT tab's commands and
// their enabling rules, the formatting controls, and the input the page area
// routes (mouse, wheel, keys), with real documents from the corpus.
#include "WindowFixture.h"

#include "document/DocumentController.h"
#include "pagemodel/FontFallbacks.h"
#include "shell/window/EditHistory.h"
#include "shell/window/ObjectEditing.h"
#include "shell/window/PageCommands.h"
#include "shell/window/PageLayout.h"
#include "shell/window/PagePicture.h"
#include "shell/window/PageZoom.h"
#include "shell/window/TextFormatting.h"
#include "views/PageViews.h"
#include "views/PictureView.h"
#include "views/SelectionFrame.h"
#include "views/TextBlockView.h"

#include <QApplication>
#include <QComboBox>
#include <QFontComboBox>
#include <QGraphicsPixmapItem>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>
#include <QUndoStack>
#include <QTextCursor>
#include <QWheelEvent>

#include <functional>

namespace {

using namespace windowtest;
using views::Rect;

class PageObjectsTest : public WindowTest {
 protected:
  QGraphicsView& view() { return *window_->pageView(); }
  document::DocumentController& controller() { return window_->controller(); }
  views::PageViews& pageViews() { return window_->pageViews(); }
  views::PageObjectView* current() { return window_->objects().currentView(); }

  // A mouse event on the page area at page point `p`.
  void mouse(QEvent::Type type, QPoint p, Qt::MouseButtons buttons = Qt::LeftButton) {
    QWidget* viewport = view().viewport();
    // The half unit aims at the inside of the page unit instead of its corner. The mapping uses
    // the scroll and scale of this moment, so the pixel must not be kept for a later event.
    const QPointF local = view().mapFromScene(QPointF(p) + QPointF(0.5, 0.5));
    // Qt reports no causing button for a move; the buttons held down go in `buttons`. That field
    // is the state after the event, so a release has to pass NoButton, as click() does.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, local, viewport->mapToGlobal(local), button, buttons, Qt::NoModifier);
    // Sent, not posted: the handlers have run by the time this returns, so a test can check the
    // result on its next line. The viewport is the receiver because a scroll area takes its mouse
    // input there.
    QApplication::sendEvent(viewport, &event);
  }
  // Two calls in a row stay two single clicks however fast they come: events sent straight to the
  // widget skip the step where a double click would be recognised. Tests that want one send
  // MouseButtonDblClick themselves.
  void click(QPoint p) {
    mouse(QEvent::MouseButtonPress, p);
    mouse(QEvent::MouseButtonRelease, p, Qt::NoButton);
  }
  // A key press to the focused widget; false when nobody took it.
  bool key(int code, const QString& text = {}) {
    // The press may move the focus, so the release goes to the widget remembered here. Tests that
    // depend on the page area getting the key give it the focus first.
    QWidget* target = QApplication::focusWidget();
    if (!target) return false;
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
    // Qt offers an ignored key press to the parent widgets in turn, so this is true when the
    // focused widget or one of its parents took it. The release does not count.
    return press.isAccepted();
  }

  // A new text block (added at the visible centre), moved with its top left
  // to `at`, clear of the document's own text: the current view, selected
  // and no longer being edited.
  views::TextBlockView* addText(QPoint at = QPoint(100, 600)) {
    window_->objects().addText();
    window_->objects().endTextEditing();
    views::TextBlockView* block = current() ? current()->asTextBlock() : nullptr;
    if (block) window_->objects().moveCurrentBy(at.x() - block->frame().left, at.y() - block->frame().top);
    return block;
  }
  // A point inside `view`'s frame, `dx` and `dy` from its top left.
  static QPoint inside(const views::PageObjectView* view, int dx = 10, int dy = 10) {
    const Rect f = view->frame();
    return QPoint(f.left + dx, f.top + dy);
  }
  // The current text block's selection of characters first..last reported
  // as the user's selection.
  void selectText(views::TextBlockView* block, int first, int length) {
    if (block->edit->text().isEmpty()) block->edit->setText(QStringLiteral("Some words"));
    block->beginEditing();
    block->edit->selectRange(first, length);
  }

  window::StatusNavigation& nav() { return *window_->navigation(); }
  int selectedPage() { return window_->pages().selectedPage(); }
};

// A macro and not a function, because GTEST_SKIP returns from the function it stands in; inside a
// helper the test body would go on. It must come before openDocument, which needs the corpus
// files. QUILLMARK_CORPUS has to be a string literal, as it is joined to the message at compile
// time.
#define NEEDS_CORPUS() \
  if (!corpusPresent()) GTEST_SKIP() << "corpus not found at " QUILLMARK_CORPUS

// --- Layout arithmetic ---------------------------------------------------------

TEST(PageLayout, ThePanelAndTheNavigationRowAreCentredAsTheWindowLaysThemOut) {
  // Across, (786 - 500) / 2 = 143. The area is only 426 high for a panel of 700, so the top stays
  // at 0 instead of going negative. Below, 900 gives (900 - 700) / 2 = 100, and an area too small
  // both ways gives (0, 0) with the panel's size unchanged.
  EXPECT_EQ(window::centredPanel(QSize(786, 426), QSize(500, 700)), QRect(143, 0, 500, 700));
  EXPECT_EQ(window::centredPanel(QSize(786, 900), QSize(500, 700)), QRect(143, 100, 500, 700));
  EXPECT_EQ(window::centredPanel(QSize(400, 300), QSize(500, 700)), QRect(0, 0, 500, 700));
  // The widths add up to 133, and gaps of 4 before the field, before the count label and after it
  // make 145; (1003 - 145) / 2 = 429. The two buttons at either end touch: 429 + 18 = 447 and 538
  // + 18 = 556.
  const std::array<int, 6> lefts = window::navigationRow(1003, {18, 18, 36, 25, 18, 18});
  EXPECT_EQ(lefts, (std::array<int, 6>{429, 447, 469, 509, 538, 556}));
  // The more-text tip under a block 200 wide at left 100.
  EXPECT_EQ(window::moreTextTipBounds(Rect{100, 50, 300, 90}, 8), QRect(235, 98, 30, 12));
}

TEST_F(PageObjectsTest, ThePageIsCentredAndTheNavigationRowCentredInTheStatusBar) {
  NEEDS_CORPUS();
  ASSERT_TRUE(openDocument(kOnePage));
  for (const QSize size : {QSize(1019, 620), QSize(1600, 1300)}) {
    SCOPED_TRACE(size.width());
    window_->resize(size);
    // Lets the layout work that the resize queued finish before anything is measured.
    QCoreApplication::processEvents();
    const QRectF page = window_->pagePicture().rect();
    // Mapping a rectangle gives a polygon, hence the bounding rectangle. Only its top left is
    // compared.
    const QRect shown = view().mapFromScene(page).boundingRect();
    const QRect expected = window::centredPanel(view().viewport()->size(), page.size().toSize());
    EXPECT_EQ(shown.topLeft(), expected.topLeft());
    const QStatusBar* bar = window_->statusBar();
    // The row is computed from the widths the widgets really have, since fonts and styles change
    // them from one machine to another; fixed numbers would only hold on one.
    EXPECT_EQ(nav().firstButton->x(),
              window::navigationRow(bar->width(), {nav().firstButton->width(), nav().previousButton->width(),
                                                   nav().pageNumberField->width(), nav().pageCountLabel->width(),
                                                   nav().nextButton->width(), nav().lastButton->width()})[0]);
    // QRect::right() is the last pixel inside, so + 1 gives the first one past the label and 4 is
    // the gap of the row.
    EXPECT_EQ(nav().nextButton->x(), nav().pageCountLabel->geometry().right() + 1 + 4);
  }
}

// --- Navigation and page commands ----------------------------------------------

// A document with pictures on several pages: the page shown shows its own
// pictures and no other page's, from the open on and after each move.
TEST_F(PageObjectsTest, OnlyTheShownPagesObjectsAreVisible) {
  NEEDS_CORPUS();
  ASSERT_TRUE(openDocument("14.0/REG-TST2-pub2010.pub"));
  const document::PageList& list = controller().pageList();
  ASSERT_EQ(list.count(), 4);
  // Views exist for the page shown alone, one for each of its items, and
  // every one of them is visible.
  const auto expectOnlyShown = [&](int shown) {
    const views::ViewList& views = pageViews().views();
    EXPECT_EQ(views.size(), list.page(shown)->items.size());
    for (const auto& view : views) {
      EXPECT_EQ(controller().placeOf(view->id()).page, shown) << "a view of another page on page " << shown + 1;
      if (const views::PictureView* picture = view->asPicture()) {
        EXPECT_TRUE(picture->container->isVisible());
      }
    }
  };
  expectOnlyShown(0);
  window_->pages().nextPage();
  expectOnlyShown(1);
  window_->pages().lastPage();
  expectOnlyShown(3);
}

TEST_F(PageObjectsTest, TheNavigationRowMovesBetweenPagesAndTheFieldFollowsThePageShown) {
  NEEDS_CORPUS();
  ASSERT_TRUE(openDocument(kThreePages));
  window::PageCommands& pages = window_->pages();
  pages.insertPage();
  pages.lastPage();
  pages.insertPage();  // five pages
  ASSERT_EQ(controller().pageList().count(), 5);
  pages.firstPage();
  QSpinBox& field = *nav().pageNumberField;
  QListView& list = *window_->thumbnailList();
  // Typed into the field and Enter, as the user does.
  const auto enter = [&](const char* typed) {
    field.setFocus();
    field.selectAll();
    QTest::keyClick(&field, Qt::Key_Backspace);
    QTest::keyClicks(&field, QLatin1String(typed));
    QTest::keyClick(&field, Qt::Key_Return);
  };

  const struct {
    const char* step;
    std::function<void()> act;
    int page;   // selected afterwards (0-based)
    int field;  // the page number field afterwards
    const char* message;  // the status bar's message afterwards
  } steps[] = {
      {"previous on the first", [&] { pages.previousPage(); }, 0, 1, ""},
      {"next", [&] { pages.nextPage(); }, 1, 2, ""},
      {"last", [&] { pages.lastPage(); }, 4, 5, ""},
      {"next on the last", [&] { pages.nextPage(); }, 4, 5, ""},
      {"thumbnail 3", [&] { list.setCurrentIndex(list.model()->index(2, 0)); }, 2, 3, ""},
      {"arrow down in the thumbnails", [&] { list.setFocus(); QTest::keyClick(&list, Qt::Key_Down); }, 3, 4, ""},
      {"field 7", [&] { enter("7"); }, 3, 4, "There is no page 7; the document has 5 pages."},
      {"field 0", [&] { enter("0"); }, 3, 4, "There is no page 0; the document has 5 pages."},
      {"field 2 and Enter", [&] { window_->statusBar()->clearMessage(); enter("2"); }, 1, 2, ""},
      {"field emptied and Enter", [&] { enter(""); }, 1, 2, "Type a page number from 1 to 5."},
      {"first", [&] { window_->statusBar()->clearMessage(); pages.firstPage(); }, 0, 1, ""},
      {"Page Down", [&] { view().setFocus(); key(Qt::Key_PageDown); }, 1, 2, ""},
      {"End", [&] { key(Qt::Key_End); }, 4, 5, ""},
      {"Home", [&] { key(Qt::Key_Home); }, 0, 1, ""},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.step);
    s.act();
    EXPECT_EQ(selectedPage(), s.page);
    EXPECT_EQ(controller().pageList().currentPage(), s.page);
    EXPECT_EQ(field.value(), s.field);
    EXPECT_EQ(field.text(), QString::number(s.field));
    EXPECT_EQ(window_->statusBar()->currentMessage(), QLatin1String(s.message));
    EXPECT_EQ(field.maximum(), 5);
    // A button that leads nowhere is off.
    EXPECT_EQ(nav().firstButton->isEnabled(), s.page > 0);
    EXPECT_EQ(nav().previousButton->isEnabled(), s.page > 0);
    EXPECT_EQ(nav().nextButton->isEnabled(), s.page < 4);
    EXPECT_EQ(nav().lastButton->isEnabled(), s.page < 4);
  }
  // A refused entry turns the field red for a moment.
  const auto fieldColour = [&] { return field.grab().toImage().pixelColor(4, field.height() / 2); };
  const QColor usual = fieldColour();
  enter("9");
  const QColor refused = fieldColour();
  EXPECT_GT(refused.red() - refused.green(), 40) << "not red: " << refused.name().toStdString();
  QTRY_COMPARE_WITH_TIMEOUT(fieldColour(), usual, 5000);
  // An entry left unfinished shows the page shown again.
  field.setFocus();
  field.selectAll();
  QTest::keyClicks(&field, QStringLiteral("4"));
  view().setFocus();
  EXPECT_EQ(field.text(), QStringLiteral("1"));
  EXPECT_EQ(selectedPage(), 0);
  // A press on empty space of the thumbnail list keeps the page selected.
  QWidget* viewport = list.viewport();
  const QPoint empty(viewport->width() - 3, 5);
  ASSERT_FALSE(list.indexAt(empty).isValid());
  QTest::mouseClick(viewport, Qt::LeftButton, {}, empty);
  EXPECT_EQ(selectedPage(), 0);
  EXPECT_EQ(nav().pageCountLabel->text(), QStringLiteral("/ 5"));
}

// The count and the field's range follow the pages through insert, delete,
// undo, redo and close; a long document's numbers reach all its pages.
TEST_F(PageObjectsTest, ThePageCountAndTheFieldsRangeFollowTheDocument) {
  NEEDS_CORPUS();
  ASSERT_TRUE(openDocument(kThreePages));
  window::PageCommands& pages = window_->pages();
  QSpinBox& field = *nav().pageNumberField;
  const struct {
    const char* step;
    std::function<void()> act;
    int count;
    int field;
  } steps[] = {
      {"opened", [] {}, 3, 1},
      {"insert after the first", [&] { pages.insertPage(); }, 4, 2},
      {"insert after the last", [&] { pages.lastPage(); pages.insertPage(); }, 5, 5},
      {"delete", [&] { prompts_.deleteAnswers = {true}; pages.deletePage(); }, 4, 4},
      {"undo the delete", [&] { window_->history().undo(); }, 5, 5},
      {"undo the insert", [&] { window_->history().undo(); }, 4, 4},
      {"redo the insert", [&] { window_->history().redo(); }, 5, 5},
      {"move up", [&] { pages.movePageUp(); }, 5, 4},
      {"undo the move", [&] { window_->history().undo(); }, 5, 5},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.step);
    s.act();
    EXPECT_EQ(nav().pageCountLabel->text(), QStringLiteral("/ %1").arg(s.count));
    EXPECT_EQ(field.maximum(), s.count);
    EXPECT_EQ(field.value(), s.field);
    EXPECT_EQ(selectedPage(), s.field - 1);
  }
  // 106 pages: 104 is page 104, not 10.
  for (int i = 0; i < 101; ++i) pages.insertPage();
  ASSERT_EQ(controller().pageList().count(), 106);
  EXPECT_EQ(nav().pageCountLabel->text(), QStringLiteral("/ 106"));
  field.setFocus();
  field.selectAll();
  QTest::keyClicks(&field, QStringLiteral("104"));
  QTest::keyClick(&field, Qt::Key_Return);
  EXPECT_EQ(selectedPage(), 103);
  EXPECT_EQ(field.value(), 104);
  // Closed and another document opened: its own count.
  prompts_.closeAnswers = {CloseSaveAnswer::DontSave};
  ASSERT_TRUE(open(corpusFile(kOnePage)));
  EXPECT_EQ(nav().pageCountLabel->text(), QStringLiteral("/ 1"));
  EXPECT_EQ(field.maximum(), 1);
  EXPECT_EQ(field.value(), 1);
}

TEST_F(PageObjectsTest, InsertDeleteDownAndUpKeepTheirButtonsInStep) {
  NEEDS_CORPUS();
  ASSERT_TRUE(openDocument(kOnePage));
  window::PageCommands& pages = window_->pages();
  window::Ribbon& r = ribbon();
  // Three characters stand for the enabled buttons: D when there is more than one page, v when a
  // page follows the selected one, ^ when one comes before it. The middle page of three gives
  // "Dv^".
  const auto buttons = [&] {
    return QString::fromLatin1("%1%2%3")
        .arg(r.deletePageButton->isEnabled() ? 'D' : '-')
        .arg(r.pageDownButton->isEnabled() ? 'v' : '-')
        .arg(r.pageUpButton->isEnabled() ? '^' : '-');
  };
  // Each row starts from the state the row above left. An inserted page goes in after the selected
  // one and becomes selected, so inserting on the first of two gives count 3, page 1. Deleting
  // page 1 of three leaves index 1 on the page that followed; deleting the last one falls back to
  // index 0.
  const struct {
    const char* step;
    std::function<void()> act;
    int count, page;
    const char* buttons;
  } steps[] = {
      {"opened", [] {}, 1, 0, "---"},
      {"insert on the last", [&] { pages.insertPage(); }, 2, 1, "D-^"},
      {"up", [&] { pages.movePageUp(); }, 2, 0, "Dv-"},
      {"down", [&] { pages.movePageDown(); }, 2, 1, "D-^"},
      {"insert after the first", [&] { pages.firstPage(); pages.insertPage(); }, 3, 1, "Dv^"},
      {"delete, NO", [&] { prompts_.deleteAnswers = {false}; pages.deletePage(); }, 3, 1, "Dv^"},
      {"delete, YES", [&] { prompts_.deleteAnswers = {true}; pages.deletePage(); }, 2, 1, "D-^"},
      {"delete the last but one", [&] { prompts_.deleteAnswers = {true}; pages.deletePage(); }, 1, 0, "---"},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.step);
    s.act();
    EXPECT_EQ(controller().pageList().count(), s.count);
    // The thumbnail model has to keep one row per page, or a thumbnail click would lead to the
    // wrong page.
    EXPECT_EQ(window_->thumbnailList()->model()->rowCount(), s.count);
    EXPECT_EQ(selectedPage(), s.page);
    EXPECT_EQ(buttons(), QLatin1String(s.buttons));
  }
  // The refused deletion asked as well: one NO and two YES make three.
  EXPECT_EQ(prompts_.asked.count(QStringLiteral("delete")), 3);
  EXPECT_EQ(window_->windowTitle(), QStringLiteral("*text-format.pub"));
}

// --- EDIT: modes, objects and enabling ------------------------------------------

TEST_F(PageObjectsTest, TheEditControlsFollowViewEditSelectionAndEmptyClicks) {
  NEEDS_CORPUS();
  ASSERT_TRUE(openDocument(kOnePage));
  window::Ribbon& r = ribbon();
  window::ObjectEditing& objects = window_->objects();
  views::TextBlockView* block = nullptr;
  views::ObjectId added = 0;
  // Which controls are on: A add text/image, R rotate, X remove, B the
  // style buttons, F the font name and size, V view, E edit.
  const auto state = [&] {
    QString s;
    s += r.addTextButton->isEnabled() && r.addImageButton->isEnabled() ? 'A' : '-';
    s += r.rotateButton->isEnabled() ? 'R' : '-';
    s += r.removeButton->isEnabled() ? 'X' : '-';
    s += r.boldButton->isEnabled() && r.alignRightButton->isEnabled() && r.colorButton->isEnabled() ? 'B' : '-';
    s += r.fontNameBox->isEnabled() && r.fontSizeBox->isEnabled() ? 'F' : '-';
    s += r.viewButton->isEnabled() ? 'V' : '-';
    s += r.editButton->isEnabled() ? 'E' : '-';
    return s;
  };
  const struct {
    const char* step;
    std::function<void()> act;
    const char* expected;
  } steps[] = {
      {"opened", [] {}, "A----V-"},
      {"add text", [&] { block = addText(); ASSERT_NE(block, nullptr); added = block->id(); }, "ARX--V-"},
      {"text selected", [&] { selectText(block, 0, 3); }, "ARXBFV-"},
      {"click on empty page", [&] { click(QPoint(15, 15)); }, "A----V-"},
      {"click on the block", [&] { click(inside(block)); }, "ARX--V-"},
      {"text selected again", [&] { selectText(block, 0, 2); }, "ARXBFV-"},
      {"view", [&] { objects.viewMode(); }, "-------E"},
      {"edit", [&] { objects.editModeOn(); }, "A----V-"},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.step);
    s.act();
    if (QLatin1String(s.step) == QLatin1String("view")) {
      EXPECT_EQ(state(), QStringLiteral("------E"));
      EXPECT_EQ(current(), nullptr);
      continue;
    }
    EXPECT_EQ(state(), QLatin1String(s.expected));
  }
  // Edit keeps the style buttons as they were, but not the font controls.
  // The page was shown again with views of its own: the block's is found
  // by its item.
  block = window_->pageViews().viewById(added)->asTextBlock();
  ASSERT_NE(block, nullptr);
  selectText(block, 0, 2);
  objects.editModeOn();
  EXPECT_TRUE(r.boldButton->isEnabled());
  EXPECT_FALSE(r.fontNameBox->isEnabled());
  EXPECT_FALSE(r.fontSizeBox->isEnabled());
}

// Rotate and Remove are on while an object is current, whatever made the
// page change or the object go.
TEST_F(PageObjectsTest, RotateAndRemoveFollowTheSelectionWhenThePageChanges) {
  NEEDS_CORPUS();
  ASSERT_TRUE(openDocument(kThreePages));
  window::Ribbon& r = ribbon();
  QListView& list = *window_->thumbnailList();
  const struct {
    const char* step;
    std::function<void()> act;
    bool on;
  } steps[] = {
      {"text added", [&] { addText(); }, true},
      {"next page", [&] { window_->pages().nextPage(); }, false},
      {"text added on page 2", [&] { addText(); }, true},
      {"thumbnail 1", [&] { list.setCurrentIndex(list.model()->index(0, 0)); }, false},
      {"an object of the page made current", [&] { addText(); click(QPoint(15, 15)); click(inside(current() ? current() : pageViews().views().back().get())); }, true},
      {"Page Down", [&] { view().setFocus(); key(Qt::Key_PageDown); }, false},
      {"text added on page 2 again", [&] { addText(); }, true},
      {"the add undone (its move first)", [&] { window_->history().undo(); window_->history().undo(); }, false},
      {"the page field", [&] {
         addText();
         nav().pageNumberField->setFocus();
         nav().pageNumberField->selectAll();
         QTest::keyClicks(nav().pageNumberField, QStringLiteral("3"));
         QTest::keyClick(nav().pageNumberField, Qt::Key_Return);
       }, false},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.step);
    s.act();
    EXPECT_EQ(r.rotateButton->isEnabled(), s.on);
    EXPECT_EQ(r.removeButton->isEnabled(), s.on);
    EXPECT_EQ(current() != nullptr, s.on);
  }
}

// With the caret in a block of mixed formats, the style and alignment
// buttons are checked as the text there is, and the font and size boxes
// show its font, without applying anything.
TEST_F(PageObjectsTest, TheFormattingControlsShowTheFormatsAtTheCaret) {
  NEEDS_CORPUS();
  ASSERT_TRUE(openDocument(kOnePage));
  window::Ribbon& r = ribbon();
  window::TextFormatting& formatting = window_->formatting();
  views::TextBlockView* block = addText();
  ASSERT_NE(block, nullptr);
  block->setFrame(Rect{100, 600, 500, 700}, nullptr);
  block->edit->setText(QStringLiteral("plain bold italic under\nright big"));
  const QString plainFamily = richtext::faceOf(block->edit->charFormat(true));
  QString otherFamily;
  for (int row = 0; row < r.fontNameBox->count() && otherFamily.isEmpty(); ++row)
    if (r.fontNameBox->itemText(row) != plainFamily) otherFamily = r.fontNameBox->itemText(row);
  const int plainSize = richtext::pointsOf(block->edit->charFormat(true));
  const int bigSize = plainSize == 20 ? 22 : 20;
  // The mixed formats: each range selected and formatted with the ribbon.
  const auto format = [&](int first, int length, const std::function<void()>& apply) {
    selectText(block, first, length);
    apply();
  };
  format(6, 4, [&] { r.boldButton->click(); });
  format(11, 6, [&] { r.italicButton->click(); });
  format(18, 5, [&] { r.underlineButton->click(); });
  format(24, 5, [&] { r.alignRightButton->click(); });
  format(30, 3, [&] {
    r.fontSizeBox->setCurrentText(QString::number(bigSize));
    formatting.fontNameChosen(otherFamily);
  });
  const int steps = controller().history().count();

  const struct {
    const char* where;
    int position;  // the caret (after the character before it)
    const char* checked;  // B I U, then the alignment: l c r
    bool other;    // the other family and the big size
  } cases[] = {
      {"in plain", 3, "---l", false},
      {"in bold", 8, "B--l", false},
      {"in italic", 14, "-I-l", false},
      {"in underline", 20, "--Ul", false},
      {"in the right paragraph", 26, "---r", false},
      {"in big", 32, "---r", true},
      {"back in bold", 9, "B--l", false},
  };
  const auto shown = [&] {
    QString s;
    s += r.boldButton->isChecked() ? 'B' : '-';
    s += r.italicButton->isChecked() ? 'I' : '-';
    s += r.underlineButton->isChecked() ? 'U' : '-';
    s += r.alignLeftButton->isChecked() ? QStringLiteral("l") : QString();
    s += r.alignCenterButton->isChecked() ? QStringLiteral("c") : QString();
    s += r.alignRightButton->isChecked() ? QStringLiteral("r") : QString();
    return s;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    block->edit->selectRange(c.position, 0);
    EXPECT_EQ(shown(), QLatin1String(c.checked));
    EXPECT_EQ(r.fontNameBox->currentText(), c.other ? otherFamily : plainFamily);
    EXPECT_EQ(r.fontSizeBox->currentText(), QString::number(c.other ? bigSize : plainSize));
  }
  EXPECT_EQ(controller().history().count(), steps) << "showing the formats applied one";
  // The caret moved by a key: from the end of "bold" past the space after
  // it, then into "italic".
  block->edit->selectRange(10, 0);
  ASSERT_EQ(shown(), QStringLiteral("B--l"));
  key(Qt::Key_Right);
  ASSERT_EQ(block->edit->window->selectionStart(), 11);
  EXPECT_EQ(shown(), QStringLiteral("---l"));
  key(Qt::Key_Right);
  EXPECT_EQ(shown(), QStringLiteral("-I-l"));
  // Bold pressed on a selection shows its new state at once.
  selectText(block, 0, 5);
  r.boldButton->click();
  EXPECT_TRUE(r.boldButton->isChecked());
  r.boldButton->click();
  EXPECT_FALSE(r.boldButton->isChecked());
}

TEST_F(PageObjectsTest, ViewModeSwallowsClicksOnObjects) {
  NEEDS_CORPUS();
  ASSERT_TRUE(openDocument(kOnePage));
  views::TextBlockView* block = addText();
  ASSERT_NE(block, nullptr);
  const views::ObjectId id = block->id();
  window_->objects().viewMode();
  ASSERT_EQ(current(), nullptr);
  // The page is shown again, with views of its own.
  block = window_->pageViews().viewById(id)->asTextBlock();
  ASSERT_NE(block, nullptr);
  mouse(QEvent::MouseButtonPress, inside(block));
  mouse(QEvent::MouseButtonDblClick, inside(block));
  mouse(QEvent::MouseButtonRelease, inside(block), Qt::NoButton);
  EXPECT_EQ(current(), nullptr);
  EXPECT_FALSE(block->selected);
  EXPECT_FALSE(block->editing);
  EXPECT_FALSE(ribbon().addTextButton->isEnabled());
}

TEST_F(PageObjectsTest, RotateStepsThroughTheAnglesAcrossObjects) {
  NEEDS_CORPUS();
  ASSERT_TRUE(openDocument(kOnePage));
  views::TextBlockView* first = addText();
  ASSERT_NE(first, nullptr);
  const Rect before = first->frame();
  window::ObjectEditing& objects = window_->objects();
  for (int angle : {90, 180, 270}) {
    objects.rotate();
    EXPECT_EQ(first->rotation(), angle);
  }
  EXPECT_EQ(first->frame().width(), before.height());  // turned by a quarter
  views::TextBlockView* second = addText(QPoint(400, 600));
  ASSERT_NE(second, first);
  objects.rotate();
  EXPECT_EQ(second->rotation(), 0);
  EXPECT_EQ(first->rotation(), 270);
}

TEST_F(PageObjectsTest, AddTextLandsInTheMiddleOfWhatIsVisible) {
  NEEDS_CORPUS();
  ASSERT_TRUE(openDocument(kOnePage));
  window_->zoom().setScale(2.0);  // the page is larger than the area both ways
  for (const QPoint scroll : {QPoint(0, 0), QPoint(300, 200)}) {
    SCOPED_TRACE(scroll.x());
    // Offsets count from the minimum, because the range of a graphics view's scroll bar need not
    // start at 0.
    view().horizontalScrollBar()->setValue(view().horizontalScrollBar()->minimum() + scroll.x());
    view().verticalScrollBar()->setValue(view().verticalScrollBar()->minimum() + scroll.y());
    window_->objects().addText();
    const views::PageObjectView* block = current();
    ASSERT_NE(block, nullptr);
    const Rect f = block->frame();
    // The centre of the viewport in page units, which depends on scroll and scale. The tolerance
    // of 2 leaves room for rounding to whole units.
    const QPointF middle = view().mapToScene(view().viewport()->rect().center());
    EXPECT_NEAR((f.left + f.right) / 2.0, middle.x(), 2);
    EXPECT_NEAR((f.top + f.bottom) / 2.0, middle.y(), 2);
  }
}

TEST_F(PageObjectsTest, RemoveAndTheDeleteKeyTakeTheObjectAway) {
  NEEDS_CORPUS();
  ASSERT_TRUE(openDocument(kOnePage));
  const auto views = [&] { return pageViews().views().size(); };
  const size_t before = views();
  addText();
  window_->objects().remove();
  EXPECT_EQ(views(), before);
  EXPECT_EQ(current(), nullptr);
  EXPECT_FALSE(ribbon().removeButton->isEnabled());
  addText();
  view().setFocus();
  EXPECT_TRUE(key(Qt::Key_Delete));
  EXPECT_EQ(views(), before);
}

// --- Formatting ---------------------------------------------------------------------

TEST_F(PageObjectsTest, BoldTwiceRestoresTheSelectionsStyle) {
  NEEDS_CORPUS();
  ASSERT_TRUE(openDocument(kOnePage));
  views::TextBlockView* block = addText();
  ASSERT_NE(block, nullptr);
  block->edit->setText(QStringLiteral("Some words"));
  selectText(block, 0, 4);
  // The starting weight is read and not assumed, so the test holds whichever weight a new block
  // has.
  const bool bold = richtext::isBold(block->edit->charFormat(true));
  // click() does nothing on a disabled button, so these lines also depend on the text selection
  // having enabled the style buttons.
  ribbon().boldButton->click();
  EXPECT_EQ(richtext::isBold(block->edit->charFormat(true)), !bold);
  ribbon().boldButton->click();
  EXPECT_EQ(richtext::isBold(block->edit->charFormat(true)), bold);
  ribbon().underlineButton->click();
  EXPECT_TRUE(block->edit->charFormat(true).fontUnderline());
  ribbon().alignCenterButton->click();
  EXPECT_EQ(block->edit->alignment(), Qt::AlignHCenter);
  // The colour: "More colors..." through the colour dialog, then the button.
  prompts_.colorAnswers = {QColor(200, 10, 20)};
  // The answer has to be waiting in prompts_ before this call, which asks for the colour.
  window_->formatting().chooseMoreColors();
  EXPECT_EQ(block->edit->window->textColor(true), QColor(200, 10, 20));
}

TEST_F(PageObjectsTest, TheSizeBoxTakesDigitsAndSizesFrom4To100) {
  NEEDS_CORPUS();
  ASSERT_TRUE(openDocument(kOnePage));
  views::TextBlockView* block = addText();
  ASSERT_NE(block, nullptr);
  block->edit->setText(QStringLiteral("Some words"));
  selectText(block, 0, 4);
  QComboBox& box = *ribbon().fontSizeBox;
  // The size before any entry; "3" is below the range and must leave it as it is.
  const int start = richtext::pointsOf(block->edit->charFormat(true));
  const struct {
    const char* text;
    int size;  // of the selection afterwards
  } cases[] = {{"3", start}, {"4", 4}, {"100", 100}, {"101", 100}, {"0", 100}, {"", 100}, {"1.5", 100}, {"12", 12}};
  // The selection keeps its size from case to case. The 100 expected for "101", "0", "" and "1.5"
  // is therefore left over from the "100" entry, which shows that text out of range, empty or not
  // a whole number changes nothing.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Sets the text directly, without key events, so even text that typing could not produce is
    // tried here. The limits on keys are tested further down.
    box.setCurrentText(QLatin1String(c.text));
    EXPECT_EQ(richtext::pointsOf(block->edit->charFormat(true)), c.size);
  }
  // Typed keys: only digits, Backspace and "." reach the text.
  box.setFocus();
  box.lineEdit()->clear();
  // The "a" and the "-" are dropped, which leaves "14.". Removing the point with Backspace gives
  // 14, a size that applies.
  QTest::keyClicks(box.lineEdit(), QStringLiteral("1a4-."));
  EXPECT_EQ(box.currentText(), QStringLiteral("14."));
  QTest::keyClick(box.lineEdit(), Qt::Key_Backspace);
  EXPECT_EQ(box.currentText(), QStringLiteral("14"));
  EXPECT_EQ(richtext::pointsOf(block->edit->charFormat(true)), 14);
}

TEST_F(PageObjectsTest, TheSizeButtonsStopAtTheirLimits) {
  NEEDS_CORPUS();
  ASSERT_TRUE(openDocument(kOnePage));
  views::TextBlockView* block = addText();
  ASSERT_NE(block, nullptr);
  block->edit->setText(QStringLiteral("Some words"));
  selectText(block, 0, 4);
  window::Ribbon& r = ribbon();
  r.fontSizeBox->setCurrentText(QStringLiteral("99"));
  // From 99 one step reaches the upper limit of 100, and the button then switches itself off. The
  // lower end works alike, from 5 to 4.
  r.growFontButton->click();
  EXPECT_EQ(r.fontSizeBox->currentText(), QStringLiteral("100"));
  EXPECT_EQ(richtext::pointsOf(block->edit->charFormat(true)), 100);
  EXPECT_FALSE(r.growFontButton->isEnabled());
  r.fontSizeBox->setCurrentText(QStringLiteral("5"));
  r.shrinkFontButton->click();
  EXPECT_EQ(r.fontSizeBox->currentText(), QStringLiteral("4"));
  EXPECT_EQ(richtext::pointsOf(block->edit->charFormat(true)), 4);
  EXPECT_FALSE(r.shrinkFontButton->isEnabled());
  // Away from the upper limit the grow button must come back on.
  EXPECT_TRUE(r.growFontButton->isEnabled());
}

TEST_F(PageObjectsTest, TheFontNameAppliesItsFamilyAndTheFontLookupAnswersFromItsEntries) {
  NEEDS_CORPUS();
  ASSERT_TRUE(openDocument(kOnePage));
  QFontComboBox& names = *ribbon().fontNameBox;
  QStringList families;
  for (int row = 0; row < names.count(); ++row) families << names.itemText(row);
  ASSERT_GE(families.size(), 2);

  const pagemodel::FontQuestion* question = pagemodel::fontQuestion();
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(question->answer(families.last()), pagemodel::kFamilyOffered);
  const int missing = question->answer(QStringLiteral("No Such Family 7f3a"));
  if (missing != pagemodel::kNoFamilyOffered) {
    ASSERT_GE(missing, 1);
    ASSERT_LE(missing, 5);
    EXPECT_TRUE(families.contains(QString::fromUtf8(pagemodel::kFallbackFamilies[missing - 1])));
    for (int i = 0; i < missing - 1; ++i)
      EXPECT_FALSE(families.contains(QString::fromUtf8(pagemodel::kFallbackFamilies[i])));
  }

  views::TextBlockView* block = addText();
  ASSERT_NE(block, nullptr);
  block->edit->setText(QStringLiteral("Some words"));
  selectText(block, 0, 4);
  // Chosen from the list: the entry below the one shown, and Enter.
  names.showPopup();
  QAbstractItemView* popup = names.view();
  const int chosen = popup->currentIndex().row() + 1;
  ASSERT_LT(chosen, names.count());
  QTest::keyClick(popup, Qt::Key_Down);
  QTest::keyClick(popup, Qt::Key_Return);
  EXPECT_EQ(richtext::faceOf(block->edit->charFormat(true)), names.itemText(chosen));
  EXPECT_EQ(names.currentText(), names.itemText(chosen));
}

// Typing a family name applies nothing until Enter; Enter applies the name
// as typed (one step of the history, in the item's text), a name the list
// lacks applies nothing, and a name left without Enter is shown no more.
TEST_F(PageObjectsTest, TheFontNameAppliesOnEnterWithTheNameAsTyped) {
  NEEDS_CORPUS();
  ASSERT_TRUE(openDocument(kOnePage));
  QFontComboBox& names = *ribbon().fontNameBox;
  // A family that is the start of another (as "DejaVu Sans" is of "DejaVu
  // Sans Mono"), where completion while typing is at its hardest.
  QString family;
  for (int row = 0; row + 1 < names.count() && family.isEmpty(); ++row)
    if (names.itemText(row + 1).startsWith(names.itemText(row) + QLatin1Char(' '))) family = names.itemText(row);
  if (family.isEmpty()) family = names.itemText(names.count() - 1);
  views::TextBlockView* block = addText();
  ASSERT_NE(block, nullptr);
  block->edit->setText(QStringLiteral("Some words"));
  selectText(block, 0, 4);
  const QString before = richtext::faceOf(block->edit->charFormat(true));
  ASSERT_NE(before, family);
  QUndoStack& history = controller().history();
  QLineEdit* line = names.lineEdit();
  const struct {
    const char* step;
    QString typed;
    bool enter;
    QString applied;  // the selection's family afterwards
    int steps;        // of the history, from the start
  } cases[] = {
      {"typed, no Enter yet", family, false, before, 0},
      {"Enter", QString(), true, family, 1},
      {"a name the list lacks", QStringLiteral("No Such Family 7f3a"), true, family, 1},
  };
  const int start = history.count();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    if (!c.typed.isEmpty()) {
      names.setFocus();
      line->selectAll();
      QTest::keyClicks(line, c.typed);
    }
    if (c.enter) QTest::keyClick(line, Qt::Key_Return);
    EXPECT_EQ(richtext::faceOf(block->edit->charFormat(true)), c.applied);
    EXPECT_EQ(history.count() - start, c.steps);
    if (c.typed.isEmpty() || c.enter) EXPECT_EQ(line->text(), c.applied);
  }
  // The item holds the family as typed: the first character's font.
  QTextCursor first(block->item().text()->document());
  first.setPosition(1);
  EXPECT_EQ(richtext::faceOf(first.charFormat()), family);
  // Typed and left without Enter: nothing applied, the box shows the
  // text's family again.
  names.setFocus();
  line->selectAll();
  QTest::keyClicks(line, before);
  view().setFocus();
  EXPECT_EQ(richtext::faceOf(block->edit->charFormat(true)), family);
  EXPECT_EQ(line->text(), family);
}

// --- Input routing -------------------------------------------------------------------

TEST_F(PageObjectsTest, AClickSelectsASecondClickEditsAndADoubleClickEdits) {
  NEEDS_CORPUS();
  ASSERT_TRUE(openDocument(kOnePage));
  views::TextBlockView* a = addText();
  ASSERT_NE(a, nullptr);
  views::TextBlockView* b = addText(QPoint(400, 600));
  ASSERT_NE(b, nullptr);
  // Adding b left it selected, and a click on a selected block starts editing, so the selection is
  // cleared first.
  click(QPoint(15, 15));  // nothing selected
  ASSERT_EQ(current(), nullptr);

  click(inside(a));
  EXPECT_EQ(current(), a);
  EXPECT_TRUE(a->selected);
  EXPECT_FALSE(a->editing);
  EXPECT_EQ(window_->selectionFrame().target, a);
  // The same click as before has a different effect now, because the block is already selected.
  click(inside(a));
  EXPECT_TRUE(a->editing);

  // Another block: selected only; a double click then edits it.
  click(inside(b));
  EXPECT_EQ(current(), b);
  EXPECT_FALSE(a->selected);
  EXPECT_FALSE(b->editing);
  // Deselects b, so that the double click starts from an unselected block: its first press selects
  // and the double click itself begins editing.
  click(QPoint(15, 15));
  mouse(QEvent::MouseButtonPress, inside(b));
  mouse(QEvent::MouseButtonRelease, inside(b), Qt::NoButton);
  mouse(QEvent::MouseButtonDblClick, inside(b));
  mouse(QEvent::MouseButtonRelease, inside(b), Qt::NoButton);
  EXPECT_TRUE(b->editing);
}

// A click, then a double click, then typing, as people do: nothing scrolls,
// the letters go where the double click was, and no text is lost, whatever
// the pointer or the page does meanwhile.
TEST_F(PageObjectsTest, AClickThenADoubleClickThenTypingLosesNoText) {
  NEEDS_CORPUS();
  ASSERT_TRUE(openDocument(kOnePage));
  window_->zoom().setScale(2.0);  // the page larger than the area: it scrolls
  views::TextBlockView* block = addText();
  ASSERT_NE(block, nullptr);
  QString story;
  for (int i = 0; i < 60; ++i) story += QStringLiteral("word%1 ").arg(i);
  block->edit->setText(story);  // more than the block holds: its end lies out of sight
  click(QPoint(15, 15));
  const QPoint at = inside(block, 30, 12);
  // Scrolls the spot into the middle of the area, and only then is the scroll position recorded.
  // Any later difference comes from the clicks.
  view().centerOn(QPointF(at));
  QScrollBar* bar = view().verticalScrollBar();
  const int scrolled = bar->value();

  click(at);
  EXPECT_TRUE(block->selected);
  EXPECT_FALSE(block->editing);
  EXPECT_EQ(bar->value(), scrolled) << "a click scrolled the page";
  // Qt delivers a double click as press, release, double click, release.
  mouse(QEvent::MouseButtonPress, at);
  mouse(QEvent::MouseButtonRelease, at, Qt::NoButton);
  mouse(QEvent::MouseButtonDblClick, at);
  mouse(QEvent::MouseButtonRelease, at, Qt::NoButton);
  EXPECT_TRUE(block->editing);
  EXPECT_EQ(bar->value(), scrolled) << "a double click scrolled the page";
  // With start and end equal there is a bare caret and no selected text that the first typed
  // letter would replace.
  const int caret = block->edit->window->selectionStart();
  EXPECT_EQ(block->edit->window->selectionEnd(), caret) << "a double click selected text";
  EXPECT_LT(caret, int(story.size()));  // where the press was, not at the end

  // The view scrolls under the pointer (as typing that shows its caret
  // does) and the pointer moves on: the edit selects nothing.
  bar->setValue(bar->value() + 120);
  // The letter travels in the event's text; the key code is merely its character value.
  for (const QChar c : QStringLiteral("Typed")) key(c.unicode(), QString(c));
  // No button is held, so this is a plain pointer move. If the edit still believed it was in a
  // drag, it would select text here.
  mouse(QEvent::MouseMove, at + QPoint(250, 320), Qt::NoButton);
  // The story must be whole around the typed word. With the caret at 5, for example, it would
  // begin "word0Typed word1".
  EXPECT_EQ(block->edit->text(), story.left(caret) + QStringLiteral("Typed") + story.mid(caret));
}

// Letters typed while a block is selected, before its editing started, start
// it: none is dropped.
TEST_F(PageObjectsTest, TypingIntoASelectedBlockStartsEditingWithTheFirstLetter) {
  NEEDS_CORPUS();
  ASSERT_TRUE(openDocument(kOnePage));
  views::TextBlockView* block = addText();
  ASSERT_NE(block, nullptr);
  block->edit->setText(QStringLiteral("Kept"));
  click(QPoint(15, 15));
  click(inside(block));
  ASSERT_TRUE(block->selected);
  ASSERT_FALSE(block->editing);
  // The first character, a space, both starts the editing and is inserted. It lands behind "Kept",
  // so editing begun by typing puts the caret at the end of the text.
  for (const QChar c : QStringLiteral(" and more")) key(c.unicode(), QString(c));
  EXPECT_TRUE(block->editing);
  EXPECT_EQ(block->edit->text(), QStringLiteral("Kept and more"));
  // Keys that type nothing keep their meaning on a selected block.
  key(Qt::Key_Escape);
  // Escape has ended the editing but left the block selected, so this key is for the block and
  // must not start editing again.
  key(Qt::Key_Right);
  EXPECT_FALSE(block->editing);
  EXPECT_EQ(block->edit->text(), QStringLiteral("Kept and more"));
}

TEST_F(PageObjectsTest, ANewBlockOverThePagesOwnTextIsDrawnOnTopAndTakesTheClick) {
  NEEDS_CORPUS();
  ASSERT_TRUE(openDocument(kOnePage));
  const views::PageObjectView* own = pageViews().views().front().get();
  views::TextBlockView* added = addText(inside(own, 0, 0));
  ASSERT_NE(added, nullptr);
  click(QPoint(15, 15));
  const QPoint overlap = inside(added);
  const Rect o = own->frame();  // the point lies on both
  ASSERT_TRUE(o.left <= overlap.x() && overlap.x() <= o.right && o.top <= overlap.y() && overlap.y() <= o.bottom);
  click(overlap);
  EXPECT_EQ(current(), added);
  click(QPoint(15, 15));
  const QGraphicsItem* top = view().scene()->itemAt(QPointF(overlap) + QPointF(0.5, 0.5), QTransform());
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->topLevelItem(), added->edit->window.data());
}

TEST_F(PageObjectsTest, ADragOfTenPixelsMovesTheBlockByTenWhateverTheMoves) {
  NEEDS_CORPUS();
  ASSERT_TRUE(openDocument(kOnePage));
  views::TextBlockView* block = addText();
  ASSERT_NE(block, nullptr);
  for (int moves : {1, 2, 10}) {
    SCOPED_TRACE(moves);
    click(QPoint(15, 15));  // unselected: a press selects and drags
    // Taken anew in each round, because the block has already moved by 10 in the one before.
    const Rect before = block->frame();
    const QPoint grab = inside(block, 20, 20);
    mouse(QEvent::MouseButtonPress, grab);
    // Positions are measured from the grab point and the last one is always 10: two moves go to 5
    // and 10, ten moves to 1, 2 and so on. Adding up those offsets as if they were separate steps
    // would move the block by 15 or 55.
    for (int k = 1; k <= moves; ++k) mouse(QEvent::MouseMove, grab + QPoint(10 * k / moves, 0));
    mouse(QEvent::MouseButtonRelease, grab + QPoint(10, 0), Qt::NoButton);
    const Rect after = block->frame();
    EXPECT_EQ(after.left - before.left, 10);
    EXPECT_EQ(after.top, before.top);
    EXPECT_EQ(after.width(), before.width());
    EXPECT_TRUE(block->selected);
    EXPECT_FALSE(block->editing);
  }
}

TEST_F(PageObjectsTest, KeysMoveByOneUnitAndDeleteWhileEditingDeletesCharacters) {
  NEEDS_CORPUS();
  ASSERT_TRUE(openDocument(kOnePage));
  views::TextBlockView* block = addText();
  ASSERT_NE(block, nullptr);
  const Rect start = block->frame();
  const struct {
    int key;
    int dx, dy;  // from the start, after this key
  } keys[] = {{Qt::Key_Right, 1, 0}, {Qt::Key_Right, 2, 0}, {Qt::Key_Down, 2, 1}, {Qt::Key_Left, 1, 1}, {Qt::Key_Up, 1, 0}};
  for (const auto& k : keys) {
    EXPECT_TRUE(key(k.key));
    EXPECT_EQ(block->frame().left - start.left, k.dx);
    EXPECT_EQ(block->frame().top - start.top, k.dy);
  }
  // Editing: the keys are the editor's.
  block->edit->setText(QStringLiteral("abc"));
  block->beginEditing();
  block->edit->selectRange(0, 0);
  key(Qt::Key_Delete);
  EXPECT_EQ(block->edit->text(), QStringLiteral("bc"));
  key(Qt::Key_Right);
  EXPECT_EQ(block->frame().left - start.left, 1);
  // Escape ends editing, then deselects.
  key(Qt::Key_Escape);
  EXPECT_FALSE(block->editing);
  EXPECT_TRUE(block->selected);
  key(Qt::Key_Escape);
  EXPECT_FALSE(block->selected);
  EXPECT_EQ(current(), nullptr);
  EXPECT_NE(pageViews().viewAt(inside(block).x(), inside(block).y()), nullptr);  // still there
}

TEST_F(PageObjectsTest, TabSelectsTheNextObjectOfThePage) {
  NEEDS_CORPUS();
  ASSERT_TRUE(openDocument(kOnePage));
  const auto& list = pageViews().views();
  addText();
  ASSERT_GE(list.size(), 2u);
  key(Qt::Key_Tab);
  EXPECT_EQ(current(), list.front().get());
  EXPECT_TRUE(list.front()->selected);
  key(Qt::Key_Tab);
  EXPECT_EQ(current(), list[1].get());
}

TEST_F(PageObjectsTest, TheWheelScrollsByTheDesktopsStepAndOnToTheNextAndPreviousPage) {
  makeWindow();
  // Nothing open: nothing scrolls, nothing breaks.
  const auto wheel = [&](int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* viewport = view().viewport();
    const QPointF at(5, 5);
    QWheelEvent event(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &event);
  };
  wheel(-120);
  EXPECT_EQ(view().verticalScrollBar()->value(), 0);
  NEEDS_CORPUS();
  ASSERT_TRUE(openDocument(kThreePages));
  QScrollBar* bar = view().verticalScrollBar();
  for (double scale : {1.0, 2.0}) {
    SCOPED_TRACE(scale);
    window_->zoom().setScale(scale);
    window_->pages().firstPage();
    ASSERT_TRUE(bar->isVisible());  // the page is taller than the area
    const int step = QApplication::wheelScrollLines() * bar->singleStep();
    ASSERT_GT(step, 0);
    const int top = bar->value();
    ASSERT_EQ(top, bar->minimum());
    const struct {
      const char* notch;
      int delta;
      int page;   // shown afterwards
      int value;  // of the scroll bar afterwards, from the top; -1: at the bottom
    } notches[] = {
        {"up at the top of the first page", 120, 0, 0},
        {"down", -120, 0, step},
        {"down", -120, 0, 2 * step},
        {"up", 120, 0, step},
    };
    for (const auto& n : notches) {
      SCOPED_TRACE(n.notch);
      wheel(n.delta);
      EXPECT_EQ(selectedPage(), n.page);
      EXPECT_EQ(bar->value(), top + n.value);
    }
    // To the end of the page: the notch that reaches it stays on the page,
    // the next shows the next page from its top.
    bar->setValue(bar->maximum() - 1);
    wheel(-120);
    EXPECT_EQ(selectedPage(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());
    wheel(-60);  // half a notch (a touchpad): not yet
    EXPECT_EQ(selectedPage(), 0);
    wheel(-60);
    EXPECT_EQ(selectedPage(), 1);
    EXPECT_EQ(bar->value(), bar->minimum());
    EXPECT_EQ(nav().pageNumberField->value(), 2);
    // Past the top: the previous page from its bottom.
    wheel(120);
    EXPECT_EQ(selectedPage(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_EQ(nav().pageNumberField->value(), 1);
    // Past the end of the last page: it stays.
    window_->pages().lastPage();
    bar->setValue(bar->maximum());
    wheel(-120);
    EXPECT_EQ(selectedPage(), 2);
    EXPECT_EQ(bar->value(), bar->maximum());
  }
  // With Ctrl it zooms.
  window_->zoom().actualSize();
  wheel(120, Qt::ControlModifier);
  EXPECT_DOUBLE_EQ(window_->zoom().scale(), window::PageZoom::kStep);
}

TEST_F(PageObjectsTest, TheMoreTextTipSitsUnderABlockWhoseTextDoesNotFit) {
  NEEDS_CORPUS();
  ASSERT_TRUE(openDocument(kOnePage));
  views::TextBlockView* block = addText();
  ASSERT_NE(block, nullptr);
  // Turns 400 letters into 100 groups of three with a space after each, so the text can wrap and
  // still overflows the frame of 200 by 40.
  block->edit->setText(QString(400, QLatin1Char('w')).replace(QStringLiteral("wwww"), QStringLiteral("www ")));
  block->setFrame(Rect{100, 100, 300, 140}, nullptr);
  QGraphicsPixmapItem* tip = window_->objects().moreTextTip();
  ASSERT_NE(tip, nullptr);
  EXPECT_TRUE(tip->isVisible());
  // 8 below the block's bottom, 140 + 8 = 148, with the same left as in the layout test because
  // the block has the same left and right.
  EXPECT_EQ(tip->pos(), QPointF(235, 148));
  block->edit->setText(QStringLiteral("short"));
  // The same frame is set again, so the shorter text is the only difference when the tip goes
  // away.
  block->setFrame(Rect{100, 100, 300, 140}, nullptr);
  EXPECT_FALSE(tip->isVisible());
}

// --- Zoom -------------------------------------------------------------------------------

TEST_F(PageObjectsTest, ZoomRendersThePageForTheScaleAndKeepsObjectsEditable) {
  NEEDS_CORPUS();
  ASSERT_TRUE(openDocument(kOnePage));
  const QRectF page = window_->pagePicture().rect();
  window::PageZoom& zoom = window_->zoom();
  for (double scale : {2.0, 0.5}) {
    SCOPED_TRACE(scale);
    zoom.setScale(scale);
    // Rendered for the scale, shown at the page's own size on the panel.
    EXPECT_NEAR(window_->pagePicture().picture().width(), page.width() * scale, 1);
    EXPECT_EQ(window_->pagePicture().rect().size().toSize(), page.size().toSize());
    // The second round uses another place, so its block does not cover the one left from the
    // first.
    views::TextBlockView* block = addText(QPoint(scale > 1 ? 100 : 400, 600));
    ASSERT_NE(block, nullptr);
    click(QPoint(15, 15));
    click(inside(block));
    EXPECT_EQ(current(), block);
    click(inside(block));
    EXPECT_TRUE(block->editing);
  }
  QTest::keySequence(window_.get(), QKeySequence(Qt::CTRL | Qt::Key_0));
  EXPECT_DOUBLE_EQ(zoom.scale(), 1.0);
  zoom.fitWidth();
  // The fitted page may miss the width of the viewport by a pixel or two through rounding, hence
  // the narrow band instead of equality.
  EXPECT_LE(window_->pagePicture().rect().width() * zoom.scale(), view().viewport()->width() + 1);
  EXPECT_GE(window_->pagePicture().rect().width() * zoom.scale(), view().viewport()->width() - 2);
}

}  // namespace

// --- Handles and the first click -------------------------------------------------

// Each handle of a text block and of a picture, dragged through the window's
// mouse routing in several moves, out and in: the frame changes along the
// handle's own edges only, and nothing moves the object instead.
TEST_F(PageObjectsTest, EveryHandleResizesAlongItsOwnEdges) {
  NEEDS_CORPUS();
  ASSERT_TRUE(openDocument(kOnePage));
  QImage image(160, 120, QImage::Format_RGB32);
  image.fill(QColor(40, 160, 90));
  const QString picturePath = tempFile(QStringLiteral("handles.png"));
  ASSERT_TRUE(image.save(picturePath));
  const struct {
    int handle;
    QPoint drag;
    int left, top, right, bottom;  // how far each edge moves
  } cases[] = {
      {0, {-20, -10}, -20, -10, 0, 0}, {0, {12, 6}, 12, 6, 0, 0},
      {1, {0, -15}, 0, -15, 0, 0},     {1, {9, 12}, 0, 12, 0, 0},
      {2, {20, -10}, 0, -10, 20, 0},   {2, {-12, 6}, 0, 6, -12, 0},
      {3, {-20, 0}, -20, 0, 0, 0},     {3, {25, 7}, 25, 0, 0, 0},
      {4, {30, 0}, 0, 0, 30, 0},       {4, {-30, 12}, 0, 0, -30, 0},
      {5, {-20, 10}, -20, 0, 0, 10},   {5, {12, -6}, 12, 0, 0, -6},
      {6, {0, 25}, 0, 0, 0, 25},       {6, {-9, -12}, 0, 0, 0, -12},
      {7, {20, 10}, 0, 0, 20, 10},     {7, {-12, -6}, 0, 0, -12, -6},
  };
  for (const bool picture : {false, true}) {
    views::PageObjectView* object = nullptr;
    if (picture) {
      prompts_.openAnswers = {picturePath};
      window_->objects().addImage();
      object = current();
      ASSERT_NE(object, nullptr);
      window_->objects().moveCurrentBy(300 - object->frame().left, 550 - object->frame().top);
    } else {
      object = addText(QPoint(100, 550));
      ASSERT_NE(object, nullptr);
    }
    for (const auto& c : cases) {
      for (const int moves : {1, 3}) {
        SCOPED_TRACE(testing::Message() << (picture ? "picture" : "text") << " handle " << c.handle << " by "
                                        << c.drag.x() << "," << c.drag.y() << " in " << moves);
        click(QPoint(15, 15));
        click(inside(object));  // selected, not being edited
        ASSERT_TRUE(object->selected);
        const Rect before = object->frame();
        const QPoint grab = views::SelectionFrame::handlePlaces(before)[c.handle] + QPoint(4, 4);
        mouse(QEvent::MouseButtonPress, grab);
        for (int k = 1; k <= moves; ++k) mouse(QEvent::MouseMove, grab + c.drag * k / moves);
        mouse(QEvent::MouseButtonRelease, grab + c.drag, Qt::NoButton);
        const Rect after = object->frame();
        EXPECT_EQ(after.left - before.left, c.left);
        EXPECT_EQ(after.top - before.top, c.top);
        EXPECT_EQ(after.right - before.right, c.right);
        EXPECT_EQ(after.bottom - before.bottom, c.bottom);
        EXPECT_EQ(window_->selectionFrame().handles[c.handle]->bounds().left,
                  views::SelectionFrame::handlePlaces(after)[c.handle].x());
        // Back to where it was, for the next case.
        ASSERT_TRUE(controller().placeItem(object->id(), views::offPanel(before), 0));
        object->showItem();
      }
    }
  }
}

// Right after a document opens, the first click on one of its pictures
// selects it: the handles show and Rotate and Remove are on.
TEST_F(PageObjectsTest, TheFirstClickOnAPictureSelectsIt) {
  NEEDS_CORPUS();
  ASSERT_TRUE(openDocument("14.0/REG-TST2-pub2010.pub"));
  window_->pages().selectPage(2);
  QCoreApplication::processEvents();
  views::PageObjectView* picture = nullptr;
  for (const auto& v : pageViews().views())
    if (v->isPicture() && pageViews().viewAt(inside(v.get()).x(), inside(v.get()).y()) == v.get()) picture = v.get();
  ASSERT_NE(picture, nullptr) << "no picture on top of the page";
  EXPECT_FALSE(picture->selected);
  click(inside(picture));
  EXPECT_EQ(current(), picture);
  EXPECT_TRUE(picture->selected);
  EXPECT_TRUE(ribbon().rotateButton->isEnabled());
  EXPECT_TRUE(ribbon().removeButton->isEnabled());
  EXPECT_EQ(window_->selectionFrame().target, picture);
  EXPECT_TRUE(window_->selectionFrame().handles[7]->isVisible());
  // Another picture, or a text block after it, takes the selection over.
  for (const auto& v : pageViews().views()) {
    if (v.get() == picture || pageViews().viewAt(inside(v.get()).x(), inside(v.get()).y()) != v.get()) continue;
    click(inside(v.get()));
    EXPECT_EQ(current(), v.get());
    EXPECT_TRUE(v->selected);
    EXPECT_FALSE(picture->selected);
    break;
  }
}

// --- Adding objects -----------------------------------------------------------------

// Add Text, and the keys typed next through the window's input routing go
// into the new block: no click, no double click first.
TEST_F(PageObjectsTest, AddTextTakesTheTypingAtOnce) {
  NEEDS_CORPUS();
  ASSERT_TRUE(openDocument(kOnePage));
  for (const char* before : {"nothing selected", "a block of the page being edited"}) {
    SCOPED_TRACE(before);
    if (QLatin1String(before) != QLatin1String("nothing selected")) {
      views::PageObjectView* own = pageViews().views().front().get();
      click(QPoint(15, 15));
      click(inside(own));
      click(inside(own));
      ASSERT_TRUE(own->asTextBlock() && own->asTextBlock()->editing);
    }
    ribbon().addTextButton->click();
    views::TextBlockView* block = current() ? current()->asTextBlock() : nullptr;
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(block->selected);
    EXPECT_TRUE(block->editing);
    for (const QChar c : QStringLiteral("Hello")) key(c.unicode(), QString(c));
    EXPECT_EQ(block->edit->text(), QStringLiteral("Hello"));
    // Escape ends the editing; arrows then move the block again.
    key(Qt::Key_Escape);
    const Rect at = block->frame();
    key(Qt::Key_Right);
    EXPECT_EQ(block->frame().left, at.left + 1);
  }
}

// Objects added one after another land 20 page pixels apart, down and to
// the right, inside the visible page (wrapping back to its left or top
// edge); one moved away frees the middle again.
TEST_F(PageObjectsTest, AddedObjectsStepAwayFromTheLastAndStayOnTheVisiblePage) {
  NEEDS_CORPUS();
  ASSERT_TRUE(openDocument(kOnePage));
  QImage image(100, 80, QImage::Format_RGB32);
  image.fill(QColor(200, 60, 30));
  const QString picturePath = tempFile(QStringLiteral("added.png"));
  ASSERT_TRUE(image.save(picturePath));
  window::ObjectEditing& objects = window_->objects();
  const QRect visible = view().mapToScene(view().viewport()->rect()).boundingRect().toRect().intersected(
      window_->pagePicture().rect().toRect());
  const auto centreOf = [](const Rect& f) { return QPoint((f.left + f.right) / 2, (f.top + f.bottom) / 2); };
  const QPoint middle = objects.visibleCentre();
  std::vector<Rect> frames;
  int wraps = 0;
  for (int k = 0; k < 40; ++k) {
    SCOPED_TRACE(k);
    if (k % 3 == 2) {
      prompts_.openAnswers = {picturePath};
      objects.addImage();
    } else {
      objects.addText();
    }
    ASSERT_NE(current(), nullptr);
    const Rect f = current()->frame();
    EXPECT_TRUE(visible.contains(QRect(f.left, f.top, f.width(), f.height())));
    if (k == 0) {
      EXPECT_NEAR(centreOf(f).x(), middle.x(), 1);
      EXPECT_NEAR(centreOf(f).y(), middle.y(), 1);
    } else {
      const QPoint step = centreOf(f) - centreOf(frames.back());
      if (f.left == visible.left() || f.top == visible.top()) {
        ++wraps;
      } else {
        EXPECT_NEAR(step.x(), 20, 1);
        EXPECT_NEAR(step.y(), 20, 1);
      }
    }
    frames.push_back(f);
  }
  EXPECT_GE(wraps, 1);
  // The last one moved away: the next goes to the middle.
  objects.endTextEditing();
  objects.moveCurrentBy(0, 5);
  objects.addText();
  ASSERT_NE(current(), nullptr);
  EXPECT_NEAR(centreOf(current()->frame()).x(), middle.x(), 1);
  EXPECT_NEAR(centreOf(current()->frame()).y(), middle.y(), 1);
}

// The Add Image dialog offers every picture the picture library reads,
// whatever the case of the extension, and nothing else.
TEST(PictureFileFilters, EveryReadablePictureAndNothingElse) {
  const QStringList filters = window::pictureFileFilters();
  ASSERT_FALSE(filters.isEmpty());
  const auto matches = [](const QString& filter, const QString& name) {
    const qsizetype open = filter.indexOf(QLatin1Char('('));
    const QString patterns = filter.mid(open + 1, filter.lastIndexOf(QLatin1Char(')')) - open - 1);
    for (const QString& pattern : patterns.split(QLatin1Char(' '), Qt::SkipEmptyParts))
      if (QRegularExpression(QRegularExpression::wildcardToRegularExpression(pattern)).match(name).hasMatch())
        return true;
    return false;
  };
  const struct {
    const char* name;
    const char* filter;  // the start of its own filter; null: none
  } cases[] = {
      {"photo.jpg", "Joint"},  {"photo.JPG", "Joint"},     {"photo.jpeg", "Joint"}, {"photo.JPEG", "Joint"},
      {"photo.jpe", "Joint"},  {"logo.png", "Portable"},   {"logo.PNG", "Portable"}, {"a.gif", "Graphics"},
      {"scan.tif", "Tagged"},  {"scan.tiff", "Tagged"},    {"scan.TIF", "Tagged"},  {"old.bmp", "Bitmaps"},
      {"shot.tga", "Truevision"}, {"shot.TGA", "Truevision"}, {"app.ico", "Icons"}, {"clip.emf", "Enhanced"},
      {"clip.wmf", "Metafiles"}, {"clip.WMF", "Metafiles"},
      {"notes.txt", nullptr},  {"book.pub", nullptr},      {"photo.jpgx", nullptr}, {"jpg", nullptr},
  };
  EXPECT_TRUE(filters.first().startsWith(QLatin1String("All (")));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString name = QLatin1String(c.name);
    EXPECT_EQ(matches(filters.first(), name), c.filter != nullptr);
    int own = 0;
    for (const QString& filter : filters.mid(1))
      if (matches(filter, name)) {
        ++own;
        EXPECT_TRUE(filter.startsWith(QLatin1String(c.filter ? c.filter : "?"))) << filter.toStdString();
      }
    EXPECT_EQ(own, c.filter ? 1 : 0);
  }
}

TEST_F(PageObjectsTest, AddImageAsksWithThePictureFilters) {
  NEEDS_CORPUS();
  ASSERT_TRUE(openDocument(kOnePage));
  prompts_.openAnswers = {QString()};
  window_->objects().addImage();
  ASSERT_FALSE(prompts_.fileQuestions.isEmpty());
  EXPECT_EQ(prompts_.fileQuestions.back().filters, window::pictureFileFilters());
}

// A picture's transparent parts show what lies beneath it on the page panel,
// its opaque parts cover it.
TEST_F(PageObjectsTest, APicturesTransparentPartsShowWhatLiesBeneath) {
  NEEDS_CORPUS();
  ASSERT_TRUE(openDocument(kOnePage));
  QImage under(120, 100, QImage::Format_RGB32);
  under.fill(QColor(220, 30, 30));
  QImage over(120, 100, QImage::Format_ARGB32);
  over.fill(Qt::transparent);
  for (int y = 0; y < over.height(); ++y)
    for (int x = over.width() / 2; x < over.width(); ++x) over.setPixelColor(x, y, QColor(20, 40, 210));
  const QString underPath = tempFile(QStringLiteral("under.png"));
  const QString overPath = tempFile(QStringLiteral("over.png"));
  ASSERT_TRUE(under.save(underPath) && over.save(overPath));
  prompts_.openAnswers = {underPath};
  window_->objects().addImage();
  ASSERT_NE(current(), nullptr);
  const Rect bottom = current()->frame();
  prompts_.openAnswers = {overPath};
  window_->objects().addImage();
  ASSERT_NE(current(), nullptr);
  const Rect top = current()->frame();
  window_->objects().clearSelection();  // no handles in the picture
  ASSERT_TRUE(top.left < bottom.right && top.top < bottom.bottom);  // they overlap

  const QRect area(QPoint(bottom.left, bottom.top), QPoint(top.right, top.bottom));
  QImage shown(area.size(), QImage::Format_RGB32);
  shown.fill(Qt::black);
  {
    QPainter painter(&shown);
    view().scene()->render(&painter, QRectF(shown.rect()), QRectF(area));
  }
  const auto at = [&](int x, int y) { return shown.pixelColor(x - area.left(), y - area.top()); };
  const struct {
    const char* where;
    int x, y;
    QColor expected;
  } cases[] = {
      {"transparent half over the red picture", top.left + 5, top.top + 5, QColor(220, 30, 30)},
      {"opaque half", top.right - 5, top.top + 5, QColor(20, 40, 210)},
      {"red picture alone", bottom.left + 5, bottom.top + 5, QColor(220, 30, 30)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    const QColor pixel = at(c.x, c.y);
    EXPECT_NEAR(pixel.red(), c.expected.red(), 8);
    EXPECT_NEAR(pixel.green(), c.expected.green(), 8);
    EXPECT_NEAR(pixel.blue(), c.expected.blue(), 8);
  }
}
