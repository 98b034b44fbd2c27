// The PDF export over the real PDF and picture libraries: page sizes in
// points, the placement of text boxes, the statuses the worker sends, pages
// over a background PDF and blank pages, pictures with and without
// transparency, turned text, and the written pages against the screen.
#include "tests/support/OutsideLibraries.h"
#include "tests/support/ShownPage.h"
#include "PdfProbe.h"

#include "document/ConversionPipeline.h"
#include "document/DocumentController.h"
#include "document/PdfPictures.h"
#include "engines/PictureFiles.h"
#include "engines/LibraryLoader.h"
#include "platform/ScreenDpi.h"
#include "shell/HeadlessDriver.h"
#include "views/PictureView.h"
#include "views/TextBlockView.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <tuple>
#include <vector>

namespace {

using document::pageSizeInPoints;
using document::pdfTextPlacement;
using views::Rect;

TEST(PdfGeometry, PageSizesAreTruncatedPointsPerAxis) {
  struct Case {
    int width, height, dpiX, dpiY;
    QSize points;
  };
  const Case cases[] = {
      {816, 1056, 96, 96, {612, 792}},   // Letter at 96 dpi
      {817, 1057, 96, 96, {612, 792}},   // 612.75 x 792.75: truncated
      {612, 792, 72, 72, {612, 792}},    // pixels are points at 72 dpi
      {1000, 700, 120, 96, {600, 525}},  // each axis with its own resolution
      {0, 0, 96, 96, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " at " << c.dpiX << "/" << c.dpiY);
    EXPECT_EQ(pageSizeInPoints(c.width, c.height, c.dpiX, c.dpiY), c.points);
  }
}

TEST(PdfGeometry, TextBoxesAreTheWindowsBoxesAndTurnedBoxesSwapAboutTheirCentre) {
  struct Case {
    Rect box;  // page pixels
    int rotation, dpi;
    Rect textBox, upright;
    int degrees;
  };
  const Case cases[] = {
      // At 72 dpi a block turned by 90 lands in its text box, laid out
      // upright in the box swapped about the centre, turned by 270.
      {{100, 100, 300, 150}, 90, 72, {100, 100, 300, 150}, {175, 25, 225, 225}, 270},
      {{100, 100, 300, 150}, 270, 72, {100, 100, 300, 150}, {175, 25, 225, 225}, 90},
      {{100, 100, 300, 150}, 180, 72, {100, 100, 300, 150}, {100, 100, 300, 150}, 180},
      {{100, 100, 300, 150}, 0, 72, {100, 100, 300, 150}, {100, 100, 300, 150}, 0},
      // At 96 dpi: left 10 -> 7, width 100 -> 75; top 20 -> 15, height 40 -> 30.
      {{10, 20, 110, 60}, 0, 96, {7, 15, 82, 45}, {7, 15, 82, 45}, 0},
      // An odd difference: d = (30 - 75) / 2 = -22 (toward zero).
      {{10, 20, 111, 60}, 90, 96, {7, 15, 82, 45}, {29, -7, 59, 68}, 270},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "rotation " << c.rotation << " at " << c.dpi << " dpi");
    const auto placement = pdfTextPlacement(c.box, c.rotation, c.dpi, c.dpi);
    EXPECT_EQ(placement.textBox, c.textBox);
    EXPECT_EQ(placement.upright, c.upright);
    EXPECT_EQ(placement.degrees, c.degrees);
  }
}

// ---- the export over the real libraries ----------------------------------

