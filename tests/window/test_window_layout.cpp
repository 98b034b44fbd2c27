// The window's layout as people change it, and its context menus: the
// window fits its screen and can be made small (the ribbon scrolls); the
// thumbnail pane hides, shows and widens with its thumbnails; a right click
// on an object, the page or a thumbnail offers that object's, page's or
// thumbnail's commands.
#include "WindowFixture.h"

#include "document/DocumentController.h"
#include "shell/window/ContextMenus.h"
#include "shell/window/ObjectEditing.h"
#include "shell/window/PageCommands.h"
#include "shell/window/ThumbnailList.h"
#include "views/PageViews.h"
#include "views/TextBlockView.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QToolButton>

namespace {

using namespace windowtest;

class WindowLayout : public WindowTest {
 protected:
  document::DocumentController& controller() { return window_->controller(); }
  views::PageViews& pageViews() { return window_->pageViews(); }
  views::PageObjectView* current() { return window_->objects().currentView(); }
  QSplitter* body() { return window_->findChild<QSplitter*>(QStringLiteral("body")); }

  // A right click at page-panel point `p` of the page area, or at the
  // centre of thumbnail `row`: the menu it shows (null for none).
  QMenu* menuOnPage(QPoint p) {
    QWidget* viewport = window_->pageView()->viewport();
    const QPoint local = window_->pageView()->mapFromScene(QPointF(p) + QPointF(0.5, 0.5));
    QContextMenuEvent event(QContextMenuEvent::Mouse, local, viewport->mapToGlobal(local));
    QApplication::sendEvent(viewport, &event);
    return window_->contextMenus().shownMenu();
  }
  QMenu* menuOnThumbnail(int row) {
    QListView& list = *window_->thumbnailList();
    const QPoint local = list.visualRect(list.model()->index(row, 0)).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, local, list.viewport()->mapToGlobal(local));
    QApplication::sendEvent(list.viewport(), &event);
    return window_->contextMenus().shownMenu();
  }
  static QAction* entry(QMenu* menu, const char* text) {
    for (QAction* action : menu->actions())
      if (action->text() == QLatin1String(text)) return action;
    return nullptr;
  }
  // The entries of `menu` by text, each marked + when enabled, - when not.
  static QStringList entries(QMenu* menu) {
    QStringList shown;
    for (const QAction* action : menu->actions())
      if (!action->isSeparator()) shown << (action->isEnabled() ? "+" : "-") + action->text();
    return shown;
  }
  void closeMenu() {
    if (QMenu* menu = window_->contextMenus().shownMenu()) menu->close();
    QCoreApplication::processEvents();
  }
  size_t stackingPlace(document::ItemId id) { return controller().placeOf(id).position; }
};

#define NEEDS_CORPUS() \
  if (!corpusPresent()) GTEST_SKIP() << "corpus not found at " QUILLMARK_CORPUS

// The window opens within the screen whatever its size (the offscreen
// screen is 800 x 600, smaller than the window used to insist on), and can
// be made as small as its minimum: the ribbon's groups then scroll sideways,
// with the ribbon as tall as it needs for the scroll bar, and no taller when
// everything fits.
TEST_F(WindowLayout, TheWindowFitsItsScreenAndTheRibbonScrollsWhenNarrow) {
  MainWindow& w = makeWindow();
  const QRect available = w.screen()->availableGeometry();
  EXPECT_TRUE(available.contains(w.frameGeometry())) << w.frameGeometry().width() << "x" << w.frameGeometry().height();
  EXPECT_LE(w.minimumWidth(), 480);
  EXPECT_LE(w.minimumHeight(), 360);

  QScrollArea* page = nullptr;  // the EDIT tab's, the widest
  for (QScrollArea* each : w.findChildren<QScrollArea*>(QStringLiteral("ribbonPage")))
    if (each->isVisible()) page = each;
  ASSERT_NE(page, nullptr);
  w.resize(1400, 800);
  QCoreApplication::processEvents();
  EXPECT_FALSE(page->horizontalScrollBar()->isVisible());
  const int fittingHeight = page->height();

  w.resize(w.minimumSize());
  QCoreApplication::processEvents();
  EXPECT_EQ(w.size(), w.minimumSize());
  EXPECT_TRUE(page->horizontalScrollBar()->isVisible());
  EXPECT_GT(page->horizontalScrollBar()->maximum(), 0);
  EXPECT_GT(page->height(), fittingHeight);  // room for the bar, none taken from the buttons
  EXPECT_GE(page->viewport()->height(), page->widget()->minimumSizeHint().height());
  EXPECT_LT(w.statusBar()->geometry().bottom(), w.height());

  w.resize(1400, 800);
  QCoreApplication::processEvents();
  EXPECT_EQ(page->height(), fittingHeight);
}

