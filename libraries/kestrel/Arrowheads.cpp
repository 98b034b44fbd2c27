/*
 * Turns SVG path data into absolute segments and uses them to place an arrowhead outline on the
 * end of a line. The property reader gathers path, view box, width and centring into a marker
 * without looking inside the path. Placement then parses that path, scales it by the box's width
 * and rotates it into the line's direction. The same parser supplies the bare point list of a
 * path. A path that cannot be parsed gives an empty result in both uses.
 */
#include "Arrowheads.h"

#include "FixedNumber.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace kestrel {
namespace {

// One command of path data made absolute: H and V become L, the points are
// the control points then the end point.
struct Segment {
  char command;  // M L C Q Z, or S T A (kept for their points only)
  std::vector<Point> points;
};

// How many numbers one repetition of a command takes; -1 marks a letter that is no path command,
// which makes parse() give up.
int arity(char upper) {
  switch (upper) {
    case 'M': case 'L': case 'T': return 2;
    case 'H': case 'V': return 1;
    case 'C': return 6;
    case 'S': case 'Q': return 4;
    case 'A': return 7;
    case 'Z': return 0;
    default: return -1;
  }
}

// Parses path data; nullopt on an unknown command or missing numbers.
std::optional<std::vector<Segment>> parse(const std::string& d) {
  std::vector<Segment> segments;
  const char* c = d.c_str();
  char command = 0;
  Point current, subpathStart;
  while (true) {
    while (*c && (std::isspace(static_cast<unsigned char>(*c)) || *c == ',')) ++c;
    if (!*c) break;
    if (std::isalpha(static_cast<unsigned char>(*c))) {
      command = *c++;
      if (arity(static_cast<char>(std::toupper(command))) < 0) return std::nullopt;
    } else if (!command) {
      return std::nullopt;
    }
    const char upper = static_cast<char>(std::toupper(command));
    const bool relative = command != upper;
    const int n = arity(upper);
    // Seven is the largest arity, that of A.
    double v[7];
    for (int i = 0; i < n; ++i) {
      while (*c && (std::isspace(static_cast<unsigned char>(*c)) || *c == ',')) ++c;
      char* end = nullptr;
      v[i] = std::strtod(c, &end);
      if (end == c) return std::nullopt;
      c = end;
    }
    // Relative pairs all count from the point where the command began, because `current` moves
    // only after the whole segment is built.
    const auto at = [&](double x, double y) {
      return relative ? Point{current.x + x, current.y + y} : Point{x, y};
    };
    Segment s{upper, {}};
    switch (upper) {
      case 'M':
      case 'L':
      case 'T':
        s.points = {at(v[0], v[1])};
        break;
      case 'H':
        s = {'L', {{relative ? current.x + v[0] : v[0], current.y}}};
        break;
      case 'V':
        s = {'L', {{current.x, relative ? current.y + v[0] : v[0]}}};
        break;
      case 'C':
        s.points = {at(v[0], v[1]), at(v[2], v[3]), at(v[4], v[5])};
        break;
      case 'S':
      case 'Q':
        s.points = {at(v[0], v[1]), at(v[2], v[3])};
        break;
      case 'A':
        // Radii, rotation and flags are dropped, so an arc can give its end point but cannot be
        // drawn again.
        s.points = {at(v[5], v[6])};
        break;
      case 'Z':
        s.points = {};
        break;
    }
    if (upper == 'Z') {
      current = subpathStart;
      command = 0;  // numbers after Z need a new command
    } else {
      // Every command except Z stores at least one point, so back() is valid here.
      current = s.points.back();
      if (upper == 'M') {
        subpathStart = current;
        // "M 0 0 10 0" thus yields an M to 0,0 and an L to 10,0.
        command = relative ? 'l' : 'L';  // further pairs are lines
      }
    }
    segments.push_back(std::move(s));
  }
  return segments;
}

// strtod also accepts "inf" and "nan"; such values are written as 0 to keep the path data numeric.
std::string num(double value) { return fixed4(std::isfinite(value) ? value : 0.0); }

}  // namespace

