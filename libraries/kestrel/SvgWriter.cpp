/*
 * Builds one page's document as a string. writePageSvg gives a fresh Writer the page; the Writer
 * stores the page size, opens the root element and walks the items in order, sending text,
 * pictures and other shapes to their own methods and descending into groups. The methods append to
 * one shared string, so call order is both document order and painting order, and a gradient or
 * pattern definition has to be appended before the element that uses it is begun. Collecting the
 * text ids is a separate walk over the same item tree that writes nothing.
 */
#include "SvgWriter.h"

#include "FixedNumber.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kestrel {
namespace {

// Infinity and NaN become 0, because neither is a valid number in an SVG attribute and one of them
// could make the whole element unreadable.
std::string num(double value) { return fixed4(std::isfinite(value) ? value : 0.0); }

// Holds the state of a single page. The id counter starts at zero in each instance, so ids are
// unique within one page document but repeat between pages.
class Writer {
 public:
  std::string out;

  void page(const Page& page) {
    // The size has to be stored before the first item is written: offPage measures pictures
    // against it, and with a size of 0 it would reject any picture that has an extent.
    pageWidth_ = page.width;
    pageHeight_ = page.height;
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<svg:svg xmlns:svg=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\""
           " version=\"1.1\" width=\"" + num(page.width) + "\" height=\"" + num(page.height) +
           "\" viewBox=\"0 0 " + num(page.width) + " " + num(page.height) + "\">";
    for (const Item& item : page.items) this->item(item);
    out += "</svg:svg>\n";
  }

 private:
  // One counter serves all prefixes, so a page may hold gradient1, tiles2 and picture3. The number
  // alone already keeps the ids apart.
  int nextId_ = 0;
  double pageWidth_ = 0, pageHeight_ = 0;

  // libmspub gives some pictures of early files a position or size that is
  // no place on the page (off the page, or hundreds of times its size: a
  // misread unit). Such a picture cannot be shown as it stands, and its size
  // alone can stop a renderer, so it is left out.
  bool offPage(double left, double top, double right, double bottom) const {
    // On a page 600 wide a picture 4800 wide is still kept and a wider one is dropped. A box that
    // merely touches an edge from outside, such as one whose right side is exactly 0, counts as
    // off the page; one that overlaps the page partly is kept.
    const double limit = 8;
    return right <= 0 || bottom <= 0 || left >= pageWidth_ || top >= pageHeight_ ||
           right - left > limit * pageWidth_ || bottom - top > limit * pageHeight_;
  }

  std::string newId(const char* prefix) { return prefix + std::to_string(++nextId_); }

  void item(const Item& item) {
    switch (item.kind) {
      case Item::Kind::Group:
        // The group element carries no transform, so the children's coordinates are written as
        // page coordinates, just like those of top-level items.
        out += "<svg:g>";
        for (const Item& child : item.children) this->item(child);
        out += "</svg:g>";
        break;
      case Item::Kind::Text:
        text(item);
        break;
      case Item::Kind::Picture:
        picture(item);
        break;
      default:
        shape(item);
        break;
    }
  }

