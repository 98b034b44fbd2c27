// The working-file PNG encoder: what it writes reads back pixel for pixel.
#include "libraries/common/WorkingPng.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// A picture with every channel varying, so that a swapped or dropped channel shows.
QImage gradient(int width, int height, bool alpha) {
  QImage image(width, height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      image.setPixel(x, y, qRgba((x * 7) & 255, (y * 13) & 255, (x + y) & 255,
                                 alpha ? (x * 29 + y) & 255 : 255));
  return image;
}

QByteArray encode(const QImage& image, bool opaque) {
  QByteArray bytes;
  const bool ok = qm::writeWorkingPng(
      {image.constBits(), image.width(), image.height(), image.bytesPerLine(), opaque},
      [&bytes](const unsigned char* data, std::size_t size) {
        bytes.append(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
        return true;
      });
  return ok ? bytes : QByteArray();
}

TEST(WorkingPng, ReadsBackPixelForPixel) {
  struct Case {
    bool alpha;
    int width;
  };
  // Odd widths give rows whose stride is not a multiple of the PNG row.
  for (const Case c : {Case{false, 37}, Case{true, 37}, Case{false, 64}, Case{true, 1}}) {
    SCOPED_TRACE(testing::Message() << "alpha " << c.alpha << " width " << c.width);
    const QImage source = gradient(c.width, 23, c.alpha);
    const QByteArray png = encode(source, !c.alpha);
    ASSERT_FALSE(png.isEmpty());
    const QImage back = QImage::fromData(png, "PNG");
    ASSERT_EQ(back.size(), source.size());
    EXPECT_EQ(back.hasAlphaChannel(), c.alpha);
    EXPECT_EQ(back.convertToFormat(QImage::Format_ARGB32),
              source.convertToFormat(QImage::Format_ARGB32));
  }
}

TEST(WorkingPng, PaddedRowsUseOnlyTheirPixels) {
  // Cairo-style rows with a stride wider than the picture; the padding holds noise.
  const int width = 5, height = 3, stride = 32;
  std::vector<unsigned char> rows(stride * height, 0xA5);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const QRgb pixel = qRgb(x * 40, y * 80, 200);
      std::memcpy(&rows[y * stride + x * 4], &pixel, 4);
    }
  const QImage wrapped(rows.data(), width, height, stride, QImage::Format_RGB32);
  const QImage back = QImage::fromData(encode(wrapped, true), "PNG");
  ASSERT_FALSE(back.isNull());
  EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), wrapped.copy());
}

TEST(WorkingPng, FailuresWriteNothing) {
  const QImage image = gradient(8, 8, false);
  const qm::PixelRows pixels{image.constBits(), 8, 8, image.bytesPerLine(), true};
  // A sink that fails stops the encoding.
  EXPECT_FALSE(qm::writeWorkingPng(pixels, [](const unsigned char*, std::size_t) { return false; }));
  // No picture, a stride shorter than a row, no sink.
  const auto keep = [](const unsigned char*, std::size_t) { return true; };
  EXPECT_FALSE(qm::writeWorkingPng({nullptr, 8, 8, 32, true}, keep));
  EXPECT_FALSE(qm::writeWorkingPng({image.constBits(), 0, 8, 32, true}, keep));
  EXPECT_FALSE(qm::writeWorkingPng({image.constBits(), 8, 8, 16, true}, keep));
  EXPECT_FALSE(qm::writeWorkingPng(pixels, qm::ByteSink()));

  QTemporaryDir dir;
  const QString missingFolder = dir.filePath(QStringLiteral("none/page.png"));
  EXPECT_FALSE(qm::writeWorkingPngFile(pixels, missingFolder.toUtf8().constData()));
  const QString empty = dir.filePath(QStringLiteral("empty.png"));
  EXPECT_FALSE(qm::writeWorkingPngFile({nullptr, 8, 8, 32, true}, empty.toUtf8().constData()));
  EXPECT_FALSE(QFile::exists(empty));

  const QString good = dir.filePath(QStringLiteral("good.png"));
  ASSERT_TRUE(qm::writeWorkingPngFile(pixels, good.toUtf8().constData()));
  EXPECT_EQ(QImage(good).convertToFormat(QImage::Format_RGB32), image);
}

}  // namespace
