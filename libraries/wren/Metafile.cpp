#include "libraries/wren/Metafile.h"

#include "libraries/common/SvgDocument.h"
#include "libraries/wren/PictureLimits.h"

#include <QtEndian>

#include <cairo.h>
#include <emf2svg.h>
#include <libwmf/api.h>
#include <libwmf/svg.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>

namespace wren {
namespace {

constexpr quint32 kPlaceableKey = 0x9AC6CDD7;
constexpr quint32 kEmfSignature = 0x464D4520;  // " EMF"
constexpr int kEmfHeaderSize = 88;
constexpr double kDotsPerInch = 96;

quint16 u16(const QByteArray& data, int at) {
  return qFromLittleEndian<quint16>(data.constData() + at);
}
quint32 u32(const QByteArray& data, int at) {
  return qFromLittleEndian<quint32>(data.constData() + at);
}

// The SVG a metafile converter wrote, as a picture.
QImage rasterise(const QByteArray& svg, QSize size) {
  qm::SvgDocument document;
  const qm::SvgDocument::Limits limits{double(kMaxSide), double(kMaxPixels)};
  if (!document.loadData(svg.constData(), std::size_t(svg.size()), limits, kDotsPerInch))
    return {};
  if (!size.isValid())
    size = QSize(int(std::ceil(document.width())), int(std::ceil(document.height())));
  if (!sizeAllowed(size)) return {};
  QImage image(size, QImage::Format_ARGB32_Premultiplied);  // cairo's ARGB32 layout
  if (image.isNull()) return {};
  image.fill(Qt::transparent);
  cairo_surface_t* surface = cairo_image_surface_create_for_data(
      image.bits(), CAIRO_FORMAT_ARGB32, image.width(), image.height(), image.bytesPerLine());
  cairo_t* cr = cairo_create(surface);
  const bool ok = document.render(cr, size.width(), size.height());
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  cairo_surface_destroy(surface);
  return ok ? image : QImage();
}

qint16 i16(const QByteArray& data, int at) {
  return qFromLittleEndian<qint16>(data.constData() + at);
}

// The frame of a placeable WMF in libwmf's drawing units (points from the
// frame's top left corner), or nothing for a WMF without that header.
std::optional<wmfD_Rect> placeableFrame(const QByteArray& data) {
  if (data.size() < 22 || u32(data, 0) != kPlaceableKey) return std::nullopt;
  const int width = std::abs(i16(data, 10) - i16(data, 6));
  const int height = std::abs(i16(data, 12) - i16(data, 8));
  const int unitsPerInch = u16(data, 14);
  if (width == 0 || height == 0 || unitsPerInch == 0) return std::nullopt;
  wmfD_Rect frame{};
  frame.BR.x = float(72.0 * width / unitsPerInch);
  frame.BR.y = float(72.0 * height / unitsPerInch);
  return frame;
}

// libwmf's SVG device writes the bitmaps of a WMF as <image xlink:href=...>
// without declaring the xlink prefix, which librsvg refuses to parse.
void declareXlink(QByteArray& svg) {
  if (svg.isEmpty() || svg.contains("xmlns:xlink")) return;
  const qsizetype root = svg.indexOf("<svg");
  if (root >= 0) svg.insert(root + 4, " xmlns:xlink=\"http://www.w3.org/1999/xlink\"");
}

struct WmfApiDeleter {
  void operator()(wmfAPI* api) const { wmf_api_destroy(api); }
};

// libwmf's SVG device; the display size is checked before anything is drawn.
QByteArray wmfToSvg(const QByteArray& data) {
  wmfAPI_Options options{};
  options.function = wmf_svg_function;
  const unsigned long flags =
      WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
  wmfAPI* raw = nullptr;
  const wmf_error_t created = wmf_api_create(&raw, flags, &options);
  std::unique_ptr<wmfAPI, WmfApiDeleter> api(raw);
  if (created != wmf_E_None || !api) return {};

  QByteArray bytes = data;  // libwmf reads from a mutable buffer
  if (wmf_mem_open(api.get(), reinterpret_cast<unsigned char*>(bytes.data()), bytes.size()) !=
      wmf_E_None)
    return {};
  wmfD_Rect bbox{};
  if (wmf_scan(api.get(), 0, &bbox) != wmf_E_None) return {};
  unsigned int width = 0, height = 0;
  if (wmf_display_size(api.get(), &width, &height, kDotsPerInch, kDotsPerInch) != wmf_E_None ||
      !sizeAllowed(width, height))
    return {};

  wmf_svg_t* device = WMF_SVG_GetData(api.get());
  device->out = wmf_stream_create(api.get(), nullptr);
  if (!device->out) return {};
  device->Description = const_cast<char*>("Quillmark");
  // The picture's frame: the placeable header's, so that what is drawn keeps
  // its place in it; libwmf's own box is only the extent of what is drawn.
  device->bbox = placeableFrame(data).value_or(bbox);
  device->width = width;
  device->height = height;
  device->flags |= WMF_SVG_INLINE_IMAGES;
  const wmf_error_t played = wmf_play(api.get(), 0, &bbox);
  char* text = nullptr;
  unsigned long length = 0;
  wmf_stream_destroy(api.get(), device->out, &text, &length);
  QByteArray svg;
  if (played == wmf_E_None && text) svg = QByteArray(text, qsizetype(length));
  if (text) wmf_free(api.get(), text);
  declareXlink(svg);
  return svg;
}

// libemf2svg, after a look at the header: the converter is only handed what
// starts like an EMF and claims no more bytes than there are.
QByteArray emfToSvg(const QByteArray& data) {
  if (data.size() < kEmfHeaderSize || u32(data, 0) != 1 || u32(data, 40) != kEmfSignature)
    return {};
  const quint32 headerSize = u32(data, 4);
  const quint32 totalBytes = u32(data, 48);
  if (headerSize < kEmfHeaderSize || headerSize > quint32(data.size()) ||
      totalBytes > quint32(data.size()))
    return {};
  generatorOptions options{};
  options.nameSpace = const_cast<char*>("");
  options.verbose = false;
  options.emfplus = false;
  options.svgDelimiter = true;
  QByteArray bytes = data;
  char* text = nullptr;
  size_t length = 0;
  const int ok = emf2svg(bytes.data(), std::size_t(bytes.size()), &text, &length, &options);
  QByteArray svg;
  if (ok && text) svg = QByteArray(text, qsizetype(length));
  std::free(text);
  return svg;
}

}  // namespace

Metafile::Kind Metafile::sniff(const QByteArray& head) {
  if (head.size() >= 4 && u32(head, 0) == kPlaceableKey) return Kind::Wmf;
  // A WMF without the placeable header: memory or disk type, 9-word header,
  // version 1 or 3.
  if (head.size() >= 6 && (u16(head, 0) == 1 || u16(head, 0) == 2) && u16(head, 2) == 9 &&
      (u16(head, 4) == 0x0100 || u16(head, 4) == 0x0300))
    return Kind::Wmf;
  if (head.size() >= 44 && u32(head, 0) == 1 && u32(head, 40) == kEmfSignature) return Kind::Emf;
  return Kind::None;
}

QImage Metafile::render(Kind kind, const QByteArray& data, QSize size) {
  if (data.isEmpty() || (size.isValid() && !sizeAllowed(size))) return {};
  QByteArray svg;
  switch (kind) {
    case Kind::Wmf:
      svg = wmfToSvg(data);
      break;
    case Kind::Emf:
      svg = emfToSvg(data);
      break;
    case Kind::None:
      return {};
  }
  if (svg.isEmpty()) return {};
  return rasterise(svg, size);
}

}  // namespace wren
