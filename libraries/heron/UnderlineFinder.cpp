#include "libraries/heron/UnderlineFinder.h"

#include <cairo.h>
#include <poppler.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>

namespace heron {

namespace {

constexpr double kPixelsPerPoint = 3;
// Where underlines lie: in the lower part of a word's box, below its
// baseline (fonts' descents are about a fifth of their height) and below
// the serifs standing on it.
constexpr double kBelowBaseline = 0.15;
// How much of the word's width the rule must cover, and how near its colour
// must be to the word's, per channel.
constexpr double kCoverage = 0.9;
constexpr int kColourTolerance = 64;

}  // namespace

struct UnderlineFinder::Rendering {
  cairo_surface_t* surface = nullptr;
  ~Rendering() {
    if (surface) cairo_surface_destroy(surface);
  }
};

UnderlineFinder::UnderlineFinder(PopplerPage* page) {
  double width = 0;
  double height = 0;
  poppler_page_get_size(page, &width, &height);
  const int pixelWidth = int(std::ceil(width * kPixelsPerPoint));
  const int pixelHeight = int(std::ceil(height * kPixelsPerPoint));
  if (pixelWidth <= 0 || pixelHeight <= 0 || pixelWidth > 20000 || pixelHeight > 20000) return;
  auto rendering = std::make_unique<Rendering>();
  rendering->surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, pixelWidth, pixelHeight);
  if (cairo_surface_status(rendering->surface) != CAIRO_STATUS_SUCCESS) return;
  cairo_t* cairo = cairo_create(rendering->surface);
  cairo_set_source_rgb(cairo, 1, 1, 1);
  cairo_paint(cairo);
  cairo_scale(cairo, kPixelsPerPoint, kPixelsPerPoint);
  poppler_page_render(page, cairo);
  const bool ok = cairo_status(cairo) == CAIRO_STATUS_SUCCESS;
  cairo_destroy(cairo);
  cairo_surface_flush(rendering->surface);
  if (ok) rendering_ = std::move(rendering);
}

UnderlineFinder::~UnderlineFinder() = default;

bool UnderlineFinder::underlined(const QRectF& box, uint32_t rgb) const {
  if (!rendering_ || !box.isValid()) return false;
  cairo_surface_t* surface = rendering_->surface;
  const int width = cairo_image_surface_get_width(surface);
  const int height = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int left = std::max(0, int(box.left() * kPixelsPerPoint));
  const int right = std::min(width, int(box.right() * kPixelsPerPoint));
  const int top = std::max(0, int((box.bottom() - kBelowBaseline * box.height()) * kPixelsPerPoint));
  const int bottom = std::min(height, int(std::ceil(box.bottom() * kPixelsPerPoint)) + 1);
  if (right - left < 2 || bottom <= top) return false;

  const int red = int(rgb >> 16 & 0xFF), green = int(rgb >> 8 & 0xFF), blue = int(rgb & 0xFF);
  const int needed = int(std::ceil((right - left) * kCoverage));
  auto covered = [&](int y) {
    const auto* row = reinterpret_cast<const uint32_t*>(data + std::ptrdiff_t(y) * stride);
    int matching = 0;
    for (int x = left; x < right; ++x) {
      const uint32_t pixel = row[x];
      if (std::abs(int(pixel >> 16 & 0xFF) - red) <= kColourTolerance &&
          std::abs(int(pixel >> 8 & 0xFF) - green) <= kColourTolerance &&
          std::abs(int(pixel & 0xFF) - blue) <= kColourTolerance)
        ++matching;
    }
    return matching >= needed;
  };
  // Through the middle of its letters a word never covers its whole width,
  // unless its colour is the background's: then no rule can be told apart.
  const int middle = int(box.center().y() * kPixelsPerPoint);
  if (middle < 0 || middle >= height || covered(middle)) return false;
  for (int y = top; y < bottom; ++y)
    if (covered(y)) return true;
  return false;
}

}  // namespace heron
