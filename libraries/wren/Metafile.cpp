#include "libraries/wren/Metafile.h"

#include "libraries/common/SvgDocument.h"
#include "libraries/wren/MetafileCheck.h"
#include "libraries/wren/PictureLimits.h"
#include "libraries/wren/WmfFonts.h"

#include <QtEndian>

#include <cairo.h>
#include <emf2svg.h>
#include <libwmf/api.h>
#include <libwmf/svg.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>

namespace wren {
namespace {

constexpr quint32 kPlaceableKey = 0x9AC6CDD7;
constexpr quint32 kEmfSignature = 0x464D4520;  // " EMF"
constexpr double kDotsPerInch = 96;

// Sets `*why` (when asked for) and gives the failure result.
template <typename Result>
Result failed(QString* why, const QString& reason) {
  if (why) *why = reason;
  return Result();
}

QString tooLarge(qint64 width, qint64 height) {
  return QStringLiteral("the picture is %1 x %2 pixels; a metafile is drawn at %3 pixels at most")
      .arg(width)
      .arg(height)
      .arg(kMaxMetafilePixels);
}

quint16 u16(const QByteArray& data, int at) {
  return qFromLittleEndian<quint16>(data.constData() + at);
}
quint32 u32(const QByteArray& data, int at) {
  return qFromLittleEndian<quint32>(data.constData() + at);
}

// Loads the SVG a metafile converter wrote into `document`; false (with the
// reason) when it is too long, unreadable or beyond the limits.
bool loadSvg(const QByteArray& svg, qm::SvgDocument& document, QString* why) {
  if (svg.size() > kMaxMetafileSvgBytes)
    return failed<bool>(why, QStringLiteral("the converted picture is more than %1 bytes of SVG")
                                 .arg(kMaxMetafileSvgBytes));
  const qm::SvgDocument::Limits limits{double(kMaxSide), double(kMaxMetafilePixels)};
  if (!document.loadData(svg.constData(), std::size_t(svg.size()), limits, kDotsPerInch))
    return failed<bool>(why, QStringLiteral("the converted picture cannot be drawn or is too large"));
  return true;
}

// The size a loaded document is drawn at when no size is asked for.
QSize ownSize(const qm::SvgDocument& document) {
  return QSize(int(std::ceil(document.width())), int(std::ceil(document.height())));
}

// The SVG a metafile converter wrote, as a picture.
QImage rasterise(const QByteArray& svg, QSize size, QString* why) {
  qm::SvgDocument document;
  if (!loadSvg(svg, document, why)) return {};
  if (!size.isValid()) size = ownSize(document);
  if (!metafileSizeAllowed(size)) return failed<QImage>(why, tooLarge(size.width(), size.height()));
  QImage image(size, QImage::Format_ARGB32_Premultiplied);  // cairo's ARGB32 layout
  if (image.isNull()) return failed<QImage>(why, QStringLiteral("no memory for the picture"));
  image.fill(Qt::transparent);
  cairo_surface_t* surface = cairo_image_surface_create_for_data(
      image.bits(), CAIRO_FORMAT_ARGB32, image.width(), image.height(), image.bytesPerLine());
  cairo_t* cr = cairo_create(surface);
  const bool ok = document.render(cr, size.width(), size.height());
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  cairo_surface_destroy(surface);
  return ok ? image : failed<QImage>(why, QStringLiteral("the converted picture cannot be drawn"));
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

// Units of the WMF mapping modes in libwmf's drawing units (points).
std::optional<double> pointsPerUnit(int mapMode) {
  switch (mapMode) {
    case 1: return 1.0;                  // MM_TEXT: libwmf takes a unit for a point
    case 2: return 72.0 * 0.1 / 25.4;    // MM_LOMETRIC
    case 3: return 72.0 * 0.01 / 25.4;   // MM_HIMETRIC
    case 4: return 0.72;                 // MM_LOENGLISH
    case 5: return 0.072;                // MM_HIENGLISH
    case 6: return 0.05;                 // MM_TWIPS
    default: return std::nullopt;
  }
}

// Pixels for a size in libwmf's drawing units, as wmf_display_size counts
// them for a WMF without the placeable header: 72 units an inch for a small
// picture, 1440 for a large one.
QSize displaySize(double width, double height) {
  const double unitsPerInch = width * height < 1024.0 * 1024.0 ? 72 : 1440;
  return QSize(std::max(1, int(width * kDotsPerInch / unitsPerInch)),
               std::max(1, int(height * kDotsPerInch / unitsPerInch)));
}

// The frame of a WMF without the placeable header: its window as the mapping
// records before the first drawing set it, in libwmf's drawing units, and its
// display size. Only a WMF that maps its window onto a viewport (an isotropic
// or anisotropic mode, at any point) makes its window the picture's frame; in
// the other modes Windows draws without regard to the window extent, and the
// picture is what is drawn. libwmf maps a logical point p to (p - window
// origin) * scale - viewport origin, the scale being the mapping mode's unit,
// or viewport extent / window extent in the (an)isotropic modes, where the
// viewport is 1024 x 1024 until a record sets it.
struct WindowFrame {
  wmfD_Rect bbox{};
  QSize size;
};
std::optional<WindowFrame> windowFrame(const QByteArray& data) {
  constexpr int kHeaderBytes = 18;
  if (data.size() < kHeaderBytes || u32(data, 0) == kPlaceableKey || u16(data, 2) != 9)
    return std::nullopt;
  int mapMode = 1;  // MM_TEXT, where libwmf starts such a file
  double viewOrgX = 0, viewOrgY = 0;
  std::optional<QPointF> viewExtent, extent;
  bool settled = false, scaled = false;
  // Each record: its size in 16-bit words, its function, then parameters;
  // those of the window and viewport records are y, then x.
  for (qsizetype at = kHeaderBytes; at + 6 <= data.size();) {
    const quint32 words = u32(data, int(at));
    const quint16 function = u16(data, int(at) + 4);
    if (words < 3 || function == 0 || words > quint64(data.size() - at) / 2) break;
    const bool hasPoint = words >= 5;
    const QPointF point = hasPoint ? QPointF(i16(data, int(at) + 8), i16(data, int(at) + 6))
                                   : QPointF();
    if (function == 0x0103 && words >= 4) {  // SETMAPMODE
      const int mode = u16(data, int(at) + 6);
      scaled = scaled || mode == 7 || mode == 8;
      if (!settled) mapMode = mode;
    }
    at += qsizetype(words) * 2;
    if (settled) continue;
    bool mapping = true;
    switch (function) {
      case 0x0103:  // SETMAPMODE, read above
        break;
      case 0x020C:  // SETWINDOWEXT
        if (hasPoint) extent = point;
        break;
      case 0x020D:  // SETVIEWPORTORG
        if (hasPoint) viewOrgX = point.x(), viewOrgY = point.y();
        break;
      case 0x020E:  // SETVIEWPORTEXT
        if (hasPoint) viewExtent = point;
        break;
      case 0x020B:  // SETWINDOWORG: the origin maps to the frame's corner
      case 0x0626:  // ESCAPE: comments
        break;
      default:
        mapping = false;
    }
    settled = !mapping && extent.has_value();  // the first drawing sees this window
  }
  if (!scaled || !extent || extent->x() == 0 || extent->y() == 0) return std::nullopt;

  double scaleX = 0, scaleY = 0;
  QPointF drawn;  // the frame's size for the display size
  if (mapMode == 7 || mapMode == 8) {  // MM_ISOTROPIC, MM_ANISOTROPIC
    const QPointF view = viewExtent.value_or(QPointF(1024, 1024));
    if (view.x() == 0 || view.y() == 0) return std::nullopt;
    scaleX = view.x() / extent->x();
    scaleY = view.y() / extent->y();
    // libwmf's default viewport says nothing of the picture's proportions.
    drawn = viewExtent ? view : *extent;
  } else {
    const std::optional<double> unit = pointsPerUnit(mapMode);
    if (!unit) return std::nullopt;
    scaleX = scaleY = *unit;
    drawn = *extent * *unit;
  }
  // The window's corners: its origin, then origin + extent; with a fixed
  // unit libwmf turns the scale round for a negative extent.
  const double x0 = -viewOrgX * scaleX, y0 = -viewOrgY * scaleY;
  const bool fixedUnit = mapMode < 7;
  const double x1 = x0 + (fixedUnit ? std::abs(extent->x()) : extent->x()) * scaleX;
  const double y1 = y0 + (fixedUnit ? std::abs(extent->y()) : extent->y()) * scaleY;
  WindowFrame frame;
  frame.bbox.TL = {float(std::min(x0, x1)), float(std::min(y0, y1))};
  frame.bbox.BR = {float(std::max(x0, x1)), float(std::max(y0, y1))};
  frame.size = displaySize(std::abs(drawn.x()), std::abs(drawn.y()));
  return frame;
}

// The display size libwmf gives a placeable WMF: the header's frame (16-bit
// arithmetic, as libwmf does it) at its units an inch, truncated; nothing
// when the frame is empty or the units are 0, where libwmf measures what is
// drawn instead.
std::optional<QSize> placeableDisplaySize(const QByteArray& data) {
  if (data.size() < 22 || u32(data, 0) != kPlaceableKey) return std::nullopt;
  const int width = std::abs(qint16(i16(data, 10) - i16(data, 6)));
  const int height = std::abs(qint16(i16(data, 8) - i16(data, 12)));
  const int unitsPerInch = u16(data, 14);
  if (width == 0 || height == 0 || unitsPerInch == 0) return std::nullopt;
  return QSize(int(width * kDotsPerInch / unitsPerInch), int(height * kDotsPerInch / unitsPerInch));
}

// The size a WMF is drawn at when the file tells it without its records
// being played: the window it maps onto a viewport, else the placeable
// header's frame.
std::optional<QSize> framedSize(const QByteArray& data) {
  if (const std::optional<WindowFrame> window = windowFrame(data)) return window->size;
  return placeableDisplaySize(data);
}

// libwmf's SVG device writes the bitmaps of a WMF as <image xlink:href=...>
// without declaring the xlink prefix, which librsvg refuses to parse.
void declareXlink(QByteArray& svg) {
  if (svg.isEmpty() || svg.contains("xmlns:xlink")) return;
  const qsizetype root = svg.indexOf("<svg");
  if (root >= 0) svg.insert(root + 4, " xmlns:xlink=\"http://www.w3.org/1999/xlink\"");
}

// libwmf's SVG device places a bitmap twice: by the x, y, width and height of
// its <image> and again by a transform that scales and moves it as well, so
// a bitmap not at the origin lands outside the picture. The attributes alone
// are the place; the bitmap is stretched to them, as the WMF stretches it.
void placeImagesOnce(QByteArray& svg) {
  static const QByteArray kImage = "<image ", kTransform = "transform=\"", kHref = "xlink:href=";
  for (qsizetype at = svg.indexOf(kImage); at >= 0; at = svg.indexOf(kImage, at + 1)) {
    const qsizetype href = svg.indexOf(kHref, at);
    const qsizetype transform = svg.indexOf(kTransform, at);
    if (href < 0) break;
    if (transform < 0 || transform > href) continue;
    const qsizetype end = svg.indexOf('"', transform + kTransform.size());
    if (end < 0 || end > href) continue;
    svg.replace(transform, end + 1 - transform, "preserveAspectRatio=\"none\"");
  }
}

// Gives the thread's fonts back before libwmf frees what the API holds.
struct WmfApiDeleter {
  void operator()(wmfAPI* api) const {
    reclaimWmfFonts(api);
    wmf_api_destroy(api);
  }
};

// A WMF that passed checkWmf, opened for libwmf's SVG device and scanned,
// with the size it is drawn at.
struct ScannedWmf {
  QByteArray bytes;  // libwmf reads from this mutable buffer; it outlives `api`
  std::unique_ptr<wmfAPI, WmfApiDeleter> api;
  wmfD_Rect bbox{};
  unsigned int width = 0, height = 0;
};

// Scanning looks up the fonts of the WMF's texts to measure what is drawn,
// with the faces this thread has opened before (WmfFonts.h); the display
// size is checked before anything is drawn.
std::unique_ptr<ScannedWmf> scanWmf(const QByteArray& data, QString* why) {
  if (const QString damaged = checkWmf(data); !damaged.isEmpty()) return failed<std::unique_ptr<ScannedWmf>>(why, damaged);
  const auto unreadable = [why] {
    return failed<std::unique_ptr<ScannedWmf>>(why, QStringLiteral("libwmf cannot read the WMF"));
  };
  auto scanned = std::make_unique<ScannedWmf>();
  wmfAPI_Options options{};
  options.function = wmf_svg_function;
  const unsigned long flags =
      WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
  wmfAPI* raw = nullptr;
  const wmf_error_t created = wmf_api_create(&raw, flags, &options);
  scanned->api.reset(raw);
  if (created != wmf_E_None || !raw) return unreadable();
  lendWmfFonts(raw);

  scanned->bytes = data;
  scanned->bytes.detach();
  if (wmf_mem_open(raw, reinterpret_cast<unsigned char*>(scanned->bytes.data()), scanned->bytes.size()) !=
      wmf_E_None)
    return unreadable();
  if (wmf_scan(raw, 0, &scanned->bbox) != wmf_E_None) return unreadable();
  // The picture's frame: the placeable header's, or the window the records
  // set, so that what is drawn keeps its place in it; libwmf's own box is only
  // the extent of what is drawn, kept for a WMF that sets no window.
  if (const std::optional<QSize> framed = framedSize(data)) {
    scanned->width = unsigned(framed->width());
    scanned->height = unsigned(framed->height());
  } else if (wmf_display_size(raw, &scanned->width, &scanned->height, kDotsPerInch, kDotsPerInch) != wmf_E_None) {
    return unreadable();
  }
  if (!metafileSizeAllowed(scanned->width, scanned->height))
    return failed<std::unique_ptr<ScannedWmf>>(why, tooLarge(scanned->width, scanned->height));
  return scanned;
}

// libwmf's SVG device.
QByteArray wmfToSvg(const QByteArray& data, QString* why) {
  const std::unique_ptr<ScannedWmf> scanned = scanWmf(data, why);
  if (!scanned) return {};
  const QString unreadable = QStringLiteral("libwmf cannot read the WMF");
  wmfAPI* api = scanned->api.get();
  const std::optional<WindowFrame> window = windowFrame(data);
  wmf_svg_t* device = WMF_SVG_GetData(api);
  device->out = wmf_stream_create(api, nullptr);
  if (!device->out) return failed<QByteArray>(why, unreadable);
  device->Description = const_cast<char*>("Quillmark");
  device->bbox = window ? window->bbox : placeableFrame(data).value_or(scanned->bbox);
  device->width = scanned->width;
  device->height = scanned->height;
  device->flags |= WMF_SVG_INLINE_IMAGES;
  const wmf_error_t played = wmf_play(api, 0, &scanned->bbox);
  char* text = nullptr;
  unsigned long length = 0;
  wmf_stream_destroy(api, device->out, &text, &length);
  QByteArray svg;
  if (played == wmf_E_None && text) svg = QByteArray(text, qsizetype(length));
  if (text) wmf_free(api, text);
  if (svg.isEmpty()) return failed<QByteArray>(why, unreadable);
  declareXlink(svg);
  placeImagesOnce(svg);
  return svg;
}

// libemf2svg, after the checks of checkEmf.
QByteArray emfToSvg(const QByteArray& data, QString* why) {
  if (const QString damaged = checkEmf(data); !damaged.isEmpty()) return failed<QByteArray>(why, damaged);
  generatorOptions options{};
  options.nameSpace = const_cast<char*>("");
  options.verbose = false;
  options.emfplus = false;
  options.svgDelimiter = true;
  QByteArray bytes = emfEndingWithEndRecord(data);  // a copy the converter may write to
  char* text = nullptr;
  size_t length = 0;
  const int ok = emf2svg(bytes.data(), std::size_t(bytes.size()), &text, &length, &options);
  QByteArray svg;
  if (ok && text) svg = QByteArray(text, qsizetype(length));
  std::free(text);
  if (svg.isEmpty()) return failed<QByteArray>(why, QStringLiteral("libemf2svg cannot read the EMF"));
  return svg;
}

// The metafile as SVG, through the converter of its kind.
QByteArray toSvg(Metafile::Kind kind, const QByteArray& data, QString* why) {
  switch (kind) {
    case Metafile::Kind::Wmf:
      return wmfToSvg(data, why);
    case Metafile::Kind::Emf:
      return emfToSvg(data, why);
    case Metafile::Kind::None:
      break;
  }
  return failed<QByteArray>(why, QStringLiteral("the file is no metafile"));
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

QImage Metafile::render(Kind kind, const QByteArray& data, QSize size, QString* why) {
  if (data.isEmpty()) return failed<QImage>(why, QStringLiteral("the metafile is empty"));
  if (size.isValid() && !metafileSizeAllowed(size))
    return failed<QImage>(why, tooLarge(size.width(), size.height()));
  const QByteArray svg = toSvg(kind, data, why);
  if (svg.isEmpty()) return {};
  return rasterise(svg, size, why);
}

QSize Metafile::size(Kind kind, const QByteArray& data, QString* why) {
  if (data.isEmpty()) return failed<QSize>(why, QStringLiteral("the metafile is empty"));
  // A WMF whose frame its header or window tells is measured without
  // libwmf, whose scan looks up and loads the fonts of its texts.
  if (kind == Kind::Wmf) {
    if (const std::optional<QSize> framed = framedSize(data)) {
      if (const QString damaged = checkWmf(data); !damaged.isEmpty()) return failed<QSize>(why, damaged);
      if (!metafileSizeAllowed(*framed)) return failed<QSize>(why, tooLarge(framed->width(), framed->height()));
      return *framed;
    }
    // Otherwise libwmf measures what is drawn: a scan, without playing.
    const std::unique_ptr<ScannedWmf> scanned = scanWmf(data, why);
    return scanned ? QSize(int(scanned->width), int(scanned->height)) : QSize();
  }
  const QByteArray svg = toSvg(kind, data, why);
  if (svg.isEmpty()) return {};
  qm::SvgDocument document;
  if (!loadSvg(svg, document, why)) return {};
  const QSize own = ownSize(document);
  if (!metafileSizeAllowed(own)) return failed<QSize>(why, tooLarge(own.width(), own.height()));
  return own;
}

}  // namespace wren
