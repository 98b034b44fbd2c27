// The views of the page shown over the document's items: showing a page,
// hit tests, views following what the document does to its items and
// pages; and the controller's operations on items by id and its page
// commands, with the signals they give.
#include "../document/PageFiles.h"

#include "document/DocumentController.h"
#include "document/EditSteps.h"
#include "views/PageViews.h"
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
    const views::PageObjectView* view = shown.viewAt(x, y);
    return view ? view->id() : 0;
  }

  document_test::PageFolder dir;
  QGraphicsScene panel;
  DocumentController controller;
  views::PageViews shown{controller, &panel};
  int pictures = 0;
};

TEST_F(CurrentPage, ViewAtFindsTheTopmostViewWithTheEdgesIncluded) {
  EXPECT_EQ(shown.viewAt(5, 5), nullptr);  // no page shown
  addPage();
  // Page pixels; the panel shows them 10 pixels further right and down.
  const ItemId a = addPicture(0, {0, 0, 40, 30});
  const ItemId b = addText(0, {20, 10, 80, 50});
  shown.showPage(0);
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

  QSignalSpy leaving(&shown, &views::PageViews::viewLeaving);
  shown.showPage(0);
  EXPECT_EQ(controller.pageList().currentPage(), 0);
  EXPECT_EQ(controller.cursor(), 0);
  ASSERT_EQ(shown.views().size(), 1u);
  const views::PageObjectView* view = shown.views()[0].get();
  EXPECT_EQ(view->id(), picture);
  ASSERT_TRUE(view->isPicture());
  EXPECT_EQ(view->frame(), (Rect{15, 16, 55, 46}));
  EXPECT_TRUE(view->asPicture()->container->isVisible());
  EXPECT_EQ(shown.viewById(text), nullptr);  // not on the page shown
  EXPECT_TRUE(leaving.isEmpty());

  shown.showPage(1);
  EXPECT_EQ(controller.cursor(), 1);
  ASSERT_EQ(leaving.size(), 1);  // the first page's view went
  ASSERT_EQ(shown.views().size(), 1u);
  const views::TextBlockView* block = shown.views()[0]->asTextBlock();
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->id(), text);
  EXPECT_EQ(block->edit->text(), QStringLiteral("second page"));
  EXPECT_TRUE(block->edit->isVisible());
  EXPECT_EQ(shown.viewById(picture), nullptr);
  // The items stay on their pages.
  EXPECT_EQ(controller.itemById(picture)->frame(), (Rect{5, 6, 45, 36}));
}

// A view writes what the user does to it into its item: moves, turns and
// typing reach the document, which the pipelines read.
TEST_F(CurrentPage, ViewsWriteTheirChangesIntoTheirItems) {
  addPage();
  const ItemId text = addText(0, {20, 20, 120, 60}, QString());
  const ItemId picture = addPicture(0, {150, 20, 190, 50});
  shown.showPage(0);
  views::PageObjectView* block = shown.viewById(text);
  views::PageObjectView* image = shown.viewById(picture);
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
  shown.showPage(0);
  ASSERT_NE(shown.viewById(a), nullptr);

  QSignalSpy leaving(&shown, &views::PageViews::viewLeaving);
  std::unique_ptr<document::PageItem> taken = controller.takeItem(a);
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(taken->id(), a);
  ASSERT_EQ(leaving.size(), 1);  // its view went
  EXPECT_TRUE(shown.views().empty());
  EXPECT_EQ(controller.itemById(a), nullptr);
  EXPECT_EQ(controller.takeItem(a), nullptr);  // not on a page any more

  // Put on a page not shown: no view, until that page is shown.
  EXPECT_EQ(controller.putItem(1, 0, std::move(taken))->id(), a);
  EXPECT_EQ(shown.viewById(a), nullptr);
  EXPECT_EQ(controller.placeOf(a).page, 1);
  EXPECT_EQ(controller.placeOf(a).position, 0u);
  shown.showPage(1);
  ASSERT_EQ(shown.views().size(), 2u);
  EXPECT_EQ(shown.views()[0]->id(), a);
  EXPECT_EQ(shown.views()[1]->id(), b);
}

