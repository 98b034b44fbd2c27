// Page records (framed page picture, thumbnail, files, point conversion) and
// the page list with its thumbnail model: insert, blank pages, delete, move.
#include "PageFiles.h"

#include "document/PageRecord.h"
#include "document/PageList.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <vector>

namespace {

using document::PageRecord;
using document::PageList;
using document::ThumbnailModel;
using document_test::PageFolder;

// A picture item over a file of its own in `dir`: the file goes with it.
std::unique_ptr<document::PageItem> pictureItem(const PageFolder& dir, const QString& name) {
  return std::make_unique<document::PageItem>(dir.picture(name, 8, 8, Qt::green), document::Rect{0, 0, 8, 8});
}

// Each test gets a PageFolder of its own. A failed assertion in SetUp makes GoogleTest skip the
// test body, so no picture is read or scaled when the libraries did not load.
class PageRecords : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(document_test::loadPictureLibraries()); }
  PageFolder dir;
};

TEST_F(PageRecords, FramedPictureAndThumbnailFromTheFiles) {
  const QString image = dir.picture("p.page.png", 612, 792, Qt::red);
  const QString thumb = dir.picture("p.thumb.png", 300, 400, Qt::blue);
  const QString pdf = dir.pdf("p.pdf");
  PageRecord record(pdf, image, thumb, 72, 96, false);

  // The framed picture is the page plus 10 pixels on both sides of each axis: 612 + 20 = 632 and
  // 792 + 20 = 812. pageWidth and pageHeight keep the size without the frame.
  ASSERT_EQ(record.pagePicture().size(), QSize(632, 812));
  EXPECT_EQ(record.pageWidth, 612);
  EXPECT_EQ(record.pageHeight, 792);
  // The grey frame is 10 pixels wide on every side; the page starts inside it.
  for (const QPoint p : {QPoint(0, 0), QPoint(9, 400), QPoint(631, 811), QPoint(300, 802)})
    EXPECT_EQ(record.pagePicture().pixelColor(p), QColor(217, 217, 217)) << p.x() << "," << p.y();
  // These are the first and last pixels of the page inside the frame: 10 + 612 - 1 = 621 across
  // and 10 + 792 - 1 = 801 down. One step further out is already grey.
  for (const QPoint p : {QPoint(10, 10), QPoint(621, 801)})
    EXPECT_EQ(record.pagePicture().pixelColor(p), QColor(Qt::red)) << p.x() << "," << p.y();

  // 300 x 400 shrinks to 72 x 96 by 0.24 on both axes. Blue proves that the thumbnail comes from
  // the thumbnail file and not from the red page picture.
  ASSERT_EQ(record.thumbnail().size(), QSize(72, 96));
  EXPECT_EQ(record.thumbnail().pixelColor(36, 48), QColor(Qt::blue));
  // Only the three files are left: the scratch pictures are gone.
  EXPECT_EQ(dir.files(), (QStringList{"p.page.png", "p.pdf", "p.thumb.png"}));
}

TEST_F(PageRecords, DestroyingDeletesTheBackgroundFilesAndTheItems) {
  const QString image = dir.picture("p.page.png", 40, 30, Qt::white);
  const QString thumb = dir.picture("p.thumb.png", 40, 30, Qt::white);
  const QString pdf = dir.pdf("p.pdf");
  {
    PageRecord record(pdf, image, thumb, 72, 96, false);
    record.items.push_back(pictureItem(dir, "a.png"));
    record.items.push_back(pictureItem(dir, "b.png"));
  }
  // The items' picture files went with them. The thumbnail file is not the
  // record's: it stays.
  EXPECT_EQ(dir.files(), (QStringList{"p.thumb.png"}));
}

TEST_F(PageRecords, FilesThatAreGoneLeaveEmptyPicturesAndDoNotFail) {
  // The record is on the heap so that reset() fixes the moment of destruction, and the folder can
  // be checked right after it.
  auto record = std::make_unique<PageRecord>(dir.path("no.pdf"), dir.path("no.png"),
                                              dir.path("no.thumb.png"), 72, 96, false);
  EXPECT_TRUE(record->pagePicture().isNull());
  EXPECT_TRUE(record->thumbnail().isNull());
  EXPECT_EQ(record->pageWidth, 0);
  EXPECT_EQ(record->pageHeight, 0);
  record.reset();  // nothing to delete: no failure
  EXPECT_TRUE(dir.files().isEmpty());

  // Made from files that are removed before the record goes.
  const QString image = dir.picture("q.page.png", 20, 20, Qt::white);
  const QString pdf = dir.pdf("q.pdf");
  // One file serves as both page picture and thumbnail here. Both background files are removed
  // while the record still points at them, so its destructor meets paths that no longer exist.
  record = std::make_unique<PageRecord>(pdf, image, image, 72, 96, false);
  QFile::remove(image);
  QFile::remove(pdf);
  record.reset();
  EXPECT_TRUE(dir.files().isEmpty());
}

