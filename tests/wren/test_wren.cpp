#include "engines/LibraryLoader.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QImageWriter>
#include <QLibrary>
#include <QPainter>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QFontMetricsF>
#include <QTextDocument>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cmath>
#include <zlib.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace {

using engines::Library;
using engines::LibraryLoader;

// A result as an assertion that shows the library's reason when it failed.
::testing::AssertionResult succeeded(const platform::Result& result) {
  if (result) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "failed: " << result.text().toStdString();
}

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
    LibraryLoader::instance().unloadAll();
    ASSERT_TRUE(succeeded(LibraryLoader::instance().load(Library::Wren, QUILLMARK_BIN_DIR)));
    wren = engines::pictureLibrary();
    ASSERT_NE(wren, nullptr);
  }
  void TearDown() override { LibraryLoader::instance().unloadAll(); }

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
  QByteArray readAll(const QString& file) const {
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
  }

  engines::PictureLibrary* wren = nullptr;
  QTemporaryDir dir;
};

struct Probe {
  QPoint at;
  QColor colour;
};

// The library's factory hands back the interface the loader took, and
// nothing when asked for another interface version.
TEST_F(WrenTest, ExportsItsInterfaceForItsVersionOnly) {
  QLibrary library(QDir(QStringLiteral(QUILLMARK_BIN_DIR)).filePath(engines::libraryFileName(Library::Wren)));
  const auto unload = qScopeGuard([&] { library.unload(); });
  const auto factory =
      reinterpret_cast<engines::PictureLibrary* (*)(int)>(library.resolve("quillmarkPictureLibrary"));
  ASSERT_NE(factory, nullptr) << library.errorString().toStdString();
  EXPECT_EQ(factory(QUILLMARK_INTERFACE_VERSION), wren);
  for (int other : {QUILLMARK_INTERFACE_VERSION - 1, QUILLMARK_INTERFACE_VERSION + 1})
    EXPECT_EQ(factory(other), nullptr) << other;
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
    EXPECT_EQ(wren->formatExtension(src), c.ext);
    ASSERT_TRUE(succeeded(wren->toPng(src, dst)));
    EXPECT_EQ(head(dst, 4), QByteArray("\x89PNG"));
    const QImage out(dst);
    ASSERT_FALSE(out.isNull());
    // Measured without drawing, to the pixel of what is drawn; handed over
    // in memory at its own size, the same picture.
    EXPECT_EQ(wren->size(src), out.size());
    const QImage handed = wren->read(src);
    ASSERT_FALSE(handed.isNull());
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
  EXPECT_EQ(wren->formatExtension(write("photo.jpg", encoded(halves(), "png"))), ".png");
  EXPECT_EQ(wren->formatExtension(write("picture.png", encoded(halves(), "jpeg"))), ".jpg");
  EXPECT_EQ(wren->formatExtension(write("drawing.png", readFixture("rectangles.emf"))), ".emf");
  EXPECT_EQ(wren->formatExtension(write("notes.png", "just some text, not a picture")), QString());
  EXPECT_EQ(wren->formatExtension(write("empty.png", {})), QString());
  EXPECT_EQ(wren->formatExtension(path("missing.png")), QString());
  EXPECT_EQ(wren->formatExtension(QString()), QString());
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
    bool pngTarget;
    QByteArray magic;
    int tolerance;
  };
  const Case cases[] = {
      {"page.png", true, "\x89PNG", 0},
      {"page.jpg", false, "\xFF\xD8\xFF", 40},
      {"page.JPEG", false, "\xFF\xD8\xFF", 40},
      {"page.gif", false, "GIF8", 0},
      {"page.tiff", false, "II*", 0},
      {"page.tif", false, "II*", 0},
      {"page.bmp", false, "BM", 0},
      // A PNG target wins over the name.
      {"flagged.jpg", true, "\x89PNG", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    const std::unique_ptr<engines::Canvas> canvas =
        wren->openCanvas(QString(), c.pngTarget, QSize(40, 20), QColor(255, 0, 0));
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(succeeded(canvas->drawPicture(bluePicture, QRect(20, 0, 20, 20))));
    const QString target = path(c.target);
    ASSERT_TRUE(succeeded(canvas->save(target)));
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

TEST_F(WrenTest, CanvasStartsFromThePageImageAndCanBeSavedAgain) {
  const QString page = write("page.pic", encoded(halves(), "png"));
  // The page image is stretched over the whole canvas.
  std::unique_ptr<engines::Canvas> canvas = wren->openCanvas(page, true, QSize(80, 40), QColor(0, 255, 0));
  ASSERT_NE(canvas, nullptr);
  const QString target = path("composed.png");
  ASSERT_TRUE(succeeded(canvas->save(target)));
  const QImage out(target);
  EXPECT_EQ(out.size(), QSize(80, 40));
  EXPECT_EQ(out.pixelColor(10, 20), QColor(Qt::red));
  EXPECT_EQ(out.pixelColor(70, 20), QColor(Qt::blue));
  // Saved again: the same picture.
  const QString again = path("again.png");
  ASSERT_TRUE(succeeded(canvas->save(again)));
  EXPECT_EQ(QImage(again), out);

  // A name that says no format, without a PNG target: nothing is written,
  // and the canvas is still there to be saved under a name that does.
  canvas = wren->openCanvas(QString(), false, QSize(10, 10), Qt::black);
  ASSERT_NE(canvas, nullptr);
  EXPECT_FALSE(canvas->save(path("page.xyz")).ok());
  EXPECT_FALSE(QFile::exists(path("page.xyz")));
  ASSERT_TRUE(succeeded(canvas->save(path("page.bmp"))));
  EXPECT_EQ(QImage(path("page.bmp")).size(), QSize(10, 10));

  // No canvas of no size.
  for (const QSize size : {QSize(0, 10), QSize(10, 0), QSize(-1, -1)})
    EXPECT_EQ(wren->openCanvas(QString(), true, size, Qt::black), nullptr) << size.width() << " x " << size.height();
}

TEST_F(WrenTest, GifOfManyColoursKeepsThemClose) {
  // 300 shades: more than a GIF palette holds, so they are quantised.
  QImage gradient(300, 4, QImage::Format_RGB32);
  for (int x = 0; x < 300; ++x)
    for (int y = 0; y < 4; ++y) gradient.setPixelColor(x, y, QColor(x * 255 / 299, 128, 255 - x * 255 / 299));
  const QString src = write("gradient.png", encoded(gradient, "png"));
  const std::unique_ptr<engines::Canvas> canvas = wren->openCanvas(src, false, QSize(300, 4), Qt::black);
  ASSERT_NE(canvas, nullptr);
  const QString target = path("gradient.gif");
  ASSERT_TRUE(succeeded(canvas->save(target)));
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
    ASSERT_TRUE(succeeded(wren->rotateToPng(src, dst, c.degrees)));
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
  ASSERT_TRUE(succeeded(wren->toPng(src, scaled, QSize(16, 6))));
  QImage out(scaled);
  EXPECT_EQ(out.size(), QSize(16, 6));
  EXPECT_EQ(out.pixelColor(1, 3), QColor(Qt::red));
  EXPECT_EQ(out.pixelColor(14, 3), QColor(Qt::blue));
  // Handed over in memory: the same picture, no file.
  const QImage handed = wren->read(src, QSize(16, 6));
  ASSERT_FALSE(handed.isNull());
  EXPECT_TRUE(samePixels(handed, out));

  // toPng and toJpeg at another size; without one, at the source's.
  ASSERT_TRUE(succeeded(wren->toPng(src, scaled, QSize(4, 2))));
  EXPECT_EQ(QImage(scaled).size(), QSize(4, 2));
  const QString jpeg = path("out.jpg");
  ASSERT_TRUE(succeeded(wren->toJpeg(src, jpeg)));
  EXPECT_TRUE(head(jpeg).startsWith("\xFF\xD8\xFF"));
  EXPECT_EQ(QImage(jpeg).size(), QSize(8, 4));
  ASSERT_TRUE(succeeded(wren->toJpeg(src, jpeg, QSize(24, 12))));
  EXPECT_EQ(QImage(jpeg).size(), QSize(24, 12));

  // A metafile is drawn straight at the asked size.
  const QString wmf = write("drawing.pic", readFixture("rectangles.wmf"));
  ASSERT_TRUE(succeeded(wren->toPng(wmf, scaled, QSize(192, 96))));
  out = QImage(scaled);
  EXPECT_EQ(out.size(), QSize(192, 96));
  EXPECT_TRUE(near(out.pixelColor(48, 48), Qt::red, 8)) << describe(out.pixelColor(48, 48));
}

TEST_F(WrenTest, InPlaceScalingKeepsTheFileFormat) {
  const QString jpeg = write("background.jpg", encoded(halves(), "jpeg"));
  ASSERT_TRUE(succeeded(wren->scaleInPlace(jpeg, 1.5, 2.0)));
  EXPECT_TRUE(head(jpeg).startsWith("\xFF\xD8\xFF"));
  EXPECT_EQ(QImage(jpeg).size(), QSize(12, 8));

  const QString png = write("picture_temp.png", encoded(halves(), "png"));
  ASSERT_TRUE(succeeded(wren->shrinkInPlace(png, QSize(4, 2))));
  EXPECT_EQ(head(png, 4), QByteArray("\x89PNG"));
  const QImage shrunk(png);
  EXPECT_EQ(shrunk.size(), QSize(4, 2));
  EXPECT_EQ(shrunk.pixelColor(0, 1), QColor(Qt::red));
  EXPECT_EQ(shrunk.pixelColor(3, 1), QColor(Qt::blue));

  // Factors that make no picture leave the file alone.
  const QByteArray before = head(png, 1 << 20);
  EXPECT_FALSE(wren->scaleInPlace(png, 0.0, 1.0).ok());
  EXPECT_FALSE(wren->scaleInPlace(png, std::nan(""), 1.0).ok());
  EXPECT_EQ(head(png, 1 << 20), before);
}

// Three different channels: none may be swapped with another.
TEST_F(WrenTest, MarginAndBlankTakeTheColourAsGiven) {
  const QString src = write("halves.pic", encoded(halves(), "png"));
  const QString framed = path("framed.png");
  const QColor colour(0x10, 0x80, 0xF0);
  ASSERT_TRUE(succeeded(wren->addMargins(src, framed, colour, QMargins(1, 2, 3, 4))));
  const QImage out(framed);
  EXPECT_EQ(out.size(), QSize(8 + 1 + 3, 4 + 2 + 4));
  for (const QPoint p : {QPoint(0, 0), QPoint(11, 9), QPoint(10, 3), QPoint(5, 1)})
    EXPECT_EQ(out.pixelColor(p), QColor(0x10, 0x80, 0xF0)) << p.x() << "," << p.y();
  EXPECT_EQ(out.pixelColor(1, 2), QColor(Qt::red));
  EXPECT_EQ(out.pixelColor(8, 5), QColor(Qt::blue));
  // Handed over in memory: the same picture; a translucent one keeps its alpha.
  QImage handed = wren->withMargins(src, colour, QMargins(1, 2, 3, 4));
  ASSERT_FALSE(handed.isNull());
  EXPECT_TRUE(samePixels(handed, out));
  QImage translucent(2, 2, QImage::Format_ARGB32);
  translucent.fill(QColor(0, 255, 0, 128));
  const QString glass = write("glass.pic", encoded(translucent, "png"));
  handed = wren->withMargins(glass, colour, QMargins(1, 1, 1, 1));
  ASSERT_FALSE(handed.isNull());
  EXPECT_TRUE(near(handed.pixelColor(1, 1), QColor(0, 255, 0, 128), 1)) << describe(handed.pixelColor(1, 1));
  EXPECT_EQ(handed.pixelColor(0, 0), QColor(0x10, 0x80, 0xF0));

  const QString blank = path("blank.png");
  ASSERT_TRUE(succeeded(wren->blank(blank, QSize(5, 3), colour)));
  const QImage filled(blank);
  EXPECT_EQ(filled.size(), QSize(5, 3));
  EXPECT_EQ(filled.pixelColor(4, 2), QColor(0x10, 0x80, 0xF0));
  EXPECT_FALSE(wren->blank(blank, QSize(0, 3), colour).ok());
  EXPECT_FALSE(wren->addMargins(src, framed, colour, QMargins(-1, 0, 0, 0)).ok());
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
    bool transparent;
  };
  const Case cases[] = {
      {"translucent png", encoded(translucent, "png"), true},
      {"opaque png with alpha channel", encoded(opaqueWithChannel, "png"), false},
      {"jpeg", encoded(halves(), "jpeg"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<bool> transparent = wren->hasTransparency(write("alpha.pic", c.bytes));
    ASSERT_TRUE(transparent.has_value());
    EXPECT_EQ(*transparent, c.transparent);
  }

  const QString src = write("translucent.png", encoded(translucent, "png"));
  const QString jpeg = path("translucent.png.jpg"), mask = path("translucent.png.png");
  ASSERT_TRUE(succeeded(wren->splitAlpha(src, jpeg, mask)));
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

  // The split in memory is the split written to files, byte for byte; an
  // opaque picture has no mask, and its JPEG is the one toJpeg writes.
  const std::optional<engines::PdfPicture> split = wren->pdfPicture(QImage(src));
  ASSERT_TRUE(split.has_value());
  EXPECT_EQ(split->jpeg, readAll(jpeg));
  ASSERT_EQ(split->mask.size(), QSize(4, 1));
  for (int x = 0; x < 4; ++x) EXPECT_EQ(qGray(split->mask.pixel(x, 0)), alphas[x]) << x;
  const QString opaque = write("opaque.png", encoded(opaqueWithChannel, "png"));
  const std::optional<engines::PdfPicture> whole = wren->pdfPicture(QImage(opaque));
  ASSERT_TRUE(whole.has_value());
  EXPECT_TRUE(whole->mask.isNull());
  ASSERT_TRUE(succeeded(wren->toJpeg(opaque, path("opaque.jpg"))));
  EXPECT_EQ(whole->jpeg, readAll(path("opaque.jpg")));
  EXPECT_FALSE(wren->pdfPicture(QImage()).has_value());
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
    const platform::Result converted = wren->toPng(src, dst);
    EXPECT_FALSE(converted.ok());
    EXPECT_FALSE(converted.text().isEmpty()) << "no reason given";
    EXPECT_FALSE(QFile::exists(dst));
    EXPECT_FALSE(wren->size(src).isValid());
    EXPECT_FALSE(wren->hasTransparency(src).has_value());
  }

  // Sizes asked for beyond the limits.
  const QString small = write("small.png", encoded(halves(), "png"));
  const QSize huge(100000, 100000);
  EXPECT_FALSE(wren->toPng(small, path("big.png"), huge).ok());
  EXPECT_FALSE(wren->blank(path("big.png"), huge, Qt::black).ok());
  EXPECT_EQ(wren->openCanvas(QString(), true, huge, Qt::black), nullptr);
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
  const QRect box(0, 0, 10, 10);
  const std::unique_ptr<engines::Canvas> canvas = wren->openCanvas(QString(), true, QSize(10, 10), Qt::black);
  ASSERT_NE(canvas, nullptr);
  const QMargins margins(1, 1, 1, 1);
  for (const QString& in : inputs) {
    SCOPED_TRACE(in.isNull() ? std::string("null") : in.toStdString());
    // Each operation, and whether it succeeded.
    std::vector<std::pair<const char*, std::function<bool()>>> calls = {
        {"toPng", [&] { return wren->toPng(in, out).ok(); }},
        {"toPng at a size", [&] { return wren->toPng(in, out, QSize(4, 4)).ok(); }},
        {"toJpeg", [&] { return wren->toJpeg(in, out).ok(); }},
        {"rotateToPng", [&] { return wren->rotateToPng(in, out, 90).ok(); }},
        {"addMargins", [&] { return wren->addMargins(in, out, Qt::black, margins).ok(); }},
        {"read", [&] { return !wren->read(in, QSize(4, 4)).isNull(); }},
        {"withMargins", [&] { return !wren->withMargins(in, Qt::black, margins).isNull(); }},
        {"splitAlpha", [&] { return wren->splitAlpha(in, out, out).ok(); }},
        {"hasTransparency", [&] { return wren->hasTransparency(in).has_value(); }},
        {"shrinkInPlace", [&] { return wren->shrinkInPlace(in, QSize(2, 2)).ok(); }},
        {"scaleInPlace", [&] { return wren->scaleInPlace(in, 2.0, 2.0).ok(); }},
        {"drawPicture", [&] { return canvas->drawPicture(in, box).ok(); }},
    };
    // No page image means a blank canvas; a page image that cannot be read, none.
    if (!in.isEmpty()) {
      calls.emplace_back("openCanvas",
                         [&] { return wren->openCanvas(in, true, QSize(10, 10), Qt::black) != nullptr; });
    }
    // A sound header is all the size asks for: data broken after it passes.
    const bool soundHeader = in.endsWith(QStringLiteral("truncated.pic")) || in.endsWith(QStringLiteral("header-only.pic"));
    if (!soundHeader) calls.emplace_back("size", [&] { return wren->size(in).isValid(); });
    const QByteArray before = in.isEmpty() ? QByteArray() : head(in, 1 << 20);
    for (const auto& [name, run] : calls) {
      QFile::remove(out);
      EXPECT_FALSE(run()) << name;
      EXPECT_FALSE(QFile::exists(out)) << name;
    }
    if (!in.isEmpty() && QFile::exists(in)) {
      EXPECT_EQ(head(in, 1 << 20), before);
    }
  }

  // A canvas is not saved without a name.
  EXPECT_FALSE(canvas->save(QString()).ok());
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
  ASSERT_TRUE(succeeded(wren->toPng(src, dst)));
  EXPECT_EQ(QImage(dst).size(), QSize(8, 16));
  EXPECT_EQ(wren->size(src), QSize(8, 16));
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
    QRect rect;
    bool wide;  // the text's extent is wider than high
  };
  const Case cases[] = {
      {0, {20, 30, 160, 40}, true},
      {90, {80, 20, 40, 160}, false},
      {270, {80, 20, 40, 160}, false},
      {180, {20, 30, 160, 40}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degrees);
    const std::unique_ptr<engines::Canvas> canvas =
        wren->openCanvas(QString(), true, QSize(200, 200), Qt::white);
    ASSERT_NE(canvas, nullptr);
    ASSERT_TRUE(succeeded(canvas->drawText(document, c.rect, c.degrees)));
    const QString target = path("text.png");
    ASSERT_TRUE(succeeded(canvas->save(target)));
    const QRect& rect = c.rect;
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

  const std::unique_ptr<engines::Canvas> canvas = wren->openCanvas(QString(), true, QSize(300, 200), Qt::white);
  ASSERT_NE(canvas, nullptr);
  ASSERT_TRUE(succeeded(canvas->drawText(document, QRect(20, 30, natural - 2, 4 * lineHeight), 0)));
  const QString target = path("line.png");
  ASSERT_TRUE(succeeded(canvas->save(target)));
  const Ink ink = inkOf(QImage(target), QRect(0, 0, 300, 200));
  ASSERT_FALSE(ink.extent.isEmpty()) << "no text drawn";
  EXPECT_LE(ink.extent.height(), lineHeight) << "the text wrapped onto a second line";
  EXPECT_EQ(document.textWidth(), natural);
}

}  // namespace