class PdfExport : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    platform::setScreenDpi(96, 96);
    ASSERT_TRUE(testsupport::reloadOutsideLibraries(
        {engines::Library::Osprey, engines::Library::Wren}));
    work = dir.path() + "/work/";
    QDir().mkpath(work);
    pages().setWorkFolder(work);
    using document::DocumentController;
    DocumentController* c = &driver.controller();
    QObject::connect(c, &DocumentController::exportStarted, c, [this] { statuses << "begin"; });
    QObject::connect(c, &DocumentController::exportProgress, c,
                     [this](int done, int total) { statuses << QString("%1/%2").arg(done).arg(total); });
    QObject::connect(c, &DocumentController::exportFinished, c, [this] { statuses << "end"; });
  }
  void TearDown() override {
    driver.waitForExport();
    driver.controller().closeDocument();  // the views shown go before the pages
    engines::LibraryLoader::instance().unloadAll();
  }

  document::PageList& pages() { return driver.controller().pageList(); }
  QString path(const QString& name) const { return dir.path() + "/" + name; }

  // A text item at `r` (page pixels) on `page`.
  document::PageItem* addText(document::PageRecord* page, Rect r, const QString& text, int points = 16) {
    std::unique_ptr<document::PageItem> item = document::newTextItem(r);
    item->text()->setText(text);
    item->text()->setCharFormat(richtext::fontFormat("Liberation Sans", points), false);
    document::PageItem* raw = item.get();
    page->items.push_back(std::move(item));
    return raw;
  }

  // A picture item at `r` (page pixels) over `picture`, saved as `name`.
  void addPicture(document::PageRecord* page, Rect r, const QImage& picture, const QString& name) {
    const QString file = work + name;
    ASSERT_TRUE(picture.save(file));
    page->items.push_back(std::make_unique<document::PageItem>(file, r));
  }

  // A page record over a background of width x height pixels whose PDF
  // carries `words` in its top-left corner.
  document::PageRecord* addBackgroundPage(int width, int height, const QString& words) {
    const QString pdf = work + "bg.pdf", png = work + "bg.png";
    {
      QPdfWriter writer(pdf);
      writer.setResolution(72);
      writer.setPageMargins(QMarginsF(0, 0, 0, 0));
      writer.setPageSize(QPageSize(QSizeF(width * 0.75, height * 0.75), QPageSize::Point));
      QPainter painter(&writer);
      painter.setFont(QFont("Liberation Sans", 14));
      painter.drawText(QPointF(10, 30), words);
      painter.fillRect(QRectF(0, height * 0.75 - 40, width * 0.75, 40), QColor(40, 80, 160));
    }
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
      QPainter painter(&image);
      painter.fillRect(QRect(0, height - 53, width, 53), QColor(40, 80, 160));
    }
    EXPECT_TRUE(image.save(png));
    const int index = pages().insertPageRecord(pages().count(), pdf, png, QString(), false);
    return pages().page(index);
  }

  // Exports every page to `target` and waits for its end.
  bool exportAll(const QString& target) {
    statuses.clear();
    if (!driver.controller().exportPdf(target)) return false;
    const bool written = driver.waitForExport().ok();
    EXPECT_EQ(written, driver.controller().conversion().lastExportWritten());
    return written;
  }

  // What the page panel shows of page `index`: its picture and its views,
  // without the frame.
  QImage screen(int index) { return shown.screen(index); }

  QTemporaryDir dir;
  QString work;
  shell::HeadlessDriver driver;
  test_support::ShownPage shown{driver.controller()};
  QStringList statuses;
};

TEST_F(PdfExport, BlankAndBackgroundPagesGetTheirSizesObjectsAndStatusesInOrder) {
  const int blank = pages().insertBlankPage(0, 816, 1056);
  ASSERT_EQ(blank, 0);
  addText(pages().page(0), {100, 100, 500, 160}, "Blank page heading");
  document::PageRecord* second = addBackgroundPage(400, 300, "Background words");
  ASSERT_EQ(second->pageWidth, 400);
  addText(second, {50, 100, 350, 150}, "Drawn over the background");
  addText(second, {50, 160, 350, 200}, "");  // empty: nothing to draw

  const QString out = path("two.pdf");
  ASSERT_TRUE(exportAll(out));

  const std::vector<QSize> sizes = pdf_test::pageSizes(out);
  ASSERT_EQ(sizes.size(), 2u);
  EXPECT_EQ(sizes[0], QSize(612, 792));
  EXPECT_EQ(sizes[1], QSize(300, 225));

  EXPECT_EQ(pdf_test::packed(pdf_test::pageText(out, 1)), "Blankpageheading");
  const QString text2 = pdf_test::packed(pdf_test::pageText(out, 2));
  EXPECT_TRUE(text2.contains("Backgroundwords")) << text2.toStdString();
  EXPECT_EQ(text2.count("Drawnoverthebackground"), 1) << text2.toStdString();

  EXPECT_EQ(statuses, QStringList({"begin", "1/2", "2/2", "end"}));
}

