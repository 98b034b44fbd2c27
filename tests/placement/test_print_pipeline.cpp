// The page compositor, the page-image worker (print files and picture
// export), printing through QPrinter into a PDF file, and the objects the
// user adds to a page.
#include "../document/PageFiles.h"

#include "document/PrintPipeline.h"
#include "document/DocumentController.h"
#include "shell/HeadlessDriver.h"
#include "views/PictureView.h"
#include "views/TextBlockView.h"

#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-image.h>
#include <poppler/cpp/poppler-page-renderer.h>
#include <poppler/cpp/poppler-page.h>

#include <QFileInfo>
#include <QImageReader>
#include <QPrinter>
#include <QProcess>

#include <gtest/gtest.h>

#include <memory>

namespace {

using document::PageImageMode;

// Page n, counted from 1, takes colour (n - 1) % 5, so one pixel tells which of the first five
// pages a picture shows. A sixth page would be red again.
const QColor kPageColours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan};

// The pages of a PDF file rendered at 72 dpi (one pixel per point).
std::vector<QImage> renderPdf(const QString& path) {
  // A file that does not open gives an empty list, so callers check the number of pages before
  // they index into it. A Letter page comes out as 612 x 792 pixels.
  std::vector<QImage> pages;
  std::unique_ptr<poppler::document> doc(poppler::document::load_from_file(path.toStdString()));
  if (!doc) return pages;
  poppler::page_renderer renderer;
  for (int i = 0; i < doc->pages(); ++i) {
    std::unique_ptr<poppler::page> page(doc->create_page(i));
    const poppler::image image = renderer.render_page(page.get(), 72, 72);
    // This QImage constructor only wraps the renderer's pixels, and `image` is destroyed at the
    // end of the round. Without the deep copy the stored pages would point into freed memory.
    pages.push_back(QImage(reinterpret_cast<const uchar*>(image.const_data()), image.width(), image.height(),
                           image.bytes_per_row(), QImage::Format_ARGB32)
                        .copy());
  }
  return pages;
}

// Each channel may be off by up to 39, which absorbs JPEG loss and colour rounding: (220, 10, 10)
// still counts as red, (215, 0, 0) does not. The page colours differ by 255 in at least one
// channel, so they are not confused.
bool near(QColor a, QColor b) {
  return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40 &&
         std::abs(a.blue() - b.blue()) < 40;
}

class PrintPipeline : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(document_test::loadPictureLibraries());
    // The work folder is the test's own folder, so the tests find the print files and any
    // left-over temporary files through `dir`.
    controller().pageList().setWorkFolder(dir.folder());
  }
  document::DocumentController& controller() { return driver.controller(); }

  // Appends `count` pages of width x height, each of its own colour.
  void addPages(int count, int width = 120, int height = 160) {
    for (int k = 0; k < count; ++k) {
      // Numbering goes on from the pages already there, so a second call appends and gives its
      // files new names. The thumbnails are white whatever the page's colour, which tells a
      // thumbnail from a page picture.
      const int n = controller().pageList().count() + 1;
      const QString tag = QString::number(n);
      controller().pageList().insertPageRecord(
          n - 1, dir.pdf(tag + ".pdf"), dir.picture(tag + ".page.png", width, height, kPageColours[(n - 1) % 5]),
          dir.picture(tag + ".thumb.png", 72, 96, Qt::white), 0);
    }
  }
  void runExport(const QString& output, int first, int count, PageImageMode mode) {
    // A failed ASSERT here leaves only this helper, and the test goes on. The outcome of the wait
    // is not checked either; callers judge a run by the files it leaves. `first` counts from 0.
    ASSERT_TRUE(controller().exportPageImages(output, first, count, mode));
    driver.waitForExport();
  }
  QPrinter* pdfPrinter(const QString& file) {
    // Each call destroys the printer of the call before, so a pointer from an earlier call must
    // not be used again. A test that prints to a second file hands the new printer to the driver
    // before the next run.
    printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(file);
    // At 600 dpi a Letter page is 8.5 x 600 = 5100 by 11 x 600 = 6600 printer pixels.
    printer->setResolution(600);
    printer->setPageSize(QPageSize(QPageSize::Letter));
    // Full page puts the origin at the corner of the paper instead of at the margins. The position
    // checks depend on it, such as the one for colour at point (1, 1).
    printer->setFullPage(true);
    return printer.get();
  }

  // Members are destroyed in reverse order: the printer, then the driver with its controller, then
  // the folder. The folder therefore outlives the controller that works in it.
  document_test::PageFolder dir;
  shell::HeadlessDriver driver;
  std::unique_ptr<QPrinter> printer;
};

