// Page building and closing over a scripted engine that writes small page
// documents, with the real picture and SVG libraries; and the name fix-up
// after the SVG library.
#include "PageFiles.h"

#include "document/PageRendering.h"
#include "document/DocumentController.h"
#include "shell/HeadlessDriver.h"
#include "tests/support/ShownPage.h"
#include "views/TextBlockView.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

constexpr int page(int n, int count) { return (n << 16) | count; }

// A text object with stacking index `index` at (x, y), 200 x 60, holding `text`.
QString textObject(int index, int x, int y, const QString& text) {
  return QStringLiteral(
             "<svg:text atIndex=\"%1\"><svg:textObject x=\"%2\" y=\"%3\" width=\"200\" "
             "height=\"60\" textarea-vertical-align=\"top\"/><svg:paragraph align=\"left\">"
             "<svg:tspan font-family=\"DejaVu Sans\" font-size=\"28\" fill=\"#000000\">%4"
             "</svg:tspan></svg:paragraph></svg:text>")
      .arg(index)
      .arg(x)
      .arg(y)
      .arg(text);
}

// A page of width x height with a red rectangle at (0, 0, 40, 40) and the
// given text objects (by default one at (100, 20, 300, 80) holding `text`).
QByteArray pageDocument(int width, int height, const QString& text, QString objects = {}) {
  if (objects.isEmpty()) objects = textObject(1, 100, 20, text);
  return QStringLiteral(
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
             "<svg:svg xmlns:svg=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\" "
             "viewBox=\"0 0 %1 %2\">"
             "<svg:rect x=\"0\" y=\"0\" width=\"40\" height=\"40\" fill=\"#ff0000\"/>%3"
             "</svg:svg>\n")
      .arg(width)
      .arg(height)
      .arg(objects)
      .toUtf8();
}

void write(const QString& path, const QByteArray& content) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  file.write(content);
}

class PageBuilding : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(appData.isValid());
    qputenv("APPDATA", appData.path().toUtf8());
    auto& table = engines::LibraryLoader::instance();
    table.unloadAll();
    const platform::Result loaded = table.load(engines::Library::Kestrel, FAKE_ENGINE_DIR);
    ASSERT_TRUE(loaded.ok()) << loaded.text().toStdString();
    ASSERT_TRUE(document_test::loadPictureLibraries());
  }
  void TearDown() override { engines::LibraryLoader::instance().unloadAll(); }

  // A script for the engine: begin, the given pages of `count`, done.
  QString script(const QString& name, int count, std::initializer_list<int> pages) {
    QString lines = QStringLiteral("100\n");
    for (int n : pages) lines += QStringLiteral("200 %1\n202\n").arg(page(n, count));
    lines += QStringLiteral("101\n102\n");
    const QString path = docs.filePath(name);
    write(path, lines.toUtf8());
    return path;
  }

  // Replaces the engine's empty page documents by real ones before the
  // pages are built (OS_PAGES_DONE comes before OS_DONE).
  void writePagesOnPagesDone(shell::HeadlessDriver& driver, int count, const QString& objects = {}) {
    QObject::connect(&driver.controller(), &document::DocumentController::pagesRead, &driver.controller(),
                     [&driver, count, objects] {
      for (int n = 1; n <= count; ++n) {
        const QString text = QStringLiteral("Page %1").arg(n);
        for (const QString& path : {driver.controller().pageDocumentPath(n),
                                    driver.controller().pagePdfDocumentPath(n)})
          if (QFileInfo::exists(path)) write(path, pageDocument(400 + n, 300, text, objects));
      }
    });
  }

  QTemporaryDir appData;
  QTemporaryDir docs;
};

QString viewText(const document::PageItem& item) { return item.isTextBlock() ? item.text()->text() : QString(); }

