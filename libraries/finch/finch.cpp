// libfinch: the page renderer of engines/PageRenderer.h. Page SVG documents
// to PNG or to the caller's pixels (one pixel per SVG unit, on white) and to
// vector PDF, on librsvg and cairo; a page's PDF background to the caller's
// pixels at any size, on poppler. poppler is opened on the first PDF page
// drawn: a process that only writes pages (an export, a batch worker) never
// loads it, nor the libraries it brings (NSS, lcms2, OpenJPEG, libtiff).
#include "engines/PageRenderer.h"
#include "libraries/common/SvgDocument.h"
#include "libraries/common/WorkingPng.h"

#include <QFile>

#include <cairo-pdf.h>
#include <cairo.h>
#include <poppler.h>

#include <dlfcn.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>

namespace {

// Pages beyond this are refused rather than allocated: a damaged or hostile
// document must not take the process's memory.
constexpr qm::SvgDocument::Limits kPageLimits{32768, 256.0 * 1024 * 1024};
// User units per inch of the page documents (CSS pixels); PDF points per inch.
constexpr double kUnitsPerInch = 96;
constexpr double kPointsPerInch = 72;

// Loads a page document and its size in user units; false when unreadable or absurd.
bool loadPage(const char* path, qm::SvgDocument& page) {
  return page.loadFile(path, kPageLimits, kUnitsPerInch);
}

bool render(const qm::SvgDocument& page, cairo_t* cr) {
  return page.render(cr, page.width(), page.height());
}

// Draws the page over white on `surface`, so that every pixel is opaque.
bool paintOverWhite(const qm::SvgDocument& page, cairo_surface_t* surface) {
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) return false;
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  const bool ok = render(page, cr);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  return ok;
}

int32_t toPng(const char* svgPath, const char* pngPath) {
  qm::SvgDocument page;
  if (!pngPath || !loadPage(svgPath, page)) return 0;
  const int width = static_cast<int>(std::ceil(page.width()));
  const int height = static_cast<int>(std::ceil(page.height()));
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  const bool ok = paintOverWhite(page, surface) &&
                  qm::writeWorkingPngFile({cairo_image_surface_get_data(surface), width, height,
                                           cairo_image_surface_get_stride(surface), true},
                                          pngPath);
  cairo_surface_destroy(surface);
  return ok ? 1 : 0;
}

// 32-bit pixels in cairo's layout: QImage's RGB32 and premultiplied ARGB32.
bool validTarget(const QImage& target) {
  return !target.isNull() && (target.format() == QImage::Format_RGB32 ||
                              target.format() == QImage::Format_ARGB32_Premultiplied);
}

// Draws into the target's own pixels (bits() keeps pixels the image wraps).
cairo_surface_t* targetSurface(QImage& target) {
  return cairo_image_surface_create_for_data(target.bits(), CAIRO_FORMAT_ARGB32, target.width(), target.height(),
                                             int(target.bytesPerLine()));
}

int32_t toPixels(const char* svgPath, QImage& target) {
  qm::SvgDocument page;
  if (!validTarget(target) || !loadPage(svgPath, page)) return 0;
  cairo_surface_t* surface = targetSurface(target);
  const bool ok = paintOverWhite(page, surface);
  cairo_surface_destroy(surface);
  return ok ? 1 : 0;
}

// GLib objects released at the end of a scope.
struct GObjectUnref {
  void operator()(gpointer object) const { g_object_unref(object); }
};

// The poppler-glib functions libfinch calls, from the library opened on first use.
struct Poppler {
  decltype(&poppler_document_new_from_file) documentFromFile = nullptr;
  decltype(&poppler_document_get_n_pages) pageCount = nullptr;
  decltype(&poppler_document_get_page) page = nullptr;
  decltype(&poppler_page_get_size) pageSize = nullptr;
  decltype(&poppler_page_render) render = nullptr;
};

template <typename Function>
bool resolve(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}

