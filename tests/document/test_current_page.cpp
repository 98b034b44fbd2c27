// The controller's page commands, the showing of a page with views of its
// items, and the operations on items by id: hit test, taking and putting
// back, neighbours.
#include "PageFiles.h"

#include "document/DocumentController.h"
#include "views/PictureView.h"
#include "views/TextBlockView.h"

#include <QGraphicsScene>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using document::DocumentController;
using document::ItemId;
using document::Rect;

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
  // A text item or a picture item at `frame` (page pixels) on top of page
  // `page`'s others; its id.
  ItemId addText(int page, const Rect& frame, const QString& text = QStringLiteral("words")) {
    std::unique_ptr<document::PageItem> item = document::newTextItem(frame);
    item->text()->setText(text);
    const ItemId id = item->id();
    controller.pageList().page(page)->items.push_back(std::move(item));
    return id;
  }
  ItemId addPicture(int page, const Rect& frame) {
    const QString file = dir.picture(QStringLiteral("item%1.png").arg(++pictures), 16, 12, Qt::blue);
    auto item = std::make_unique<document::PageItem>(file, frame);
    const ItemId id = item->id();
    controller.pageList().page(page)->items.push_back(std::move(item));
    return id;
  }
  ItemId viewIdAt(int x, int y) const {
    const views::PageObjectView* view = controller.viewAt(x, y);
    return view ? view->id() : 0;
  }

  document_test::PageFolder dir;
  QGraphicsScene panel;
  DocumentController controller{&panel};
  int pictures = 0;
};