  // Geometry attributes of a shape, without style.
  std::string geometry(const Item& item, const char** element) const {
    // The attributes come back with a leading space and the element name separately, so that
    // shape() can write the same geometry twice, for shadow and shape, or replace both for a tiled
    // polygon.
    std::string g;
    switch (item.kind) {
      case Item::Kind::Path:
        *element = "svg:path";
        g = " d=\"" + item.pathData + "\"";
        break;
      case Item::Kind::Polygon:
      case Item::Kind::Polyline: {
        *element = item.kind == Item::Kind::Polygon ? "svg:polygon" : "svg:polyline";
        g = " points=\"" + pointList(item.points) + "\"";
        break;
      }
      case Item::Kind::Line:
        *element = "svg:line";
        // Only the first two points count. With fewer, the element is written without coordinates
        // instead of reading past the end of the list.
        if (item.points.size() >= 2)
          g = " x1=\"" + num(item.points[0].x) + "\" y1=\"" + num(item.points[0].y) + "\" x2=\"" +
              num(item.points[1].x) + "\" y2=\"" + num(item.points[1].y) + "\"";
        break;
      case Item::Kind::Rect:
        *element = "svg:rect";
        g = " x=\"" + num(item.rect.x) + "\" y=\"" + num(item.rect.y) + "\" width=\"" + num(item.rect.width) +
            "\" height=\"" + num(item.rect.height) + "\"";
        // A radius of 0 is left out. When just one of the two is written, SVG uses it for the
        // other as well.
        if (item.rx > 0) g += " rx=\"" + num(item.rx) + "\"";
        if (item.ry > 0) g += " ry=\"" + num(item.ry) + "\"";
        break;
      case Item::Kind::Ellipse:
        *element = "svg:ellipse";
        // The rectangle is the ellipse's bounding box: x 10 and width 40 give cx 30 and rx 20. The
        // rotation turns around that same centre.
        g = " cx=\"" + num(item.rect.x + item.rect.width / 2) + "\" cy=\"" +
            num(item.rect.y + item.rect.height / 2) + "\" rx=\"" + num(item.rect.width / 2) + "\" ry=\"" +
            num(item.rect.height / 2) + "\"";
        if (item.rotation != 0)
          g += " transform=\"rotate(" + num(item.rotation) + ", " + num(item.rect.x + item.rect.width / 2) +
               ", " + num(item.rect.y + item.rect.height / 2) + ")\"";
        break;
      default:
        *element = "svg:g";
        break;
    }
    return g;
  }

  static std::string pointList(const std::vector<Point>& points) {
    std::string s;
    for (const Point& p : points) {
      if (!s.empty()) s += ' ';
      s += num(p.x) + "," + num(p.y);
    }
    return s;
  }

  std::string strokeStyle(const ShapeStyle& s) const {
    if (!s.stroke) return "stroke: none";
    std::string style = "stroke: " + s.strokeColour + "; stroke-width: " + num(s.strokeWidth);
    // An opacity of 1 is SVG's default, so it is written only when lower.
    if (s.strokeOpacity < 1) style += "; stroke-opacity: " + num(s.strokeOpacity);
    if (!s.dashes.empty()) {
      style += "; stroke-dasharray: ";
      for (size_t i = 0; i < s.dashes.size(); ++i) style += (i ? "," : "") + num(s.dashes[i]);
    }
    return style;
  }

  // Gradient definitions; returns the fill text.
  std::string gradient(const ShapeStyle& s) {
    // Appends the definition to the output at once and returns just the reference, so call it
    // before any part of the shape's own tag is written. No gradientUnits is given, so the
    // coordinates are fractions of the shape's bounding box, with 0.5 as its middle.
    const std::string id = newId("gradient");
    std::string stops;
    for (const GradientStop& stop : s.stops)
      stops += "<svg:stop offset=\"" + num(stop.offset) + "\" stop-color=\"" + stop.colour +
               "\" stop-opacity=\"" + num(stop.opacity) + "\"/>";
    if (s.fill == ShapeStyle::Fill::Radial) {
      out += "<svg:defs><svg:radialGradient id=\"" + id + "\" cx=\"" + num(s.radialCx) + "\" cy=\"" +
             num(s.radialCy) + "\" r=\"" + num(s.radialR) + "\">" + stops + "</svg:radialGradient></svg:defs>";
    } else {
      // librevenge angles turn counter-clockwise from a top-to-bottom run.
      const double a = (s.gradientAngle + 90) * M_PI / 180.0;
      const double dx = std::cos(a) / 2, dy = -std::sin(a) / 2;
      out += "<svg:defs><svg:linearGradient id=\"" + id + "\" x1=\"" + num(0.5 - dx) + "\" y1=\"" +
             num(0.5 - dy) + "\" x2=\"" + num(0.5 + dx) + "\" y2=\"" + num(0.5 + dy) + "\">" + stops +
             "</svg:linearGradient></svg:defs>";
    }
    return "url(#" + id + ")";
  }

