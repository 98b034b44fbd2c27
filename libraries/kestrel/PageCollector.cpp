/*
 * Turns a stream of librevenge drawing calls into the page model: a call's property list is read
 * through a PropertyAdapter and ends up as an Item in the innermost open group, page or master
 * page. Shapes become items at once, styled by the last setStyle plus their own keys, so setStyle
 * has to come before the shapes it governs. Text is gathered in paragraphs and spans first and
 * becomes an item only when its text box or table ends. A page or master page must be open for
 * items to be kept; shapes drawn outside one are discarded, and text without an open paragraph is
 * dropped. The free functions translate property values into the forms the model and the page
 * documents use.
 */
#include "PageCollector.h"

#include "FixedNumber.h"

#include "Arrowheads.h"
#include "PropertyAdapter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace kestrel {
namespace {

using librevenge::RVNGPropertyList;
using librevenge::RVNGPropertyListVector;

std::string number(double value) { return fixed4(value); }

// The style in force for a shape: the last setStyle, overridden by the
// shape's own style keys.
RVNGPropertyList mergedStyle(const RVNGPropertyList& style, const RVNGPropertyList& own) {
  // Works on a copy, so that a shape's own keys do not stay in force for the shapes after it.
  RVNGPropertyList merged(style);
  RVNGPropertyList::Iter it(own);
  for (it.rewind(); it.next();) {
    // Child lists are not carried over. Points and path data are read from the shape's own list
    // instead, and a gradient's stop list takes effect only when it came with setStyle.
    if (it.child()) continue;
    // The merged list takes ownership of the property it is given, so it gets a clone and the
    // caller's list keeps its own.
    if (const librevenge::RVNGProperty* p = it()) merged.insert(it.key(), p->clone());
  }
  return merged;
}

// A missing coordinate counts as 0 rather than dropping the point, so the result has one point per
// list entry. Without a point list the result is empty.
std::vector<Point> readPoints(const RVNGPropertyList& props, double dpiX, double dpiY) {
  std::vector<Point> points;
  const RVNGPropertyListVector* vector = props.child("svg:points");
  if (!vector) return points;
  for (unsigned long i = 0; i < vector->count(); ++i) {
    const PropertyAdapter p((*vector)[i], dpiX, dpiY);
    points.push_back({p.x("svg:x").value_or(0), p.y("svg:y").value_or(0)});
  }
  return points;
}

std::string readPathData(const RVNGPropertyList& props, double dpiX, double dpiY) {
  const RVNGPropertyListVector* vector = props.child("svg:d");
  std::string d;
  if (!vector) return d;
  for (unsigned long i = 0; i < vector->count(); ++i) {
    const PropertyAdapter p((*vector)[i], dpiX, dpiY);
    const std::string action = p.text("librevenge:path-action").value_or("");
    // An entry without an action is skipped, since action[0] below needs at least one character.
    if (action.empty()) continue;
    const char a = action[0];
    const auto xy = [&](const char* kx, const char* ky) {
      return number(p.x(kx).value_or(0)) + " " + number(p.y(ky).value_or(0)) + " ";
    };
    switch (a) {
      case 'M':
      case 'L':
      case 'T':
        d += std::string(1, a) + " " + xy("svg:x", "svg:y");
        break;
      case 'H':
        d += "H " + number(p.x("svg:x").value_or(0)) + " ";
        break;
      case 'V':
        d += "V " + number(p.y("svg:y").value_or(0)) + " ";
        break;
      case 'C':
        d += "C " + xy("svg:x1", "svg:y1") + xy("svg:x2", "svg:y2") + xy("svg:x", "svg:y");
        break;
      case 'S':
      case 'Q':
        // Both curves have one control point, but under different keys: S gives the second one
        // (x2, y2), while Q gives its only one as (x1, y1).
        d += std::string(1, a) + " " + xy(a == 'S' ? "svg:x2" : "svg:x1", a == 'S' ? "svg:y2" : "svg:y1") +
             xy("svg:x", "svg:y");
        break;
      case 'A': {
        // Arc flags in SVG path data can only be 0 or 1, so a non-zero value is reduced to 1.
        const int large = p.integer("librevenge:large-arc").value_or(0) ? 1 : 0;
        const int sweep = p.integer("librevenge:sweep").value_or(0) ? 1 : 0;
        d += "A " + number(p.x("svg:rx").value_or(0)) + " " + number(p.y("svg:ry").value_or(0)) + " " +
             number(p.degrees("librevenge:rotate").value_or(0)) + " " + std::to_string(large) + " " +
             std::to_string(sweep) + " " + xy("svg:x", "svg:y");
        break;
      }
      case 'Z':
        d += "Z ";
        break;
      // An unknown action adds nothing, and the path goes on with the next entry.
      default:
        break;
    }
  }
  if (!d.empty()) d.pop_back();
  return d;
}

Rect readRect(const PropertyAdapter& p) {
  Rect r{p.x("svg:x").value_or(0), p.y("svg:y").value_or(0), p.x("svg:width").value_or(0),
         p.y("svg:height").value_or(0)};
  // Some shapes arrive with a negative extent: keep the same area.
  if (r.width < 0) {
    // The origin moves before the sign is turned, because it needs the negative width: x 100 with
    // width -30 becomes x 70 with width 30.
    r.x += r.width;
    r.width = -r.width;
  }
  if (r.height < 0) {
    r.y += r.height;
    r.height = -r.height;
  }
  return r;
}

// Reduces the alignment to the four words used by the model. Unknown values, "start" among them,
// become "left".
std::string alignment(const std::string& value) {
  if (value == "center") return "center";
  if (value == "right" || value == "end") return "right";
  if (value == "justify") return "justify";
  return "left";
}

Span readSpanStyle(const RVNGPropertyList& props) {
  const PropertyAdapter p(props, 96, 96);
  Span span;
  // The style's font name wins over the font family; with neither, the family is left empty.
  span.fontFamily = p.text("style:font-name").value_or(p.text("fo:font-family").value_or(""));
  // A missing, zero or negative size leaves the Span's default in place.
  if (const auto size = p.points("fo:font-size"); size && *size > 0) span.fontSize = *size;
  span.italic = p.text("fo:font-style").value_or("normal") == "italic" ||
                p.text("fo:font-style").value_or("") == "oblique";
  const std::string weight = p.text("fo:font-weight").value_or("normal");
  // Weights come as words or as numbers: "bold", "600" and "700" are bold, "500" is not. The cast
  // keeps isdigit defined for bytes above 127, which may be negative as plain char.
  span.bold = weight == "bold" || (!weight.empty() && std::isdigit(static_cast<unsigned char>(weight[0])) &&
                                   std::atoi(weight.c_str()) >= 600);
  // Either key alone can underline the span, and a "none" in one does not undo the other.
  for (const char* key : {"style:text-underline-type", "style:text-underline-style"}) {
    const auto value = p.text(key);
    if (value && *value != "none") span.underline = true;
  }
  span.colour = p.colour("fo:color").value_or("#000000");
  return span;
}

// The search resumes behind the inserted text, so a replacement that contains the searched string
// is not replaced again. The searched string must not be empty, because it would be found at each
// position without end.
void replaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// libmspub ends paragraphs with a carriage return inside the text, and table
// cells may hold several paragraphs separated by carriage returns. The mark
// that ends a paragraph is dropped (the paragraph itself is the break); the
// others become the break characters of the page documents.
void normaliseBreaks(Paragraph& paragraph) {
  // Walks back from the last span, because the closing marks may reach over several spans:
  // "Title\r" followed by "\r" becomes "Title" and an empty span. The walk stops at the first span
  // with text left, so breaks inside the paragraph survive.
  for (auto span = paragraph.spans.rbegin(); span != paragraph.spans.rend(); ++span) {
    std::string& text = span->text;
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
    if (!text.empty()) break;
  }
  for (Span& span : paragraph.spans) {
    // The pair has to go first. Replacing "\r" before it would turn one "\r\n" into a paragraph
    // break followed by a line break.
    replaceAll(span.text, "\r\n", kParagraphBreak);
    replaceAll(span.text, "\r", kParagraphBreak);
    replaceAll(span.text, "\n", kLineBreak);
    replaceAll(span.text, "\v", kLineBreak);
  }
}

}  // namespace

