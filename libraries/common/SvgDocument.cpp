/*
 * Loads an SVG through librsvg, works out its size in pixels and draws it scaled onto a cairo
 * context. Both loaders drop the earlier document first and finish in measure(); render() divides
 * by the size stored there, so it needs a load that returned true.
 */
#include "libraries/common/SvgDocument.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

namespace qm {

void SvgDocument::HandleDeleter::operator()(RsvgHandle* handle) const { g_object_unref(handle); }

SvgDocument::SvgDocument() = default;
SvgDocument::~SvgDocument() = default;

bool SvgDocument::loadFile(const char* path, Limits limits, double unitsPerInch) {
  handle_.reset();
  if (!path || !*path) return false;
  GError* error = nullptr;
  handle_.reset(rsvg_handle_new_from_file(path, &error));
  if (error) g_error_free(error);
  return measure(limits, unitsPerInch);
}

bool SvgDocument::loadData(const char* data, std::size_t size, Limits limits,
                           double unitsPerInch) {
  handle_.reset();
  if (!data || size == 0) return false;
  GError* error = nullptr;
  handle_.reset(
      rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(data), size, &error));
  if (error) g_error_free(error);
  return measure(limits, unitsPerInch);
}

bool SvgDocument::measure(Limits limits, double unitsPerInch) {
  width_ = height_ = 0;
  if (!handle_) return false;
  // Set before the size is asked for, because physical lengths become pixels by it: at 96, a width
  // of 1in gives 96.
  rsvg_handle_set_dpi(handle_.get(), unitsPerInch);
  gdouble width = 0, height = 0;
  if (!rsvg_handle_get_intrinsic_size_in_pixels(handle_.get(), &width, &height)) {
    // No absolute width and height: the extent of what is drawn.
    RsvgRectangle ink{}, logical{};
    if (!rsvg_handle_get_geometry_for_layer(handle_.get(), nullptr, nullptr, &ink, &logical,
                                            nullptr))
      return false;
    // Measured from the origin to the far edge: a drawing at x 10 that is 90 wide gives 100.
    width = logical.x + logical.width;
    height = logical.y + logical.height;
  }
  // The negated form also refuses a NaN size, which fails every comparison.
  if (!(width >= 1 && height >= 1 && width <= limits.maxSide && height <= limits.maxSide &&
        width * height <= limits.maxPixels))
    return false;
  width_ = width;
  height_ = height;
  return true;
}

bool SvgDocument::render(cairo_t* cr, double width, double height) const {
  if (!handle_ || !cr || !(width > 0 && height > 0)) return false;
  cairo_save(cr);
  cairo_scale(cr, width / width_, height / height_);
  // In user units before scaling: a document 200 wide drawn 100 wide keeps a viewport of 200 and
  // is scaled by 0.5.
  const RsvgRectangle viewport{0, 0, width_, height_};
  GError* error = nullptr;
  const bool ok = rsvg_handle_render_document(handle_.get(), cr, &viewport, &error);
  if (error) g_error_free(error);
  cairo_restore(cr);
  return ok && cairo_status(cr) == CAIRO_STATUS_SUCCESS;
}

}  // namespace qm