// Pictures read from their files (a PNG among them goes to the imaging
// library as it is).
TEST_F(PdfExport, OpaquePicturesHaveNoMaskAndTransparentOnesKeepTheirs) {
  pages().insertBlankPage(0, 400, 300);
  document::PageRecord* page = pages().page(0);
  QImage photo(120, 90, QImage::Format_RGB32);
  photo.fill(QColor(200, 30, 30));
  addPicture(page, {20, 20, 140, 110}, photo, "photo.jpg");
  QImage cutout(60, 60, QImage::Format_ARGB32);
  cutout.fill(Qt::transparent);
  {
    QPainter painter(&cutout);
    painter.setBrush(QColor(20, 160, 20));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRect(0, 0, 60, 60));
  }
  addPicture(page, {200, 20, 260, 80}, cutout, "cutout.png");
  // Much larger than its box: shrunk to twice the box first.
  QImage large(800, 600, QImage::Format_RGB32);
  large.fill(QColor(30, 30, 200));
  addPicture(page, {20, 150, 120, 225}, large, "large.png");
  QImage tile(40, 30, QImage::Format_RGB32);
  tile.fill(QColor(230, 200, 20));
  addPicture(page, {300, 150, 340, 180}, tile, "tile.png");

  const QString out = path("pictures.pdf");
  ASSERT_TRUE(exportAll(out));

  std::vector<QSize> plain, masked, masks;
  for (const auto& image : pdf_test::images(out)) {
    EXPECT_EQ(image.page, 1);
    if (image.type == "smask" || image.type == "mask") masks.emplace_back(image.width, image.height);
    else if (image.type == "image") plain.emplace_back(image.width, image.height);
  }
  EXPECT_EQ(plain.size(), 4u);
  ASSERT_EQ(masks.size(), 1u) << pdf_test::run("pdfimages", {"-list", out}).toStdString();
  EXPECT_EQ(masks[0], QSize(60, 60));
  EXPECT_NE(std::find(plain.begin(), plain.end(), QSize(200, 150)), plain.end())
      << "the large picture is shrunk to twice its box";

  // The pictures sit where the screen shows them; the cutout's corners stay white.
  const QImage rendered = pdf_test::render(out, 1, 96, path("pictures"));
  EXPECT_EQ(qRed(rendered.pixel(80, 65)) > 150 && qGreen(rendered.pixel(80, 65)) < 80, true);
  EXPECT_GT(qGreen(rendered.pixel(230, 50)), 120);
  EXPECT_EQ(qGray(rendered.pixel(202, 22)), 255) << "masked corner";
  EXPECT_GT(qBlue(rendered.pixel(70, 190)), 150);
  EXPECT_GT(qRed(rendered.pixel(320, 165)), 200);
  EXPECT_LT(qBlue(rendered.pixel(320, 165)), 60);
  const auto d = pdf_test::compare(rendered, screen(0));
  EXPECT_LT(d.farShare, 0.01);

  // The temporary files are gone.
  const QStringList left = QDir(work).entryList({"*_temp*"}, QDir::Files);
  EXPECT_TRUE(left.isEmpty()) << left.join(' ').toStdString();
  // ...and the pictures' own files stay.
  for (const char* name : {"photo.jpg", "cutout.png", "large.png", "tile.png"})
    EXPECT_TRUE(QFileInfo::exists(work + name)) << name;
}