TEST(PointConversion, TruncatesPerAxisAndLeaves72Alone) {
  struct Case {
    int pixels, dpi, points;
  };
  const Case lengths[] = {
      {816, 96, 612}, {1056, 96, 792}, {10, 96, 7}, {100, 96, 75}, {1, 96, 0},
      {-10, 96, -7},  // toward zero
      {816, 72, 816}, {3, 72, 3},     {300, 120, 180}, {301, 120, 180},
  };
  for (const Case& c : lengths)
    EXPECT_EQ(document::pixelsToPoints(c.pixels, c.dpi), c.points) << c.pixels << " at " << c.dpi;

  // Left by itself, right as left plus the converted width: 10..110 -> 7..82,
  // not trunc(110 * 0.75) = 82 by chance but 7 + 75.
  EXPECT_EQ(document::rectToPoints({10, 10, 110, 110}, 96, 96), (document::Rect{7, 7, 82, 82}));
  EXPECT_EQ(document::rectToPoints({11, 0, 13, 0}, 96, 96), (document::Rect{8, 0, 9, 0}));
  EXPECT_EQ(document::rectToPoints({10, 20, 110, 60}, 72, 144), (document::Rect{10, 10, 110, 30}));
}

// ---- The page list -------------------------------------------------------

class PageListOperations : public PageRecords {
 protected:
  // Inserts a page whose thumbnail has a colour of its own; `tag` names it.
  int insert(int index, const QString& tag) {
    // The hue is taken before the tag is appended, so the first page gets 0, the second 47 and the
    // ninth 376 - 360 = 16. Different hues let expectPages tell which page a thumbnail belongs to.
    const int hue = (tags.size() * 47) % 360;
    const QColor colour = QColor::fromHsv(hue, 255, 255);
    tags << tag;
    colours.push_back(colour);
    const QString image = dir.picture(tag + ".page.png", 60, 80, colour);
    const QString thumb = dir.picture(tag + ".thumb.png", 60, 80, colour);
    // The file names are built from the tag, so a tag must not be used twice in one list: the
    // pages would share files, and the colour lookup in expectPages would find the first one.
    return list().insertPageRecord(index, dir.pdf(tag + ".pdf"), image, thumb, false);
  }
  void fill(int count) {
    // Index -1 inserts after the current page, and each new page becomes the current one, so the
    // pages end up in the order "1", "2", "3" and so on.
    for (int i = 0; i < count; ++i) insert(-1, QString::number(i + 1));
  }

  // Page order by tag, and the model in step: item k captioned k + 1, showing
  // image k, in slot k; the image k is the thumbnail of page k.
  void expectPages(const QStringList& order) {
    // The counts are asserted because the loop below indexes the list and the model by them. A
    // failure here leaves only this helper; the calling test goes on.
    ASSERT_EQ(list().count(), order.size());
    const ThumbnailModel& model = list().thumbnails();
    ASSERT_EQ(model.itemCount(), order.size());
    ASSERT_EQ(model.imageCount(), order.size());
    for (int k = 0; k < order.size(); ++k) {
      SCOPED_TRACE("page index " + std::to_string(k));
      EXPECT_EQ(QFileInfo(list().page(k)->pageImagePath).fileName(), order[k] + ".page.png");
      EXPECT_EQ(model.item(k).caption, QString::number(k + 1));
      EXPECT_EQ(model.item(k).imageIndex, k);
      EXPECT_EQ(model.item(k).position, ThumbnailModel::slotPosition(k));
      // The colour is looked up by tag and not by position, because pages move while tags and
      // colours keep the order of insertion. Every tag in `order` must have gone through insert().
      const QColor expected = colours[static_cast<size_t>(tags.indexOf(order[k]))];
      // (36, 48) is the middle of a 72 x 96 image. The rgb() values are compared because QColor
      // equality also compares the colour model, and the expected colour was made as HSV.
      EXPECT_EQ(model.image(k).pixelColor(36, 48).rgb(), expected.rgb());
      EXPECT_EQ(model.data(model.index(k), Qt::DisplayRole).toString(), QString::number(k + 1));
    }
  }

