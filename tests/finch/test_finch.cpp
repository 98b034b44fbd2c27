/*
 * Renders small SVG pages through the page renderer interface and inspects the results: PNG files
 * by pixel, PDF files with the poppler tools or by drawing them back. The fixture loads the built
 * library afresh for each test and keeps its inputs and outputs in a temporary folder that goes
 * away with it. Drawing into memory is tested on a view inside a larger grey image, so a write
 * outside the target shows up as a changed border. Failing inputs must return an error and leave
 * both files and pixels as they were.
 */
#include "engines/LibraryLoader.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using engines::Library;
using engines::LibraryLoader;

// A result as an assertion that shows the library's reason when it failed.
::testing::AssertionResult succeeded(const platform::Result& result) {
  if (result) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "failed: " << result.text().toStdString();
}

// The part of `image` from (x, y), width x height, as an image sharing its pixels.
QImage viewOf(QImage& image, int x, int y, int width, int height) {
  // Multiplying x by 4 assumes a 32-bit format. Passing the parent's bytesPerLine makes each row
  // step over the border: for a 204 pixel wide parent a row is 816 bytes, though the view uses
  // only 800 of them. The view owns no memory, so the parent must outlive it and keep its buffer.
  // The writable scanLine matters, because a QImage built on const data would copy itself on the
  // first write and leave the parent unchanged.
  return QImage(image.scanLine(y) + x * 4, width, height, image.bytesPerLine(), image.format());
}

class FinchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LibraryLoader::instance().unloadAll();
    // A failed assertion in SetUp makes GoogleTest skip the test body, so the tests can use finch
    // without checking it for null.
    ASSERT_TRUE(succeeded(LibraryLoader::instance().load(Library::Finch, QUILLMARK_BIN_DIR)));
    finch = engines::pageRenderer();
    ASSERT_NE(finch, nullptr);
  }
  void TearDown() override { LibraryLoader::instance().unloadAll(); }

  // Opening for writing truncates, so a name can be reused with new content. The file is closed
  // when it goes out of scope, so the renderer sees all bytes once the path is returned. EXPECT is
  // used because ASSERT cannot stand in a function that returns a value.
  QString write(const QString& name, const QByteArray& svg) {
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(svg);
    return path;
  }

  engines::PageRenderer* finch = nullptr;
  QTemporaryDir dir;
};

// The red rectangle covers x 10 to 60 and y 10 to 40 of a 200 x 100 page; the pixel positions
// tested below follow from that.
const QByteArray kPage =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    "<svg:svg xmlns:svg=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"100\">"
    "<svg:rect x=\"10\" y=\"10\" width=\"50\" height=\"30\" fill=\"#ff0000\"/>"
    "</svg:svg>";

TEST_F(FinchTest, PngHasOnePixelPerUnitOnWhite) {
  // A name that is not ASCII arrives under exactly that name.
  const QString png = dir.filePath(QString::fromUtf8("Caf\xC3\xA9_1.svg.page.png"));
  ASSERT_TRUE(succeeded(finch->svgToPng(write("page.svg", kPage), png)));
  QImage image(png);
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.size(), QSize(200, 100));
  EXPECT_EQ(image.pixelColor(20, 20), QColor(255, 0, 0));
  EXPECT_EQ(image.pixelColor(150, 80), QColor(255, 255, 255));
  EXPECT_EQ(image.pixelColor(0, 0).alpha(), 255);

  // Drawn into the caller's pixels inside a grey border instead: the same
  // page, the border untouched.
  QImage framed(204, 104, QImage::Format_RGB32);
  framed.fill(Qt::gray);
  QImage inner = viewOf(framed, 2, 2, 200, 100);
  // Reads the page.svg written for the PNG above, so this part depends on that step.
  ASSERT_TRUE(succeeded(finch->drawSvg(dir.filePath("page.svg"), inner)));
  // QImage equality requires equal formats, so the loaded PNG is converted to that of the frame
  // first.
  EXPECT_EQ(framed.copy(2, 2, 200, 100), image.convertToFormat(QImage::Format_RGB32));
  EXPECT_EQ(framed.pixelColor(1, 1), QColor(Qt::gray));
  EXPECT_EQ(framed.pixelColor(203, 103), QColor(Qt::gray));
}

TEST_F(FinchTest, PdfIsPageSizedVectorsWithText) {
  const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
  const QString pdfinfo = QStandardPaths::findExecutable("pdfinfo");
  if (pdftotext.isEmpty() || pdfinfo.isEmpty()) GTEST_SKIP() << "poppler-utils not installed";

  const QByteArray svg =
      "<svg:svg xmlns:svg=\"http://www.w3.org/2000/svg\" width=\"816\" height=\"1056\">"
      "<svg:rect x=\"0\" y=\"0\" width=\"100\" height=\"100\" fill=\"#0000ff\"/>"
      "<svg:text x=\"100\" y=\"200\" font-family=\"Liberation Sans\" font-size=\"24\">Quillmark "
      "background</svg:text></svg:svg>";
  const QString pdf = dir.filePath("page.pdf");
  ASSERT_TRUE(succeeded(finch->svgToPdf(write("letter.svg", svg), pdf)));

  QProcess info;
  info.start(pdfinfo, {pdf});
  ASSERT_TRUE(info.waitForFinished(30000));
  const QString infoText = QString::fromUtf8(info.readAllStandardOutput());
  // SVG units are 96 to the inch and PDF points 72, so 816 x 72 / 96 = 612 and 1056 x 72 / 96 =
  // 792.
  EXPECT_TRUE(infoText.contains(QRegularExpression("Page size:\\s+612 x 792 pts")))
      << infoText.toStdString();

  QProcess text;
  text.start(pdftotext, {pdf, "-"});
  ASSERT_TRUE(text.waitForFinished(30000));
  // pdftotext reads text objects only, so finding the words shows they were not turned into a
  // picture or outlines.
  EXPECT_TRUE(text.readAllStandardOutput().contains("Quillmark background"));
}