// A picture a document repeats (the same content in files of their own) is
// drawn at each of its places and written into the PDF once for each size it
// is drawn at; another picture stays a picture of its own.
TEST_F(PdfExport, APictureRepeatedInTheDocumentIsWrittenOnceForEachSize) {
  QImage badge(200, 160, QImage::Format_ARGB32);
  badge.fill(Qt::transparent);
  {
    QPainter painter(&badge);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(200, 30, 30));
    painter.drawEllipse(QRect(0, 0, 200, 160));
  }
  QImage other = badge;
  other.fill(QColor(30, 30, 200));
  pages().insertBlankPage(0, 400, 300);
  pages().insertBlankPage(1, 400, 300);
  // Boxes less than half the picture's size: each goes in at twice its box.
  addPicture(pages().page(0), {20, 20, 80, 70}, badge, "badge1.png");
  addPicture(pages().page(0), {200, 20, 260, 70}, badge, "badge2.png");
  addPicture(pages().page(1), {20, 20, 80, 70}, badge, "badge3.png");
  addPicture(pages().page(1), {200, 150, 240, 180}, badge, "badge4.png");  // a smaller box
  addPicture(pages().page(1), {300, 20, 360, 70}, other, "other.png");

  const QString out = path("repeated.pdf");
  ASSERT_TRUE(exportAll(out));

  struct Placement {
    int page;
    QSize size;
    int object;
  };
  std::vector<Placement> placed;
  for (const auto& image : pdf_test::images(out))
    if (image.type == "image") placed.push_back({image.page, {image.width, image.height}, image.object});
  const std::string list = pdf_test::run("pdfimages", {"-list", out}).toStdString();
  ASSERT_EQ(placed.size(), 5u) << list;
  // In drawing order: the three badges in equal boxes share one object, the
  // badge in the smaller box and the other picture have their own.
  for (int i : {0, 1, 2}) EXPECT_EQ(placed[size_t(i)].size, QSize(120, 100)) << list;
  EXPECT_EQ(placed[1].object, placed[0].object) << list;
  EXPECT_EQ(placed[2].object, placed[0].object) << list;
  EXPECT_EQ(placed[3].size, QSize(80, 60)) << list;
  EXPECT_NE(placed[3].object, placed[0].object) << list;
  EXPECT_NE(placed[4].object, placed[0].object) << list;
  EXPECT_NE(placed[4].object, placed[3].object) << list;

  // Each shows at its place, as the screen shows it.
  for (int page : {0, 1}) {
    SCOPED_TRACE(testing::Message() << "page " << page + 1);
    const QImage rendered = pdf_test::render(out, page + 1, 96, path("repeated%1").arg(page));
    const auto d = pdf_test::compare(rendered, screen(page));
    EXPECT_LT(d.farShare, 0.01);
    EXPECT_GT(qRed(rendered.pixel(50, 45)), 150);
    EXPECT_EQ(qGray(rendered.pixel(21, 21)), 255) << "the badge's transparent corner";
  }
  const QImage second = pdf_test::render(out, 2, 96, path("repeated-second"));
  EXPECT_GT(qRed(second.pixel(220, 165)), 150);
  EXPECT_GT(qBlue(second.pixel(330, 45)), 150);
}

