// The controller's page commands, the showing of a page, and the operations
// on the current page's views: hit test, removal, neighbours, refresh.
#include "PageFiles.h"

#include "document/DocumentController.h"
#include "views/TextBlockView.h"

#include <QGraphicsScene>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using document::DocumentController;

// A view of a given kind at a fixed frame that counts refreshes.
struct ProbeView : views::PageObjectView {
  // `kind` is only ever compared, never cast to: the probe claims a kind
  // for the controller's kind-based choices.
  ProbeView(views::ViewKind kind, const views::Rect& f) : views::PageObjectView(kind), box(f) {}
  views::Rect frame() const override { return box; }
  void refresh() override { ++refreshes; }
  void setVisible(bool on) override { visible = on; }
  views::Rect box;
  int refreshes = 0;
  bool visible = false;
};

class CurrentPage : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(document_test::loadPictureLibraries());
    controller.pageList().setWorkFolder(dir.folder());
  }

  // Appends a page of width x height and makes it current.
  int addPage(int width = 300, int height = 200) {
    const QString tag = QString::number(controller.pageList().count() + 1);
    return controller.pageList().insertPageRecord(
        controller.pageList().count(), dir.pdf(tag + ".pdf"),
        dir.picture(tag + ".page.png", width, height, Qt::white),
        dir.picture(tag + ".thumb.png", width, height, Qt::white), 0);
  }
  ProbeView* addView(int page, views::ViewKind kind, const views::Rect& frame) {
    auto* view = new ProbeView(kind, frame);
    controller.pageList().page(page)->views.emplace_back(view);
    return view;
  }

  document_test::PageFolder dir;
  QGraphicsScene panel;
  DocumentController controller{&panel};
};

TEST_F(CurrentPage, ViewAtFindsTheTopmostViewWithTheEdgesIncluded) {
  EXPECT_EQ(controller.viewAt(5, 5), nullptr);  // no current page
  addPage();
  ProbeView* a = addView(0, views::ViewKind::Picture, {10, 10, 50, 40});
  ProbeView* b = addView(0, views::ViewKind::TextBlock, {30, 20, 90, 60});
  struct Case {
    int x, y;
    views::PageObjectView* found;
  };
  const Case cases[] = {
      {50, 15, a},   {20, 40, a},  // the right and bottom edges belong to the view
      {10, 10, a},   {51, 40, b}, {40, 30, b},  // overlap: the last in list order, drawn on top
      {90, 60, b},   {91, 60, nullptr}, {9, 10, nullptr},
  };
  for (const Case& c : cases) EXPECT_EQ(controller.viewAt(c.x, c.y), c.found) << c.x << "," << c.y;
}

TEST_F(CurrentPage, RemoveViewHandsTheViewBackWithoutDestroyingIt) {
  addPage();
  ProbeView* a = addView(0, views::ViewKind::Picture, {0, 0, 5, 5});
  ProbeView* b = addView(0, views::ViewKind::Picture, {0, 0, 5, 5});
  std::unique_ptr<views::PageObjectView> taken = controller.removeView(a);
  EXPECT_EQ(taken.get(), a);
  ASSERT_EQ(controller.pageList().page(0)->views.size(), 1u);
  EXPECT_EQ(controller.pageList().page(0)->views[0].get(), b);
  EXPECT_EQ(controller.removeView(a), nullptr);  // not in the list any more
}

// Objects are found by their stable id on any page; an object taken off is
// not found, and keeps its id when it is put back, elsewhere too.
TEST_F(CurrentPage, ObjectsAreFoundByTheirStableIdWhileOnAPage) {
  addPage();
  addPage();
  ProbeView* a = addView(0, views::ViewKind::Picture, {0, 0, 5, 5});
  ProbeView* b = addView(1, views::ViewKind::Picture, {0, 0, 5, 5});
  EXPECT_NE(a->id(), 0u);
  EXPECT_NE(a->id(), b->id());
  EXPECT_EQ(controller.viewById(a->id()), a);
  EXPECT_EQ(controller.viewById(b->id()), b);
  EXPECT_EQ(controller.viewById(0), nullptr);

  const views::ObjectId id = a->id();
  QSignalSpy leaving(&controller, &DocumentController::viewLeaving);
  std::unique_ptr<views::PageObjectView> taken = controller.takeView(a);
  ASSERT_EQ(taken.get(), a);
  ASSERT_EQ(leaving.size(), 1);
  EXPECT_EQ(leaving[0][0].value<views::PageObjectView*>(), a);
  EXPECT_EQ(controller.viewById(id), nullptr);
  controller.putView(1, 0, std::move(taken));
  EXPECT_EQ(controller.viewById(id), a);
  EXPECT_EQ(controller.placeOf(a).page, 1);
}