  static void bounds(const Item& item, double& left, double& top, double& right, double& bottom) {
    // The box starts inside out, so the first point added sets all four sides. If no point is
    // added, left stays greater than right, which the last line of the method detects.
    left = top = std::numeric_limits<double>::max();
    right = bottom = std::numeric_limits<double>::lowest();
    const auto add = [&](double x, double y) {
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    };
    if (item.kind == Item::Kind::Polygon || item.kind == Item::Kind::Polyline || item.kind == Item::Kind::Line) {
      for (const Point& p : item.points) add(p.x, p.y);
    } else if (item.kind == Item::Kind::Path) {
      // Every number pair of the path data; arcs add their radii too, which
      // can only widen the box.
      const std::string& d = item.pathData;
      std::vector<double> values;
      const char* c = d.c_str();
      while (*c) {
        char* end = nullptr;
        const double v = std::strtod(c, &end);
        // At a command letter or a comma strtod reads nothing and leaves end at c. Stepping over
        // that one character is what keeps the loop from running forever.
        if (end == c) {
          ++c;
          continue;
        }
        values.push_back(v);
        c = end;
      }
      for (size_t i = 0; i + 1 < values.size(); i += 2) add(values[i], values[i + 1]);
    } else {
      add(item.rect.x, item.rect.y);
      add(item.rect.x + item.rect.width, item.rect.y + item.rect.height);
    }
    // A shape without points gets a zero box, not the huge starting values. pictureFill then
    // leaves it out, since offPage rejects a right side of 0.
    if (left > right) left = top = right = bottom = 0;
  }

  void pictureFill(const Item& item) {
    // A frame filled with a picture: the picture sits in a pattern and the
    // frame is a four-point polygon over the shape's bounds.
    double l, t, r, b;
    bounds(item, l, t, r, b);
    // Checked before an id is taken or anything is appended, so a rejected frame leaves no trace,
    // its outline included.
    if (offPage(l, t, r, b)) return;
    // Both the picture and its frame carry the stacking index: the page model
    // takes a framed picture's index from its svg:image.
    const std::string id = newId("picture");
    const std::string atIndex = "atIndex=\"" + std::to_string(item.stackIndex) + "\"";
    out += "<svg:defs><svg:pattern id=\"" + id + "\" patternUnits=\"userSpaceOnUse\" x=\"" + num(l) +
           "\" y=\"" + num(t) + "\" width=\"" + num(r - l) + "\" height=\"" + num(b - t) +
           "\"><svg:image x=\"" + num(l) + "\" y=\"" + num(t) + "\" width=\"" + num(r - l) + "\" height=\"" +
           num(b - t) + "\" " + atIndex + " preserveAspectRatio=\"none\" xlink:href=\"data:" + item.style.pictureMime +
           ";base64," + item.style.pictureBase64 + "\"/></svg:pattern></svg:defs>";
    // Clockwise from the top left, as y grows downwards. The shape's own outline is not used: an
    // ellipse filled this way becomes a rectangle.
    const std::vector<Point> corners{{l, t}, {r, t}, {r, b}, {l, b}};
    out += "<svg:polygon style=\"fill: url(#" + id + "); " + strokeStyle(item.style) + "\" points=\"" +
           pointList(corners) + "\" " + atIndex + "/>";
  }

  void shape(const Item& item) {
    const ShapeStyle& s = item.style;
    // A picture fill repeats only when both tile sizes are positive. A tile of 20 by 0 takes this
    // branch and is stretched over the whole frame, so tiles() can rely on a usable size.
    if (s.fill == ShapeStyle::Fill::Picture && !(s.tileWidth > 0 && s.tileHeight > 0)) {
      pictureFill(item);
      return;
    }
    const char* element = "svg:g";
    std::string g = geometry(item, &element);
    // SVG would fill an open polyline as if its ends were joined, and fills with black when no
    // fill is given. Open shapes therefore keep an explicit "none", and no gradient or pattern is
    // defined for them.
    const bool open = item.kind == Item::Kind::Polyline || item.kind == Item::Kind::Line;
    std::string fill = "none";
    std::string fillExtra;
    if (!open) {
      if (s.fill == ShapeStyle::Fill::Solid) {
        fill = s.fillColour;
        if (s.fillOpacity < 1) fillExtra = "; fill-opacity: " + num(s.fillOpacity);
      } else if (s.fill == ShapeStyle::Fill::Linear || s.fill == ShapeStyle::Fill::Radial) {
        fill = gradient(s);
      } else if (s.fill == ShapeStyle::Fill::Picture) {
        fill = tiles(item);
        // The shape's own outline, never a polygon: a polygon filled with a
        // pattern is a picture frame to the page model.
        if (item.kind == Item::Kind::Polygon) {
          // Element and geometry are replaced together, since a path reads d and not points. This
          // happens before the shadow is written, so the shadow uses the same outline.
          element = "svg:path";
          g = " d=\"" + polygonPath(item.points) + "\"";
        }
      }
      if (s.evenOdd) fillExtra += "; fill-rule: evenodd";
    }
    // Comes before the shape itself, because later elements paint over earlier ones. A gradient or
    // tiled fill casts a shadow in one flat colour; a shape without a fill casts only that of its
    // outline.
    if (s.shadow) {
      // The shadow is the shape again, in the shadow colour, offset.
      const bool filled = fill != "none";
      out += "<" + std::string(element) + g + " style=\"fill: " + (filled ? s.shadowColour : std::string("none")) +
             "; fill-opacity: " + num(s.shadowOpacity) + "; " +
             (s.stroke ? "stroke: " + s.shadowColour + "; stroke-width: " + num(s.strokeWidth) +
                             "; stroke-opacity: " + num(s.shadowOpacity)
                       : std::string("stroke: none")) +
             "\" transform=\"translate(" + num(s.shadowDx) + ", " + num(s.shadowDy) + ")\"/>";
    }
    out += "<" + std::string(element) + g + " style=\"fill: " + fill + fillExtra + "; " + strokeStyle(s) +
           "\"/>";
  }