// The views follow what the document does to its items, as an undo step
// does it: a placement and a text shown again, an item leaving and coming
// back in its place of the stacking order. The document tells of an item
// leaving while it is still on its page.
TEST_F(CurrentPage, ViewsFollowWhatTheDocumentDoesToTheItemsOfThePageShown) {
  addPage();
  const ItemId picture = addPicture(0, {0, 0, 40, 30});
  const ItemId text = addText(0, {50, 50, 150, 90}, QStringLiteral("old words"));
  shown.showPage(0);
  ASSERT_EQ(shown.views().size(), 2u);

  ASSERT_TRUE(controller.placeItem(picture, {20, 30, 60, 60}, 0));
  EXPECT_EQ(shown.viewById(picture)->frame(), (Rect{30, 40, 70, 70}));

  std::unique_ptr<document::PageItem> words = document::newTextItem({0, 0, 100, 40});
  words->text()->setText(QStringLiteral("new words"));
  ASSERT_TRUE(controller.setItemText(text, document::textContent(*words)));
  EXPECT_EQ(shown.viewById(text)->asTextBlock()->edit->text(), QStringLiteral("new words"));

  bool onPageWhenTold = false;
  QObject::connect(&controller, &DocumentController::itemRemoving,
                   [&](ItemId id) { onPageWhenTold = controller.itemById(id) != nullptr; });
  QSignalSpy removing(&controller, &DocumentController::itemRemoving);
  QSignalSpy leaving(&shown, &views::PageViews::viewLeaving);
  std::unique_ptr<document::PageItem> taken = controller.takeItem(picture);
  ASSERT_EQ(removing.size(), 1);
  EXPECT_TRUE(onPageWhenTold);
  ASSERT_EQ(leaving.size(), 1);
  EXPECT_EQ(shown.viewById(picture), nullptr);

  QSignalSpy added(&controller, &DocumentController::itemAdded);
  controller.putItem(0, 0, std::move(taken));
  ASSERT_EQ(added.size(), 1);
  EXPECT_EQ(added[0][0].toInt(), 0);
  ASSERT_EQ(shown.views().size(), 2u);
  EXPECT_EQ(shown.views()[0]->id(), picture);  // beneath the text again
  const auto* image = shown.views()[0]->asPicture();
  const auto* block = shown.views()[1]->asTextBlock();
  EXPECT_LT(image->container->zValue(), block->edit->window->zValue());
  EXPECT_EQ(viewIdAt(40, 50), picture);
}

// What changes the pages tells of it; the views of the page shown go with
// a page inserted or taken out and with the document closed.
TEST_F(CurrentPage, PageChangesAreToldAndDropTheViews) {
  addPage();
  addPage();
  addPicture(1, {0, 0, 5, 5});
  shown.showPage(1);
  EXPECT_EQ(shown.shownPage(), 1);
  QSignalSpy inserted(&controller, &DocumentController::pageInserted);
  QSignalSpy removing(&controller, &DocumentController::pageRemoving);
  QSignalSpy moved(&controller, &DocumentController::pageMoved);

  EXPECT_EQ(controller.insertPage(), 2);
  ASSERT_EQ(inserted.size(), 1);
  EXPECT_EQ(inserted[0][0].toInt(), 2);
  EXPECT_TRUE(shown.views().empty());
  EXPECT_EQ(shown.shownPage(), -1);

  controller.setCurrentPage(2);
  EXPECT_EQ(controller.movePageUp(), 1);
  ASSERT_EQ(moved.size(), 1);
  EXPECT_EQ(moved[0][0].toInt(), 2);
  EXPECT_EQ(moved[0][1].toInt(), 1);

  shown.showPage(2);  // the page with the picture
  ASSERT_EQ(shown.views().size(), 1u);
  std::unique_ptr<document::PageRecord> taken = controller.takePage(2);
  ASSERT_NE(taken, nullptr);
  ASSERT_EQ(removing.size(), 1);
  EXPECT_EQ(removing[0][0].toInt(), 2);
  EXPECT_TRUE(shown.views().empty());
  EXPECT_EQ(controller.putPage(0, std::move(taken)), 0);
  EXPECT_EQ(inserted.size(), 2);

  shown.showPage(0);
  ASSERT_EQ(shown.views().size(), 1u);
  QSignalSpy dropping(&shown, &views::PageViews::viewsDropping);
  controller.closeDocument();
  EXPECT_EQ(dropping.size(), 1);
  EXPECT_TRUE(shown.views().empty());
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
    EXPECT_EQ(views::meetAroundSelection(centre, c.other), c.meets) << c.other.left << "," << c.other.bottom;
}

// The window's selection hears of a page about to be shown before its
// views are made, and of every view that leaves with its page.
TEST_F(CurrentPage, ShowingAPageAndLosingOneAreToldFirst) {
  addPage();
  addPicture(0, {0, 0, 5, 5});
  bool viewsWhenTold = true;
  QObject::connect(&shown, &views::PageViews::pageShowing,
                   [&] { viewsWhenTold = !shown.views().empty(); });
  QSignalSpy showing(&shown, &views::PageViews::pageShowing);
  shown.showPage(0);
  ASSERT_EQ(showing.size(), 1);
  EXPECT_EQ(showing[0][0].toInt(), 0);
  EXPECT_FALSE(viewsWhenTold);
  EXPECT_EQ(shown.views().size(), 1u);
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
  shown.showPage(1);
  const views::PageObjectView* view = shown.viewById(doomed);
  ASSERT_NE(view, nullptr);
  QSignalSpy leaving(&shown, &views::PageViews::viewLeaving);
  EXPECT_EQ(controller.deletePage(), 1);
  EXPECT_EQ(controller.pageCount(), 1);
  ASSERT_EQ(leaving.size(), 1);  // it went with its page
  EXPECT_EQ(leaving[0][0].value<views::PageObjectView*>(), view);
  EXPECT_EQ(controller.itemById(doomed), nullptr);
}

}  // namespace