TEST_F(PrintPipeline, FileNamesOfPrintsAndPictureExports) {
  const QString folder = QStringLiteral("/w/");
  // The second argument is how many pages the run has, the third the number of this page. A run of
  // one page ignores the number; otherwise it goes before the last dot, so "Flyer.v2" stays whole.
  EXPECT_EQ(document::printPageFile(folder, 1, 4), QStringLiteral("/w/Print.png"));
  EXPECT_EQ(document::printPageFile(folder, 2, 3), QStringLiteral("/w/Print_3.png"));
  EXPECT_EQ(document::pageImageFile(QStringLiteral("/o/Flyer.v2.jpg"), 1, 5), QStringLiteral("/o/Flyer.v2.jpg"));
  EXPECT_EQ(document::pageImageFile(QStringLiteral("/o/Flyer.v2.jpg"), 3, 2), QStringLiteral("/o/Flyer.v2_2.jpg"));
}

TEST_F(PrintPipeline, PictureExportWritesOneFileForOnePageAndNumberedFilesForSeveral) {
  addPages(3);
  std::vector<int> progress;
  // Both values are packed into one int, so a single comparison checks the order, the number and
  // the totals of the signals. Page 2 of 3 gives (2 << 16) | 3 = 131075.
  QObject::connect(&controller(), &document::DocumentController::exportProgress, &controller(),
                   [&](int done, int total) { progress.push_back((done << 16) | total); });
  const QString out = dir.path(QStringLiteral("out.jpg"));
  runExport(out, 0, 3, PageImageMode::Images);
  EXPECT_EQ(progress, (std::vector<int>{(1 << 16) | 3, (2 << 16) | 3, (3 << 16) | 3}));
  EXPECT_FALSE(QFileInfo::exists(out));
  for (int n = 1; n <= 3; ++n) {
    const QString file = dir.path(QStringLiteral("out_%1.jpg").arg(n));
    QImageReader reader(file);
    // The format is empty when the file is missing or unreadable, so this also catches a page that
    // was not written.
    EXPECT_EQ(reader.format(), QByteArray("jpeg")) << file.toStdString();
    const QImage image = reader.read();
    ASSERT_EQ(image.size(), QSize(120, 160));
    EXPECT_TRUE(near(image.pixelColor(60, 80), kPageColours[n - 1])) << n;
  }
  EXPECT_EQ(controller().pageImageRun().filesWritten(), 3);

  const QString single = dir.path(QStringLiteral("single.png"));
  // Index 1 is the second page, hence green. As the only page of the run it takes the given name
  // unnumbered.
  runExport(single, 1, 1, PageImageMode::Images);
  EXPECT_TRUE(near(QImage(single).pixelColor(5, 5), kPageColours[1]));
  EXPECT_FALSE(QFileInfo::exists(dir.path(QStringLiteral("single_2.png"))));
}