  // The list is held by pointer so that a test can replace it. As a member of the derived class it
  // is destroyed before the folder in the base class, so the records can still delete their files
  // there.
  std::unique_ptr<PageList> listHolder = std::make_unique<PageList>();
  PageList& list() { return *listHolder; }
  // tags and colours run in parallel: entry n of both belongs to the nth page inserted. Deleting
  // or moving pages does not touch them.
  QStringList tags;
  std::vector<QColor> colours;
};

TEST_F(PageListOperations, InsertingIntoAnEmptyListGivesIndexZeroAndTheImageSize) {
  EXPECT_EQ(list().currentPage(), -1);
  EXPECT_EQ(insert(-1, "a"), 0);
  EXPECT_EQ(list().currentPage(), 0);
  EXPECT_EQ(list().thumbnails().imageSize(), QSize(72, 96));
  EXPECT_EQ(list().page(0)->thumbnailWidth, 72);
  expectPages({"a"});
}

TEST_F(PageListOperations, InsertingAfterTheCurrentPageRenumbersTheItemsThatFollow) {
  fill(5);
  expectPages({"1", "2", "3", "4", "5"});
  list().setCurrentPage(1);  // page 2 of 5
  int inserted = 0;
  QObject::connect(&list().thumbnails(), &QAbstractItemModel::rowsInserted,
                   [&](const QModelIndex&, int first, int last) { inserted += 1 + last - first; });
  EXPECT_EQ(insert(-1, "new"), 2);
  EXPECT_EQ(list().currentPage(), 2);
  // Just one row is inserted although three captions change: the items that follow are renumbered
  // in place, not taken out and put in again.
  EXPECT_EQ(inserted, 1);
  // The pages formerly 3, 4 and 5 are captioned 4, 5 and 6.
  expectPages({"1", "2", "new", "3", "4", "5"});

  // An explicit index is the place the new page itself takes, whatever page is current; only -1
  // means "after the current page".
  EXPECT_EQ(insert(0, "first"), 0);
  expectPages({"first", "1", "2", "new", "3", "4", "5"});
}

TEST_F(PageListOperations, DeletingAnswersThePageToShowNext) {
  struct Case {
    int pages, index, next;
    QStringList left;
  };
  // The answers follow the smaller of the deleted index and the last index left. Deleting 3 of 4
  // leaves indexes 0 to 2, so 2; deleting 1 stays at 1; deleting the only page leaves none, so -1.
  const Case cases[] = {
      {4, 3, 2, {"1", "2", "3"}},  // the last page: the one before it
      {4, 1, 1, {"1", "3", "4"}},  // pages 3 and 4 become 2 and 3
      {4, 0, 0, {"2", "3", "4"}},
      {1, 0, -1, {}},              // the only page
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("delete index " + std::to_string(c.index) + " of " + std::to_string(c.pages));
    // The old list has to go before fill() writes files with the same names again, or its records
    // would delete the files of the new case. The tags are cleared so that lookups start afresh.
    listHolder = std::make_unique<PageList>();
    tags.clear();
    colours.clear();
    fill(c.pages);
    list().setCurrentPage(c.index);
    EXPECT_EQ(list().deletePage(-1), c.next);
    EXPECT_EQ(list().currentPage(), c.next);
    expectPages(c.left);
  }
}

TEST_F(PageListOperations, DeletingTakesTheRecordsFilesAndLeavesOthers) {
  fill(3);
  EXPECT_EQ(list().deletePage(1), 1);
  EXPECT_FALSE(QFileInfo::exists(dir.path("2.page.png")));
  EXPECT_FALSE(QFileInfo::exists(dir.path("2.pdf")));
  EXPECT_TRUE(QFileInfo::exists(dir.path("1.page.png")));
  EXPECT_TRUE(QFileInfo::exists(dir.path("3.pdf")));
  // Out of range: nothing changes.
  EXPECT_EQ(list().deletePage(7), 1);
  expectPages({"1", "3"});
}