TEST(ThumbnailSizes, ThumbnailsFillThePaneUpToThreeTimesTheirSize) {
  struct Case {
    int width;
    QSize box;
  };
  // At the pane's narrowest, the size the thumbnails are made at.
  const Case cases[] = {{174, {72, 96}}, {150, {72, 96}}, {0, {72, 96}}, {228, {126, 168}}, {420, {216, 288}}};
  for (const Case& c : cases) EXPECT_EQ(window::ThumbnailList::thumbnailBox(c.width), c.box) << c.width;
}

// The pane hides and shows with its button, closes when dragged against
// the window's edge (the button follows), comes back at its narrowest, and
// its thumbnails grow as it is widened.
TEST_F(WindowLayout, TheThumbnailPaneHidesShowsAndWidensWithItsThumbnails) {
  NEEDS_CORPUS();
  ASSERT_TRUE(openDocument(kThreePages));
  window_->resize(1200, 780);
  QCoreApplication::processEvents();
  QListView& list = *window_->thumbnailList();
  QToolButton& button = *ribbon().thumbnailsButton;
  ASSERT_TRUE(button.isChecked());
  ASSERT_TRUE(list.isVisible());

  button.click();
  EXPECT_FALSE(list.isVisible());
  EXPECT_FALSE(button.isChecked());
  button.click();
  EXPECT_TRUE(list.isVisible());

  body()->setSizes({0, 1200});  // as a drag against the edge leaves it
  emit body()->splitterMoved(0, 1);
  EXPECT_FALSE(button.isChecked());
  button.click();
  QCoreApplication::processEvents();
  EXPECT_TRUE(button.isChecked());
  EXPECT_GE(body()->sizes().value(0), window::ThumbnailList::kMinimumWidth);

  const QSize narrow = list.iconSize();
  body()->setSizes({window::ThumbnailList::kMaximumWidth, 780});
  QCoreApplication::processEvents();
  EXPECT_GT(list.iconSize().width(), narrow.width());
  EXPECT_EQ(list.iconSize(), window::ThumbnailList::thumbnailBox(list.viewport()->width()));
  // The thumbnail drawn fills its box: wider than the page's 72 pixels.
  const QImage shown = list.viewport()->grab(list.visualRect(list.model()->index(0, 0))).toImage();
  int left = shown.width(), right = -1;
  for (int x = 0; x < shown.width(); ++x)
    for (int y = 0; y < shown.height(); ++y)
      if (shown.pixelColor(x, y).lightness() < 200) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
  EXPECT_GT(right - left, 100);
}

