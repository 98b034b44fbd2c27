/*
 * Compresses a picture with libjpeg into memory, then writes the bytes to the device in one call.
 * layoutFor chooses the way: a picture whose scan lines libjpeg can read as they are goes to
 * compress(), any other to writeWithQt. Inside compress() an error calls leave(), which jumps back
 * to the setjmp there and ends in false.
 */
#include "libraries/wren/JpegEncoder.h"

#include <QColorSpace>
#include <QImageWriter>
#include <QIODevice>
#include <QtGlobal>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace wren {
namespace {

// libjpeg's errors end the write instead of the process.
struct ErrorManager {
  // Must stay the first member: libjpeg knows only the address of `base`, and leave() casts it
  // back to ErrorManager.
  jpeg_error_mgr base;
  std::jmp_buf escape;
};

[[noreturn]] void leave(j_common_ptr info) { std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->escape, 1); }

void quiet(j_common_ptr, int) {}

// The layout libjpeg reads the picture's scanlines in; none when only Qt's
// writer takes the picture.
struct Layout {
  J_COLOR_SPACE space;
  int components;
};

bool layoutFor(const QImage& image, Layout& layout) {
  if (image.colorSpace().isValid() || !image.textKeys().isEmpty()) return false;
  switch (image.format()) {
#ifdef JCS_EXTENSIONS
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
      // QRgb is 0xAARRGGBB, which lies in little-endian memory as B, G, R, A; libjpeg skips the
      // fourth byte.
      layout = {JCS_EXT_BGRX, 4};
#else
      layout = {JCS_EXT_XRGB, 4};
#endif
      return true;
#endif
    case QImage::Format_Grayscale8:
      layout = {JCS_GRAYSCALE, 1};
      return true;
    default:
      return false;
  }
}

bool writeWithQt(const QImage& image, int quality, QIODevice& out) {
  QImageWriter writer(&out, "jpeg");
  writer.setQuality(quality);
  return writer.write(image);
}

// The JPEG into `bytes`/`size` (malloc'ed by libjpeg); false on a libjpeg error.
bool compress(const QImage& image, const Layout& layout, int quality, unsigned char*& bytes, unsigned long& size) {
  jpeg_compress_struct info{};
  ErrorManager errors{};
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = leave;
  errors.base.emit_message = quiet;
  // Returns 0 at first and 1 after leave(). It is set before the first call that can fail, and
  // `info` starts zeroed so that it can be destroyed even then. The jump runs no destructors, so
  // keep objects that need one out of the code below.
  if (setjmp(errors.escape)) {
    jpeg_destroy_compress(&info);
    return false;
  }
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, &bytes, &size);
  info.image_width = JDIMENSION(image.width());
  info.image_height = JDIMENSION(image.height());
  info.input_components = layout.components;
  info.in_color_space = layout.space;
  // Needs in_color_space already set, and resets quality and density, so those follow it.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  // As Qt's writer states it: dots per inch.
  info.density_unit = 1;
  // Dots per metre to dots per inch: 3780 * 2.54 / 100 = 96.01, rounded to 96.
  info.X_density = UINT16(qRound(image.dotsPerMeterX() * 2.54 / 100.0));
  info.Y_density = UINT16(qRound(image.dotsPerMeterY() * 2.54 / 100.0));
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(image.constScanLine(int(info.next_scanline)));
    // Advances next_scanline, which ends the loop.
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return true;
}

}  // namespace

bool JpegEncoder::write(const QImage& image, int quality, QIODevice& out) {
  Layout layout{};
  if (image.isNull() || !layoutFor(image, layout)) return writeWithQt(image, quality, out);
  unsigned char* bytes = nullptr;
  unsigned long size = 0;
  const bool made = compress(image, layout, quality, bytes, size);
  const bool written = made && out.write(reinterpret_cast<const char*>(bytes), qint64(size)) == qint64(size);
  std::free(bytes);
  return written;
}

}  // namespace wren