TEST_F(PrintPipeline, ComposedPageShowsItsPicturesAndTextAtTheirPagePositions) {
  addPages(1, 200, 100);  // red
  document::PageRecord* page = controller().pageList().page(0);
  QImage blue(40, 40, QImage::Format_RGB32);
  blue.fill(Qt::blue);
  ASSERT_TRUE(blue.save(dir.path(QStringLiteral("blue.png"))));
  page->items.push_back(
      std::make_unique<document::PageItem>(dir.path(QStringLiteral("blue.png")), document::Rect{20, 20, 60, 60}));
  // Upright text, and text turned by a quarter.
  std::vector<QRect> textBoxes;
  for (int rotation : {0, 90}) {
    const document::Rect frame = rotation ? document::Rect{140, 10, 180, 90} : document::Rect{70, 10, 130, 90};
    std::unique_ptr<document::PageItem> block = document::newTextItem(frame);
    block->text()->setText(QStringLiteral("XXXX XXXX XXXX"));
    if (rotation) block->turnTo(rotation);
    // The box is read after the turn, since turning may change the frame. Clipping it to the page
    // keeps the pixel reads below within the picture.
    textBoxes.push_back(block->frame().toQRect().intersected(QRect(0, 0, 200, 100)));
    page->items.push_back(std::move(block));
  }

  // The same page is composed twice, so the second round also shows that composing leaves the
  // page's items usable.
  for (const char* name : {"page.png", "page.bmp"}) {
    SCOPED_TRACE(name);
    const QString file = dir.path(QString::fromLatin1(name));
    ASSERT_TRUE(document::composePage(*page, file, controller().pageList().workFolder()));
    const QImage composed(file);
    ASSERT_EQ(composed.size(), QSize(200, 100));
    EXPECT_TRUE(near(composed.pixelColor(2, 2), Qt::red));
    EXPECT_TRUE(near(composed.pixelColor(40, 40), Qt::blue));  // panel (50, 50) less the margin
    EXPECT_TRUE(near(composed.pixelColor(19, 19), Qt::red));
    for (const QRect& box : textBoxes) {
      // Pure red and pure blue both have an HSL lightness of 127 and black has 0, so a limit of 80
      // counts the text but neither the page nor the picture.
      int dark = 0;
      for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
          if (composed.pixelColor(x, y).lightness() < 80) ++dark;
      EXPECT_GT(dark, 20) << "no text in " << box.x() << "," << box.y();
    }
  }
  // The temporary picture files are gone.
  EXPECT_EQ(dir.files().filter(QStringLiteral("_temp")).size(), 0);
}

TEST_F(PrintPipeline, PrintingARangeWritesItsFilesAndPrintsThePagesInOrder) {
  addPages(5);
  const QString printPath = document::printOutputPath(dir.folder());
  // The files carry the page's own number, not its place in the range: index 1 with a count of 2
  // gives Print_2.png and Print_3.png.
  runExport(printPath, 1, 2, PageImageMode::Print);  // pages 2 and 3, no printer yet
  EXPECT_TRUE(QFileInfo::exists(dir.path(QStringLiteral("Print_2.png"))));
  EXPECT_TRUE(QFileInfo::exists(dir.path(QStringLiteral("Print_3.png"))));
  EXPECT_FALSE(QFileInfo::exists(printPath));

  const QString pdf = dir.path(QStringLiteral("printed.pdf"));
  driver.setPrinter(pdfPrinter(pdf));
  runExport(printPath, 1, 2, PageImageMode::Print);
  EXPECT_FALSE(QFileInfo::exists(dir.path(QStringLiteral("Print_2.png"))));  // printed, then deleted
  const std::vector<QImage> pages = renderPdf(pdf);
  ASSERT_EQ(pages.size(), 2u);
  // (306, 396) is the middle of a Letter page. A 120 x 160 page is 90 x 120 points at 96 dpi and
  // is centred, so it covers this point. Green before blue proves the order.
  EXPECT_TRUE(near(pages[0].pixelColor(306, 396), kPageColours[1]));
  EXPECT_TRUE(near(pages[1].pixelColor(306, 396), kPageColours[2]));

  // One page, whichever it is, goes through Print.png.
  const QString one = dir.path(QStringLiteral("one.pdf"));
  driver.setPrinter(pdfPrinter(one));
  runExport(printPath, 4, 1, PageImageMode::Print);
  EXPECT_FALSE(QFileInfo::exists(printPath));
  const std::vector<QImage> single = renderPdf(one);
  ASSERT_EQ(single.size(), 1u);
  EXPECT_TRUE(near(single[0].pixelColor(306, 396), kPageColours[4]));
}