TEST_F(PageBuilding, PagesAreBuiltWithTheirFilesViewsAndPictures) {
  shell::HeadlessDriver driver(false, shell::HeadlessDriver::OpenStage::Pages);
  writePagesOnPagesDone(driver, 2);
  const auto outcome = driver.openAndWait(script("Two.pub", 2, {1, 2}));
  ASSERT_TRUE(outcome.ok()) << outcome.text().toStdString();

  document::DocumentController& controller = driver.controller();
  EXPECT_EQ(controller.pageCount(), 2);
  ASSERT_EQ(controller.pageList().count(), 2);
  EXPECT_EQ(controller.pageList().thumbnails().itemCount(), 2);
  ASSERT_EQ(controller.pageSizes().size(), 2u);
  const QString folder = controller.workFolder();
  const auto filesLeft = [&folder] {
    QStringList left = QDir(folder).entryList(QDir::Files);
    left.sort();
    return left;
  };
  // Nothing is rendered until something asks: each page keeps its page
  // document whole (for the thumbnail) and stripped (for the backgrounds).
  EXPECT_EQ(filesLeft(), (QStringList{"Two_1.svg", "Two_1.svg.whole.svg", "Two_1_4pdf.svg", "Two_2.svg",
                                      "Two_2.svg.whole.svg", "Two_2_4pdf.svg"}));
  // The whole page document holds the page's text; the page document,
  // stripped of it, does not.
  const auto contents = [](const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  };
  for (int n = 1; n <= 2; ++n) {
    SCOPED_TRACE("page " + std::to_string(n));
    const QByteArray text = QStringLiteral("Page %1").arg(n).toUtf8();
    EXPECT_TRUE(contents(controller.wholePageDocumentPath(n)).contains(text));
    const QByteArray stripped = contents(controller.pageDocumentPath(n));
    EXPECT_FALSE(stripped.isEmpty());
    EXPECT_FALSE(stripped.contains(text));
    EXPECT_TRUE(stripped.contains("#ff0000")) << "the page's drawing stays";
    // The PDF background's document is the page's, stripped the same way.
    EXPECT_EQ(contents(controller.pagePdfDocumentPath(n)), stripped);
  }
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE("page " + std::to_string(i + 1));
    const document::PageRecord* record = controller.pageList().page(i);
    EXPECT_EQ(record->pageWidth, 401 + i);
    EXPECT_EQ(record->pageHeight, 300);
    EXPECT_EQ(controller.pageSizes()[static_cast<size_t>(i)].width, 401 + i);
    EXPECT_EQ(record->pagePicture().size(), QSize(421 + i, 320));
    EXPECT_EQ(record->thumbnail().size(), QSize(72, 96));
    EXPECT_EQ(controller.pageList().thumbnails().image(i), record->thumbnail());
    EXPECT_EQ(record->pdfPath, controller.pagePdfDocumentPath(i + 1) + ".pdf");
    EXPECT_EQ(record->pageImagePath, controller.pageDocumentPath(i + 1) + ".page.png");
    EXPECT_TRUE(QFileInfo::exists(record->pdfFile()));
    // The picture is drawn without the page image file, which comes when an
    // output asks for it and shows the same pixels.
    EXPECT_FALSE(QFileInfo::exists(record->pageImagePath));
    const QImage file(record->pageImageFile());
    EXPECT_EQ(record->pagePicture().copy(10, 10, 401 + i, 300), file.convertToFormat(QImage::Format_RGB32));

    // The background keeps the drawing but not the text, which is an item
    // now, in page pixels.
    EXPECT_EQ(record->pagePicture().pixelColor(20, 20), QColor(255, 0, 0));
    bool textPixels = false;
    for (int y = 30; y < 90 && !textPixels; ++y)
      for (int x = 110; x < 310 && !textPixels; ++x)
        textPixels = record->pagePicture().pixelColor(x, y) != QColor(Qt::white);
    EXPECT_FALSE(textPixels) << "text left in the page background";
    ASSERT_EQ(record->items.size(), 1u);
    EXPECT_EQ(viewText(*record->items[0]), QStringLiteral("Page %1").arg(i + 1));
    const document::Rect frame = record->items[0]->frame();
    EXPECT_EQ(frame.left, 100);
    EXPECT_EQ(frame.top, 20);
  }
  // Once made, no page document, no thumbnail file is left: only the
  // records' files.
  EXPECT_EQ(filesLeft(), (QStringList{"Two_1.svg.page.png", "Two_1_4pdf.svg.pdf", "Two_2.svg.page.png",
                               "Two_2_4pdf.svg.pdf"}));

  controller.closeDocument();
  EXPECT_FALSE(QFileInfo::exists(folder));
  EXPECT_EQ(controller.pageCount(), 0);
  EXPECT_EQ(controller.cursor(), -1);
  EXPECT_EQ(controller.pageList().count(), 0);
  EXPECT_EQ(controller.pageList().currentPage(), -1);
  EXPECT_EQ(controller.pageList().thumbnails().itemCount(), 0);
  EXPECT_TRUE(controller.pageSizes().empty());
}