// The pictures of an export are split as the picture read from its file
// would be, whatever was split before: kept pictures (a metafile), PNG files
// with and without transparency, in a box that shrinks them or not. A
// metafile more than twice its box is drawn at twice the box, not scaled
// down to it. A content split before in a box of that size is handed back as
// it was made, and none is kept past the bound.
TEST_F(PdfExport, PdfPicturesSplitAsThePictureReadFromItsFileAndOncePerContentAndBox) {
  QImage cutout(60, 60, QImage::Format_ARGB32);
  cutout.fill(Qt::transparent);
  {
    QPainter painter(&cutout);
    painter.setBrush(QColor(20, 160, 20));
    painter.drawEllipse(QRect(0, 0, 60, 60));
  }
  QImage photo(300, 200, QImage::Format_RGB32);
  photo.fill(QColor(200, 30, 30));
  ASSERT_TRUE(cutout.save(work + "cutout.png"));
  ASSERT_TRUE(photo.save(work + "photo.png"));
  const QString metafile = work + "framed" + engines::kKeptPictureSuffix;
  ASSERT_TRUE(QFile::copy(QUILLMARK_SOURCE_DIR "/tests/wren/data/framed.wmf", metafile));
  ASSERT_TRUE(engines::readPictureFile(metafile).size().isValid());

  const auto same = [](const std::optional<engines::PdfPicture>& a, const std::optional<engines::PdfPicture>& b) {
    return a && b && a->jpeg == b->jpeg && a->mask.isNull() == b->mask.isNull() &&
           (a->mask.isNull() || a->mask.convertToFormat(QImage::Format_Grayscale8) ==
                                    b->mask.convertToFormat(QImage::Format_Grayscale8));
  };
  struct Case {
    QString file;
    QSize box;
    bool masked;
    QSize drawnAt;  // empty: read at its own size
  };
  const QSize ownMetafileSize = engines::readPictureFile(metafile).size();
  const Case cases[] = {
      {work + "cutout.png", {60, 60}, true, {}},
      {work + "cutout.png", {20, 20}, true, {}},
      {work + "photo.png", {300, 200}, false, {}},
      {work + "photo.png", {100, 80}, false, {}},
      {metafile, QSize((ownMetafileSize.width() + 1) / 2, (ownMetafileSize.height() + 1) / 2), true, {}},
      {metafile, {4, 4}, true, {8, 8}},
      {metafile, {3, 7}, true, {6, 14}},
  };
  document::PdfPictures pictures;
  document::PdfPictures unkept(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.file.toStdString() << " in " << c.box.width() << " x " << c.box.height());
    const QImage read = c.drawnAt.isEmpty() ? engines::readPictureFile(c.file)
                                            : engines::pictureLibrary()->read(c.file, c.drawnAt);
    ASSERT_EQ(read.size(), c.drawnAt.isEmpty() ? read.size() : c.drawnAt);
    const std::optional<engines::PdfPicture> direct = document::PdfPictures::fromImage(read, c.box);
    ASSERT_TRUE(direct.has_value());
    EXPECT_EQ(!direct->mask.isNull(), c.masked);
    EXPECT_EQ(QImage::fromData(direct->jpeg).size(), document::pdfSizedPicture(read, c.box).size());
    EXPECT_TRUE(same(pictures.fromFile(c.file, c.box), direct));
    EXPECT_TRUE(same(unkept.fromFile(c.file, c.box), direct));

    // Another file of the same content: the split made before.
    const QString again = c.file + ".again" + engines::kKeptPictureSuffix;
    QFile::remove(again);
    ASSERT_TRUE(QFile::copy(c.file, again));
    const std::optional<engines::PdfPicture> first = pictures.fromFile(c.file, c.box);
    const std::optional<engines::PdfPicture> second = pictures.fromFile(again, c.box);
    ASSERT_TRUE(same(first, second));
    EXPECT_EQ(second->jpeg.constData(), first->jpeg.constData()) << "made once";
    const std::optional<engines::PdfPicture> notKept = unkept.fromFile(again, c.box);
    ASSERT_TRUE(same(notKept, first));
    EXPECT_NE(notKept->jpeg.constData(), first->jpeg.constData()) << "nothing kept past the bound";
  }
  // A file that is no picture, or no file: nothing, every time.
  ASSERT_TRUE(QFile(work + "text.pic").open(QIODevice::WriteOnly));
  for (const QString& file : {work + "text.pic", work + "missing.png"}) {
    EXPECT_FALSE(pictures.fromFile(file, {40, 40}).has_value()) << file.toStdString();
    EXPECT_FALSE(pictures.fromFile(file, {40, 40}).has_value()) << file.toStdString();
  }
}

