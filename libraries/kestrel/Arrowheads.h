// Arrowheads at the ends of lines. librevenge describes one as
// draw:marker-start / draw:marker-end: an SVG path (`-path`) in its own view
// box (`-viewbox`, "x y width height") whose top middle is the tip, scaled to
// a width (`-width`) and pointed along the line; `-center` puts the middle of
// the view box on the line's end instead of its top. The page documents draw
// it as a filled path in page units.
#pragma once

#include "PageModel.h"
#include "PropertyAdapter.h"

#include <optional>
#include <string>
#include <vector>

namespace kestrel {

struct Marker {
  std::string path;               // in view box units
  std::optional<Rect> viewBox;    // the path's bounds when not given
  double width = 0;               // page units
  bool centred = false;
};

// The start or end marker of a shape's properties; nullopt when it has none.
// `strokeWidth` sizes a marker that comes without a width.
std::optional<Marker> readMarker(const PropertyAdapter& props, bool start, double strokeWidth);

// The marker's outline (absolute SVG path data, page units) with its tip at
// `tip`, pointing away from `from`. Empty when the path has commands this
// does not place (arcs, smooth curves), no extent, or the line no length.
std::string placeMarker(const Marker& marker, Point from, Point tip);

// Every point of SVG path data in order (end points and control points,
// made absolute), for the direction of a path at its ends.
std::vector<Point> pathPoints(const std::string& d);

}  // namespace kestrel
