// Table cell borders and backgrounds. librevenge gives a cell's borders as fo:border (every
// side) and fo:border-left / -top / -right / -bottom, each a CSS-like value
// "<width> <style> <colour>" such as "0.0139in solid #000000". The page
// documents draw them as lines outside the text objects, so that they stay
// in the page's background like every other shape. A cell's background
// (fo:background-color) is a filled rectangle under the table.
#pragma once

#include "PageModel.h"
#include "PropertyAdapter.h"

#include <optional>
#include <string>
#include <vector>

namespace kestrel {

// One cell of the grid and its border strokes; a merged cell covers
// `rows` x `columns` grid cells from its top left.
struct CellFrame {
  int row = 0, column = 0;
  int rows = 1, columns = 1;
  std::optional<ShapeStyle> left, top, right, bottom;
  std::optional<std::string> background;  // "#rrggbb"
};

// A border value as a stroke (page units, `dpi` for its width); nullopt for
// "none", "hidden", a zero width or a value that is no border.
std::optional<ShapeStyle> readBorder(const std::string& value, double dpi);

// The cell's borders and background from its properties into `cell`.
void readCellFrame(const PropertyAdapter& props, CellFrame& cell);

// The border lines of the cells of a table whose top left is `origin`, side
// by side along the cells' outer edges. Cells outside the grid are clipped
// to it.
std::vector<Item> tableBorderLines(Point origin, const std::vector<double>& columnWidths,
                                   const std::vector<double>& rowHeights, const std::vector<CellFrame>& cells);

// The backgrounds of the cells that have one, on the same grid, as filled
// rectangles without a stroke.
std::vector<Item> tableCellBackgrounds(Point origin, const std::vector<double>& columnWidths,
                                       const std::vector<double>& rowHeights, const std::vector<CellFrame>& cells);

}  // namespace kestrel