// Reads a picture's size from its header alone. The first 44 base64 characters decode to 33 bytes,
// enough for the 26 that the longest check here needs. Only PNG, BMP and GIF are understood; for
// other types, such as JPEG, there is no result.
std::optional<std::pair<int, int>> picturePixelSize(const std::string& base64) {
  const librevenge::RVNGBinaryData data{librevenge::RVNGString(base64.substr(0, 44).c_str())};
  const unsigned char* b = data.getDataBuffer();
  const unsigned long n = data.size();
  if (!b) return std::nullopt;
  const auto be32 = [b](int at) { return int(b[at]) << 24 | int(b[at + 1]) << 16 | int(b[at + 2]) << 8 | int(b[at + 3]); };
  const auto le32 = [b](int at) { return int(b[at]) | int(b[at + 1]) << 8 | int(b[at + 2]) << 16 | int(b[at + 3]) << 24; };
  int width = 0, height = 0;
  // The length is tested before any byte is read, so that cut-off data falls through to the empty
  // result. PNG keeps its sizes as big-endian numbers, BMP and GIF as little-endian ones.
  if (n >= 24 && b[0] == 0x89 && b[1] == 'P' && b[2] == 'N' && b[3] == 'G') {
    width = be32(16);
    height = be32(20);
  } else if (n >= 26 && b[0] == 'B' && b[1] == 'M') {
    width = le32(18);
    // A BMP stored from the top row down has a negative height; only its amount matters here.
    height = std::abs(le32(22));
  } else if (n >= 10 && b[0] == 'G' && b[1] == 'I' && b[2] == 'F') {
    width = int(b[6]) | int(b[7]) << 8;
    height = int(b[8]) | int(b[9]) << 8;
  }
  // A tile of a few thousand pixels at most: anything else is not a tile.
  if (width <= 0 || height <= 0 || width > 4096 || height > 4096) return std::nullopt;
  return std::make_pair(width, height);
}