TEST_F(PrintPipeline, PrintedPagesAreScaledToThePrinterCentredAndMadeSmallerWithTheirAspect) {
  struct Case {
    const char* name;
    QSize picture;
    QSize pdfPage;                  // points
    std::vector<QPoint> inside;     // coloured
    std::vector<QPoint> outside;    // white
  };
  // The points lie just inside and outside the expected edges. One inch is 72 points, so that
  // picture spans x 270 to 342 and y 360 to 432. The A4 one, 560 points wide, spans x 26 to 586.
  // The landscape one, 144 x 72 points, spans x 324 to 468 and y 270 to 342.
  const std::vector<Case> cases = {
      // 96 px at 96 dpi on a 600 dpi printer: 600 printer pixels, one inch, centred
      {"one inch", {96, 96}, {612, 792}, {{272, 362}, {340, 430}}, {{266, 396}, {346, 396}, {306, 358}}},
      // 816 x 1056 scaled by 6.25 is exactly the 5100 x 6600 of the page
      {"letter", {816, 1056}, {612, 792}, {{1, 1}, {610, 790}}, {}},
      // too large (A4 at 96 dpi is taller than Letter): made smaller to the
      // page's width, 612 x 866 points down to 560 x 792, centred across
      {"A4 on Letter", {794, 1123}, {612, 792}, {{30, 2}, {582, 790}, {306, 396}}, {{20, 396}, {592, 396}}},
      // wider than high: the job is landscape
      {"landscape", {192, 96}, {792, 612}, {{396, 306}, {350, 290}}, {{300, 306}}},
  };
  addPages(4);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The print file is written directly, without an export, so each case sets the picture's size
    // independently of the page record. The range 3 to 4 below is a single page, which is why the
    // name has no number.
    dir.picture(QStringLiteral("Print.png"), c.picture.width(), c.picture.height(), Qt::blue);
    const QString pdf = dir.path(QStringLiteral("scaled.pdf"));
    ASSERT_EQ(document::printPages(*pdfPrinter(pdf), controller().pageList(), 3, 4), 1);
    const std::vector<QImage> pages = renderPdf(pdf);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].size(), c.pdfPage);
    for (const QPoint& p : c.inside) EXPECT_TRUE(near(pages[0].pixelColor(p), Qt::blue)) << p.x() << "," << p.y();
    for (const QPoint& p : c.outside) EXPECT_TRUE(near(pages[0].pixelColor(p), Qt::white)) << p.x() << "," << p.y();
  }
  // Nothing to print: no job, no file.
  const QString none = dir.path(QStringLiteral("none.pdf"));
  // These three pages were added but not exported, so there are no numbered print files for them.
  EXPECT_EQ(document::printPages(*pdfPrinter(none), controller().pageList(), 0, 3), 0);
  EXPECT_FALSE(QFileInfo::exists(none));
}

TEST_F(PrintPipeline, PrintedTextIsTextAtThePlaceTheWindowShowsIt) {
  // 816 x 1056 is Letter at 96 dpi. The page fills the paper without an offset, and page pixels
  // become points by a factor of 0.75.
  addPages(1, 816, 1056);
  document::PageRecord* page = controller().pageList().page(0);
  struct Block {
    document::Rect frame;  // page pixels
    int rotation;
    const char* text;
  };
  for (const Block& b : {Block{{100, 100, 400, 150}, 0, "Printed words stay words"},
                         Block{{390, 470, 790, 520}, 90, "Turned text too"}}) {
    std::unique_ptr<document::PageItem> block = document::newTextItem(b.frame);
    block->text()->setText(QString::fromLatin1(b.text));
    if (b.rotation) block->turnTo(b.rotation);
    page->items.push_back(std::move(block));
  }
  const QString pdf = dir.path(QStringLiteral("text.pdf"));
  driver.setPrinter(pdfPrinter(pdf));
  runExport(document::printOutputPath(dir.folder()), 0, 1, PageImageMode::Print);

  QProcess text;
  // Words drawn as pixels would not be found by pdftotext, so its output shows that real text was
  // printed. The tool must be on the path: if it cannot start, the wait returns false and the test
  // fails.
  text.start(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf, QStringLiteral("-")});
  ASSERT_TRUE(text.waitForFinished(30000));
  const QString words = QString::fromUtf8(text.readAllStandardOutput());
  EXPECT_TRUE(words.contains(QStringLiteral("Printed words stay words"))) << words.toStdString();
  // Turned text reads a word a line.
  EXPECT_TRUE(words.simplified().contains(QStringLiteral("Turned text too"))) << words.toStdString();
  // Where the window shows it: page pixels (100, 100) onwards are points (75, 75).
  const std::vector<QImage> pages = renderPdf(pdf);
  ASSERT_EQ(pages.size(), 1u);
  int dark = 0;
  // The strip is the top 15 points of the first block, whose frame spans x 75 to 300 in points.
  // The red page has a lightness of 127, so only the dark text is counted.
  for (int y = 75; y < 90; ++y)
    for (int x = 75; x < 300; ++x) dark += pages[0].pixelColor(x, y).lightness() < 100;
  EXPECT_GT(dark, 40);
}