TEST_F(PageListOperations, ATakenPageKeepsItsFilesAndComesBackWhereItWas) {
  fill(3);
  // Unlike deletePage, takePage hands the record to the caller. Its destructor does not run, so
  // its files stay on disk.
  std::unique_ptr<document::PageRecord> taken = list().takePage(1);
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(list().currentPage(), 1);
  expectPages({"1", "3"});
  EXPECT_TRUE(QFileInfo::exists(dir.path("2.page.png")));
  EXPECT_TRUE(QFileInfo::exists(dir.path("2.pdf")));
  EXPECT_EQ(list().takePage(5), nullptr);

  // Its picture kept packed while it is out: the same pixels come back,
  // without the file they were made from.
  const QImage picture = taken->pagePicture();
  // The picture is packed before its file is removed, and the copy to compare with is read before
  // both.
  taken->packPicture();
  QFile::remove(dir.path("2.page.png"));
  EXPECT_EQ(list().putPage(1, std::move(taken)), 1);
  EXPECT_EQ(list().currentPage(), 1);
  // This compares the file name in the record's path, so it holds although the page picture itself
  // has been deleted. The pixels are checked on the next line.
  expectPages({"1", "2", "3"});
  EXPECT_EQ(list().page(1)->pagePicture(), picture);
}

TEST_F(PageListOperations, MovingSwapsRecordsImagesAndItems) {
  fill(3);
  list().setCurrentPage(0);
  // movePage answers the new index of the moved page but leaves the current page alone, so the
  // test sets the current page itself before each further move.
  EXPECT_EQ(list().movePage(PageList::Direction::Down), 1);
  EXPECT_EQ(list().currentPage(), 0);  // the shell selects the answer
  expectPages({"2", "1", "3"});

  list().setCurrentPage(2);
  EXPECT_EQ(list().movePage(PageList::Direction::Up), 1);
  expectPages({"2", "3", "1"});

  // No neighbour that way: nothing moves.
  list().setCurrentPage(0);
  // At either end the answer is the unchanged index, which a caller can select just as after a
  // real move.
  EXPECT_EQ(list().movePage(PageList::Direction::Up), 0);
  list().setCurrentPage(2);
  EXPECT_EQ(list().movePage(PageList::Direction::Down), 2);
  expectPages({"2", "3", "1"});
}

TEST_F(PageListOperations, BlankPagesShareBlankPngAndDeletingOneRemovesIt) {
  list().setWorkFolder(dir.folder());
  fill(1);
  list().page(0)->items.push_back(pictureItem(dir, "kept.png"));

  EXPECT_EQ(list().insertBlankPage(-1, 612, 792), 1);
  const PageRecord* blank = list().page(1);
  EXPECT_EQ(blank->blank, 1);
  EXPECT_TRUE(blank->pdfPath.isEmpty());
  EXPECT_EQ(blank->pageImagePath, dir.path("blank.png"));
  EXPECT_EQ(blank->pageWidth, 612);
  EXPECT_EQ(blank->pageHeight, 792);
  EXPECT_EQ(blank->pagePicture().pixelColor(306, 396), QColor(Qt::white));
  EXPECT_EQ(list().thumbnails().image(1).pixelColor(36, 48), QColor(Qt::white));
  EXPECT_EQ(list().thumbnails().item(1).caption, "2");

  EXPECT_EQ(list().deletePage(1), 0);
  EXPECT_FALSE(QFileInfo::exists(dir.path("blank.png")));
  EXPECT_EQ(list().insertBlankPage(-1, 100, 50), 1);  // written anew
  EXPECT_TRUE(QFileInfo::exists(dir.path("blank.png")));
  EXPECT_EQ(list().page(1)->pageWidth, 100);
  // The first page and its item were never touched.
  EXPECT_EQ(list().page(0)->items.size(), 1u);
  EXPECT_TRUE(QFileInfo::exists(dir.path("kept.png")));
}

// Only the pictures of the last pages shown are kept; an older one is made
// again, the same, when its page is shown again: a page of files, and a
// blank page whose shared blank picture is gone by then.
TEST_F(PageListOperations, OnlyThePicturesOfTheLastPagesShownAreKept) {
  list().setWorkFolder(dir.folder());
  insert(-1, "first");
  ASSERT_EQ(list().insertBlankPage(-1, 120, 90), 1);
  for (size_t k = 0; k <= PageList::kPicturesKept; ++k) insert(-1, "more" + QString::number(k));
  std::vector<QImage> before;
  std::vector<qint64> keys;
  for (int k = 0; k < list().count(); ++k) {
    before.push_back(list().page(k)->pagePicture());
    keys.push_back(list().page(k)->pagePicture().cacheKey());
    list().pictureShown(k);
  }
  const int added = list().insertBlankPage(-1, 60, 80);  // a new blank picture file...
  ASSERT_EQ(list().count(), static_cast<int>(PageList::kPicturesKept) + 4);
  list().deletePage(added);  // ...gone with its page
  ASSERT_FALSE(QFileInfo::exists(list().blankImagePath()));

  const int last = list().count() - 1;
  EXPECT_EQ(list().page(last)->pagePicture().cacheKey(), keys.back());  // kept
  for (int k : {0, 1}) {
    SCOPED_TRACE("page " + std::to_string(k));
    const QImage again = list().page(k)->pagePicture();
    EXPECT_NE(again.cacheKey(), keys[static_cast<size_t>(k)]);  // made again...
    ASSERT_EQ(again.size(), before[static_cast<size_t>(k)].size());
    EXPECT_EQ(again.convertToFormat(QImage::Format_RGB32),
              before[static_cast<size_t>(k)].convertToFormat(QImage::Format_RGB32));  // ...the same
  }
}