// Writes a list number in the given format. Letters run a to z and then aa, ab; Roman numerals
// work up to 3999. Values below 1, larger Roman values and unknown formats are written as plain
// decimals, so a list element still gets a number.
std::string listNumber(int value, const std::string& format) {
  if (value < 1 || format.empty() || format == "1") return std::to_string(value);
  if (format == "a" || format == "A") {
    std::string letters;
    // The letters have no zero digit, hence the n - 1 in both places: 28 gives 27 % 26 = 1, "b",
    // then 27 / 26 = 1, "a", and so "ab". Letters come out last first and are inserted at the
    // front.
    for (int n = value; n > 0; n = (n - 1) / 26) letters.insert(letters.begin(), char('a' + (n - 1) % 26));
    if (format == "A")
      std::transform(letters.begin(), letters.end(), letters.begin(), [](unsigned char c) { return std::toupper(c); });
    return letters;
  }
  if ((format == "i" || format == "I") && value < 4000) {
    // Sorted from large to small, with the subtractive pairs as entries of their own. After each
    // match the scan starts again at the top, so 1994 becomes m, cm, xc, iv.
    static const std::pair<int, const char*> numerals[] = {{1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"},
                                                           {100, "c"},  {90, "xc"},  {50, "l"},  {40, "xl"},
                                                           {10, "x"},   {9, "ix"},   {5, "v"},   {4, "iv"},
                                                           {1, "i"}};
    std::string roman;
    for (int n = value; n > 0;)
      for (const auto& [amount, numeral] : numerals)
        if (n >= amount) {
          roman += numeral;
          n -= amount;
          break;
        }
    if (format == "I")
      std::transform(roman.begin(), roman.end(), roman.begin(), [](unsigned char c) { return std::toupper(c); });
    return roman;
  }
  return std::to_string(value);
}

// Writes a date or time field for the given moment in the local time zone. The parts of the
// field's format are written in their order, and a part of an unknown kind adds nothing.
std::string fieldDateText(const RVNGPropertyList& field, std::time_t when) {
  std::tm t{};
  localtime_r(&when, &t);
  const RVNGPropertyListVector* parts = field.child("librevenge:format");
  const bool isTime = PropertyAdapter(field, 96, 96).text("librevenge:field-type").value_or("") == "text:time";
  char buffer[64];
  // Without a format of its own a time field shows hours and minutes, and other fields show
  // month/day/year.
  if (!parts || parts->count() == 0) {
    std::strftime(buffer, sizeof buffer, isTime ? "%H:%M" : "%m/%d/%Y", &t);
    return buffer;
  }
  static const char* const months[] = {"January", "February", "March",     "April",   "May",      "June",
                                       "July",    "August",   "September", "October", "November", "December"};
  static const char* const days[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
  bool twelveHours = false;
  // The hours part may come before the AM/PM part, so the whole format is searched first to learn
  // which clock the hours use.
  for (unsigned long i = 0; i < parts->count(); ++i)
    if (PropertyAdapter((*parts)[i], 96, 96).text("librevenge:value-type").value_or("") == "am-pm") twelveHours = true;
  std::string text;
  for (unsigned long i = 0; i < parts->count(); ++i) {
    const PropertyAdapter part((*parts)[i], 96, 96);
    const std::string kind = part.text("librevenge:value-type").value_or("");
    const bool longForm = part.text("number:style").value_or("") == "long";
    const auto twoDigits = [&](int value) {
      // The long form pads to two digits, the short one does not: 7 becomes "07" or "7".
      std::snprintf(buffer, sizeof buffer, longForm ? "%02d" : "%d", value);
      return std::string(buffer);
    };
    if (kind == "text") {
      text += part.text("librevenge:text").value_or("");
    } else if (kind == "year") {
      // A short year is always two digits (26, 07).
      std::snprintf(buffer, sizeof buffer, "%02d", (t.tm_year + 1900) % 100);
      // The long form writes the year in full, such as 2007.
      text += longForm ? std::to_string(t.tm_year + 1900) : std::string(buffer);
    } else if (kind == "month") {
      // A textual month is the full English name or its first three letters, whatever the system's
      // locale; otherwise the month is a number counted from 1, while tm_mon counts from 0.
      if (part.integer("number:textual").value_or(0)) {
        const std::string name = months[t.tm_mon];
        text += longForm ? name : name.substr(0, 3);
      } else {
        text += twoDigits(t.tm_mon + 1);
      }
    } else if (kind == "day") {
      text += twoDigits(t.tm_mday);
    } else if (kind == "day-of-week") {
      const std::string name = days[t.tm_wday];
      text += longForm ? name : name.substr(0, 3);
    } else if (kind == "hours") {
      // On the twelve-hour clock both midnight (0) and noon (12) show as 12, and 13 shows as 1.
      const int hour = twelveHours ? (t.tm_hour % 12 == 0 ? 12 : t.tm_hour % 12) : t.tm_hour;
      text += twoDigits(hour);
    } else if (kind == "minutes") {
      text += twoDigits(t.tm_min);
    } else if (kind == "seconds") {
      text += twoDigits(t.tm_sec);
    } else if (kind == "am-pm") {
      text += t.tm_hour < 12 ? "AM" : "PM";
    }
  }
  return text;
}

// Settles the picture's media type. A declared type that names a known format is used without
// looking at the data; otherwise the first bytes decide, and only when they tell nothing is the
// declared type kept, in lower case, or a generic one used if there is none.
std::string pictureType(const std::string& mime, const std::string& base64) {
  static const char* const known[] = {"png", "jpeg", "bmp", "tiff", "pict",
                                      "wmf", "emf",  "gif", "ico",  "tga"};
  std::string type = mime;
  std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return std::tolower(c); });
  if (type.rfind("image/", 0) == 0) {
    std::string sub = type.substr(6);
    // The "x-" goes first so that the spellings below match with or without it: "image/x-ms-bmp"
    // becomes "ms-bmp", then "bmp".
    if (sub.rfind("x-", 0) == 0) sub = sub.substr(2);
    if (sub == "jpg" || sub == "pjpeg") sub = "jpeg";
    if (sub == "ms-bmp") sub = "bmp";
    if (sub == "icon" || sub == "vnd.microsoft.icon") sub = "ico";
    if (sub == "targa") sub = "tga";
    for (const char* k : known)
      if (sub == k) return "image/" + sub;
  }
  // Otherwise tell the type by the first bytes.
  const librevenge::RVNGBinaryData data{librevenge::RVNGString(base64.substr(0, 128).c_str())};
  // The 128 base64 characters taken above decode to 96 bytes, which covers the EMF mark at bytes
  // 40 to 43, the furthest one tested.
  const unsigned char* b = data.getDataBuffer();
  const unsigned long n = data.size();
  if (b && n >= 4) {
    if (b[0] == 0x89 && b[1] == 'P' && b[2] == 'N' && b[3] == 'G') return "image/png";
    if (b[0] == 0xFF && b[1] == 0xD8) return "image/jpeg";
    if (b[0] == 'G' && b[1] == 'I' && b[2] == 'F') return "image/gif";
    if (b[0] == 'B' && b[1] == 'M') return "image/bmp";
    if ((b[0] == 'I' && b[1] == 'I' && b[2] == 42 && b[3] == 0) ||
        (b[0] == 'M' && b[1] == 'M' && b[2] == 0 && b[3] == 42))
      return "image/tiff";
    if (b[0] == 0xD7 && b[1] == 0xCD && b[2] == 0xC6 && b[3] == 0x9A) return "image/wmf";
    // The first four bytes are too common to prove an EMF file by themselves, so the " EMF"
    // signature further on must match too, and the length must reach that far.
    if (n >= 44 && b[0] == 1 && b[1] == 0 && b[2] == 0 && b[3] == 0 && b[40] == ' ' && b[41] == 'E' &&
        b[42] == 'M' && b[43] == 'F')
      return "image/emf";
  }
  return type.empty() ? "application/octet-stream" : type;
}