TEST_F(PageBuilding, APreviewBuildsTheFirstPageAlone) {
  shell::HeadlessDriver driver(false, shell::HeadlessDriver::OpenStage::FirstPage);
  writePagesOnPagesDone(driver, 2);
  const auto outcome = driver.openAndWait(script("Two.pub", 2, {1, 2}));
  ASSERT_TRUE(outcome.ok()) << outcome.text().toStdString();

  document::DocumentController& controller = driver.controller();
  EXPECT_EQ(controller.pageCount(), 1);
  ASSERT_EQ(controller.pageList().count(), 1);
  const document::PageRecord* record = controller.pageList().page(0);
  EXPECT_EQ(record->pageWidth, 401);
  EXPECT_EQ(record->pagePicture().pixelColor(20, 20), QColor(255, 0, 0));
  ASSERT_EQ(record->items.size(), 1u);
  EXPECT_EQ(viewText(*record->items[0]), QStringLiteral("Page 1"));
  // The second page document is left as the engine wrote it, until the close.
  const QString folder = controller.workFolder();
  EXPECT_TRUE(QFileInfo::exists(controller.pageDocumentPath(2)));
  EXPECT_FALSE(QFileInfo::exists(controller.wholePageDocumentPath(2)));
  controller.closeDocument();
  EXPECT_FALSE(QFileInfo::exists(folder));
}

TEST_F(PageBuilding, ViewsAreStackedByTheirIndex) {
  shell::HeadlessDriver driver(false, shell::HeadlessDriver::OpenStage::Pages);
  // Document order differs from stacking order.
  writePagesOnPagesDone(driver, 1,
                        textObject(7, 10, 200, "Top") + textObject(2, 250, 200, "Bottom") +
                            textObject(5, 250, 100, "Middle"));
  const auto outcome = driver.openAndWait(script("Stack.pub", 1, {1}));
  ASSERT_TRUE(outcome.ok()) << outcome.text().toStdString();
  const document::PageRecord* record = driver.controller().pageList().page(0);
  ASSERT_EQ(record->items.size(), 3u);
  QStringList texts;
  for (const auto& item : record->items) texts << viewText(*item);
  EXPECT_EQ(texts, (QStringList{"Bottom", "Middle", "Top"}));
  // Shown, each view lies above the one before it on the page panel.
  test_support::ShownPage shown(driver.controller());
  shown.views.showPage(0);
  ASSERT_EQ(shown.views.views().size(), 3u);
  double below = -1e300;
  for (const auto& view : shown.views.views()) {
    const auto& block = static_cast<const views::TextBlockView&>(*view);
    ASSERT_TRUE(block.edit && block.edit->window);
    EXPECT_GT(block.edit->window->zValue(), below);
    below = block.edit->window->zValue();
  }
  driver.controller().closeDocument();
}