  // The pattern of a repeating picture fill, its tiles starting at the
  // shape's top left; returns the fill text. It stays part of the page's
  // drawing: only a pattern over a polygon is a picture of its own.
  std::string tiles(const Item& item) {
    const ShapeStyle& s = item.style;
    double l, t, r, b;
    bounds(item, l, t, r, b);
    // Like gradient(), this appends a definition, so it must run before the shape's tag is begun.
    // With tiles 30 wide, a shape 100 wide shows three whole tiles and the first 10 units of a
    // fourth.
    const std::string id = newId("tiles");
    out += "<svg:defs><svg:pattern id=\"" + id + "\" patternUnits=\"userSpaceOnUse\" x=\"" + num(l) + "\" y=\"" +
           num(t) + "\" width=\"" + num(s.tileWidth) + "\" height=\"" + num(s.tileHeight) +
           "\"><svg:image x=\"0\" y=\"0\" width=\"" + num(s.tileWidth) + "\" height=\"" + num(s.tileHeight) +
           "\" preserveAspectRatio=\"none\" xlink:href=\"data:" + s.pictureMime + ";base64," + s.pictureBase64 +
           "\"/></svg:pattern></svg:defs>";
    return "url(#" + id + ")";
  }

  static std::string polygonPath(const std::vector<Point>& points) {
    std::string d;
    // Three points give "M", "L" and "L" with their coordinates, then "Z". A polygon closes itself
    // but a path does not, so without the Z the outline would lack its last edge. No points give
    // an empty string, not a lone Z.
    for (const Point& p : points) d += (d.empty() ? "M " : " L ") + num(p.x) + " " + num(p.y);
    return d.empty() ? d : d + " Z";
  }

  void picture(const Item& item) {
    const Picture& p = item.picture;
    if (offPage(p.box.x, p.box.y, p.box.x + p.box.width, p.box.y + p.box.height)) return;
    out += "<svg:image x=\"" + num(p.box.x) + "\" y=\"" + num(p.box.y) + "\" width=\"" + num(p.box.width) +
           "\" height=\"" + num(p.box.height) + "\" atIndex=\"" + std::to_string(item.stackIndex) + "\"";
    // Turns around the centre of the box, whose position and size are written unrotated.
    if (p.rotation != 0)
      out += " transform=\"rotate(" + num(p.rotation) + ", " + num(p.box.x + p.box.width / 2) + ", " +
             num(p.box.y + p.box.height / 2) + ")\"";
    out += " preserveAspectRatio=\"none\" xlink:href=\"data:" + p.mime + ";base64," + p.base64 + "\"/>";
  }

  void span(const Span& s) {
    if (s.text.empty()) return;  // the page model drops spans without text
    // The font name is escaped as well as the text: a quote in it would otherwise end the
    // attribute early.
    out += "<svg:tspan font-family=\"" + xmlEscape(s.fontFamily) + "\" font-size=\"" + num(s.fontSize) + "\"";
    if (s.italic) out += " font-style=\"italic\"";
    if (s.bold) out += " font-weight=\"bold\"";
    if (s.underline) out += " text-decoration=\"underline\"";
    out += " fill=\"" + s.colour + "\">" + xmlEscape(s.text) + "</svg:tspan>";
  }