// A right click on an object selects it and offers its commands, each
// enabled as the command is; Bring Forward and Send Backward change the
// stacking order as one step each, which Undo takes back. On the page
// without an object only Paste is there to use.
TEST_F(WindowLayout, TheObjectMenuSelectsTheObjectAndRunsItsCommands) {
  NEEDS_CORPUS();
  ASSERT_TRUE(openDocument(kThreePages));
  const views::ViewList& list = pageViews().views();
  ASSERT_GE(list.size(), 2u);
  views::PageObjectView* bottom = list.front().get();
  const document::ItemId id = bottom->id();
  const views::Rect f = bottom->frame();
  // A point of the bottom object that no other object covers.
  QPoint at;
  bool found = false;
  for (int y = f.top + 1; y < f.bottom && !found; y += 3)
    for (int x = f.left + 1; x < f.right && !found; x += 3)
      if (pageViews().viewAt(x, y) == bottom) {
        at = QPoint(x, y);
        found = true;
      }
  ASSERT_TRUE(found) << "the bottom object is covered everywhere";

  QMenu* menu = menuOnPage(at);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(current(), bottom);
  EXPECT_TRUE(bottom->selected);
  const QString rotate = ribbon().rotateButton->isEnabled() ? "+Rotate" : "-Rotate";
  EXPECT_EQ(entries(menu), (QStringList{"+Cut", "+Copy", "-Paste", "+Remove", rotate, "+Bring Forward",
                                        "-Send Backward"}));

  const int steps = controller().history().count();
  entry(menu, "Bring Forward")->trigger();
  closeMenu();
  EXPECT_EQ(stackingPlace(id), 1u);
  EXPECT_EQ(controller().history().count(), steps + 1);
  ASSERT_NE(current(), nullptr);
  EXPECT_EQ(current()->id(), id);  // still the one selected
  EXPECT_EQ(pageViews().views()[1]->id(), id);
  controller().history().undo();
  EXPECT_EQ(stackingPlace(id), 0u);
  controller().history().redo();
  EXPECT_EQ(stackingPlace(id), 1u);

  menu = menuOnPage(at);
  ASSERT_NE(menu, nullptr);
  entry(menu, "Send Backward")->trigger();
  closeMenu();
  EXPECT_EQ(stackingPlace(id), 0u);

  menu = menuOnPage(at);
  entry(menu, "Copy")->trigger();
  closeMenu();
  // Off every object: nothing selected, Paste alone.
  const document::PageRecord* page = controller().pageList().current();
  QPoint empty(-1, -1);
  for (int y = 12; y < page->pageHeight && empty.x() < 0; y += 7)
    for (int x = 12; x < page->pageWidth && empty.x() < 0; x += 7)
      if (!pageViews().viewAt(x, y)) empty = QPoint(x, y);
  ASSERT_GE(empty.x(), 0);
  window_->objects().clearSelection();
  menu = menuOnPage(empty);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(entries(menu), (QStringList{"-Cut", "-Copy", "+Paste", "-Remove", "-Rotate", "-Bring Forward",
                                        "-Send Backward"}));
  const size_t before = page->items.size();
  entry(menu, "Paste")->trigger();
  closeMenu();
  EXPECT_EQ(controller().pageList().current()->items.size(), before + 1);

  // Paste follows what the system clipboard holds: text from elsewhere
  // pastes, an empty clipboard does not.
  for (const bool text : {false, true}) {
    SCOPED_TRACE(text ? "text" : "empty");
    if (text) QGuiApplication::clipboard()->setText(QStringLiteral("From elsewhere"));
    else QGuiApplication::clipboard()->clear();
    window_->objects().clearSelection();
    menu = menuOnPage(empty);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(entries(menu).at(2), text ? "+Paste" : "-Paste");
    closeMenu();
  }
}

// A right click on a thumbnail shows its page and offers the page
// commands, enabled as they are for that page.
TEST_F(WindowLayout, TheThumbnailMenuShowsItsPageAndRunsThePageCommands) {
  NEEDS_CORPUS();
  ASSERT_TRUE(openDocument(kThreePages));
  const int pages = controller().pageList().count();
  ASSERT_GE(pages, 2);
  QMenu* menu = menuOnThumbnail(pages - 1);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(window_->pages().selectedPage(), pages - 1);
  EXPECT_EQ(entries(menu), (QStringList{"+Insert Page", "+Delete Page", "+Move Up", "-Move Down"}));
  entry(menu, "Move Up")->trigger();
  closeMenu();
  EXPECT_EQ(window_->pages().selectedPage(), pages - 2);

  menu = menuOnThumbnail(0);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(entries(menu), (QStringList{"+Insert Page", "+Delete Page", "-Move Up", "+Move Down"}));
  entry(menu, "Insert Page")->trigger();
  closeMenu();
  EXPECT_EQ(controller().pageList().count(), pages + 1);
  EXPECT_EQ(window_->pages().selectedPage(), 1);
}

}  // namespace
