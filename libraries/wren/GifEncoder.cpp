#include "libraries/wren/GifEncoder.h"

#include <QHash>
#include <QIODevice>

#include <gif_lib.h>

#include <memory>
#include <vector>

namespace wren {
namespace {

constexpr int kGifMaxSide = 65535;
constexpr int kOpaqueFrom = 128;  // alpha at or above this is drawn

int writeToDevice(GifFileType* gif, const GifByteType* bytes, int length) {
  auto* device = static_cast<QIODevice*>(gif->UserData);
  return int(device->write(reinterpret_cast<const char*>(bytes), length));
}

struct Indexed {
  std::vector<GifByteType> pixels;
  std::vector<GifColorType> palette;  // 256 entries
};

// The palette of a picture with few colours, or nothing when it has more
// than `limit`.
bool exactPalette(const QImage& argb, int limit, Indexed& out) {
  QHash<QRgb, int> index;
  const int width = argb.width();
  for (int y = 0; y < argb.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    for (int x = 0; x < width; ++x) {
      if (qAlpha(line[x]) < kOpaqueFrom) continue;
      const QRgb rgb = line[x] | 0xFF000000u;
      auto it = index.constFind(rgb);
      if (it == index.constEnd()) {
        if (index.size() == limit) return false;
        it = index.insert(rgb, int(index.size()));
        out.palette[size_t(*it)] = {GifByteType(qRed(rgb)), GifByteType(qGreen(rgb)),
                                    GifByteType(qBlue(rgb))};
      }
      out.pixels[size_t(y) * width + x] = GifByteType(*it);
    }
  }
  return true;
}

bool quantised(const QImage& argb, int colours, Indexed& out) {
  const size_t count = size_t(argb.width()) * argb.height();
  std::vector<GifByteType> red(count), green(count), blue(count);
  for (int y = 0; y < argb.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    for (int x = 0; x < argb.width(); ++x) {
      const size_t i = size_t(y) * argb.width() + x;
      red[i] = GifByteType(qRed(line[x]));
      green[i] = GifByteType(qGreen(line[x]));
      blue[i] = GifByteType(qBlue(line[x]));
    }
  }
  int size = colours;
  return GifQuantizeBuffer(unsigned(argb.width()), unsigned(argb.height()), &size, red.data(),
                           green.data(), blue.data(), out.pixels.data(),
                           out.palette.data()) == GIF_OK;
}

struct MapDeleter {
  void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};

}  // namespace

bool GifEncoder::write(const QImage& image, QIODevice& out) {
  if (image.isNull() || image.width() > kGifMaxSide || image.height() > kGifMaxSide) return false;
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  const int width = argb.width(), height = argb.height();

  bool transparent = false;
  for (int y = 0; y < height && !transparent; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    for (int x = 0; x < width && !transparent; ++x) transparent = qAlpha(line[x]) < kOpaqueFrom;
  }
  // The last palette entry is kept for the transparent colour.
  const int colours = transparent ? 255 : 256;
  Indexed indexed;
  indexed.pixels.assign(size_t(width) * height, 0);
  indexed.palette.assign(256, GifColorType{0, 0, 0});
  if (!exactPalette(argb, colours, indexed) && !quantised(argb, colours, indexed)) return false;
  if (transparent) {
    for (int y = 0; y < height; ++y) {
      const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
      for (int x = 0; x < width; ++x)
        if (qAlpha(line[x]) < kOpaqueFrom) indexed.pixels[size_t(y) * width + x] = 255;
    }
  }

  std::unique_ptr<ColorMapObject, MapDeleter> map(GifMakeMapObject(256, indexed.palette.data()));
  if (!map) return false;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, writeToDevice, &error);
  if (!gif) return false;
  EGifSetGifVersion(gif, transparent);
  bool ok = EGifPutScreenDesc(gif, width, height, 8, 0, map.get()) == GIF_OK;
  if (ok && transparent) {
    // Graphic control extension: transparent colour flag, no delay, index 255.
    const GifByteType control[4] = {0x01, 0, 0, 255};
    ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control) == GIF_OK;
  }
  ok = ok && EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_OK;
  for (int y = 0; ok && y < height; ++y)
    ok = EGifPutLine(gif, indexed.pixels.data() + size_t(y) * width, width) == GIF_OK;
  // Closing writes the trailer and frees the encoder in every case.
  const bool closed = EGifCloseFile(gif, &error) == GIF_OK;
  return ok && closed;
}

}  // namespace wren