// Reads fill, stroke and shadow from an already merged property list. The defaults differ: a shape
// that says nothing is not filled but does get a solid black stroke.
ShapeStyle readShapeStyle(const RVNGPropertyList& props, double dpiX, double dpiY) {
  const PropertyAdapter p(props, dpiX, dpiY);
  ShapeStyle s;
  const std::string fill = p.text("draw:fill").value_or("none");
  if (fill == "solid") {
    s.fill = ShapeStyle::Fill::Solid;
    s.fillColour = p.colour("draw:fill-color").value_or("#ffffff");
    s.fillOpacity = p.fraction("draw:opacity").value_or(1);
  } else if (fill == "gradient") {
    const std::string kind = p.text("draw:style").value_or("linear");
    // The page model knows two kinds of gradient. Kinds that spread from a centre become radial
    // ones, the rest, "axial" included, linear ones.
    s.fill = (kind == "radial" || kind == "ellipsoid" || kind == "square" || kind == "rectangular")
                 ? ShapeStyle::Fill::Radial
                 : ShapeStyle::Fill::Linear;
    s.gradientAngle = p.degrees("draw:angle").value_or(0);
    // The svg key wins over the draw key, and with neither the centre lies in the middle of the
    // shape.
    s.radialCx = p.fraction("svg:cx").value_or(p.fraction("draw:cx").value_or(0.5));
    s.radialCy = p.fraction("svg:cy").value_or(p.fraction("draw:cy").value_or(0.5));
    const RVNGPropertyListVector* stops = props.child("svg:linearGradient");
    if (!stops) stops = props.child("svg:radialGradient");
    if (stops) {
      for (unsigned long i = 0; i < stops->count(); ++i) {
        const PropertyAdapter stop((*stops)[i], dpiX, dpiY);
        s.stops.push_back({stop.fraction("svg:offset").value_or(0),
                           stop.colour("svg:stop-color").value_or("#000000"),
                           stop.fraction("svg:stop-opacity").value_or(1)});
      }
    }
    // Without a usable stop list the gradient is built from its start and end colours. An end
    // without an opacity of its own takes the opacity of the whole fill.
    if (s.stops.empty()) {
      const double opacity = p.fraction("draw:opacity").value_or(1);
      s.stops.push_back({0, p.colour("draw:start-color").value_or("#000000"),
                         p.fraction("librevenge:start-opacity").value_or(opacity)});
      s.stops.push_back({1, p.colour("draw:end-color").value_or("#ffffff"),
                         p.fraction("librevenge:end-opacity").value_or(opacity)});
      if (kind == "axial") {  // start, end, start
        // The end colour moves to the middle and the start colour comes back at the end, so the
        // stops lie at 0, 0.5 and 1.
        s.stops[1].offset = 0.5;
        s.stops.push_back({1, s.stops[0].colour, s.stops[0].opacity});
      }
    }
  } else if (fill == "bitmap" && p.has("draw:fill-image")) {
    s.fill = ShapeStyle::Fill::Picture;
    s.pictureBase64 = p.text("draw:fill-image").value_or("");
    s.pictureMime = pictureType(p.text("librevenge:mime-type").value_or(""), s.pictureBase64);
    // A bitmap fill repeats unless it is stretched: one tile is the picture
    // at its own pixel size on a 96 dpi screen.
    if (p.text("style:repeat").value_or("repeat") != "stretch") {
      if (const auto size = picturePixelSize(s.pictureBase64)) {
        // Converts screen pixels to page units: 48 pixels are 48 units at 96 dpi and 36 units at
        // 72 dpi. When the size cannot be read, the tile sizes keep their defaults.
        s.tileWidth = size->first * dpiX / 96.0;
        s.tileHeight = size->second * dpiY / 96.0;
      }
    }
  }
  if (props["svg:fill-rule"]) s.evenOdd = p.text("svg:fill-rule").value_or("") == "evenodd";

  const std::string stroke = p.text("draw:stroke").value_or("solid");
  s.stroke = stroke != "none";
  s.strokeColour = p.colour("svg:stroke-color").value_or("#000000");
  // A solid stroke without a width is a hairline: one page unit.
  s.strokeWidth = p.x("svg:stroke-width").value_or(1);
  // Only a missing width means a hairline; a width given as zero or less means that no line is
  // drawn.
  if (s.stroke && s.strokeWidth <= 0) s.stroke = false;
  s.strokeOpacity = p.fraction("svg:stroke-opacity").value_or(1);
  if (stroke == "dash") {
    // Dashes are measured against a width of at least one unit, so that the pattern of a very thin
    // line does not shrink to almost nothing.
    const double width = std::max(s.strokeWidth, 1.0);
    const auto dashLength = [&](const char* key) {
      const librevenge::RVNGProperty* prop = props[key];
      if (!prop) return width;
      // Dash lengths are lengths, or percentages of the stroke width.
      if (prop->getUnit() == librevenge::RVNG_PERCENT) return prop->getDouble() * width;
      return p.x(key).value_or(width);
    };
    const int dots1 = p.integer("draw:dots1").value_or(1);
    const int dots2 = p.integer("draw:dots2").value_or(0);
    const double gap = dashLength("draw:distance");
    // Each dash is followed by the same gap, so the list holds dash and gap in turn: one dash of
    // the first kind and two of the second give six lengths.
    for (int i = 0; i < dots1; ++i) s.dashes.insert(s.dashes.end(), {dashLength("draw:dots1-length"), gap});
    for (int i = 0; i < dots2; ++i) s.dashes.insert(s.dashes.end(), {dashLength("draw:dots2-length"), gap});
  }

  if (p.text("draw:shadow").value_or("hidden") == "visible") {
    s.shadow = true;
    s.shadowDx = p.x("draw:shadow-offset-x").value_or(0);
    s.shadowDy = p.y("draw:shadow-offset-y").value_or(0);
    s.shadowColour = p.colour("draw:shadow-color").value_or("#808080");
    s.shadowOpacity = p.fraction("draw:shadow-opacity").value_or(1);
  }
  return s;
}

