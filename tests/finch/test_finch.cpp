#include "engines/EntryTable.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using engines::EntryTable;
using engines::Library;

class FinchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EntryTable::instance().unloadAll();
    const platform::Result loaded = EntryTable::instance().load(Library::Finch, QUILLMARK_BIN_DIR);
    ASSERT_TRUE(loaded.ok()) << loaded.text().toStdString();
  }
  void TearDown() override { EntryTable::instance().unloadAll(); }

  QString write(const QString& name, const QByteArray& svg) {
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(svg);
    return path;
  }

  static int32_t toPng(const QString& svg, const QString& png) {
    return engines::call(engines::finch::svgToPng, svg.toUtf8().constData(),
                         png.toUtf8().constData())
        .value_or(-1);
  }
  static int32_t toPixels(const QString& svg, const QmPixelTarget* target) {
    return engines::call(engines::finch::svgToPixels, svg.toUtf8().constData(), target).value_or(-1);
  }
  static int32_t pdfToPixels(const QString& pdf, const QmPixelTarget* target) {
    return engines::call(engines::finch::pdfPageToPixels, pdf.toUtf8().constData(), target).value_or(-1);
  }
  static int32_t toPdf(const QString& svg, const QString& pdf) {
    return engines::call(engines::finch::svgToPdf, svg.toUtf8().constData(),
                         pdf.toUtf8().constData())
        .value_or(-1);
  }

  QTemporaryDir dir;
};

const QByteArray kPage =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    "<svg:svg xmlns:svg=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"100\">"
    "<svg:rect x=\"10\" y=\"10\" width=\"50\" height=\"30\" fill=\"#ff0000\"/>"
    "</svg:svg>";

TEST_F(FinchTest, PngHasOnePixelPerUnitOnWhite) {
  // A name that is not ASCII arrives under exactly that name.
  const QString png = dir.filePath(QString::fromUtf8("Caf\xC3\xA9_1.svg.page.png"));
  ASSERT_EQ(toPng(write("page.svg", kPage), png), 1);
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
  const QmPixelTarget inner{200, 100, int32_t(framed.bytesPerLine()), framed.scanLine(2) + 2 * 4};
  ASSERT_EQ(toPixels(dir.filePath("page.svg"), &inner), 1);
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
  ASSERT_EQ(toPdf(write("letter.svg", svg), pdf), 1);

  QProcess info;
  info.start(pdfinfo, {pdf});
  ASSERT_TRUE(info.waitForFinished(30000));
  const QString infoText = QString::fromUtf8(info.readAllStandardOutput());
  EXPECT_TRUE(infoText.contains(QRegularExpression("Page size:\\s+612 x 792 pts")))
      << infoText.toStdString();

  QProcess text;
  text.start(pdftotext, {pdf, "-"});
  ASSERT_TRUE(text.waitForFinished(30000));
  EXPECT_TRUE(text.readAllStandardOutput().contains("Quillmark background"));
}

// The PDF background drawn back into the caller's pixels at twice its size,
// inside a border it leaves alone: the page's own picture, scaled.
TEST_F(FinchTest, PdfPageIsDrawnStretchedIntoTheTarget) {
  const QString pdf = dir.filePath(QString::fromUtf8("Caf\xC3\xA9.pdf"));
  ASSERT_EQ(toPdf(write("page.svg", kPage), pdf), 1);
  QImage framed(404, 204, QImage::Format_RGB32);
  framed.fill(Qt::gray);
  const QmPixelTarget inner{400, 200, int32_t(framed.bytesPerLine()), framed.scanLine(2) + 2 * 4};
  ASSERT_EQ(pdfToPixels(pdf, &inner), 1);
  EXPECT_EQ(framed.pixelColor(2 + 40, 2 + 40), QColor(255, 0, 0));     // the rectangle, (10, 10) to (60, 40)
  EXPECT_EQ(framed.pixelColor(2 + 118, 2 + 78), QColor(255, 0, 0));
  EXPECT_EQ(framed.pixelColor(2 + 124, 2 + 84), QColor(255, 255, 255));  // past its corner
  EXPECT_EQ(framed.pixelColor(2 + 399, 2 + 199), QColor(255, 255, 255));
  EXPECT_EQ(framed.pixelColor(1, 1), QColor(Qt::gray));
  EXPECT_EQ(framed.pixelColor(403, 203), QColor(Qt::gray));

  // Not a PDF, no file, no target: nothing drawn.
  QImage untouched(8, 8, QImage::Format_RGB32);
  untouched.fill(Qt::gray);
  const QmPixelTarget target{8, 8, int32_t(untouched.bytesPerLine()), untouched.bits()};
  EXPECT_EQ(pdfToPixels(write("fake.pdf", "%PDF-1.4 this is not one"), &target), 0);
  EXPECT_EQ(pdfToPixels(dir.filePath("missing.pdf"), &target), 0);
  EXPECT_EQ(pdfToPixels(pdf, nullptr), 0);
  EXPECT_EQ(untouched.pixelColor(4, 4), QColor(Qt::gray));
}

TEST_F(FinchTest, UnreadableOrAbsurdPagesFailWithoutOutput) {
  const QString out = dir.filePath("out.png");
  QImage untouched(8, 8, QImage::Format_RGB32);
  untouched.fill(Qt::gray);
  const QmPixelTarget target{8, 8, int32_t(untouched.bytesPerLine()), untouched.bits()};
  struct Case {
    const char* name;
    QByteArray svg;
  };
  const Case cases[] = {
      {"not xml", "this is not svg"},
      {"truncated", kPage.left(60)},
      {"huge", "<svg:svg xmlns:svg=\"http://www.w3.org/2000/svg\" width=\"100000000\" "
               "height=\"100000000\"/>"},
      {"empty size", "<svg:svg xmlns:svg=\"http://www.w3.org/2000/svg\" width=\"0\" height=\"0\"/>"},
  };
  for (const Case& c : cases) {
    QFile::remove(out);
    EXPECT_EQ(toPng(write("bad.svg", c.svg), out), 0) << c.name;
    EXPECT_EQ(toPdf(write("bad.svg", c.svg), dir.filePath("out.pdf")), 0) << c.name;
    EXPECT_EQ(toPixels(write("bad.svg", c.svg), &target), 0) << c.name;
    EXPECT_FALSE(QFile::exists(out)) << c.name;
  }
  EXPECT_EQ(toPng(dir.filePath("missing.svg"), out), 0);
  EXPECT_EQ(toPixels(write("page.svg", kPage), nullptr), 0);
  EXPECT_EQ(untouched.pixelColor(4, 4), QColor(Qt::gray));  // a page that fails draws nothing
}

}  // namespace
