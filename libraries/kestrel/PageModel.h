// What the collector gathers from libmspub before anything is written: one
// record per page, each holding its drawing in stacking order. Lengths are in
// page units, font sizes in points.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace kestrel {

// Breaks inside span texts. The page model keeps a text object's text as the
// concatenation of its span texts, so breaks are characters: U+2029 PARAGRAPH
// SEPARATOR ends every paragraph but the last of a text object (and separates
// the paragraphs of one table cell), U+2028 LINE SEPARATOR is a line break.
// Both are legal XML 1.0 characters that no XML reader normalises or treats
// as white space, each is one UTF-16 unit, and they are the separators a
// QTextDocument uses itself for paragraphs and line breaks.
inline constexpr const char* kParagraphBreak = "\xE2\x80\xA9";
inline constexpr const char* kLineBreak = "\xE2\x80\xA8";

struct Point {
  double x = 0, y = 0;
};

struct Rect {
  double x = 0, y = 0, width = 0, height = 0;
};

struct GradientStop {
  double offset = 0;  // 0..1
  std::string colour;
  double opacity = 1;
};

// Fill and stroke of a shape, already in SVG terms.
struct ShapeStyle {
  enum class Fill { None, Solid, Linear, Radial, Picture } fill = Fill::None;
  std::string fillColour = "#000000";
  double fillOpacity = 1;
  std::vector<GradientStop> stops;  // gradients
  double gradientAngle = 0;         // degrees, librevenge convention
  double radialCx = 0.5, radialCy = 0.5, radialR = 0.5;
  std::string pictureMime;   // picture fill: data URI type
  std::string pictureBase64;
  // A picture fill that repeats (a texture or a two-colour pattern): the size
  // of one tile in page units. Zero: the picture is stretched over the shape.
  double tileWidth = 0, tileHeight = 0;

  bool stroke = true;
  std::string strokeColour = "#000000";
  double strokeWidth = 1;  // page units
  double strokeOpacity = 1;
  std::vector<double> dashes;  // page units, empty for a solid line
  bool evenOdd = false;

  bool shadow = false;
  double shadowDx = 0, shadowDy = 0;
  std::string shadowColour = "#808080";
  double shadowOpacity = 1;
};

struct Span {
  std::string text;  // UTF-8, breaks as above
  std::string fontFamily;
  double fontSize = 10;  // points
  bool italic = false, bold = false, underline = false;
  std::string colour = "#000000";
  bool pageNumberField = false;
  bool pageCountField = false;  // its text is set once the pages are counted
};

struct Paragraph {
  std::string align = "left";  // left, center, right, justify
  double lineHeight = 1;       // proportional spacing, 1 = single
  double spaceAfter = 0;       // page units
  std::vector<Span> spans;
};

struct TextBox {
  Rect box;
  double rotation = 0;  // SVG degrees, clockwise
  std::string verticalAlign = "top";
  std::vector<Paragraph> paragraphs;
  // Tables: rows x columns cells, one paragraph each, row by row.
  int rows = 0, columns = 0;
  int textId = 0;  // 0 = not part of a story
};

struct Picture {
  Rect box;
  double rotation = 0;
  std::string mime;  // data URI type
  std::string base64;
};

// One drawn object. Groups hold children.
struct Item {
  enum class Kind { Path, Polygon, Polyline, Rect, Ellipse, Line, Text, Picture, Group } kind;
  ShapeStyle style;
  std::string pathData;       // Path, in page units
  std::vector<Point> points;  // Polygon, Polyline, Line
  Rect rect;                  // Rect (rx, ry below), Ellipse (bounding box)
  double rx = 0, ry = 0;
  double rotation = 0;  // Ellipse, Rect: degrees about the centre
  TextBox text;
  Picture picture;
  std::vector<Item> children;
  int stackIndex = 0;  // Text and Picture: order of the object on its page
};

struct Page {
  double width = 0, height = 0;  // page units
  std::string masterName;
  std::vector<Item> items;
};

struct DocumentModel {
  std::vector<Page> pages;
  std::vector<Page> masters;  // master pages by name (Page::masterName)
};

}  // namespace kestrel