// Two documents exported at once in one process: each export has its own
// output and draws on its own thread, and each PDF is the one it writes alone.
TEST_F(PdfExport, TwoExportsAtOnceEachWriteWhatTheyWriteAlone) {
  shell::HeadlessDriver other;
  const QString otherWork = dir.path() + "/other-work/";
  QDir().mkpath(otherWork);
  other.controller().pageList().setWorkFolder(otherWork);

  QImage cutout(60, 60, QImage::Format_ARGB32);
  cutout.fill(Qt::transparent);
  {
    QPainter painter(&cutout);
    painter.setBrush(QColor(20, 160, 20));
    painter.drawEllipse(QRect(0, 0, 60, 60));
  }
  for (int i = 0; i < 6; ++i) {
    pages().insertBlankPage(i, 400, 300);
    addText(pages().page(i), {20, 20, 380, 60}, QString("First document page %1").arg(i + 1));
    addPicture(pages().page(i), {200, 100, 260, 160}, cutout, QString("cutout%1.png").arg(i));
  }
  document::PageList& second = other.controller().pageList();
  for (int i = 0; i < 4; ++i) {
    second.insertBlankPage(i, 300, 400);
    std::unique_ptr<document::PageItem> item = document::newTextItem(Rect{20, 20, 280, 70});
    item->text()->setText(QString("Second document sheet %1").arg(i + 1));
    item->text()->setCharFormat(richtext::fontFormat("Liberation Serif", 18), false);
    second.page(i)->items.push_back(std::move(item));
  }

  const auto exportAlone = [](shell::HeadlessDriver& runner, const QString& target) {
    EXPECT_TRUE(runner.controller().exportPdf(target));
    EXPECT_TRUE(runner.waitForExport().ok());
  };
  exportAlone(driver, path("first-alone.pdf"));
  exportAlone(other, path("second-alone.pdf"));

  QSignalSpy firstEnded(&driver.controller(), &document::DocumentController::exportFinished);
  QSignalSpy nextEnded(&other.controller(), &document::DocumentController::exportFinished);
  ASSERT_TRUE(driver.controller().exportPdf(path("first-together.pdf")));
  ASSERT_TRUE(other.controller().exportPdf(path("second-together.pdf")));
  EXPECT_TRUE(driver.controller().conversion().running() || other.controller().conversion().running());
  EXPECT_TRUE(driver.waitForExport().ok());
  EXPECT_TRUE(other.waitForExport().ok());
  EXPECT_EQ(firstEnded.count(), 1);
  EXPECT_EQ(nextEnded.count(), 1);

  for (const auto& [alone, together, count] :
       {std::tuple{path("first-alone.pdf"), path("first-together.pdf"), 6},
        std::tuple{path("second-alone.pdf"), path("second-together.pdf"), 4}}) {
    SCOPED_TRACE(together.toStdString());
    ASSERT_EQ(pdf_test::pageSizes(together).size(), size_t(count));
    for (int page = 1; page <= count; ++page) {
      EXPECT_EQ(pdf_test::pageText(together, page), pdf_test::pageText(alone, page));
      EXPECT_EQ(pdf_test::render(together, page, 48, together + QString::number(page)),
                pdf_test::render(alone, page, 48, alone + QString::number(page)));
    }
  }
  EXPECT_TRUE(pdf_test::packed(pdf_test::pageText(path("second-together.pdf"), 4)).contains("Seconddocumentsheet4"));
  other.controller().pageList().removeAllPages();
}

// A turned picture goes into the PDF as it is shown: turned.
TEST_F(PdfExport, ATurnedPictureIsWrittenTurned) {
  pages().insertBlankPage(0, 300, 300);
  document::PageRecord* page = pages().page(0);
  QImage wide(40, 20, QImage::Format_RGB32);
  wide.fill(QColor(200, 30, 30));
  addPicture(page, {100, 100, 140, 120}, wide, "wide.png");
  page->items.back()->turnTo(90);
  ASSERT_EQ(page->items.back()->frame().height(), 40);

  const QString out = path("turned-picture.pdf");
  ASSERT_TRUE(exportAll(out));
  const auto images = pdf_test::images(out);
  ASSERT_EQ(images.size(), 1u) << pdf_test::run("pdfimages", {"-list", out}).toStdString();
  EXPECT_EQ(QSize(images[0].width, images[0].height), QSize(20, 40));
}

