#include "engines/EntryTable.h"

#include <QBuffer>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>
#include <QFontMetricsF>
#include <QTextDocument>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cmath>
#include <zlib.h>

#include <functional>
#include <optional>
#include <vector>

namespace {

using engines::EntryTable;
using engines::Library;
namespace wren = engines::wren;

const char16_t* u16(const QString& text) {
  return text.isNull() ? nullptr : reinterpret_cast<const char16_t*>(text.utf16());
}

// A 0x00BBGGRR colour.
constexpr uint32_t colorRef(int r, int g, int b) { return uint32_t(r | (g << 8) | (b << 16)); }

bool near(QColor a, QColor b, int tolerance) {
  return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
         std::abs(a.blue() - b.blue()) <= tolerance && std::abs(a.alpha() - b.alpha()) <= tolerance;
}

std::string describe(QColor c) {
  return QStringLiteral("rgba(%1,%2,%3,%4)")
      .arg(c.red())
      .arg(c.green())
      .arg(c.blue())
      .arg(c.alpha())
      .toStdString();
}

// A pixel sink keeping a copy of what it receives in the QImage `context`.
void keepPixels(void* context, const QmPixels* p) {
  *static_cast<QImage*>(context) = QImage(p->bits, p->width, p->height, p->bytesPerLine,
                                          p->hasAlpha ? QImage::Format_ARGB32_Premultiplied
                                                      : QImage::Format_RGB32)
                                       .copy();
}

// The same pixels, whatever the two formats.
bool samePixels(const QImage& a, const QImage& b) {
  return a.convertToFormat(QImage::Format_ARGB32) == b.convertToFormat(QImage::Format_ARGB32);
}

// 8 x 4: red left half, blue right half.
QImage halves() {
  QImage image(8, 4, QImage::Format_RGB32);
  image.fill(Qt::blue);
  QPainter(&image).fillRect(0, 0, 4, 4, Qt::red);
  return image;
}

// 16 x 8: red left half, blue top right, green bottom right; shows flips.
QImage quarters() {
  QImage image(16, 8, QImage::Format_RGB32);
  image.fill(Qt::red);
  QPainter painter(&image);
  painter.fillRect(8, 0, 8, 4, Qt::blue);
  painter.fillRect(8, 4, 8, 4, Qt::green);
  return image;
}

QByteArray encoded(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(QImageWriter(&buffer, format).write(image)) << format;
  return bytes;
}

// A true-colour TGA without the TrueVision 2.0 footer, stored bottom row first
// as TGA does by default; `rle` packs each run of one colour in a row.
QByteArray tga(const QImage& image, bool rle) {
  QByteArray bytes(18, '\0');
  bytes[2] = rle ? 10 : 2;
  qToLittleEndian<quint16>(quint16(image.width()), bytes.data() + 12);
  qToLittleEndian<quint16>(quint16(image.height()), bytes.data() + 14);
  bytes[16] = 24;
  const auto bgr = [](QRgb p) {
    return QByteArray() + char(qBlue(p)) + char(qGreen(p)) + char(qRed(p));
  };
  for (int y = image.height() - 1; y >= 0; --y) {
    for (int x = 0; x < image.width();) {
      int run = 1;
      while (rle && x + run < image.width() && run < 128 &&
             image.pixel(x + run, y) == image.pixel(x, y))
        ++run;
      if (rle) bytes.append(char(0x80 | (run - 1)));
      bytes.append(bgr(image.pixel(x, y)));
      x += run;
    }
  }
  return bytes;
}

// A 2 x 1 GIF written by hand: a red pixel, then a blue one.
QByteArray gif() {
  return QByteArray::fromHex(
      "474946383961"                  // GIF89a
      "0200010080" "0000"             // 2 x 1, global table of 2 colours
      "ff0000" "0000ff"               // red, blue
      "2c" "00000000" "02000100" "00" // image descriptor
      "02" "02" "440a" "00"           // LZW: clear, 0, 1, end
      "3b");
}

QByteArray pngChunk(const char* type, const QByteArray& data) {
  QByteArray chunk(4, '\0');
  qToBigEndian<quint32>(quint32(data.size()), chunk.data());
  const QByteArray body = QByteArray(type, 4) + data;
  chunk += body;
  QByteArray crc(4, '\0');
  qToBigEndian<quint32>(
      quint32(crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size()))),
      crc.data());
  return chunk + crc;
}

// A PNG whose header claims width x height, with a few bytes of data.
QByteArray pngClaiming(quint32 width, quint32 height) {
  QByteArray header(13, '\0');
  qToBigEndian<quint32>(width, header.data());
  qToBigEndian<quint32>(height, header.data() + 4);
  header[8] = 8;  // bit depth
  header[9] = 2;  // RGB
  const QByteArray data = QByteArray::fromHex("789c6300000000010001");  // zlib of one zero
  return QByteArray::fromHex("89504e470d0a1a0a") + pngChunk("IHDR", header) +
         pngChunk("IDAT", data) + pngChunk("IEND", {});
}

