/*
 * Gathers text blocks marked as cells of the same table into Table grids and takes them out of the
 * list of free blocks. takeTables groups the blocks by table id, and tableOf fits an even grid to
 * each group. A group that does not fit is left whole among the blocks, so its text is kept as
 * ordinary text.
 */
#include "libraries/heron/TableGrouping.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace heron {

namespace {

// How far (points) a cell may lie from its place on the grid: the grid
// leaves a line's width between cells.
constexpr double kSlack = 3;

// The distance from one cell to the next along an axis, from the blocks'
// starts at their indices; the size of a cell when all share one index.
double pitch(const std::vector<const TextBlock*>& blocks, bool across) {
  // Needs at least one block. With column 0 starting at 100 and column 3 at 250 the pitch is 150 /
  // 3 = 50, so gaps in the columns do no harm.
  auto index = [across](const TextBlock* b) { return across ? b->cell.column : b->cell.row; };
  auto start = [across](const TextBlock* b) { return across ? b->box.left() : b->box.top(); };
  const auto [low, high] = std::minmax_element(
      blocks.begin(), blocks.end(), [&](const TextBlock* a, const TextBlock* b) { return index(a) < index(b); });
  if (index(*low) == index(*high))
    return across ? (*low)->box.width() : (*low)->box.height();
  return (start(*high) - start(*low)) / (index(*high) - index(*low));
}

std::optional<Table> tableOf(const std::vector<const TextBlock*>& blocks) {
  const textmarks::MarkedCell& first = blocks.front()->cell;
  const double dx = pitch(blocks, true);
  const double dy = pitch(blocks, false);
  // Written as a negation so that NaN is turned down too.
  if (!(dx > 0) || !(dy > 0)) return std::nullopt;
  double left = 0, top = 0;
  // Each block votes for the grid's corner: column 2 at 200 with a pitch of 50 says 100. The mean
  // evens out small offsets.
  for (const TextBlock* b : blocks) {
    left += b->box.left() - b->cell.column * dx;
    top += b->box.top() - b->cell.row * dy;
  }
  left /= double(blocks.size());
  top /= double(blocks.size());

  Table table;
  table.rows = first.rows;
  table.columns = first.columns;
  table.box = QRectF(left, top, dx * first.columns, dy * first.rows);
  table.cells.resize(size_t(first.rows) * size_t(first.columns));
  for (const TextBlock* b : blocks) {
    const textmarks::MarkedCell& c = b->cell;
    std::optional<TextBlock>& slot = table.cells[size_t(c.row) * size_t(c.columns) + size_t(c.column)];
    const bool onGrid = b->degrees == 0 && c.rows == first.rows && c.columns == first.columns &&
                        std::abs(b->box.left() - (left + c.column * dx)) <= kSlack &&
                        std::abs(b->box.top() - (top + c.row * dy)) <= kSlack &&
                        std::abs(b->box.width() - dx) <= kSlack && std::abs(b->box.height() - dy) <= kSlack;
    // One stray or turned block, or a second one for the same cell, rejects the whole table.
    if (!onGrid || slot) return std::nullopt;
    slot = *b;
  }
  return table;
}

}  // namespace

std::vector<Table> takeTables(std::vector<TextBlock>& blocks) {
  std::map<int, std::vector<const TextBlock*>> byTable;
  // Keeps tables in order of first appearance; the map would sort them by id.
  std::vector<int> order;
  for (const TextBlock& block : blocks) {
    if (block.cell.table < 0) continue;
    auto& cells = byTable[block.cell.table];
    if (cells.empty()) order.push_back(block.cell.table);
    cells.push_back(&block);
  }
  std::vector<Table> tables;
  std::vector<int> taken;
  for (int id : order) {
    std::optional<Table> table = tableOf(byTable[id]);
    if (!table) continue;
    tables.push_back(std::move(*table));
    taken.push_back(id);
  }
  // Done last, because byTable points into blocks.
  std::erase_if(blocks, [&taken](const TextBlock& b) {
    return b.cell.table >= 0 && std::find(taken.begin(), taken.end(), b.cell.table) != taken.end();
  });
  return tables;
}

}  // namespace heron
