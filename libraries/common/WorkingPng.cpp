/*
 * Encodes 32-bit pixel rows with libpng and passes the bytes to the caller's sink; the file
 * variant is the same path with a sink around fwrite. Encoder errors and refused bytes both leave
 * libpng by a long jump to the setjmp in encode, which turns them into false. The libpng structs
 * are created and destroyed outside encode, so they are released on either outcome.
 */
#include "libraries/common/WorkingPng.h"

#include <png.h>

#include <bit>
#include <csetjmp>
#include <cstdio>

namespace qm {
namespace {

struct SinkState {
  const ByteSink* sink;
  bool failed;
};

void writeBytes(png_structp png, png_bytep bytes, png_size_t size) {
  auto* state = static_cast<SinkState*>(png_get_io_ptr(png));
  // A refusal is remembered, so the sink is not called again once it has returned false.
  if (!state->failed && !(*state->sink)(bytes, size)) state->failed = true;
  if (state->failed) png_longjmp(png, 1);
}

void flushNothing(png_structp) {}

void errorToJump(png_structp png, png_const_charp) { png_longjmp(png, 1); }

void ignoreWarning(png_structp, png_const_charp) {}

// Kept apart from writeWorkingPng so that no object with a destructor lives
// between setjmp and a longjmp out of libpng.
bool encode(png_structp png, png_infop info, const PixelRows& pixels) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_IHDR(png, info, static_cast<png_uint_32>(pixels.width),
               static_cast<png_uint_32>(pixels.height), 8,
               pixels.opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 1);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_write_info(png, info);
  // 0xAARRGGBB words: B G R A in memory on little-endian, A R G B on big-endian.
  if constexpr (std::endian::native == std::endian::little) {
    png_set_bgr(png);
    // The picture has three channels but the rows have four bytes a pixel; on writing, the filler
    // setting makes libpng drop the fourth.
    if (pixels.opaque) png_set_filler(png, 0, PNG_FILLER_AFTER);
  } else {
    if (pixels.opaque)
      png_set_filler(png, 0, PNG_FILLER_BEFORE);
    else
      png_set_swap_alpha(png);
  }
  for (int y = 0; y < pixels.height; ++y)
    png_write_row(png, const_cast<png_bytep>(pixels.data + y * pixels.stride));
  png_write_end(png, info);
  return true;
}

}  // namespace

bool writeWorkingPng(const PixelRows& pixels, const ByteSink& sink) {
  // The stride must hold a whole row, 400 bytes for a width of 100, which also refuses bottom-up
  // rows with a negative stride.
  if (!pixels.data || pixels.width <= 0 || pixels.height <= 0 ||
      pixels.stride < static_cast<std::ptrdiff_t>(pixels.width) * 4 || !sink)
    return false;
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, errorToJump, ignoreWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  SinkState state{&sink, false};
  bool ok = false;
  if (info) {
    png_set_write_fn(png, &state, writeBytes, flushNothing);
    ok = encode(png, info, pixels) && !state.failed;
  }
  png_destroy_write_struct(&png, info ? &info : nullptr);
  return ok;
}

bool writeWorkingPngFile(const PixelRows& pixels, const char* path) {
  if (!path) return false;
  std::FILE* file = std::fopen(path, "wb");
  if (!file) return false;
  const ByteSink sink = [file](const unsigned char* bytes, std::size_t size) {
    return std::fwrite(bytes, 1, size, file) == size;
  };
  bool ok = writeWorkingPng(pixels, sink);
  // Closes first, even after a failed encoding; buffered bytes may fail to reach the disk only
  // now.
  ok = std::fclose(file) == 0 && ok;
  if (!ok) std::remove(path);
  return ok;
}

}  // namespace qm
