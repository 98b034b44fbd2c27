// Page items as they come and go: the items the add-picture command makes,
// what a save stores of an item, and the copies cut and paste carry.
#include "PageFiles.h"

#include "document/PageItems.h"
#include "engines/records.h"

#include <QFile>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

using document::PageItem;
using document::Rect;

class PageItems : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(document_test::loadPictureLibraries()); }
  QString work() const { return dir.path("work/"); }
  document_test::PageFolder dir;
};

TEST(NewPictures, SizesAreAtMost200WideOr150High) {
  struct Case {
    int width, height;
    int shownWidth, shownHeight;
  };
  const Case cases[] = {
      {100, 400, 37, 150},  // r = 0.25
      {400, 100, 200, 50},  {50, 40, 50, 40},  {300, 300, 150, 150},
      {150, 300, 75, 150},  {199, 10, 199, 10}, {1000, 3, 200, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(document::newPictureSize(c.width, c.height), QSize(c.shownWidth, c.shownHeight))
        << c.width << " x " << c.height;
}

TEST_F(PageItems, ANewPictureIsCentredAndHasItsOwnFileWhichGoesWithIt) {
  QDir().mkpath(work());
  const QString source = dir.picture("wide.png", 400, 100, Qt::red);
  std::unique_ptr<PageItem> item = document::newPictureItem(source, 300, 200, work());
  ASSERT_TRUE(item);
  EXPECT_TRUE(item->isPicture());
  EXPECT_EQ(item->frame(), (Rect{200, 175, 400, 225}));
  EXPECT_EQ(item->rotation, 0);
  EXPECT_TRUE(item->picturePath().startsWith(work()));
  EXPECT_TRUE(item->picturePath().endsWith(".png"));
  EXPECT_TRUE(QFile::exists(item->picturePath()));
  EXPECT_TRUE(QFile::exists(source));

  const QString own = item->picturePath();
  item.reset();
  EXPECT_FALSE(QFile::exists(own));
}

TEST_F(PageItems, ANewPictureFromAMetafileUsesItsPngAndRemovesTheTemporaryOne) {
  QDir().mkpath(work());
  const QString source = dir.path("rectangles.wmf");
  ASSERT_TRUE(QFile::copy(QUILLMARK_WREN_TEST_DATA "/rectangles.wmf", source));
  std::unique_ptr<PageItem> item = document::newPictureItem(source, 100, 100, work());
  ASSERT_TRUE(item);
  EXPECT_EQ(item->frame(), (Rect{52, 76, 148, 124}));  // 96 x 48 shown as is
  EXPECT_TRUE(item->picturePath().endsWith(".png"));
  EXPECT_FALSE(QFile::exists(source + ".png"));
  EXPECT_TRUE(QFile::exists(item->picturePath()));

  // Upper case is not a metafile name: the picture loader gets the file as it is.
  const QString upper = dir.path("RECTANGLES.WMF");
  ASSERT_TRUE(QFile::copy(source, upper));
  std::unique_ptr<PageItem> other = document::newPictureItem(upper, 100, 100, work());
  EXPECT_FALSE(QFile::exists(upper + ".png"));
  if (other) {
    EXPECT_TRUE(other->picturePath().endsWith(".WMF"));
  }
}

TEST_F(PageItems, PicturesThatCannotBeReadOrKeptGiveNoItem) {
  QDir().mkpath(work());
  const QString empty = dir.path("empty.png");
  QFile(empty).open(QIODevice::WriteOnly);
  EXPECT_FALSE(document::newPictureItem(empty, 10, 10, work()));
  // A folder the copy cannot be written into: the picture would be lost
  // with the next save.
  const QString good = dir.picture("good.png", 20, 20, Qt::blue);
  EXPECT_FALSE(document::newPictureItem(good, 10, 10, dir.path("missing/")));
}

// A save stores the frame as it was before a quarter turn, with the turn;
// a text keeps its story and its table cell.
TEST_F(PageItems, ASaveStoresTheUnturnedFrameTheStoryAndTheCell) {
  std::unique_ptr<PageItem> text = document::newTextItem({100, 100, 260, 140});
  text->text()->setText("cell words");
  text->textId = 12;
  text->text()->document()->setProperty(QM_TABLE_CELL_PROPERTY, QVariant::fromValue(QList<int>{3, 1, 2, 1, 1}));
  text->turnTo(90);
  ASSERT_EQ(text->frame().width(), 40);
  const package::SavedObject saved = document::savedObject(*text);
  EXPECT_EQ(saved.kind, package::SavedObject::Kind::TextBlock);
  EXPECT_EQ(saved.rect, (Rect{100, 100, 260, 140}));
  EXPECT_EQ(saved.rotation, 90);
  EXPECT_EQ(saved.storyId, 12);
  ASSERT_TRUE(saved.cell.has_value());
  EXPECT_EQ(saved.cell->table, 3);
  EXPECT_EQ(saved.cell->column, 2);
  EXPECT_FALSE(saved.rtf.isEmpty());

  const std::unique_ptr<PageItem> empty = document::newTextItem({0, 0, 10, 10});
  EXPECT_TRUE(document::savedObject(*empty).rtf.isEmpty());
  EXPECT_FALSE(document::savedObject(*empty).cell.has_value());
}

// A copy outlives its item: pasted, it is an item of its own at the frame
// asked for, turned as the original was, with a file of its own.
TEST_F(PageItems, ACopyComesBackAsANewItemWhereItIsPasted) {
  QDir().mkpath(work());
  const QString file = work() + "original.png";
  ASSERT_TRUE(QFile::copy(dir.picture("source.png", 30, 20, Qt::green), file));
  auto picture = std::make_unique<PageItem>(file, Rect{10, 10, 40, 30});
  picture->turnTo(90);
  const std::optional<document::ObjectCopy> copy = document::copyOf(*picture);
  ASSERT_TRUE(copy.has_value());
  picture.reset();  // the original and its file go
  ASSERT_FALSE(QFile::exists(file));

  const Rect at{50, 60, 70, 90};
  std::unique_ptr<PageItem> pasted = document::itemFromCopy(*copy, at, work());
  ASSERT_TRUE(pasted);
  EXPECT_EQ(pasted->frame(), at);
  EXPECT_EQ(pasted->rotation, 90);
  EXPECT_TRUE(QFile::exists(pasted->picturePath()));
  EXPECT_EQ(pasted->shownPicture().size(), QSize(20, 30));  // shown turned

  std::unique_ptr<PageItem> text = document::newTextItem({0, 0, 100, 30});
  text->text()->setText("copied");
  const std::optional<document::ObjectCopy> words = document::copyOf(*text);
  ASSERT_TRUE(words.has_value());
  std::unique_ptr<PageItem> again = document::itemFromCopy(*words, {5, 5, 105, 35}, work());
  ASSERT_TRUE(again);
  EXPECT_EQ(again->text()->text(), "copied");
  EXPECT_NE(again->id(), text->id());
}

// The clipboard's bytes of a copy come back as the same copy; bytes that
// are not a copy, or that would name a file outside a plain suffix, do not.
TEST_F(PageItems, ACopyCrossesTheClipboardAsBytesAndStrangeBytesAreRefused) {
  document::ObjectCopy copy;
  copy.kind = document::ObjectCopy::Kind::Picture;
  copy.frame = {10, 20, 110, 70};
  copy.rotation = 270;
  copy.picture = QByteArray("\x89PNG picture bytes");
  copy.pictureSuffix = QStringLiteral(".png");
  const std::optional<document::ObjectCopy> back = document::decodeCopy(document::encodeCopy(copy));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->kind, copy.kind);
  EXPECT_EQ(back->frame, copy.frame);
  EXPECT_EQ(back->rotation, 270);
  EXPECT_EQ(back->picture, copy.picture);
  EXPECT_EQ(back->pictureSuffix, copy.pictureSuffix);

  const auto changed = [&](auto change) {
    document::ObjectCopy c = copy;
    change(c);
    return document::encodeCopy(c);
  };
  const QByteArray whole = document::encodeCopy(copy);
  const QByteArray refused[] = {
      QByteArray(),
      QByteArray("{\\rtf1 not a copy}"),
      whole.left(whole.size() - 3),
      changed([](auto& c) { c.pictureSuffix = QStringLiteral("/../../x.png"); }),
      changed([](auto& c) { c.pictureSuffix = QStringLiteral(".p/ng"); }),
      changed([](auto& c) { c.rotation = 45; }),
      changed([](auto& c) { c.picture.clear(); }),
  };
  for (const QByteArray& bytes : refused) EXPECT_FALSE(document::decodeCopy(bytes).has_value()) << bytes.toHex().toStdString();
}

// A pasted picture is kept as a PNG file in the work folder, at the size a
// new picture of its size is shown at, centred where asked.
TEST_F(PageItems, APictureFromMemoryIsKeptAsAPngFile) {
  QDir().mkpath(work());
  QImage picture(400, 100, QImage::Format_ARGB32);
  picture.fill(Qt::blue);
  std::unique_ptr<PageItem> item = document::newPictureItem(picture, 300, 200, work());
  ASSERT_TRUE(item);
  EXPECT_TRUE(item->picturePath().startsWith(work()));
  EXPECT_TRUE(item->picturePath().endsWith(QStringLiteral(".png")));
  EXPECT_EQ(QImage(item->picturePath()).size(), QSize(400, 100));
  EXPECT_EQ(item->frame(), (Rect{200, 175, 400, 225}));
  EXPECT_FALSE(document::newPictureItem(QImage(), 300, 200, work()));
}

}  // namespace