QByteArray readFixture(const char* name) {
  QFile file(QStringLiteral(QUILLMARK_TEST_DATA "/") + name);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
  return file.readAll();
}

class WrenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EntryTable::instance().unloadAll();
    const platform::Result loaded = EntryTable::instance().load(Library::Wren, QUILLMARK_BIN_DIR);
    ASSERT_TRUE(loaded.ok()) << loaded.text().toStdString();
    ASSERT_TRUE(engines::call(wren::imgStartup));
  }
  void TearDown() override {
    engines::call(wren::imgShutdown);
    EntryTable::instance().unloadAll();
  }

  QString path(const QString& name) const { return dir.filePath(name); }

  QString write(const QString& name, const QByteArray& bytes) const {
    const QString file = path(name);
    QFile out(file);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(bytes);
    return file;
  }

  QByteArray head(const QString& file, int count = 8) const {
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.read(count) : QByteArray();
  }

  static int32_t toPng(const QString& src, const QString& dst, int w = 0, int h = 0) {
    return engines::call(wren::imgToPng, u16(src), u16(dst), w, h).value_or(-1);
  }
  // The size imgPictureSize gives, invalid when it fails.
  static QSize pictureSize(const QString& file) {
    int32_t width = -1, height = -1;
    if (engines::call(wren::imgPictureSize, u16(file), &width, &height).value_or(-1) != 1) return {};
    return QSize(width, height);
  }
  static QString formatExt(const QString& file) {
    const char16_t* ext = engines::call(wren::imgFormatExt, u16(file)).value_or(nullptr);
    return ext ? QString::fromUtf16(ext) : QString();
  }

  QTemporaryDir dir;
};

struct Probe {
  QPoint at;
  QColor colour;
};

TEST_F(WrenTest, ExportsEveryOperationOfItsTable) {
  for (int ordinal = 1; ordinal <= engines::kMaxOrdinal; ++ordinal) {
    if (!engines::operationName(Library::Wren, ordinal)) continue;
    EXPECT_NE(EntryTable::instance().entry(Library::Wren, ordinal), nullptr)
        << engines::operationName(Library::Wren, ordinal);
  }
}