TEST_F(PageBuilding, AMissingPageDocumentCostsOnlyItsOwnPage) {
  shell::HeadlessDriver driver(false, shell::HeadlessDriver::OpenStage::Pages);
  writePagesOnPagesDone(driver, 3);
  // The engine reports three pages but writes no documents for page 2.
  const auto outcome = driver.openAndWait(script("Gap.pub", 3, {1, 3}));
  ASSERT_TRUE(outcome.ok()) << outcome.text().toStdString();
  document::DocumentController& controller = driver.controller();
  EXPECT_EQ(controller.pageCount(), 2);
  ASSERT_EQ(controller.pageList().count(), 2);
  // Page 3 follows page 1, with its own size and text.
  EXPECT_EQ(controller.pageList().page(1)->pageWidth, 403);
  ASSERT_EQ(controller.pageList().page(1)->items.size(), 1u);
  EXPECT_EQ(viewText(*controller.pageList().page(1)->items[0]), "Page 3");
  ASSERT_EQ(controller.pageSizes().size(), 2u);
  EXPECT_EQ(controller.pageSizes()[1].width, 403);
}

TEST_F(PageBuilding, APageThatCannotBeRenderedShowsNothingAndHasNoBackground) {
  shell::HeadlessDriver driver(false, shell::HeadlessDriver::OpenStage::Pages);
  engines::LibraryLoader::instance().setReporter([](const QString&) {});
  // Without the SVG library nothing can be rendered; the page is built all
  // the same (its pictures are only made when asked for).
  engines::LibraryLoader::instance().unloadAll();
  ASSERT_TRUE(engines::LibraryLoader::instance().load(engines::Library::Kestrel, FAKE_ENGINE_DIR).ok());
  writePagesOnPagesDone(driver, 1);
  driver.openAndWait(script("Bare.pub", 1, {1}));
  ASSERT_EQ(driver.controller().pageList().count(), 1);
  const document::PageRecord* record = driver.controller().pageList().page(0);
  EXPECT_EQ(record->pageWidth, 401);
  EXPECT_EQ(record->items.size(), 1u);
  EXPECT_TRUE(record->pagePicture().isNull());
  EXPECT_TRUE(record->thumbnail().isNull());
  EXPECT_FALSE(QFileInfo::exists(record->pdfFile()));
  EXPECT_FALSE(QFileInfo::exists(record->pageImageFile()));
  // The list shows an empty thumbnail in its place.
  EXPECT_EQ(driver.controller().pageList().thumbnails().image(0).size(), QSize(72, 96));
  engines::LibraryLoader::instance().setReporter({});
  driver.controller().closeDocument();
}

TEST_F(PageBuilding, TheSameFileOpensTwiceInARow) {
  shell::HeadlessDriver driver(false, shell::HeadlessDriver::OpenStage::Pages);
  writePagesOnPagesDone(driver, 2);
  const QString doc = script("Again.pub", 2, {1, 2});
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE("open " + std::to_string(round + 1));
    driver.controller().closeDocument();
    const auto outcome = driver.openAndWait(doc);
    ASSERT_TRUE(outcome.ok()) << outcome.text().toStdString();
    ASSERT_EQ(driver.controller().pageList().count(), 2);
    EXPECT_EQ(viewText(*driver.controller().pageList().page(1)->items.at(0)), "Page 2");
  }
  driver.controller().closeDocument();
}

TEST(FixUpAnsiName, MovesTheFileFromItsCodePageName) {
  QTemporaryDir dir;
  const QString target = dir.filePath(QStringLiteral("Caf\u00e9.png"));
  // What a library reading the UTF-8 bytes as Latin-1 would have created.
  const QString ansiName = QString::fromLatin1(target.toUtf8());
  ASSERT_NE(ansiName, target);
  write(ansiName, "png");
  const auto latin1 = [](const QByteArray& name) { return QString::fromLatin1(name); };
  EXPECT_TRUE(document::fixUpAnsiName(target, latin1));
  EXPECT_TRUE(QFileInfo::exists(target));
  EXPECT_FALSE(QFileInfo::exists(ansiName));

  // Nothing under the other name, or names that read the same: no move.
  EXPECT_FALSE(document::fixUpAnsiName(target, latin1));
  const QString plain = dir.filePath("plain.png");
  write(plain, "png");
  EXPECT_FALSE(document::fixUpAnsiName(plain, latin1));
  EXPECT_TRUE(QFileInfo::exists(plain));
}

}  // namespace