// Where the next item goes, or null when it is to be ignored. While a group is open, items are
// added to its list only, so the lists around it do not grow and the group pointers kept in
// groups_ stay valid. Adding to an outer list with a group open would break this.
std::vector<Item>* PageCollector::currentList() {
  if (!groups_.empty()) return groups_.back() ? &groups_.back()->children : nullptr;
  if (!page_) return nullptr;
  return &page_->items;
}

// Adds an item with its merged style and the next stack index, and returns it for the caller to
// fill in. The reference holds only until something else is added to the same list. Callers need
// no check for an open page, as they get a scratch item then.
Item& PageCollector::addItem(Item::Kind kind, const RVNGPropertyList& props) {
  static Item discarded{};
  std::vector<Item>* list = currentList();
  if (!list) {  // drawing outside a page: ignore it
    // Emptied on each use, so that nothing written for an earlier ignored shape remains.
    discarded = Item{};
    discarded.kind = kind;
    return discarded;
  }
  Item item{};
  item.kind = kind;
  item.style = readShapeStyle(mergedStyle(style_, props), dpiX_, dpiY_);
  item.stackIndex = nextStackIndex_++;
  list->push_back(std::move(item));
  return list->back();
}

void PageCollector::startPage(const RVNGPropertyList& props) {
  const PropertyAdapter p(props, dpiX_, dpiY_);
  model_.pages.emplace_back();
  // The pointer holds until another page is added, and at that point it is set anew.
  page_ = &model_.pages.back();
  // A page without a size of its own, or with one that is none (zero,
  // negative, not a number: damaged files), is a letter page.
  const auto size = [](std::optional<double> value, double letter) {
    return value && std::isfinite(*value) && *value > 0 ? *value : letter;
  };
  // At 96 dpi the letter size comes to 816 by 1056 page units.
  page_->width = size(p.x("svg:width"), 8.5 * dpiX_);
  page_->height = size(p.y("svg:height"), 11 * dpiY_);
  page_->masterName = p.text("librevenge:master-page-name").value_or("");
  // Groups left open on an earlier page would otherwise take in this page's items; the stack index
  // starts again at 0 for each page.
  groups_.clear();
  nextStackIndex_ = 0;
}

void PageCollector::endPage() {
  page_ = nullptr;
  groups_.clear();
}

// Master pages gather items just as pages do, but in a list of their own and without reading a
// size. The name is what a page's masterName refers to.
void PageCollector::startMasterPage(const RVNGPropertyList& props) {
  const PropertyAdapter p(props, dpiX_, dpiY_);
  model_.masters.emplace_back();
  page_ = &model_.masters.back();
  page_->masterName = p.text("librevenge:master-page-name").value_or(p.text("draw:name").value_or(""));
  groups_.clear();
  nextStackIndex_ = 0;
}

void PageCollector::endMasterPage() { endPage(); }

// Replaces the style as a whole: keys of the style before that are not repeated here are gone.
void PageCollector::setStyle(const RVNGPropertyList& props) { style_ = props; }

void PageCollector::openGroup(const RVNGPropertyList& props) {
  std::vector<Item>* list = currentList();
  if (!list) {
    // Outside a page, or inside such a group: still counted, so that its
    // close does not end an enclosing group.
    groups_.push_back(nullptr);
    return;
  }
  Item group{};
  group.kind = Item::Kind::Group;
  (void)props;
  // The address is taken after the move into the list, as the local group does not outlive this
  // call.
  list->push_back(std::move(group));
  groups_.push_back(&list->back());
}

void PageCollector::closeGroup() {
  // A close without a matching open is ignored.
  if (!groups_.empty()) groups_.pop_back();
}

void PageCollector::drawRectangle(const RVNGPropertyList& props) {
  const PropertyAdapter p(props, dpiX_, dpiY_);
  Item& item = addItem(Item::Kind::Rect, props);
  item.rect = readRect(p);
  item.rx = p.x("svg:rx").value_or(0);
  item.ry = p.y("svg:ry").value_or(0);
}

void PageCollector::drawEllipse(const RVNGPropertyList& props) {
  const PropertyAdapter p(props, dpiX_, dpiY_);
  Item& item = addItem(Item::Kind::Ellipse, props);
  const double rx = p.x("svg:rx").value_or(0), ry = p.y("svg:ry").value_or(0);
  // The model keeps an ellipse as its bounding box: centre (100, 50) with radii 30 and 20 becomes
  // a box at (70, 30), 60 wide and 40 high.
  item.rect = {p.x("svg:cx").value_or(0) - rx, p.y("svg:cy").value_or(0) - ry, 2 * rx, 2 * ry};
  // librevenge turns counter-clockwise, SVG clockwise.
  item.rotation = -p.degrees("librevenge:rotate").value_or(0);
}

void PageCollector::drawPolygon(const RVNGPropertyList& props) {
  addItem(Item::Kind::Polygon, props).points = readPoints(props, dpiX_, dpiY_);
}

void PageCollector::drawPolyline(const RVNGPropertyList& props) {
  Item& item = addItem(Item::Kind::Polyline, props);
  item.points = readPoints(props, dpiX_, dpiY_);
  // A polyline filled with a picture is kept as a polygon, and a closed outline has no ends to put
  // arrowheads on.
  if (item.style.fill == ShapeStyle::Fill::Picture) {
    item.kind = Item::Kind::Polygon;
    return;
  }
  // A copy, because addArrowheads adds to the list that holds the item and may move it.
  const std::vector<Point> points = item.points;
  addArrowheads(props, points);
}

void PageCollector::drawPath(const RVNGPropertyList& props) {
  Item& item = addItem(Item::Kind::Path, props);
  item.pathData = readPathData(props, dpiX_, dpiY_);
  // The points are taken from the path data just written, so the arrowheads work in the same page
  // units as the line.
  const std::vector<Point> points = pathPoints(item.pathData);
  addArrowheads(props, points);
}

