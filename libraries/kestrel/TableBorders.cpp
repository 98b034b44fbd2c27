/*
 * Turns the border and background properties of table cells into drawing items. readCellFrame
 * stores one cell's strokes and fill colour in a CellFrame, using readBorder to parse each border
 * value. tableBorderLines and tableCellBackgrounds then lay the same grid over the column widths
 * and row heights and turn the cells into lines or rectangles. The two results are separate lists,
 * so the caller decides their order.
 */
#include "TableBorders.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>

namespace kestrel {

std::optional<ShapeStyle> readBorder(const std::string& value, double dpi) {
  ShapeStyle s;
  s.fill = ShapeStyle::Fill::None;
  s.stroke = true;
  s.strokeWidth = 1;  // a border without a width is a hairline
  std::string style = "solid";
  bool any = false;
  std::istringstream tokens(value);
  // The parts may come in any order, each told apart by its first character; a later part of the
  // same sort replaces an earlier one.
  for (std::string token; tokens >> token;) {
    std::string lower = token;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lower[0] == '#') {
      // A colour of another form, such as #ccc, still counts as a border but leaves the stroke's
      // default colour.
      if (lower.size() == 7 && std::all_of(lower.begin() + 1, lower.end(), [](unsigned char c) {
            return std::isxdigit(c);
          }))
        s.strokeColour = lower;
      any = true;
    } else if (std::isdigit(static_cast<unsigned char>(lower[0])) || lower[0] == '.') {
      char* end = nullptr;
      const double number = std::strtod(lower.c_str(), &end);
      const std::string unit(end);
      double inches;
      // A bare number counts as inches, and a part with an unknown unit is ignored. At 96 dpi,
      // 0.0139in gives a width of 1.3344.
      if (unit == "in" || unit.empty()) inches = number;
      else if (unit == "pt") inches = number / 72;
      else if (unit == "cm") inches = number / 2.54;
      else if (unit == "mm") inches = number / 25.4;
      else if (unit == "px") inches = number / 96;
      else if (unit == "pc") inches = number / 6;
      else continue;
      if (!(number > 0)) return std::nullopt;
      s.strokeWidth = inches * dpi;
      any = true;
    } else {
      style = lower;
      any = true;
    }
  }
  if (!any || style == "none" || style == "hidden") return std::nullopt;
  // Dash lengths wait until here because the width may come after the style: "dashed 2px" at 96
  // dpi gives dashes of 6 with gaps of 4.
  if (style == "dashed") s.dashes = {3 * s.strokeWidth, 2 * s.strokeWidth};
  if (style == "dotted") s.dashes = {s.strokeWidth, s.strokeWidth};
  return s;
}

void readCellFrame(const PropertyAdapter& props, CellFrame& cell) {
  cell.background = props.colour("fo:background-color");
  // fo:border has to be read first, since the single sides below overwrite it: a fo:border-left of
  // "none" removes the left stroke that fo:border set.
  if (const auto all = props.text("fo:border")) {
    const auto stroke = readBorder(*all, props.dpiX());
    cell.left = cell.top = cell.right = cell.bottom = stroke;
  }
  const struct {
    const char* key;
    std::optional<ShapeStyle> CellFrame::*side;
    double dpi;
  } sides[] = {{"fo:border-left", &CellFrame::left, props.dpiX()},
               {"fo:border-right", &CellFrame::right, props.dpiX()},
               {"fo:border-top", &CellFrame::top, props.dpiY()},
               {"fo:border-bottom", &CellFrame::bottom, props.dpiY()}};
  for (const auto& side : sides)
    if (const auto value = props.text(side.key)) cell.*side.side = readBorder(*value, side.dpi);
}

namespace {

// The grid of a table: where each column and row begins and ends.
class TableGrid {
 public:
  TableGrid(Point origin, const std::vector<double>& columnWidths, const std::vector<double>& rowHeights)
      : xs_(edges(origin.x, columnWidths)), ys_(edges(origin.y, rowHeights)) {}

  // The box a cell covers, clipped to the grid; nullopt for a cell outside it.
  std::optional<Rect> cellBox(const CellFrame& cell) const {
    const int columns = static_cast<int>(xs_.size()) - 1, rows = static_cast<int>(ys_.size()) - 1;
    // Without column widths or row heights the count is 0 and no cell passes.
    if (cell.row < 0 || cell.column < 0 || cell.row >= rows || cell.column >= columns) return std::nullopt;
    // A span below 1 counts as 1, and one that runs past the grid ends at its far edge: in three
    // columns, column 2 with span 4 ends at edge 3.
    const int lastColumn = std::min(columns, cell.column + std::max(cell.columns, 1));
    const int lastRow = std::min(rows, cell.row + std::max(cell.rows, 1));
    return Rect{xs_[cell.column], ys_[cell.row], xs_[lastColumn] - xs_[cell.column], ys_[lastRow] - ys_[cell.row]};
  }

 private:
  // edges[i] is the left (top) of column (row) i, and the last the far edge.
  static std::vector<double> edges(double start, const std::vector<double>& sizes) {
    std::vector<double> e{start};
    // A negative size counts as 0, so the edges never run backwards: start 10 with sizes 20, -5,
    // 30 gives 10, 30, 30, 60.
    for (double size : sizes) e.push_back(e.back() + std::max(size, 0.0));
    return e;
  }

  std::vector<double> xs_, ys_;
};

}  // namespace

std::vector<Item> tableBorderLines(Point origin, const std::vector<double>& columnWidths,
                                   const std::vector<double>& rowHeights, const std::vector<CellFrame>& cells) {
  const TableGrid grid(origin, columnWidths, rowHeights);
  std::vector<Item> lines;
  const auto add = [&](const std::optional<ShapeStyle>& stroke, Point a, Point b) {
    if (!stroke) return;
    Item line{};
    line.kind = Item::Kind::Line;
    line.style = *stroke;
    line.points = {a, b};
    lines.push_back(std::move(line));
  };
  // Neighbours are not compared: when two cells both have a stroke on their common edge, it gets a
  // line from each.
  for (const CellFrame& cell : cells) {
    const std::optional<Rect> box = grid.cellBox(cell);
    if (!box) continue;
    const double l = box->x, r = box->x + box->width, t = box->y, b = box->y + box->height;
    add(cell.top, {l, t}, {r, t});
    add(cell.right, {r, t}, {r, b});
    add(cell.bottom, {l, b}, {r, b});
    add(cell.left, {l, t}, {l, b});
  }
  return lines;
}

std::vector<Item> tableCellBackgrounds(Point origin, const std::vector<double>& columnWidths,
                                       const std::vector<double>& rowHeights, const std::vector<CellFrame>& cells) {
  const TableGrid grid(origin, columnWidths, rowHeights);
  std::vector<Item> fills;
  for (const CellFrame& cell : cells) {
    const std::optional<Rect> box = grid.cellBox(cell);
    if (!cell.background || !box) continue;
    Item fill{};
    fill.kind = Item::Kind::Rect;
    fill.rect = *box;
    fill.style.fill = ShapeStyle::Fill::Solid;
    fill.style.fillColour = *cell.background;
    // The outline is left to tableBorderLines.
    fill.style.stroke = false;
    fills.push_back(std::move(fill));
  }
  return fills;
}

}  // namespace kestrel
