// Rebuilds the tables of a page from the text blocks the PDF writer noted as
// table cells: the blocks of one table become a Table when they lie on one
// grid of equal cells as a table lays them out. Blocks that were moved off
// the grid, turned, or that claim a cell twice stay text blocks.
#pragma once

#include "libraries/heron/PageContent.h"

#include <vector>

namespace heron {

// Moves the blocks of every table found out of `blocks` into the tables
// returned, in the order their first cells came.
std::vector<Table> takeTables(std::vector<TextBlock>& blocks);

}  // namespace heron