TEST_F(CurrentPage, ViewAtFindsTheTopmostViewWithTheEdgesIncluded) {
  EXPECT_EQ(controller.viewAt(5, 5), nullptr);  // no page shown
  addPage();
  // Page pixels; the panel shows them 10 pixels further right and down.
  const ItemId a = addPicture(0, {0, 0, 40, 30});
  const ItemId b = addText(0, {20, 10, 80, 50});
  controller.showPageObjects(0);
  struct Case {
    int x, y;
    ItemId found;
  };
  const Case cases[] = {
      {50, 15, a},   {20, 40, a},  // the right and bottom edges belong to the view
      {10, 10, a},   {51, 40, b}, {40, 30, b},  // overlap: the last in stacking order, drawn on top
      {90, 60, b},   {91, 60, 0}, {9, 10, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(viewIdAt(c.x, c.y), c.found) << c.x << "," << c.y;
}

TEST_F(CurrentPage, ShowingAPageMakesViewsOfItsItemsAndDropsThePreviousOnes) {
  addPage(300, 200);
  addPage(120, 80);
  const ItemId picture = addPicture(0, {5, 6, 45, 36});
  const ItemId text = addText(1, {1, 2, 101, 42}, QStringLiteral("second page"));

  QSignalSpy leaving(&controller, &DocumentController::viewLeaving);
  controller.showPageObjects(0);
  EXPECT_EQ(controller.pageList().currentPage(), 0);
  EXPECT_EQ(controller.cursor(), 0);
  ASSERT_EQ(controller.shownViews().size(), 1u);
  const views::PageObjectView* shown = controller.shownViews()[0].get();
  EXPECT_EQ(shown->id(), picture);
  ASSERT_TRUE(shown->isPicture());
  EXPECT_EQ(shown->frame(), (Rect{15, 16, 55, 46}));
  EXPECT_TRUE(shown->asPicture()->container->isVisible());
  EXPECT_EQ(controller.viewById(text), nullptr);  // not on the page shown
  EXPECT_TRUE(leaving.isEmpty());

  controller.showPageObjects(1);
  EXPECT_EQ(controller.cursor(), 1);
  ASSERT_EQ(leaving.size(), 1);  // the first page's view went
  ASSERT_EQ(controller.shownViews().size(), 1u);
  const views::TextBlockView* block = controller.shownViews()[0]->asTextBlock();
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->id(), text);
  EXPECT_EQ(block->edit->text(), QStringLiteral("second page"));
  EXPECT_TRUE(block->edit->isVisible());
  EXPECT_EQ(controller.viewById(picture), nullptr);
  // The items stay on their pages.
  EXPECT_EQ(controller.itemById(picture)->frame(), (Rect{5, 6, 45, 36}));
}

// A view writes what the user does to it into its item: moves, turns and
// typing reach the document, which the pipelines read.
TEST_F(CurrentPage, ViewsWriteTheirChangesIntoTheirItems) {
  addPage();
  const ItemId text = addText(0, {20, 20, 120, 60}, QString());
  const ItemId picture = addPicture(0, {150, 20, 190, 50});
  controller.showPageObjects(0);
  views::PageObjectView* block = controller.viewById(text);
  views::PageObjectView* image = controller.viewById(picture);
  ASSERT_TRUE(block && image);

  block->setFrame({40, 50, 140, 90}, nullptr);
  EXPECT_EQ(controller.itemById(text)->frame(), (Rect{30, 40, 130, 80}));
  block->rotate(90);
  EXPECT_EQ(controller.itemById(text)->rotation, 90);
  EXPECT_EQ(controller.itemById(text)->frame().width(), 40);
  block->asTextBlock()->edit->setText(QStringLiteral("typed"));
  EXPECT_EQ(controller.itemById(text)->text()->text(), QStringLiteral("typed"));

  image->moveTo({110, 110, 150, 140});
  EXPECT_EQ(controller.itemById(picture)->frame(), (Rect{100, 100, 140, 130}));

  // A change made to an item by the document shows once the view is told.
  controller.itemById(picture)->setFrame({0, 0, 40, 30});
  image->showItem();
  EXPECT_EQ(image->frame(), (Rect{10, 10, 50, 40}));
}

// Items are found by their stable id on any page; an item taken off is not
// found, and keeps its id when it is put back, elsewhere too.
TEST_F(CurrentPage, ItemsAreFoundByTheirStableIdWhileOnAPage) {
  addPage();
  addPage();
  const ItemId a = addPicture(0, {0, 0, 5, 5});
  const ItemId b = addPicture(1, {0, 0, 5, 5});
  EXPECT_NE(a, 0u);
  EXPECT_NE(a, b);
  EXPECT_EQ(controller.itemById(b), controller.pageList().page(1)->items[0].get());
  EXPECT_EQ(controller.itemById(0), nullptr);
  controller.showPageObjects(0);
  ASSERT_NE(controller.viewById(a), nullptr);

  QSignalSpy leaving(&controller, &DocumentController::viewLeaving);
  std::unique_ptr<document::PageItem> taken = controller.takeItem(a);
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(taken->id(), a);
  ASSERT_EQ(leaving.size(), 1);  // its view went
  EXPECT_TRUE(controller.shownViews().empty());
  EXPECT_EQ(controller.itemById(a), nullptr);
  EXPECT_EQ(controller.takeItem(a), nullptr);  // not on a page any more

  // Put on a page not shown: no view, until that page is shown.
  EXPECT_EQ(controller.putItem(1, 0, std::move(taken)), nullptr);
  EXPECT_EQ(controller.placeOf(a).page, 1);
  EXPECT_EQ(controller.placeOf(a).position, 0u);
  controller.showPageObjects(1);
  ASSERT_EQ(controller.shownViews().size(), 2u);
  EXPECT_EQ(controller.shownViews()[0]->id(), a);
  EXPECT_EQ(controller.shownViews()[1]->id(), b);
}

TEST(SelectionMargin, FramesMeetWhenTheirGrownFramesTouch) {
  // Both frames grow by 8: 200 + 8 meets 216 - 8.
  struct Case {
    Rect other;
    bool meets;
  };
  const Rect centre{100, 100, 200, 200};
  const Case cases[] = {
      {{216, 100, 300, 200}, true},  {{217, 100, 300, 200}, false},
      {{150, 20, 180, 84}, true},    {{150, 20, 180, 83}, false},
      {{120, 120, 130, 130}, true},  // inside
  };
  for (const Case& c : cases)
    EXPECT_EQ(document::meetAroundSelection(centre, c.other), c.meets) << c.other.left << "," << c.other.bottom;
}

// The window's selection hears of a page about to be shown before its
// views are made, and of every view that leaves with its page.
TEST_F(CurrentPage, ShowingAPageAndLosingOneAreToldFirst) {
  addPage();
  addPicture(0, {0, 0, 5, 5});
  bool viewsWhenTold = true;
  QObject::connect(&controller, &DocumentController::pageShowing,
                   [&] { viewsWhenTold = !controller.shownViews().empty(); });
  QSignalSpy showing(&controller, &DocumentController::pageShowing);
  controller.showPageObjects(0);
  ASSERT_EQ(showing.size(), 1);
  EXPECT_EQ(showing[0][0].toInt(), 0);
  EXPECT_FALSE(viewsWhenTold);
  EXPECT_EQ(controller.shownViews().size(), 1u);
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

  const ItemId doomed = addPicture(1, {0, 0, 5, 5});
  controller.showPageObjects(1);
  const views::PageObjectView* view = controller.viewById(doomed);
  ASSERT_NE(view, nullptr);
  QSignalSpy leaving(&controller, &DocumentController::viewLeaving);
  EXPECT_EQ(controller.deletePage(), 1);
  EXPECT_EQ(controller.pageCount(), 1);
  ASSERT_EQ(leaving.size(), 1);  // it went with its page
  EXPECT_EQ(leaving[0][0].value<views::PageObjectView*>(), view);
  EXPECT_EQ(controller.itemById(doomed), nullptr);
}

}  // namespace
