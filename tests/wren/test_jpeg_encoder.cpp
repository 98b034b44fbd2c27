// The JPEG writer makes the file Qt's JPEG writer makes, for the pictures it
// writes itself and for those it hands to Qt's writer.
#include "libraries/wren/JpegEncoder.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageWriter>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// Shapes in many colours over white, so that every block of the JPEG differs.
QImage drawing(QSize size, QImage::Format format) {
  // Painted as RGB32 whatever the target, so each format starts from the same pixels and is
  // converted only at the end.
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  for (int i = 0; i < 40; ++i) {
    // Hue steps by 37 degrees round the circle, so the 40 hues all differ: i = 10 gives 370 % 360
    // = 10, with value 100 + 130 = 230.
    painter.setBrush(QColor::fromHsv((i * 37) % 360, 200, 100 + (i * 13) % 155));
    // The remainders keep each ellipse's corner inside the picture, even at 1 x 1, where all start
    // at 0,0; what reaches past the edge is clipped.
    painter.drawEllipse(QRect((i * 29) % size.width(), (i * 17) % size.height(), 4 + i % 11, 3 + i % 7));
  }
  painter.end();
  return image.convertToFormat(format);
}

// Empty bytes stand for a failed write, here and in withEncoder.
QByteArray withQt(const QImage& image, int quality) {
  QByteArray bytes;
  QBuffer device(&bytes);
  device.open(QIODevice::WriteOnly);
  QImageWriter writer(&device, "jpeg");
  writer.setQuality(quality);
  return writer.write(image) ? bytes : QByteArray();
}

QByteArray withEncoder(const QImage& image, int quality) {
  QByteArray bytes;
  QBuffer device(&bytes);
  device.open(QIODevice::WriteOnly);
  return wren::JpegEncoder::write(image, quality, device) ? bytes : QByteArray();
}

}  // namespace

TEST(JpegEncoder, WritesTheFileQtsWriterWrites) {
  QImage at150dpi = drawing({120, 90}, QImage::Format_RGB32);
  // 5906 dots a metre x 0.0254 is about 150 dpi, 3937 about 100; unequal values would show swapped
  // axes.
  at150dpi.setDotsPerMeterX(5906);
  at150dpi.setDotsPerMeterY(3937);
  QImage profiled = drawing({40, 30}, QImage::Format_RGB32);
  profiled.setColorSpace(QColorSpace::SRgb);
  QImage described = drawing({40, 30}, QImage::Format_RGB32);
  described.setText(QStringLiteral("Description"), QStringLiteral("a test"));
  struct Case {
    const char* name;
    QImage image;
  };
  // 301 x 207 leaves partial 8 x 8 blocks at the right and bottom edges (5 and 7 pixels over),
  // while 64 x 48 divides evenly.
  const Case cases[] = {
      {"RGB32", drawing({301, 207}, QImage::Format_RGB32)},
      {"ARGB32, opaque", drawing({64, 48}, QImage::Format_ARGB32)},
      {"ARGB32 premultiplied, opaque", drawing({33, 17}, QImage::Format_ARGB32_Premultiplied)},
      {"grey", drawing({50, 70}, QImage::Format_Grayscale8)},
      {"one pixel", drawing({1, 1}, QImage::Format_RGB32)},
      {"150 x 100 dpi", at150dpi},
      // Handed to Qt's writer:
      {"RGB888", drawing({45, 31}, QImage::Format_RGB888)},
      {"indexed", drawing({45, 31}, QImage::Format_RGB32).convertToFormat(QImage::Format_Indexed8)},
      {"with a colour profile", profiled},
      {"with a text", described},
  };
  for (const Case& c : cases) {
    for (int quality : {90, 75}) {
      SCOPED_TRACE(testing::Message() << c.name << " at quality " << quality);
      const QByteArray expected = withQt(c.image, quality);
      // Without this, a failure of both writers would compare as equal.
      ASSERT_FALSE(expected.isEmpty());
      EXPECT_EQ(withEncoder(c.image, quality), expected);
    }
  }
}

TEST(JpegEncoder, AFailingDeviceOrNoPictureFails) {
  // Never opened, so it accepts no bytes.
  QBuffer closed;
  EXPECT_FALSE(wren::JpegEncoder::write(drawing({20, 20}, QImage::Format_RGB32), 90, closed));
  QByteArray bytes;
  QBuffer device(&bytes);
  device.open(QIODevice::WriteOnly);
  // The device is open here, leaving the null image as the only cause of failure.
  EXPECT_FALSE(wren::JpegEncoder::write(QImage(), 90, device));
}