// Adds the line's arrowheads as filled paths behind it in the list. It has to be called right
// after the line was added, because it takes the list's last item as the line; style and stack
// index come from there.
void PageCollector::addArrowheads(const RVNGPropertyList& props, const std::vector<Point>& points) {
  std::vector<Item>* list = currentList();
  if (!list || list->empty() || points.size() < 2) return;
  const Item& line = list->back();
  if (!line.style.stroke) return;
  // Merged once more, since the marker keys may stand in the style or in the shape itself.
  const RVNGPropertyList merged = mergedStyle(style_, props);
  const PropertyAdapter p(merged, dpiX_, dpiY_);
  const auto differs = [](const Point& a, const Point& b) { return a.x != b.x || a.y != b.y; };
  // The heads are gathered first and added at the end: adding one at once could move the list's
  // items and leave the reference to the line dangling.
  std::vector<Item> heads;
  for (const bool start : {true, false}) {
    const std::optional<Marker> marker = readMarker(p, start, line.style.strokeWidth);
    if (!marker) continue;
    // The tip is the line's end; the direction comes from the nearest point
    // that is not the end itself.
    const Point tip = start ? points.front() : points.back();
    const Point* from = nullptr;
    if (start) {
      // Skips points that coincide with the tip: for (0, 0), (0, 0), (10, 0) the start's direction
      // comes from (10, 0).
      auto it = std::find_if(points.begin() + 1, points.end(), [&](const Point& q) { return differs(q, tip); });
      if (it != points.end()) from = &*it;
    } else {
      auto it = std::find_if(points.rbegin() + 1, points.rend(), [&](const Point& q) { return differs(q, tip); });
      if (it != points.rend()) from = &*it;
    }
    // If all points coincide there is no direction, and so no arrowhead.
    if (!from) continue;
    Item head{};
    head.kind = Item::Kind::Path;
    head.pathData = placeMarker(*marker, *from, tip);
    if (head.pathData.empty()) continue;
    head.style.fill = ShapeStyle::Fill::Solid;
    head.style.fillColour = line.style.strokeColour;
    head.style.fillOpacity = line.style.strokeOpacity;
    head.style.stroke = false;
    // Sharing the line's stack index keeps the head at the line's level among the page's items.
    head.stackIndex = line.stackIndex;
    heads.push_back(std::move(head));
  }
  for (Item& head : heads) list->push_back(std::move(head));
}

void PageCollector::drawConnector(const RVNGPropertyList& props) {
  // A connector with path data is an ordinary path; only one without it is a straight line between
  // its two end points.
  if (props.child("svg:d")) {
    drawPath(props);
    return;
  }
  const PropertyAdapter p(props, dpiX_, dpiY_);
  Item& item = addItem(Item::Kind::Line, props);
  item.points = {{p.x("svg:x1").value_or(0), p.y("svg:y1").value_or(0)},
                 {p.x("svg:x2").value_or(0), p.y("svg:y2").value_or(0)}};
  const std::vector<Point> points = item.points;
  addArrowheads(props, points);
}

void PageCollector::drawGraphicObject(const RVNGPropertyList& props) {
  const PropertyAdapter p(props, dpiX_, dpiY_);
  const std::string data = p.text("office:binary-data").value_or("");
  // A picture without data leaves no item behind and uses up no stack index.
  if (data.empty()) return;
  Item& item = addItem(Item::Kind::Picture, props);
  item.picture.box = readRect(p);
  item.picture.rotation = -p.degrees("librevenge:rotate").value_or(0);
  item.picture.base64 = data;
  item.picture.mime = pictureType(p.text("librevenge:mime-type").value_or(""), data);
}

void PageCollector::startTextObject(const RVNGPropertyList& props) {
  const PropertyAdapter p(props, dpiX_, dpiY_);
  inText_ = true;
  text_ = TextBox{};
  text_.box = readRect(p);
  text_.rotation = -p.degrees("librevenge:rotate").value_or(0);
  const std::string valign = p.text("draw:textarea-vertical-align").value_or("top");
  // Any other value counts as "top".
  text_.verticalAlign = (valign == "middle" || valign == "bottom") ? valign : "top";
}

void PageCollector::endTextObject() {
  if (!inText_) return;
  inText_ = false;
  // The empty list means that the box is styled by the last setStyle alone. The stack index is
  // also given here, at the end of the object rather than at its start.
  Item& item = addItem(Item::Kind::Text, RVNGPropertyList());
  item.text = std::move(text_);
  text_ = TextBox{};
}

// Tables gather in text_ as text boxes do, so the box and all grid data of a table before must be
// cleared. A column width of 0 stands for unknown and is filled in by endTableObject.
void PageCollector::startTableObject(const RVNGPropertyList& props) {
  const PropertyAdapter p(props, dpiX_, dpiY_);
  inTable_ = true;
  text_ = TextBox{};
  text_.box = readRect(p);
  cells_.clear();
  cellUsed_.clear();
  tableRowsHeight_ = 0;
  tableColumns_ = 0;
  tableColumnWidths_.clear();
  tableRowHeights_.clear();
  tableCells_.clear();
  if (const RVNGPropertyListVector* columns = props.child("librevenge:table-columns")) {
    tableColumns_ = static_cast<int>(columns->count());
    for (unsigned long i = 0; i < columns->count(); ++i)
      tableColumnWidths_.push_back(
          PropertyAdapter((*columns)[i], dpiX_, dpiY_).x("style:column-width").value_or(0));
  }
}

void PageCollector::openTableRow(const RVNGPropertyList& props) {
  if (!inTable_) return;
  const PropertyAdapter p(props, dpiX_, dpiY_);
  // A missing height is recorded as 0, so that the list keeps one entry per row and the row can
  // get its share later.
  const double height = p.y("style:row-height").value_or(p.y("librevenge:row-height").value_or(0));
  tableRowsHeight_ += height;
  tableRowHeights_.push_back(height);
  cells_.emplace_back();
  cellUsed_.emplace_back();
}