std::optional<Marker> readMarker(const PropertyAdapter& props, bool start, double strokeWidth) {
  const std::string prefix = start ? "draw:marker-start" : "draw:marker-end";
  const auto key = [&](const char* suffix) { return prefix + suffix; };
  const std::optional<std::string> path = props.text(key("-path").c_str());
  if (!path || path->empty()) return std::nullopt;
  Marker marker;
  marker.path = *path;
  if (const auto box = props.text(key("-viewbox").c_str())) {
    Rect r;
    // An incomplete or flat view box is ignored, and placeMarker() falls back to the path's
    // bounds.
    if (std::sscanf(box->c_str(), "%lf %lf %lf %lf", &r.x, &r.y, &r.width, &r.height) == 4 && r.width > 0 &&
        r.height > 0)
      marker.viewBox = r;
  }
  // Without a width the arrowhead is three line widths wide, as a plain
  // arrow looks next to its line.
  marker.width = props.x(key("-width").c_str()).value_or(3 * std::max(strokeWidth, 1.0));
  if (marker.width <= 0) return std::nullopt;
  if (const librevenge::RVNGProperty* centre = props.list()[key("-center").c_str()])
    marker.centred = centre->getInt() != 0 || std::string(centre->getStr().cstr()) == "true";
  return marker;
}

std::string placeMarker(const Marker& marker, Point from, Point tip) {
  const double dx = tip.x - from.x, dy = tip.y - from.y;
  const double length = std::hypot(dx, dy);
  // Written as a negation so that a NaN length is refused too, before the divisions by it.
  if (!(length > 0)) return {};
  const std::optional<std::vector<Segment>> segments = parse(marker.path);
  if (!segments || segments->empty()) return {};
  Rect box;
  if (marker.viewBox) {
    box = *marker.viewBox;
  } else {
    // The limits start reversed, so a path without points leaves l > r. Control points count as
    // well, so the box can be larger than the drawn curve.
    double l = std::numeric_limits<double>::max(), t = l, r = std::numeric_limits<double>::lowest(), b = r;
    for (const Segment& s : *segments)
      for (const Point& p : s.points) {
        l = std::min(l, p.x), r = std::max(r, p.x), t = std::min(t, p.y), b = std::max(b, p.y);
      }
    if (l > r) return {};
    box = {l, t, r - l, b - t};
  }
  if (!(box.width > 0)) return {};
  // One factor serves both directions, so the marker's height follows from its width.
  const double scale = marker.width / box.width;
  const Point anchor{box.x + box.width / 2, marker.centred ? box.y + box.height / 2 : box.y};
  // The marker's "up" (towards smaller y) runs along the line past its end;
  // its x runs across the line.
  const Point along{dx / length, dy / length};
  // For a line from 0,0 to 40,0, `along` is 1,0 and `across` is 0,1. With a 20 by 30 box at the
  // origin and width 10, the scale is 0.5 and the anchor 10,0; the point 0,30 gives u = -5 and v =
  // -15, and lands at 25,-5.
  const Point across{-along.y, along.x};
  const auto place = [&](const Point& p) {
    const double u = (p.x - anchor.x) * scale, v = (anchor.y - p.y) * scale;
    return num(tip.x + across.x * u + along.x * v) + " " + num(tip.y + across.y * u + along.y * v);
  };
  std::string d;
  for (const Segment& s : *segments) {
    // One such command drops the whole outline, never just a part of it.
    if (s.command == 'S' || s.command == 'T' || s.command == 'A') return {};
    d += s.command;
    for (const Point& p : s.points) d += " " + place(p);
    d += ' ';
  }
  // Removes the last separator; `d` cannot be empty, as a path without segments returned earlier.
  d.pop_back();
  return d;
}

// Z adds no point, so the list of a closed path does not return to its start.
std::vector<Point> pathPoints(const std::string& d) {
  std::vector<Point> points;
  if (const auto segments = parse(d))
    for (const Segment& s : *segments) points.insert(points.end(), s.points.begin(), s.points.end());
  return points;
}

}  // namespace kestrel