// The PDF background drawn back into the caller's pixels at twice its size,
// inside a border it leaves alone: the page's own picture, scaled.
TEST_F(FinchTest, PdfPageIsDrawnStretchedIntoTheTarget) {
  const QString pdf = dir.filePath(QString::fromUtf8("Caf\xC3\xA9.pdf"));
  ASSERT_TRUE(succeeded(finch->svgToPdf(write("page.svg", kPage), pdf)));
  QImage framed(404, 204, QImage::Format_RGB32);
  framed.fill(Qt::gray);
  QImage inner = viewOf(framed, 2, 2, 400, 200);
  // The target, not the size of the PDF page, sets the scale: 200 x 100 units fill 400 x 200
  // pixels, so each unit takes two.
  ASSERT_TRUE(succeeded(finch->drawPdfPage(pdf, inner)));
  EXPECT_EQ(framed.pixelColor(2 + 40, 2 + 40), QColor(255, 0, 0));     // the rectangle, (10, 10) to (60, 40)
  // Pixel (118, 78) is unit (59, 39), just inside the corner at (60, 40), and (124, 84) is (62,
  // 42), just outside. The gap keeps smoothed edge pixels out of the test.
  EXPECT_EQ(framed.pixelColor(2 + 118, 2 + 78), QColor(255, 0, 0));
  EXPECT_EQ(framed.pixelColor(2 + 124, 2 + 84), QColor(255, 255, 255));  // past its corner
  EXPECT_EQ(framed.pixelColor(2 + 399, 2 + 199), QColor(255, 255, 255));
  EXPECT_EQ(framed.pixelColor(1, 1), QColor(Qt::gray));
  EXPECT_EQ(framed.pixelColor(403, 203), QColor(Qt::gray));

  // Not a PDF, no file, no target: nothing drawn.
  QImage untouched(8, 8, QImage::Format_RGB32);
  untouched.fill(Qt::gray);
  // The content starts with a PDF header, so a check of the first bytes alone would accept it.
  EXPECT_FALSE(finch->drawPdfPage(write("fake.pdf", "%PDF-1.4 this is not one"), untouched).ok());
  EXPECT_FALSE(finch->drawPdfPage(dir.filePath("missing.pdf"), untouched).ok());
  QImage none;
  EXPECT_FALSE(finch->drawPdfPage(pdf, none).ok());
  EXPECT_EQ(untouched.pixelColor(4, 4), QColor(Qt::gray));
}

TEST_F(FinchTest, UnreadableOrAbsurdPagesFailWithoutOutput) {
  const QString out = dir.filePath("out.png"), pdf = dir.filePath("out.pdf");
  QImage untouched(8, 8, QImage::Format_RGB32);
  untouched.fill(Qt::gray);
  struct Case {
    const char* name;
    QByteArray svg;
  };
  // Each input fails in its own way. The truncated one keeps 60 bytes: the 38 of the XML
  // declaration and 22 of the root tag, ending inside its namespace value. The huge one would need
  // 10^16 pixels, so it has to be refused and not allocated.
  const Case cases[] = {
      {"not xml", "this is not svg"},
      {"truncated", kPage.left(60)},
      {"huge", "<svg:svg xmlns:svg=\"http://www.w3.org/2000/svg\" width=\"100000000\" "
               "height=\"100000000\"/>"},
      {"empty size", "<svg:svg xmlns:svg=\"http://www.w3.org/2000/svg\" width=\"0\" height=\"0\"/>"},
  };
  for (const Case& c : cases) {
    // Clears the PNG path before each case, so that a file left by one is not blamed on the next.
    QFile::remove(out);
    const QString svg = write("bad.svg", c.svg);
    EXPECT_FALSE(finch->svgToPng(svg, out).ok()) << c.name;
    EXPECT_FALSE(finch->svgToPdf(svg, pdf).ok()) << c.name;
    EXPECT_FALSE(finch->drawSvg(svg, untouched).ok()) << c.name;
    EXPECT_FALSE(QFile::exists(out)) << c.name;
    EXPECT_FALSE(QFile::exists(pdf)) << c.name;
  }
  EXPECT_FALSE(finch->svgToPng(dir.filePath("missing.svg"), out).ok());
  QImage none;
  // The page is valid here, so the null image is the only cause of failure.
  EXPECT_FALSE(finch->drawSvg(write("page.svg", kPage), none).ok());
  EXPECT_EQ(untouched.pixelColor(4, 4), QColor(Qt::gray));  // a page that fails draws nothing
}

}  // namespace