TEST_F(PdfExport, ATurnedBlockLandsWhereTheScreenShowsIt) {
  pages().insertBlankPage(0, 400, 400);
  document::PageRecord* page = pages().page(0);
  document::PageItem* block = addText(page, {100, 150, 300, 190}, "Turned words", 20);
  block->turnTo(90);  // the frame is now 40 x 200, the text runs upwards
  ASSERT_EQ(block->frame().width(), 40);

  const QString out = path("turned.pdf");
  ASSERT_TRUE(exportAll(out));
  EXPECT_EQ(pdf_test::packed(pdf_test::pageText(out, 1)), "Turnedwords");

  const QRect area(90, 60, 220, 280);
  const QRect written = pdf_test::ink(pdf_test::render(out, 1, 96, path("turned")), area);
  const QRect shown = pdf_test::ink(screen(0), area);
  ASSERT_FALSE(written.isEmpty());
  ASSERT_FALSE(shown.isEmpty());
  EXPECT_GT(written.height(), 2 * written.width()) << "the line runs up the page";
  EXPECT_NEAR(written.center().x(), shown.center().x(), 4);
  EXPECT_NEAR(written.center().y(), shown.center().y(), 4);
  EXPECT_NEAR(written.height(), shown.height(), 6);
}

TEST_F(PdfExport, ARangeOfPagesWritesOnlyThosePages) {
  for (int i = 0; i < 3; ++i) {
    pages().insertBlankPage(i, 400 + 40 * i, 300);
    addText(pages().page(i), {20, 20, 300, 60}, QString("Page number %1").arg(i + 1));
  }
  const QString out = path("range.pdf");
  ASSERT_TRUE(driver.controller().exportPdf(out, 1, 2));
  ASSERT_TRUE(driver.waitForExport().ok());
  EXPECT_EQ(pdf_test::pageSizes(out), (std::vector<QSize>{{330, 225}, {360, 225}}));
  EXPECT_EQ(pdf_test::packed(pdf_test::pageText(out, 1)), "Pagenumber2");
  EXPECT_EQ(pdf_test::packed(pdf_test::pageText(out, 2)), "Pagenumber3");
}

TEST_F(PdfExport, ClosingTheDocumentLetsARunningExportFinishFirst) {
  for (int i = 0; i < 3; ++i) {
    pages().insertBlankPage(i, 400, 300);
    addText(pages().page(i), {20, 20, 300, 60}, QString("Closing page %1").arg(i + 1));
  }
  const QString out = path("closing.pdf");
  ASSERT_TRUE(driver.controller().exportPdf(out));
  driver.controller().closeDocument();  // no wait: the pages must outlive the export
  EXPECT_FALSE(driver.controller().exporting());
  EXPECT_FALSE(driver.controller().conversion().running());
  EXPECT_EQ(statuses.back(), "end");
  EXPECT_EQ(statuses.count("end"), 1);
  EXPECT_EQ(pdf_test::pageSizes(out).size(), 3u);
  EXPECT_EQ(pages().count(), 0);
  // What the worker had queued is not a second end.
  QTest::qWait(200);
  EXPECT_EQ(statuses.count("end"), 1);
}

TEST_F(PdfExport, ATargetThatCannotBeWrittenEndsSilentlyWithoutOutput) {
  pages().insertBlankPage(0, 400, 300);
  const QString out = path("missing-folder/out.pdf");
  EXPECT_FALSE(exportAll(out));
  // No page and no start when the PDF cannot be begun: only the end.
  EXPECT_EQ(statuses, QStringList{"end"});
  EXPECT_FALSE(QFileInfo::exists(out));
  // The pipeline is free for the next export.
  EXPECT_TRUE(exportAll(path("after.pdf")));
  EXPECT_EQ(pdf_test::pageSizes(path("after.pdf")).size(), 1u);
}

}  // namespace