// Every format read by its content (the fixtures are named ".pic", as pictures
// taken from page documents are), converted to PNG, measured and sampled.
TEST_F(WrenTest, ReadsEveryFormatByContent) {
  const QColor red(255, 0, 0), blue(0, 0, 255), clear(0, 0, 0, 0);
  struct Case {
    const char* name;
    QByteArray bytes;
    QSize size;
    int sizeTolerance;
    int colourTolerance;
    std::vector<Probe> probes;
    QString ext;
  };
  const QColor green(0, 255, 0);
  const std::vector<Probe> quarterProbes{{{2, 4}, red}, {{13, 1}, blue}, {{13, 6}, green}};
  const std::vector<Probe> metafileProbes{
      {{24, 24}, red}, {{72, 24}, blue}, {{54, 24}, clear}, {{72, 42}, clear}};
  const QImage withAlpha = quarters().convertToFormat(QImage::Format_ARGB32);
  const Case cases[] = {
      {"png", encoded(quarters(), "png"), {16, 8}, 0, 0, quarterProbes, ".png"},
      {"jpeg", encoded(quarters(), "jpeg"), {16, 8}, 0, 60, quarterProbes, ".jpg"},
      {"bmp", encoded(quarters(), "bmp"), {16, 8}, 0, 0, quarterProbes, ".bmp"},
      {"tiff", encoded(withAlpha, "tiff"), {16, 8}, 0, 0, quarterProbes, ".tif"},
      {"ico", encoded(withAlpha, "ico"), {16, 8}, 0, 0, quarterProbes, ".ico"},
      {"tga", tga(quarters(), false), {16, 8}, 0, 0, quarterProbes, ".tga"},
      {"tga rle", tga(quarters(), true), {16, 8}, 0, 0, quarterProbes, ".tga"},
      {"gif", gif(), {2, 1}, 0, 0, {{{0, 0}, red}, {{1, 0}, blue}}, ".gif"},
      {"wmf", readFixture("rectangles.wmf"), {96, 48}, 1, 8, metafileProbes, ".wmf"},
      {"emf", readFixture("rectangles.emf"), {96, 48}, 1, 8, metafileProbes, ".emf"},
      // No placeable header: the window (200 x 100 units) is the frame, not
      // what is drawn; the bitmap sits where it is stretched to.
      {"wmf window", readFixture("framed.wmf"), {266, 133}, 1, 8,
       {{{30, 30}, red}, {{166, 83}, blue}, {{240, 20}, clear}, {{100, 115}, clear},
        {{230, 120}, clear}, {{120, 40}, clear}},
       ".wmf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString src = write(QStringLiteral("%1.pic").arg(c.name), c.bytes);
    const QString dst = path(QStringLiteral("%1.png").arg(c.name));
    EXPECT_EQ(formatExt(src), c.ext);
    ASSERT_EQ(toPng(src, dst), 1);
    EXPECT_EQ(head(dst, 4), QByteArray("\x89PNG"));
    const QImage out(dst);
    ASSERT_FALSE(out.isNull());
    // Measured without drawing, to the pixel of what is drawn; handed over
    // in memory at its own size, the same picture.
    EXPECT_EQ(pictureSize(src), out.size());
    QImage handed;
    ASSERT_EQ(engines::call(wren::imgScaleToPixels, u16(src), 0, 0, &keepPixels, &handed).value_or(-1), 1);
    EXPECT_TRUE(samePixels(handed, out));
    EXPECT_LE(std::abs(out.width() - c.size.width()), c.sizeTolerance) << out.width();
    EXPECT_LE(std::abs(out.height() - c.size.height()), c.sizeTolerance) << out.height();
    for (const Probe& p : c.probes) {
      const QColor got = out.pixelColor(p.at);
      EXPECT_TRUE(near(got, p.colour, c.colourTolerance))
          << "at " << p.at.x() << "," << p.at.y() << ": " << describe(got);
    }
  }
}

TEST_F(WrenTest, FormatExtensionComesFromTheContentNotTheName) {
  EXPECT_EQ(formatExt(write("photo.jpg", encoded(halves(), "png"))), ".png");
  EXPECT_EQ(formatExt(write("picture.png", encoded(halves(), "jpeg"))), ".jpg");
  EXPECT_EQ(formatExt(write("drawing.png", readFixture("rectangles.emf"))), ".emf");
  EXPECT_EQ(formatExt(write("notes.png", "just some text, not a picture")), QString());
  EXPECT_EQ(formatExt(write("empty.png", {})), QString());
  EXPECT_EQ(formatExt(path("missing.png")), QString());
  EXPECT_EQ(formatExt(QString()), QString());
}

// Each written format read back: magic bytes, size and pixels. The canvas is
// red with a blue picture drawn into its right half.
TEST_F(WrenTest, CanvasSavesEveryFormat) {
  const QString bluePicture = write("blue.png", [] {
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::blue);
    return encoded(image, "png");
  }());
  struct Case {
    const char* target;
    int pngFlag;
    QByteArray magic;
    int tolerance;
  };
  const Case cases[] = {
      {"page.png", 1, "\x89PNG", 0},
      {"page.jpg", 0, "\xFF\xD8\xFF", 40},
      {"page.JPEG", 0, "\xFF\xD8\xFF", 40},
      {"page.gif", 0, "GIF8", 0},
      {"page.tiff", 0, "II*", 0},
      {"page.tif", 0, "II*", 0},
      {"page.bmp", 0, "BM", 0},
      // The PNG flag wins over the name.
      {"flagged.jpg", 1, "\x89PNG", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    QmCanvas canvas =
        engines::call(wren::canvasOpen, nullptr, c.pngFlag, 40, 20, colorRef(255, 0, 0))
            .value_or(nullptr);
    ASSERT_NE(canvas, nullptr);
    const QmRect right{20, 0, 40, 20};
    EXPECT_EQ(engines::call(wren::canvasDrawImage, canvas, u16(bluePicture), &right).value_or(-1),
              1);
    const QString target = path(c.target);
    ASSERT_EQ(engines::call(wren::canvasSave, canvas, u16(target)).value_or(-1), 1);
    EXPECT_TRUE(head(target).startsWith(c.magic)) << head(target).toHex().toStdString();
    QImage out;
    ASSERT_TRUE(out.loadFromData(head(target, 1 << 20)));
    EXPECT_EQ(out.size(), QSize(40, 20));
    EXPECT_TRUE(near(out.pixelColor(5, 10), Qt::red, c.tolerance))
        << describe(out.pixelColor(5, 10));
    EXPECT_TRUE(near(out.pixelColor(35, 10), Qt::blue, c.tolerance))
        << describe(out.pixelColor(35, 10));
  }
}

TEST_F(WrenTest, CanvasStartsFromThePageImageAndIsReleasedBySave) {
  const QString page = write("page.pic", encoded(halves(), "png"));
  // The page image is stretched over the whole canvas.
  QmCanvas canvas =
      engines::call(wren::canvasOpen, u16(page), 1, 80, 40, colorRef(0, 255, 0)).value_or(nullptr);
  ASSERT_NE(canvas, nullptr);
  const QString target = path("composed.png");
  ASSERT_EQ(engines::call(wren::canvasSave, canvas, u16(target)).value_or(-1), 1);
  const QImage out(target);
  EXPECT_EQ(out.size(), QSize(80, 40));
  EXPECT_EQ(out.pixelColor(10, 20), QColor(Qt::red));
  EXPECT_EQ(out.pixelColor(70, 20), QColor(Qt::blue));

  // Released: the same handle is refused from now on.
  const QmRect box{0, 0, 10, 10};
  EXPECT_EQ(engines::call(wren::canvasDrawImage, canvas, u16(page), &box).value_or(-1), 0);
  EXPECT_EQ(engines::call(wren::canvasSave, canvas, u16(target)).value_or(-1), 0);

  // A name that says no format, without the PNG flag: nothing is written, and
  // the canvas is released all the same.
  canvas = engines::call(wren::canvasOpen, nullptr, 0, 10, 10, 0u).value_or(nullptr);
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(engines::call(wren::canvasSave, canvas, u16(path("page.xyz"))).value_or(-1), 0);
  EXPECT_FALSE(QFile::exists(path("page.xyz")));
  EXPECT_EQ(engines::call(wren::canvasSave, canvas, u16(path("page.png"))).value_or(-1), 0);
}

TEST_F(WrenTest, GifOfManyColoursKeepsThemClose) {
  // 300 shades: more than a GIF palette holds, so they are quantised.
  QImage gradient(300, 4, QImage::Format_RGB32);
  for (int x = 0; x < 300; ++x)
    for (int y = 0; y < 4; ++y) gradient.setPixelColor(x, y, QColor(x * 255 / 299, 128, 255 - x * 255 / 299));
  const QString src = write("gradient.png", encoded(gradient, "png"));
  QmCanvas canvas = engines::call(wren::canvasOpen, u16(src), 0, 300, 4, 0u).value_or(nullptr);
  ASSERT_NE(canvas, nullptr);
  const QString target = path("gradient.gif");
  ASSERT_EQ(engines::call(wren::canvasSave, canvas, u16(target)).value_or(-1), 1);
  const QImage out(target);
  ASSERT_EQ(out.size(), QSize(300, 4));
  for (int x : {0, 77, 150, 222, 299}) {
    EXPECT_TRUE(near(out.pixelColor(x, 2), gradient.pixelColor(x, 2), 24))
        << x << ": " << describe(out.pixelColor(x, 2));
  }
}

// Turned clockwise: the red corner pixel of a white 4 x 2 picture moves.
TEST_F(WrenTest, RotatesByQuarterTurns) {
  QImage image(4, 2, QImage::Format_RGB32);
  image.fill(Qt::white);
  image.setPixelColor(0, 0, Qt::red);
  const QString src = write("corner.pic", encoded(image, "bmp"));
  struct Case {
    int degrees;
    QSize size;
    QPoint red;
  };
  const Case cases[] = {
      {0, {4, 2}, {0, 0}},   {90, {2, 4}, {1, 0}},  {180, {4, 2}, {3, 1}},
      {270, {2, 4}, {0, 3}}, {-90, {2, 4}, {0, 3}}, {450, {2, 4}, {1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degrees);
    const QString dst = path(QStringLiteral("turned%1.png").arg(c.degrees));
    ASSERT_EQ(engines::call(wren::imgRotateToPng, u16(src), u16(dst), c.degrees).value_or(-1), 1);
    EXPECT_EQ(head(dst, 4), QByteArray("\x89PNG"));
    const QImage out(dst);
    ASSERT_EQ(out.size(), c.size);
    int reds = 0;
    for (int y = 0; y < out.height(); ++y)
      for (int x = 0; x < out.width(); ++x) reds += out.pixelColor(x, y) == QColor(Qt::red);
    EXPECT_EQ(reds, 1);
    EXPECT_EQ(out.pixelColor(c.red), QColor(Qt::red));
  }
}

TEST_F(WrenTest, ScalesToTheAskedSize) {
  const QString src = write("halves.pic", encoded(halves(), "png"));
  const QString scaled = path("scaled.png");
  ASSERT_EQ(engines::call(wren::imgScaleToPng, u16(src), u16(scaled), 16, 6).value_or(-1), 1);
  QImage out(scaled);
  EXPECT_EQ(out.size(), QSize(16, 6));
  EXPECT_EQ(out.pixelColor(1, 3), QColor(Qt::red));
  EXPECT_EQ(out.pixelColor(14, 3), QColor(Qt::blue));
  // Handed over in memory: the same picture, no file.
  QImage handed;
  ASSERT_EQ(engines::call(wren::imgScaleToPixels, u16(src), 16, 6, &keepPixels, &handed).value_or(-1), 1);
  EXPECT_TRUE(samePixels(handed, out));

  // imgToPng and imgToJpeg with a size; (0, 0) keeps the source's.
  ASSERT_EQ(toPng(src, scaled, 4, 2), 1);
  EXPECT_EQ(QImage(scaled).size(), QSize(4, 2));
  const QString jpeg = path("out.jpg");
  ASSERT_EQ(engines::call(wren::imgToJpeg, u16(src), u16(jpeg), 0, 0).value_or(-1), 1);
  EXPECT_TRUE(head(jpeg).startsWith("\xFF\xD8\xFF"));
  EXPECT_EQ(QImage(jpeg).size(), QSize(8, 4));
  ASSERT_EQ(engines::call(wren::imgToJpeg, u16(src), u16(jpeg), 24, 12).value_or(-1), 1);
  EXPECT_EQ(QImage(jpeg).size(), QSize(24, 12));

  // A metafile is drawn straight at the asked size.
  const QString wmf = write("drawing.pic", readFixture("rectangles.wmf"));
  ASSERT_EQ(toPng(wmf, scaled, 192, 96), 1);
  out = QImage(scaled);
  EXPECT_EQ(out.size(), QSize(192, 96));
  EXPECT_TRUE(near(out.pixelColor(48, 48), Qt::red, 8)) << describe(out.pixelColor(48, 48));
}

TEST_F(WrenTest, InPlaceScalingKeepsTheFileFormat) {
  const QString jpeg = write("background.jpg", encoded(halves(), "jpeg"));
  engines::call(wren::imgScaleInPlace, u16(jpeg), 1.5, 2.0, 0);
  EXPECT_TRUE(head(jpeg).startsWith("\xFF\xD8\xFF"));
  EXPECT_EQ(QImage(jpeg).size(), QSize(12, 8));

  const QString png = write("picture_temp.png", encoded(halves(), "png"));
  engines::call(wren::imgShrinkInPlace, u16(png), 4, 2);
  EXPECT_EQ(head(png, 4), QByteArray("\x89PNG"));
  const QImage shrunk(png);
  EXPECT_EQ(shrunk.size(), QSize(4, 2));
  EXPECT_EQ(shrunk.pixelColor(0, 1), QColor(Qt::red));
  EXPECT_EQ(shrunk.pixelColor(3, 1), QColor(Qt::blue));

  // Factors that make no picture leave the file alone.
  const QByteArray before = head(png, 1 << 20);
  EXPECT_EQ(engines::call(wren::imgScaleInPlace, u16(png), 0.0, 1.0, 0).value_or(-1), 0);
  EXPECT_EQ(engines::call(wren::imgScaleInPlace, u16(png), std::nan(""), 1.0, 0).value_or(-1), 0);
  EXPECT_EQ(head(png, 1 << 20), before);
}

TEST_F(WrenTest, MarginAndBlankTakeWindowsColours) {
  const QString src = write("halves.pic", encoded(halves(), "png"));
  const QString framed = path("framed.png");
  // 0x00BBGGRR: red 0x10, green 0x80, blue 0xF0.
  const uint32_t colour = 0x00F08010;
  ASSERT_EQ(
      engines::call(wren::imgAddMargin, u16(src), u16(framed), colour, 1, 2, 3, 4).value_or(-1), 1);
  const QImage out(framed);
  EXPECT_EQ(out.size(), QSize(8 + 1 + 3, 4 + 2 + 4));
  for (const QPoint p : {QPoint(0, 0), QPoint(11, 9), QPoint(10, 3), QPoint(5, 1)})
    EXPECT_EQ(out.pixelColor(p), QColor(0x10, 0x80, 0xF0)) << p.x() << "," << p.y();
  EXPECT_EQ(out.pixelColor(1, 2), QColor(Qt::red));
  EXPECT_EQ(out.pixelColor(8, 5), QColor(Qt::blue));
  // Handed over in memory: the same picture; a translucent one keeps its alpha.
  QImage handed;
  ASSERT_EQ(engines::call(wren::imgAddMarginToPixels, u16(src), colour, 1, 2, 3, 4, &keepPixels, &handed)
                .value_or(-1),
            1);
  EXPECT_TRUE(samePixels(handed, out));
  QImage translucent(2, 2, QImage::Format_ARGB32);
  translucent.fill(QColor(0, 255, 0, 128));
  const QString glass = write("glass.pic", encoded(translucent, "png"));
  ASSERT_EQ(engines::call(wren::imgAddMarginToPixels, u16(glass), colour, 1, 1, 1, 1, &keepPixels, &handed)
                .value_or(-1),
            1);
  EXPECT_TRUE(near(handed.pixelColor(1, 1), QColor(0, 255, 0, 128), 1)) << describe(handed.pixelColor(1, 1));
  EXPECT_EQ(handed.pixelColor(0, 0), QColor(0x10, 0x80, 0xF0));

  const QString blank = path("blank.png");
  ASSERT_EQ(engines::call(wren::imgBlank, u16(blank), 5, 3, colour).value_or(-1), 1);
  const QImage white(blank);
  EXPECT_EQ(white.size(), QSize(5, 3));
  EXPECT_EQ(white.pixelColor(4, 2), QColor(0x10, 0x80, 0xF0));
  EXPECT_EQ(engines::call(wren::imgBlank, u16(blank), 0, 3, colour).value_or(-1), 0);
  EXPECT_EQ(engines::call(wren::imgAddMargin, u16(src), u16(framed), colour, -1, 0, 0, 0)
                .value_or(-1),
            0);
}

TEST_F(WrenTest, AlphaIsFoundAndSplitIntoColoursAndMask) {
  QImage translucent(4, 1, QImage::Format_ARGB32);
  const int alphas[] = {0, 128, 200, 255};
  for (int x = 0; x < 4; ++x) translucent.setPixelColor(x, 0, QColor(0, 255, 0, alphas[x]));
  QImage opaqueWithChannel(4, 1, QImage::Format_ARGB32);
  opaqueWithChannel.fill(QColor(0, 255, 0, 255));

  struct Case {
    const char* name;
    QByteArray bytes;
    int32_t hasAlpha;
  };
  const Case cases[] = {
      {"translucent png", encoded(translucent, "png"), 1},
      {"opaque png with alpha channel", encoded(opaqueWithChannel, "png"), 0},
      {"jpeg", encoded(halves(), "jpeg"), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString file = write("alpha.pic", c.bytes);
    int32_t flag = 0;
    ASSERT_EQ(engines::call(wren::imgHasAlpha, u16(file), &flag).value_or(-1), 1);
    EXPECT_EQ(flag != 0, c.hasAlpha != 0);
  }

  const QString src = write("translucent.png", encoded(translucent, "png"));
  const QString jpeg = path("translucent.png.jpg"), mask = path("translucent.png.png");
  ASSERT_EQ(engines::call(wren::imgSplitAlpha, u16(src), u16(jpeg), u16(mask)).value_or(-1), 1);
  EXPECT_TRUE(head(jpeg).startsWith("\xFF\xD8\xFF"));
  const QImage colours(jpeg);
  ASSERT_EQ(colours.size(), QSize(4, 1));
  EXPECT_TRUE(near(colours.pixelColor(3, 0), QColor(0, 255, 0), 40))
      << describe(colours.pixelColor(3, 0));
  EXPECT_TRUE(near(colours.pixelColor(2, 0), QColor(0, 255, 0), 40))
      << describe(colours.pixelColor(2, 0));
  const QImage maskImage(mask);
  ASSERT_EQ(maskImage.size(), QSize(4, 1));
  for (int x = 0; x < 4; ++x) EXPECT_EQ(qGray(maskImage.pixel(x, 0)), alphas[x]) << x;
}

TEST_F(WrenTest, DecompressionBombsAreRefused) {
  // Header sizes beyond the limits, refused before anything is decoded.
  QByteArray hugeWmf = readFixture("rectangles.wmf");
  qToLittleEndian<qint16>(32000, hugeWmf.data() + 10);  // right: 32000 inches at 1 unit an inch
  qToLittleEndian<qint16>(32000, hugeWmf.data() + 12);
  qToLittleEndian<quint16>(1, hugeWmf.data() + 14);
  quint16 checksum = 0;
  for (int i = 0; i < 20; i += 2) checksum ^= qFromLittleEndian<quint16>(hugeWmf.constData() + i);
  qToLittleEndian<quint16>(checksum, hugeWmf.data() + 20);
  QByteArray hugeEmf = readFixture("rectangles.emf");
  for (int at : {16, 20}) qToLittleEndian<qint32>(2000000, hugeEmf.data() + at);  // bounds
  for (int at : {32, 36}) qToLittleEndian<qint32>(50000000, hugeEmf.data() + at);  // frame

  struct Case {
    const char* name;
    QByteArray bytes;
  };
  const Case cases[] = {
      {"png claiming 100000 x 100000", pngClaiming(100000, 100000)},
      {"png 40000 pixels wide", encoded(QImage(40000, 2, QImage::Format_RGB32), "png")},
      {"wmf of 32000 inches", hugeWmf},
      {"emf of 500 metres", hugeEmf},
      {"wmf whose header claims a 3.5 GB record", readFixture("wmf-3.5-gb-allocation.wmf")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString src = write("bomb.pic", c.bytes);
    const QString dst = path("bomb.png");
    EXPECT_EQ(toPng(src, dst), 0);
    EXPECT_FALSE(QFile::exists(dst));
    EXPECT_FALSE(pictureSize(src).isValid());
    int32_t flag = 0;
    EXPECT_EQ(engines::call(wren::imgHasAlpha, u16(src), &flag).value_or(-1), 0);
  }

  // Sizes asked for beyond the limits.
  const QString small = write("small.png", encoded(halves(), "png"));
  EXPECT_EQ(engines::call(wren::imgScaleToPng, u16(small), u16(path("big.png")), 100000, 100000)
                .value_or(-1),
            0);
  EXPECT_EQ(engines::call(wren::imgBlank, u16(path("big.png")), 100000, 100000, 0u).value_or(-1),
            0);
  EXPECT_EQ(engines::call(wren::canvasOpen, nullptr, 1, 100000, 100000, 0u).value_or(nullptr),
            nullptr);
  EXPECT_FALSE(QFile::exists(path("big.png")));
}

// Null, empty, missing, foreign and broken files: the failure result and no
// file written, for every operation that reads a picture.
TEST_F(WrenTest, BrokenAndEmptyInputsFailCleanly) {
  const QByteArray png = encoded(halves(), "png");
  QByteArray brokenEmf = readFixture("rectangles.emf");
  qToLittleEndian<quint32>(1u << 30, brokenEmf.data() + 48);  // more bytes than there are
  const QString inputs[] = {
      QString(),
      QString(""),
      path("missing.png"),
      write("empty.pic", {}),
      write("text.pic", "plain text is not a picture"),
      write("truncated.pic", png.left(png.size() / 2)),
      write("header-only.pic", png.left(8)),
      write("broken-wmf.pic", readFixture("rectangles.wmf").left(30)),
      write("broken-emf.pic", brokenEmf),
      write("emf-header-only.pic", readFixture("rectangles.emf").left(44)),
      // PICT: no library here converts it, so it fails like any unknown file.
      write("picture.pct", QByteArray(512, '\0') + QByteArray::fromHex(
                                                     "00000000000000100010001102ff0c00")),
  };
  const QString out = path("out.png");
  QImage handed;  // stays null: nothing is handed over
  const QmRect box{0, 0, 10, 10};
  for (const QString& in : inputs) {
    SCOPED_TRACE(in.isNull() ? std::string("null") : in.toStdString());
    std::vector<std::pair<const char*, std::function<int32_t()>>> calls = {
        {"imgToPng", [&] { return toPng(in, out); }},
        {"imgToJpeg", [&] { return *engines::call(wren::imgToJpeg, u16(in), u16(out), 0, 0); }},
        {"imgRotateToPng",
         [&] { return *engines::call(wren::imgRotateToPng, u16(in), u16(out), 90); }},
        {"imgScaleToPng",
         [&] { return *engines::call(wren::imgScaleToPng, u16(in), u16(out), 4, 4); }},
        {"imgAddMargin",
         [&] { return *engines::call(wren::imgAddMargin, u16(in), u16(out), 0u, 1, 1, 1, 1); }},
        {"imgScaleToPixels",
         [&] { return *engines::call(wren::imgScaleToPixels, u16(in), 4, 4, &keepPixels, &handed); }},
        {"imgAddMarginToPixels",
         [&] {
           return *engines::call(wren::imgAddMarginToPixels, u16(in), 0u, 1, 1, 1, 1, &keepPixels, &handed);
         }},
        {"imgSplitAlpha",
         [&] { return *engines::call(wren::imgSplitAlpha, u16(in), u16(out), u16(out)); }},
        {"imgHasAlpha",
         [&] {
           int32_t flag = 0;
           return *engines::call(wren::imgHasAlpha, u16(in), &flag);
         }},
        {"imgShrinkInPlace", [&] { return *engines::call(wren::imgShrinkInPlace, u16(in), 2, 2); }},
        {"imgScaleInPlace",
         [&] { return *engines::call(wren::imgScaleInPlace, u16(in), 2.0, 2.0, 0); }},
        {"canvasDrawImage",
         [&] {
           QmCanvas c = *engines::call(wren::canvasOpen, nullptr, 1, 10, 10, 0u);
           const int32_t drawn = *engines::call(wren::canvasDrawImage, c, u16(in), &box);
           engines::call(wren::canvasSave, c, u16(path("released.png")));
           return drawn;
         }},
    };
    // No page image means a blank canvas; a page image that cannot be read, none.
    if (!in.isEmpty()) {
      calls.emplace_back("canvasOpen", [&] {
        QmCanvas c = *engines::call(wren::canvasOpen, u16(in), 1, 10, 10, 0u);
        if (c) engines::call(wren::canvasSave, c, u16(path("released.png")));
        return int32_t(c != nullptr);
      });
    }
    // A sound header is all the size asks for: data broken after it passes.
    const bool soundHeader = in.endsWith(QStringLiteral("truncated.pic")) || in.endsWith(QStringLiteral("header-only.pic"));
    if (!soundHeader) {
      calls.emplace_back("imgPictureSize", [&] {
        int32_t width = 0, height = 0;
        return *engines::call(wren::imgPictureSize, u16(in), &width, &height);
      });
    }
    const QByteArray before = in.isEmpty() ? QByteArray() : head(in, 1 << 20);
    for (const auto& [name, run] : calls) {
      QFile::remove(out);
      EXPECT_EQ(run(), 0) << name;
      EXPECT_FALSE(QFile::exists(out)) << name;
    }
    EXPECT_TRUE(handed.isNull());
    if (!in.isEmpty() && QFile::exists(in)) {
      EXPECT_EQ(head(in, 1 << 20), before);
    }
  }

  // Unknown handles and missing arguments.
  int fake = 0;
  EXPECT_EQ(engines::call(wren::canvasSave, nullptr, u16(out)).value_or(-1), 0);
  EXPECT_EQ(engines::call(wren::canvasSave, &fake, u16(out)).value_or(-1), 0);
  EXPECT_EQ(engines::call(wren::canvasDrawImage, &fake, u16(inputs[2]), &box).value_or(-1), 0);
  QTextDocument document("text");
  EXPECT_EQ(engines::call(wren::canvasDrawText, &fake, &document, &box, 0).value_or(-1), 0);
  QmCanvas canvas = *engines::call(wren::canvasOpen, nullptr, 1, 10, 10, 0u);
  EXPECT_EQ(engines::call(wren::canvasDrawText, canvas, nullptr, &box, 0).value_or(-1), 0);
  EXPECT_EQ(engines::call(wren::canvasDrawText, canvas, &document, nullptr, 0).value_or(-1), 0);
  EXPECT_EQ(engines::call(wren::canvasDrawImage, canvas, u16(inputs[2]), nullptr).value_or(-1), 0);
  EXPECT_EQ(engines::call(wren::canvasSave, canvas, nullptr).value_or(-1), 0);
  EXPECT_EQ(engines::call(wren::imgHasAlpha, u16(write("ok.png", png)), nullptr).value_or(-1), 0);
  int32_t width = 0;
  EXPECT_EQ(engines::call(wren::imgPictureSize, u16(inputs[5]), &width, nullptr).value_or(-1), 0);
}

// A JPEG whose orientation turns it a quarter is measured as it is read: turned.
TEST_F(WrenTest, PictureSizeFollowsTheJpegOrientation) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "jpeg");
  writer.setTransformation(QImageIOHandler::TransformationRotate90);
  ASSERT_TRUE(writer.write(quarters()));
  const QString src = write("turned.pic", bytes);
  const QString dst = path("turned.png");
  ASSERT_EQ(toPng(src, dst), 1);
  EXPECT_EQ(QImage(dst).size(), QSize(8, 16));
  EXPECT_EQ(pictureSize(src), QSize(8, 16));
}

// The dark pixels of a picture: their bounding box, and how many lie outside `inside`.
struct Ink {
  QRect extent;
  int outside = 0;
};
Ink inkOf(const QImage& image, const QRect& inside) {
  Ink ink;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      if (qGray(image.pixel(x, y)) >= 128) continue;
      ink.extent |= QRect(x, y, 1, 1);
      if (!inside.contains(x, y)) ++ink.outside;
    }
  return ink;
}

TEST_F(WrenTest, CanvasDrawsRichTextIntoTheRectangleTurnedByTheAngle) {
  QTextDocument document;
  QFont font("DejaVu Sans");
  font.setPixelSize(16);
  document.setDefaultFont(font);
  document.setPlainText("Quillmark text");
  const qreal widthBefore = document.textWidth();

  struct Case {
    int degrees;
    QmRect rect;
    bool wide;  // the text's extent is wider than high
  };
  const Case cases[] = {
      {0, {20, 30, 180, 70}, true},
      {90, {80, 20, 120, 180}, false},
      {270, {80, 20, 120, 180}, false},
      {180, {20, 30, 180, 70}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degrees);
    QmCanvas canvas =
        engines::call(wren::canvasOpen, nullptr, 1, 200, 200, colorRef(255, 255, 255))
            .value_or(nullptr);
    ASSERT_NE(canvas, nullptr);
    ASSERT_EQ(engines::call(wren::canvasDrawText, canvas, &document, &c.rect, c.degrees)
                  .value_or(-1),
              1);
    const QString target = path("text.png");
    ASSERT_EQ(engines::call(wren::canvasSave, canvas, u16(target)).value_or(-1), 1);
    const QRect rect(c.rect.left, c.rect.top, c.rect.right - c.rect.left,
                     c.rect.bottom - c.rect.top);
    const Ink ink = inkOf(QImage(target), rect);
    ASSERT_FALSE(ink.extent.isEmpty()) << "no text drawn";
    EXPECT_EQ(ink.outside, 0);
    EXPECT_EQ(ink.extent.width() > ink.extent.height(), c.wide)
        << ink.extent.width() << " x " << ink.extent.height();
    // One line laid out from the top of the unturned box: turned clockwise by
    // 90 its top edge is on the right, by 270 on the left, by 180 at the bottom.
    const QPoint centre = ink.extent.center(), middle = rect.center();
    switch (c.degrees) {
      case 0:
        EXPECT_LT(centre.y(), middle.y());
        break;
      case 90:
        EXPECT_GT(centre.x(), middle.x());
        break;
      case 180:
        EXPECT_GT(centre.y(), middle.y());
        break;
      case 270:
        EXPECT_LT(centre.x(), middle.x());
        break;
    }
  }
  EXPECT_EQ(document.textWidth(), widthBefore);  // the caller's layout is untouched
}

// A document laid out by a view keeps the view's lines in a box a little
// narrower than the view's: the picture breaks them where the window does.
TEST_F(WrenTest, CanvasTextBreaksWhereTheDocumentsOwnLayoutBreaks) {
  QTextDocument document;
  QFont font("DejaVu Sans");
  font.setPixelSize(16);
  document.setDefaultFont(font);
  document.setPlainText("Sample test here");
  document.setDocumentMargin(0);
  const int natural = int(std::ceil(document.idealWidth()));
  document.setTextWidth(natural);  // one line, as the view lays it out
  const int lineHeight = int(std::ceil(QFontMetricsF(font).height()));

  QmCanvas canvas = engines::call(wren::canvasOpen, nullptr, 1, 300, 200, colorRef(255, 255, 255)).value_or(nullptr);
  ASSERT_NE(canvas, nullptr);
  const QmRect rect{20, 30, 20 + natural - 2, 30 + 4 * lineHeight};
  ASSERT_EQ(engines::call(wren::canvasDrawText, canvas, &document, &rect, 0).value_or(-1), 1);
  const QString target = path("line.png");
  ASSERT_EQ(engines::call(wren::canvasSave, canvas, u16(target)).value_or(-1), 1);
  const Ink ink = inkOf(QImage(target), QRect(0, 0, 300, 200));
  ASSERT_FALSE(ink.extent.isEmpty()) << "no text drawn";
  EXPECT_LE(ink.extent.height(), lineHeight) << "the text wrapped onto a second line";
  EXPECT_EQ(document.textWidth(), natural);
}

}  // namespace