void PageCollector::openTableCell(const RVNGPropertyList& props) {
  if (!inTable_ || cells_.empty()) return;
  const PropertyAdapter p(props, dpiX_, dpiY_);
  cellRow_ = static_cast<int>(cells_.size()) - 1;
  // Without a column of its own the cell goes behind the cells the row already has; a negative
  // column is raised to 0.
  cellColumn_ = std::max(0, p.integer("librevenge:column").value_or(static_cast<int>(cells_.back().size())));
  const int span = std::max(1, p.integer("table:number-columns-spanned").value_or(1));
  // The grid widens for cells beyond the announced columns: a cell in column 3 that spans 2 makes
  // it at least 5 wide.
  tableColumns_ = std::max(tableColumns_, cellColumn_ + span);
  cellParagraphs_.clear();
  CellFrame frame;
  frame.row = cellRow_;
  frame.column = cellColumn_;
  frame.columns = span;
  frame.rows = std::max(1, p.integer("table:number-rows-spanned").value_or(1));
  readCellFrame(p, frame);
  // Cells with neither border nor background have nothing to draw, so their frame is not kept.
  if (frame.left || frame.top || frame.right || frame.bottom || frame.background)
    tableCells_.push_back(std::move(frame));
}

void PageCollector::closeTableCell() {
  if (!inTable_ || cellRow_ < 0) return;
  // A cell is one paragraph: its paragraphs are joined with paragraph breaks.
  Paragraph cell;
  for (size_t i = 0; i < cellParagraphs_.size(); ++i) {
    Paragraph& part = cellParagraphs_[i];
    // The joined paragraph can have one alignment only, that of the cell's first paragraph.
    if (i == 0) cell.align = part.align;
    if (i + 1 < cellParagraphs_.size()) {
      // The break needs a span to stand in, so an empty paragraph gets one: "A", an empty
      // paragraph and "B" are joined with two breaks between the letters.
      if (part.spans.empty()) part.spans.push_back(spanStyle_);
      part.spans.back().text += kParagraphBreak;
    }
    for (Span& span : part.spans) cell.spans.push_back(std::move(span));
  }
  std::vector<Paragraph>& row = cells_[cellRow_];
  // Columns that were passed over become empty paragraphs; a first cell in column 2 makes the row
  // three long.
  if (static_cast<int>(row.size()) <= cellColumn_) row.resize(cellColumn_ + 1);
  row[cellColumn_] = std::move(cell);
  cellParagraphs_.clear();
  // A row of -1 means that no cell is open, so currentParagraph does not offer a cell's paragraph
  // between two cells.
  cellRow_ = cellColumn_ = -1;
}

void PageCollector::endTableObject() {
  if (!inTable_) return;
  inTable_ = false;
  // Merged cells: the text goes into the grid cell at the merge's top left;
  // the cells it covers stay empty paragraphs, so that the grid keeps one
  // paragraph per cell, row by row.
  text_.rows = static_cast<int>(cells_.size());
  text_.columns = tableColumns_;
  for (auto& row : cells_) {
    // All rows get the same length, so a cell's paragraph lies at row * columns + column: with 4
    // columns, row 1 and column 2 give index 6.
    row.resize(tableColumns_);
    for (Paragraph& cell : row) text_.paragraphs.push_back(std::move(cell));
  }
  // This has to come before the heights are shared out below, which divides up the box's height.
  if (text_.box.height <= 0) text_.box.height = tableRowsHeight_;
  // The grid for the borders: columns without a width share what the
  // table's width leaves, rows without a height share its height.
  const auto share = [](std::vector<double>& sizes, int count, double total) {
    sizes.resize(std::max<size_t>(sizes.size(), std::max(count, 0)), 0);
    double known = 0;
    int unknown = 0;
    for (double size : sizes) size > 0 ? known += size : ++unknown;
    if (unknown == 0) return;
    // With a total of 300 and sizes 120, 0 and 0, the two unknown ones get 90 each. If the known
    // sizes already exceed the total, the unknown ones stay 0.
    const double each = std::max(total - known, 0.0) / unknown;
    for (double& size : sizes)
      if (size <= 0) size = each;
  };
  share(tableColumnWidths_, tableColumns_, text_.box.width);
  share(tableRowHeights_, text_.rows, text_.box.height);
  const Point origin{text_.box.x, text_.box.y};
  std::vector<Item> borders = tableBorderLines(origin, tableColumnWidths_, tableRowHeights_, tableCells_);
  // Cell backgrounds lie under the table's text object.
  if (std::vector<Item>* list = currentList())
    for (Item& fill : tableCellBackgrounds(origin, tableColumnWidths_, tableRowHeights_, tableCells_)) {
      // The index is used but not advanced, so the table's text item takes the same one next.
      // Backgrounds, text and borders thus share one index, and their order in the list puts them
      // one above the other.
      fill.stackIndex = nextStackIndex_;
      list->push_back(std::move(fill));
    }
  Item& item = addItem(Item::Kind::Text, RVNGPropertyList());
  item.text = std::move(text_);
  // Copied now, because adding the borders may move the item that the reference points to.
  const int stackIndex = item.stackIndex;
  text_ = TextBox{};
  cells_.clear();
  tableCells_.clear();
  // Borders sit over the table, outside its text object.
  if (std::vector<Item>* list = currentList())
    for (Item& line : borders) {
      line.stackIndex = stackIndex;
      list->push_back(std::move(line));
    }
}

// The paragraph that text goes to now: an open table cell comes before a text box. Null means that
// there is none, and callers then drop the text. The pointer holds until another paragraph is
// added.
Paragraph* PageCollector::currentParagraph() {
  if (inTable_ && cellRow_ >= 0) return cellParagraphs_.empty() ? nullptr : &cellParagraphs_.back();
  if (inText_) return text_.paragraphs.empty() ? nullptr : &text_.paragraphs.back();
  return nullptr;
}