  void text(const Item& item) {
    const TextBox& t = item.text;
    const Rect& b = t.box;
    out += "<svg:text atIndex=\"" + std::to_string(item.stackIndex) + "\"";
    if (t.rotation != 0) {
      // Brings the angle into the range from 0 up to 360. fmod keeps the sign, so -90 stays -90
      // and becomes 270 by the addition, while 450 becomes 90.
      double a = std::fmod(t.rotation, 360.0);
      if (a < 0) a += 360;
      out += " transform=\"rotate(" + num(a) + ", " + num(b.x + b.width / 2) + ", " + num(b.y + b.height / 2) +
             ")\"";
    }
    out += "><svg:textObject x=\"" + num(b.x) + "\" y=\"" + num(b.y) + "\" width=\"" + num(b.width) +
           "\" height=\"" + num(b.height) + "\" textarea-vertical-align=\"" + t.verticalAlign + "\"";
    // An id of 0 marks a text box that belongs to no linked story, so the attribute is left out.
    if (t.textId > 0) out += " textid=\"" + std::to_string(t.textId) + "\"";
    if (t.rows > 0)
      out += " rownum=\"" + std::to_string(t.rows) + "\" colnum=\"" + std::to_string(t.columns) + "\"";
    out += "/>";
    const bool table = t.rows > 0;
    for (size_t i = 0; i < t.paragraphs.size(); ++i) {
      // A copy, because the paragraph break is added to its spans and the page must stay
      // unchanged.
      Paragraph p = t.paragraphs[i];
      // Paragraph breaks: every paragraph of a text box but the last ends in
      // one, carried by its last span (table cells are separate paragraphs).
      if (!table && i + 1 < t.paragraphs.size()) {
        // Searches backwards for a span with text, since span() skips empty ones and a text box
        // may end a paragraph with them.
        auto last = std::find_if(p.spans.rbegin(), p.spans.rend(), [](const Span& s) { return !s.text.empty(); });
        if (last != p.spans.rend() && !last->pageNumberField)
          last->text += kParagraphBreak;
        else {
          // Reached when the paragraph has no text or ends in a page number field, whose text must
          // not take the break. The break gets its own span in the format of the last one, with
          // the field mark cleared. For the paragraphs "A", "" and "B", the empty one is written
          // as a span holding only a break, so the blank line survives.
          Span brk = p.spans.empty() ? Span{} : p.spans.back();
          brk.text = kParagraphBreak;
          brk.pageNumberField = false;
          p.spans.push_back(brk);
        }
      }
      out += "<svg:paragraph align=\"" + p.align + "\">";
      for (const Span& s : p.spans) span(s);
      out += "</svg:paragraph>";
    }
    out += "</svg:text>";
  }
};

// Ids are gathered from groups at any depth. Two frames of one story on the same page yield a
// single entry, as the set drops duplicates.
void collectIds(const std::vector<Item>& items, std::set<int>& ids) {
  for (const Item& item : items) {
    if (item.kind == Item::Kind::Group) collectIds(item.children, ids);
    if (item.kind == Item::Kind::Text && item.text.textId > 0) ids.insert(item.text.textId);
  }
}

}  // namespace

std::string xmlEscape(const std::string& utf8) {
  std::string out;
  out.reserve(utf8.size());
  // The bytes are read as unsigned so that those of multi-byte UTF-8 characters, all 0x80 or
  // above, pass through. As a signed char, 0xC3 would be -61 and be dropped by the control
  // character test.
  for (unsigned char c : utf8) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default:
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') break;
        out += static_cast<char>(c);
    }
  }
  return out;
}

std::string writePageSvg(const Page& page) {
  Writer writer;
  writer.page(page);
  // The string is a member of the local writer, not a local itself, so a plain return would copy
  // the whole page with its embedded pictures.
  return std::move(writer.out);
}

std::set<int> pageTextIds(const Page& page) {
  std::set<int> ids;
  collectIds(page.items, ids);
  return ids;
}

}  // namespace kestrel