// Null when poppler-glib cannot be opened (the reason goes to standard error once).
const Poppler* poppler() {
  static const std::optional<Poppler> opened = []() -> std::optional<Poppler> {
    void* library = dlopen(FINCH_POPPLER_GLIB, RTLD_NOW | RTLD_LOCAL);
    Poppler p;
    if (library && resolve(library, "poppler_document_new_from_file", p.documentFromFile) &&
        resolve(library, "poppler_document_get_n_pages", p.pageCount) &&
        resolve(library, "poppler_document_get_page", p.page) &&
        resolve(library, "poppler_page_get_size", p.pageSize) &&
        resolve(library, "poppler_page_render", p.render))
      return p;  // kept open for the process's life
    std::fprintf(stderr, "libfinch: %s cannot be used: %s\n", FINCH_POPPLER_GLIB,
                 library ? "a function is missing" : dlerror());
    return std::nullopt;
  }();
  return opened ? &*opened : nullptr;
}

int32_t pdfToPixels(const char* pdfPath, QImage& target) {
  if (!validTarget(target) || !pdfPath) return 0;
  const Poppler* const pdf = poppler();
  if (!pdf) return 0;
  gchar* uri = g_filename_to_uri(pdfPath, nullptr, nullptr);
  if (!uri) return 0;
  GError* error = nullptr;
  std::unique_ptr<PopplerDocument, GObjectUnref> document(pdf->documentFromFile(uri, nullptr, &error));
  g_free(uri);
  if (error) g_error_free(error);
  if (!document || pdf->pageCount(document.get()) < 1) return 0;
  std::unique_ptr<PopplerPage, GObjectUnref> page(pdf->page(document.get(), 0));
  double width = 0, height = 0;
  if (page) pdf->pageSize(page.get(), &width, &height);
  if (!page || width <= 0 || height <= 0) return 0;

  cairo_surface_t* surface = targetSurface(target);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_scale(cr, target.width() / width, target.height() / height);
  pdf->render(page.get(), cr);
  const bool ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  cairo_surface_destroy(surface);
  return ok ? 1 : 0;
}

int32_t toPdf(const char* svgPath, const char* pdfPath) {
  qm::SvgDocument page;
  if (!pdfPath || !loadPage(svgPath, page)) return 0;
  const double scale = kPointsPerInch / kUnitsPerInch;
  cairo_surface_t* surface =
      cairo_pdf_surface_create(pdfPath, page.width() * scale, page.height() * scale);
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

using platform::Result;

// Runs one rendering on UTF-8 paths, turning an exception into a failure.
template <typename Render>
Result rendered(const char* what, const QString& source, Render render) noexcept {
  try {
    if (render(QFile::encodeName(source).constData())) return {};
  } catch (...) {
  }
  return Result::failure(platform::Failure::Other, QStringLiteral("%1 could not be %2").arg(source, QLatin1String(what)));
}

class Finch final : public engines::PageRenderer {
 public:
  Result svgToPng(const QString& svgPath, const QString& pngPath) override {
    const QByteArray target = QFile::encodeName(pngPath);
    return rendered("rendered", svgPath, [&](const char* svg) { return toPng(svg, target.constData()) != 0; });
  }
  Result svgToPdf(const QString& svgPath, const QString& pdfPath) override {
    const QByteArray target = QFile::encodeName(pdfPath);
    return rendered("rendered", svgPath, [&](const char* svg) { return toPdf(svg, target.constData()) != 0; });
  }
  Result drawSvg(const QString& svgPath, QImage& target) override {
    return rendered("drawn", svgPath, [&](const char* svg) { return toPixels(svg, target) != 0; });
  }
  Result drawPdfPage(const QString& pdfPath, QImage& target) override {
    return rendered("drawn", pdfPath, [&](const char* pdf) { return pdfToPixels(pdf, target) != 0; });
  }
};

}  // namespace

extern "C" QM_EXPORT engines::PageRenderer* quillmarkPageRenderer(int interfaceVersion) {
  if (interfaceVersion != QUILLMARK_INTERFACE_VERSION) return nullptr;
  static Finch renderer;
  return &renderer;
}