void PageCollector::openParagraph(const RVNGPropertyList& props) {
  const PropertyAdapter p(props, dpiX_, dpiY_);
  Paragraph paragraph;
  paragraph.align = alignment(p.text("fo:text-align").value_or("left"));
  // Only a line height given as a percentage is taken; for one given as a length the paragraph
  // keeps its default.
  if (const librevenge::RVNGProperty* lh = props["fo:line-height"];
      lh && lh->getUnit() == librevenge::RVNG_PERCENT)
    paragraph.lineHeight = lh->getDouble();
  paragraph.spaceAfter = p.y("fo:margin-bottom").value_or(0);
  if (inTable_ && cellRow_ >= 0)
    cellParagraphs_.push_back(std::move(paragraph));
  else if (inText_)
    text_.paragraphs.push_back(std::move(paragraph));
}

void PageCollector::closeParagraph() {
  if (Paragraph* paragraph = currentParagraph()) {
    // An empty list element still shows its label.
    if (!pendingLabel_.empty()) startSpan(*paragraph, spanStyle_);
    // Comes last, when all spans are in place, since it looks for the closing marks from the
    // paragraph's end.
    normaliseBreaks(*paragraph);
  }
  // Cleared even when no paragraph is open, so that a label left over cannot turn up in a later
  // paragraph.
  pendingLabel_.clear();
}

void PageCollector::openOrderedListLevel(const RVNGPropertyList& props) {
  const PropertyAdapter p(props, dpiX_, dpiY_);
  ListLevel level;
  level.format = p.text("style:num-format").value_or("1");
  level.prefix = p.text("style:num-prefix").value_or("");
  level.suffix = p.text("style:num-suffix").value_or(".");
  level.next = p.integer("text:start-value").value_or(1);
  // Levels form a stack, each with a counter of its own: a nested list counts by itself, and the
  // outer one goes on where it was once the inner level is closed.
  lists_.push_back(std::move(level));
}

void PageCollector::openUnorderedListLevel(const RVNGPropertyList& props) {
  const PropertyAdapter p(props, dpiX_, dpiY_);
  ListLevel level;
  level.bullet = p.text("text:bullet-char").value_or("\u2022");
  // The bullet must not stay empty, because nextListLabel tells a bulleted level from a numbered
  // one by it.
  if (level.bullet.empty()) level.bullet = "\u2022";
  lists_.push_back(std::move(level));
}

void PageCollector::closeListLevel() {
  if (!lists_.empty()) lists_.pop_back();
}

std::string PageCollector::nextListLabel() {
  if (lists_.empty()) return {};
  ListLevel& level = lists_.back();
  if (!level.bullet.empty()) return level.bullet;
  // Taking a label also advances the counter, so this may be called only once per element. With
  // prefix "(", suffix ")", format "a" and a counter at 3 it returns "(c)" and leaves 4.
  return level.prefix + listNumber(level.next++, level.format) + level.suffix;
}

void PageCollector::openListElement(const RVNGPropertyList& props) {
  openParagraph(props);
  // The label leads the element's first span, in that span's style.
  const std::string label = nextListLabel();
  pendingLabel_ = label.empty() ? std::string() : label + " ";
}

// Adds a span in the given style. It starts with the pending list label, if there is one, and so
// only the first span of a list element carries it. The explicit clear is needed because a
// moved-from string has no defined content.
Span& PageCollector::startSpan(Paragraph& paragraph, const Span& style) {
  paragraph.spans.push_back(style);
  paragraph.spans.back().text = std::move(pendingLabel_);
  pendingLabel_.clear();
  return paragraph.spans.back();
}

void PageCollector::openSpan(const RVNGPropertyList& props) {
  // Remembered even when no paragraph is open, as text that comes later without a span of its own
  // uses this style.
  spanStyle_ = readSpanStyle(props);
  inSpan_ = true;
  if (Paragraph* paragraph = currentParagraph()) startSpan(*paragraph, spanStyle_);
}

void PageCollector::closeSpan() { inSpan_ = false; }

void PageCollector::appendText(const char* utf8) {
  Paragraph* paragraph = currentParagraph();
  if (!paragraph) return;
  // A paragraph opened while a span is still open has no spans yet, so both conditions are needed.
  // Marking the span as open lets further text join it instead of starting a span per call.
  if (!inSpan_ || paragraph->spans.empty()) {
    startSpan(*paragraph, spanStyle_);
    inSpan_ = true;
  }
  paragraph->spans.back().text += utf8;
}

void PageCollector::insertField(const RVNGPropertyList& props) {
  const PropertyAdapter p(props, dpiX_, dpiY_);
  const std::string type = p.text("librevenge:field-type").value_or("");
  Paragraph* paragraph = currentParagraph();
  if (!paragraph) return;
  if (type == "text:date" || type == "text:time") {
    // Publisher shows the date of the day the document is opened.
    appendText(fieldDateText(props, std::time(nullptr)).c_str());
    return;
  }
  if (type == "text:page-count") {
    // The field takes the look of the text before it, or the current span style at the start of a
    // paragraph. Its "#" is a placeholder, which fillPageCounts replaces with the number of pages.
    Span count = paragraph->spans.empty() ? spanStyle_ : paragraph->spans.back();
    count.text = "#";
    count.pageNumberField = false;
    count.pageCountField = true;
    paragraph->spans.push_back(count);
    // An empty span in the same style follows the field, so that text coming next is not appended
    // to the placeholder itself.
    count.text.clear();
    count.pageCountField = false;
    paragraph->spans.push_back(count);
    return;
  }
  // Other kinds of field leave nothing in the text.
  if (type != "text:page-number") return;
  // A page-number field is a span of its own holding "#".
  Span field = paragraph->spans.empty() ? spanStyle_ : paragraph->spans.back();
  field.text = "#";
  field.pageNumberField = true;
  paragraph->spans.push_back(field);
  // Ends the field in the same way as above, with the mark taken off again.
  Span rest = field;
  rest.text.clear();
  rest.pageNumberField = false;
  paragraph->spans.push_back(rest);
}

}  // namespace kestrel