TEST_F(PageListOperations, ABlankImageThatCannotBeWrittenChangesNothing) {
  fill(2);
  list().setCurrentPage(1);
  list().setWorkFolder(dir.path("missing-folder/"));
  // The answer is the current index, 1, and not the index 2 that a new page would have had.
  EXPECT_EQ(list().insertBlankPage(-1, 612, 792), 1);
  expectPages({"1", "2"});
}

TEST_F(PageListOperations, ThumbnailsThatCannotBeMadeShowAnEmptyImage) {
  const QString image = dir.picture("x.page.png", 20, 20, Qt::white);
  EXPECT_EQ(list().insertPageRecord(-1, QString(), image, dir.path("gone.png"), 0), false);
  ASSERT_EQ(list().thumbnails().imageCount(), 1);
  // The model supplies an image of the usual thumbnail size even though the record's own thumbnail
  // is null.
  EXPECT_EQ(list().thumbnails().image(0).size(), QSize(72, 96));
  EXPECT_TRUE(list().page(0)->thumbnail().isNull());
}

TEST(ThumbnailMaking, AViewGetsAWhitePageAtOnceAndTheImageItAskedForOnceTheLoopRuns) {
  ThumbnailModel model;
  std::vector<int> made;
  for (int k = 0; k < 3; ++k) {
    // The function is stored and called later, so k is captured by value; a reference would point
    // at a loop variable that is gone by then.
    model.insertImage(k, [&made, k] {
      made.push_back(k);
      QImage red(72, 96, QImage::Format_RGB32);
      red.fill(Qt::red);
      return red;
    });
    model.insertItem(k, QString::number(k + 1), k);
  }
  std::vector<int> changedRows;
  QObject::connect(&model, &QAbstractItemModel::dataChanged,
                   [&](const QModelIndex& first) { changedRows.push_back(first.row()); });
  // Asking for DecorationRole is what a view does when it paints, and that request is what queues
  // the making of the image.
  const auto shown = [&](int row) { return model.data(model.index(row), Qt::DecorationRole).value<QImage>(); };

  ASSERT_EQ(shown(1).size(), QSize(72, 96));
  EXPECT_EQ(shown(1).pixelColor(36, 48), QColor(Qt::white));
  EXPECT_TRUE(made.empty());
  // The deadline keeps the test from hanging if dataChanged never comes; the checks below then
  // fail instead.
  const QDeadlineTimer deadline(5000);
  while (changedRows.empty() && !deadline.hasExpired()) QCoreApplication::processEvents();
  // Row 1 was asked for twice above, yet its function ran once, and rows 0 and 2 were not made at
  // all.
  EXPECT_EQ(made, std::vector<int>{1});  // only what the view asked for, once
  EXPECT_EQ(changedRows, std::vector<int>{1});
  EXPECT_EQ(shown(1).pixelColor(36, 48), QColor(Qt::red));
  EXPECT_EQ(model.image(2).pixelColor(36, 48), QColor(Qt::red));  // asked directly: made now
}

TEST_F(PageListOperations, RemovingAllPagesDestroysEveryRecord) {
  fill(3);
  for (int i = 0; i < 3; ++i) list().page(i)->items.push_back(pictureItem(dir, QString("item%1.png").arg(i)));
  list().removeAllPages();
  EXPECT_EQ(list().count(), 0);
  EXPECT_EQ(list().currentPage(), -1);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(QFileInfo::exists(dir.path(QString("item%1.png").arg(i))));
  EXPECT_FALSE(QFileInfo::exists(dir.path("1.pdf")));
}

}  // namespace