TEST_F(PrintPipeline, AddedPicturesAndTextBlocksGoOnTheCurrentPage) {
  EXPECT_EQ(controller().addTextItem(90, 90), nullptr);  // no page yet
  addPages(1, 600, 600);
  struct Case {
    QSize picture;
    document::Rect frame;
  };
  // Pictures are fitted into 200 x 150 with their aspect kept, small ones enlarged, and centred on
  // the given point. For 100 x 400 the width is 150 x 100 / 400 = 37.5, cut to 37, and the left
  // edge is 290 - 18 = 272.
  const Case cases[] = {
      {{400, 100}, {190, 265, 390, 315}},  // 200 x 50
      {{100, 400}, {272, 215, 309, 365}},  // 37 x 150
      {{50, 50}, {215, 215, 365, 365}},    // as high as wide: 150 high, as wide
  };
  for (const Case& c : cases) {
    const QString file = dir.picture(QStringLiteral("added.png"), c.picture.width(), c.picture.height(), Qt::green);
    const document::PageItem* image = controller().addPictureItem(file, 290, 290);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->frame(), c.frame) << c.picture.width() << "x" << c.picture.height();
    EXPECT_EQ(controller().pageList().current()->items.back().get(), image);
    EXPECT_TRUE(QFileInfo::exists(image->picturePath()));
    // The item refers to a picture file of its own, so the next round can write added.png again
    // without changing it.
    EXPECT_NE(image->picturePath(), file);
  }
  EXPECT_EQ(controller().addPictureItem(dir.path(QStringLiteral("missing.png")), 0, 0), nullptr);

  const document::PageItem* block = controller().addTextItem(90, 90);
  ASSERT_NE(block, nullptr);
  // A new text block is 160 x 64 and centred on the point: 90 - 80 = 10 and 90 - 32 = 58.
  EXPECT_EQ(block->frame(), (document::Rect{10, 58, 170, 122}));
  EXPECT_EQ(block->textId, 0);
  EXPECT_EQ(block->textLength(), 0);
  EXPECT_EQ(controller().pageList().current()->items.back().get(), block);
}

TEST_F(PrintPipeline, BlankPagesGetThumbnailsWithTheirObjects) {
  addPages(1);
  const int blank = controller().insertPage();
  ASSERT_EQ(controller().pageList().page(blank)->blank, 1);
  // Added pictures go on the current page, so the blank page must be made current first.
  controller().pageList().setCurrentPage(blank);
  const QString picture = dir.picture(QStringLiteral("dark.png"), 100, 140, Qt::black);
  ASSERT_NE(controller().addPictureItem(picture, 60, 80), nullptr);
  // Taken after the picture was added but before the refresh, so the difference checked below
  // comes from the refresh alone.
  const QImage before = controller().pageList().page(blank)->thumbnail();
  EXPECT_EQ(controller().refreshBlankThumbnails(), blank);
  const QImage after = controller().pageList().page(blank)->thumbnail();
  EXPECT_EQ(after.size(), before.size());
  EXPECT_NE(after, before);
  // The page record and the thumbnail list each give out the thumbnail, and both must show the new
  // one.
  EXPECT_EQ(controller().pageList().thumbnails().image(blank), after);
  EXPECT_EQ(controller().pageList().thumbnails().item(blank).imageIndex, blank);
  // The page that is not blank keeps its thumbnail.
  EXPECT_EQ(controller().pageList().page(0)->thumbnail().pixelColor(5, 5), QColor(Qt::white));
}

}  // namespace