TEST_F(CurrentPage, NeighboursWithinTheSelectionMarginAreRefreshed) {
  addPage();
  ProbeView* centre = addView(0, views::ViewKind::TextBlock, {100, 100, 200, 200});
  // Both frames grow by 8: 200 + 8 meets 216 - 8.
  ProbeView* touching = addView(0, views::ViewKind::TextBlock, {216, 100, 300, 200});
  ProbeView* apart = addView(0, views::ViewKind::TextBlock, {217, 100, 300, 200});
  ProbeView* above = addView(0, views::ViewKind::TextBlock, {150, 20, 180, 84});
  ProbeView* picture = addView(0, views::ViewKind::Picture, {120, 120, 130, 130});

  controller.repaintNeighbours(centre);
  EXPECT_EQ(centre->refreshes, 0);
  EXPECT_EQ(touching->refreshes, 1);
  EXPECT_EQ(apart->refreshes, 0);
  EXPECT_EQ(above->refreshes, 1);
  EXPECT_EQ(picture->refreshes, 0);  // only text blocks

  controller.repaintNeighbours(views::Rect{100, 100, 200, 200});
  EXPECT_EQ(centre->refreshes, 1);  // a rectangle has no view to leave out
  EXPECT_EQ(touching->refreshes, 2);
  EXPECT_EQ(apart->refreshes, 0);

  controller.refreshTextBlocks();
  EXPECT_EQ(apart->refreshes, 1);
  EXPECT_EQ(picture->refreshes, 0);
}

TEST_F(CurrentPage, ShowingAPageSwapsTheVisibleViews) {
  addPage(300, 200);
  addPage(120, 80);
  ProbeView* first = addView(0, views::ViewKind::Picture, {0, 0, 5, 5});
  ProbeView* second = addView(1, views::ViewKind::Picture, {0, 0, 5, 5});

  controller.showPageObjects(0);
  EXPECT_EQ(controller.pageList().currentPage(), 0);
  EXPECT_EQ(controller.cursor(), 0);
  EXPECT_TRUE(first->visible);
  EXPECT_FALSE(second->visible);

  controller.showPageObjects(1);
  EXPECT_EQ(controller.cursor(), 1);
  EXPECT_FALSE(first->visible);
  EXPECT_TRUE(second->visible);
  EXPECT_EQ(second->refreshes, 1);
}

// The window's selection hears of a page about to be shown before its
// views show, and of every view that leaves with its page.
TEST_F(CurrentPage, ShowingAPageAndLosingOneAreToldFirst) {
  addPage();
  ProbeView* view = addView(0, views::ViewKind::Picture, {0, 0, 5, 5});
  bool shownWhenTold = true;
  QObject::connect(&controller, &DocumentController::pageShowing, [&] { shownWhenTold = view->visible; });
  QSignalSpy showing(&controller, &DocumentController::pageShowing);
  controller.showPageObjects(0);
  ASSERT_EQ(showing.size(), 1);
  EXPECT_EQ(showing[0][0].toInt(), 0);
  EXPECT_FALSE(shownWhenTold);
  EXPECT_TRUE(view->visible);
}

TEST_F(CurrentPage, PageCommandsKeepThePageCountInStep) {
  // Without a page the blank page is 612 x 792.
  EXPECT_EQ(controller.insertPage(), 0);
  EXPECT_EQ(controller.pageCount(), 1);
  EXPECT_EQ(controller.pageList().page(0)->pageWidth, 612);
  EXPECT_EQ(controller.pageList().page(0)->pageHeight, 792);

  addPage(300, 200);
  controller.pageList().setCurrentPage(1);
  EXPECT_EQ(controller.insertPage(), 2);  // the size of the current page
  EXPECT_EQ(controller.pageList().page(2)->pageWidth, 300);
  EXPECT_EQ(controller.pageCount(), 2);  // the added record is not a command

  EXPECT_EQ(controller.movePageUp(), 1);
  controller.pageList().setCurrentPage(1);
  EXPECT_EQ(controller.movePageDown(), 2);

  ProbeView* doomed = addView(1, views::ViewKind::Picture, {0, 0, 5, 5});
  QSignalSpy leaving(&controller, &DocumentController::viewLeaving);
  EXPECT_EQ(controller.deletePage(), 1);
  EXPECT_EQ(controller.pageCount(), 1);
  ASSERT_EQ(leaving.size(), 1);  // it went with its page
  EXPECT_EQ(leaving[0][0].value<views::PageObjectView*>(), doomed);
}

}  // namespace
