/*
 * Turns an image into a single-frame GIF on a device. The image is first laid over white, then
 * each pixel becomes an index into a palette of 256 entries, counted exactly if possible and
 * otherwise quantised. Both ways fill the same pre-sized buffers, and giflib sends the encoded
 * bytes to the device through a callback.
 */
#include "libraries/wren/GifEncoder.h"

#include "libraries/wren/ImageOps.h"

#include <QHash>
#include <QIODevice>

#include <gif_lib.h>

#include <memory>
#include <vector>

namespace wren {
namespace {

constexpr int kGifMaxSide = 65535;
constexpr int kPaletteSize = 256;

// giflib compares the returned count with the length it asked for, so a short write or the -1 of a
// failed one makes the encoder call fail.
int writeToDevice(GifFileType* gif, const GifByteType* bytes, int length) {
  auto* device = static_cast<QIODevice*>(gif->UserData);
  return int(device->write(reinterpret_cast<const char*>(bytes), length));
}

struct Indexed {
  std::vector<GifByteType> pixels;
  std::vector<GifColorType> palette;
};

// The exact palette, or false when the picture has more colours than a GIF holds.
bool exactPalette(const QImage& rgb, Indexed& out) {
  QHash<QRgb, int> index;
  const int width = rgb.width();
  for (int y = 0; y < rgb.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    for (int x = 0; x < width; ++x) {
      auto it = index.constFind(line[x]);
      if (it == index.constEnd()) {
        // The 257th colour ends the attempt with the buffers partly filled; the quantiser can
        // still use them, as it writes every pixel again.
        if (index.size() == kPaletteSize) return false;
        // The size is read before the insertion, so colours are numbered from 0 in the order they
        // are met.
        it = index.insert(line[x], int(index.size()));
        out.palette[size_t(*it)] = {GifByteType(qRed(line[x])), GifByteType(qGreen(line[x])),
                                    GifByteType(qBlue(line[x]))};
      }
      out.pixels[size_t(y) * width + x] = GifByteType(*it);
    }
  }
  return true;
}

// giflib's median-cut quantiser.
bool quantised(const QImage& rgb, Indexed& out) {
  const size_t count = size_t(rgb.width()) * rgb.height();
  std::vector<GifByteType> red(count), green(count), blue(count);
  for (int y = 0; y < rgb.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    for (int x = 0; x < rgb.width(); ++x) {
      const size_t i = size_t(y) * rgb.width() + x;
      red[i] = GifByteType(qRed(line[x]));
      green[i] = GifByteType(qGreen(line[x]));
      blue[i] = GifByteType(qBlue(line[x]));
    }
  }
  int size = kPaletteSize;
  return GifQuantizeBuffer(unsigned(rgb.width()), unsigned(rgb.height()), &size, red.data(),
                           green.data(), blue.data(), out.pixels.data(),
                           out.palette.data()) == GIF_OK;
}

struct MapDeleter {
  void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};

}  // namespace

bool GifEncoder::write(const QImage& image, QIODevice& out) {
  if (image.isNull() || image.width() > kGifMaxSide || image.height() > kGifMaxSide) return false;
  const QImage rgb = ImageOps::overWhite(image);
  if (rgb.isNull()) return false;
  const int width = rgb.width(), height = rgb.height();

  Indexed indexed;
  indexed.pixels.assign(size_t(width) * height, 0);
  indexed.palette.assign(kPaletteSize, GifColorType{0, 0, 0});
  if (!exactPalette(rgb, indexed) && !quantised(rgb, indexed)) return false;

  // giflib accepts only a power of two as the count, so all 256 entries go in, the unused ones
  // black when the palette is exact.
  std::unique_ptr<ColorMapObject, MapDeleter> map(
      GifMakeMapObject(kPaletteSize, indexed.palette.data()));
  if (!map) return false;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, writeToDevice, &error);
  if (!gif) return false;
  // 8 bits of colour, background index 0; the null map makes the frame use the screen's palette.
  bool ok = EGifPutScreenDesc(gif, width, height, 8, 0, map.get()) == GIF_OK &&
            EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_OK;
  for (int y = 0; ok && y < height; ++y)
    ok = EGifPutLine(gif, indexed.pixels.data() + size_t(y) * width, width) == GIF_OK;
  // Closing writes the trailer and frees the encoder in every case.
  const bool closed = EGifCloseFile(gif, &error) == GIF_OK;
  return ok && closed;
}

}  // namespace wren
