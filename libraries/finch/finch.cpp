// libfinch: page SVG documents to PNG (one pixel per SVG unit, on white) and
// to vector PDF, on librsvg and cairo. Paths are UTF-8.
#include "engines/records.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cmath>
#include <cstdio>
#include <memory>

namespace {

// Pages beyond this are refused rather than allocated: a damaged or hostile
// document must not take the process's memory.
constexpr double kMaxSide = 32768;
constexpr double kMaxPixels = 256.0 * 1024 * 1024;
// User units per inch of the page documents (CSS pixels); PDF points per inch.
constexpr double kUnitsPerInch = 96;
constexpr double kPointsPerInch = 72;

struct HandleDeleter {
  void operator()(RsvgHandle* handle) const { g_object_unref(handle); }
};
using Handle = std::unique_ptr<RsvgHandle, HandleDeleter>;

struct Page {
  Handle handle;
  double width = 0;
  double height = 0;
};

// Loads an SVG and its size in user units; false when unreadable or absurd.
bool loadPage(const char* path, Page& page) {
  if (!path) return false;
  GError* error = nullptr;
  page.handle.reset(rsvg_handle_new_from_file(path, &error));
  if (error) g_error_free(error);
  if (!page.handle) return false;
  rsvg_handle_set_dpi(page.handle.get(), kUnitsPerInch);
  gdouble width = 0, height = 0;
  if (!rsvg_handle_get_intrinsic_size_in_pixels(page.handle.get(), &width, &height)) {
    RsvgRectangle ink{}, logical{};
    if (!rsvg_handle_get_geometry_for_layer(page.handle.get(), nullptr, nullptr, &ink, &logical,
                                            nullptr))
      return false;
    width = logical.x + logical.width;
    height = logical.y + logical.height;
  }
  if (!(width >= 1 && height >= 1 && width <= kMaxSide && height <= kMaxSide &&
        width * height <= kMaxPixels))
    return false;
  page.width = width;
  page.height = height;
  return true;
}

bool render(const Page& page, cairo_t* cr) {
  const RsvgRectangle viewport{0, 0, page.width, page.height};
  GError* error = nullptr;
  const bool ok = rsvg_handle_render_document(page.handle.get(), cr, &viewport, &error);
  if (error) g_error_free(error);
  return ok && cairo_status(cr) == CAIRO_STATUS_SUCCESS;
}

int32_t toPng(const char* svgPath, const char* pngPath) {
  Page page;
  if (!pngPath || !loadPage(svgPath, page)) return 0;
  const int width = static_cast<int>(std::ceil(page.width));
  const int height = static_cast<int>(std::ceil(page.height));
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  bool ok = render(page, cr);
  cairo_destroy(cr);
  ok = ok && cairo_surface_write_to_png(surface, pngPath) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  return ok ? 1 : 0;
}

int32_t toPdf(const char* svgPath, const char* pdfPath) {
  Page page;
  if (!pdfPath || !loadPage(svgPath, page)) return 0;
  const double scale = kPointsPerInch / kUnitsPerInch;
  cairo_surface_t* surface =
      cairo_pdf_surface_create(pdfPath, page.width * scale, page.height * scale);
  cairo_t* cr = cairo_create(surface);
  cairo_scale(cr, scale, scale);
  bool ok = render(page, cr);
  cairo_show_page(cr);
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  ok = ok && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  if (!ok) std::remove(pdfPath);  // no half-written page left behind
  return ok ? 1 : 0;
}

}  // namespace

extern "C" {

QM_EXPORT int32_t quillmarkInterfaceVersion(void) { return QUILLMARK_INTERFACE_VERSION; }

QM_EXPORT void thumbStartup(void) {}

QM_EXPORT int32_t svgToPng(const char* svgPath, const char* pngPath) {
  try {
    return toPng(svgPath, pngPath);
  } catch (...) {
    return 0;
  }
}

QM_EXPORT int32_t svgToPdf(const char* svgPath, const char* pdfPath) {
  try {
    return toPdf(svgPath, pdfPath);
  } catch (...) {
    return 0;
  }
}

}  // extern "C"
