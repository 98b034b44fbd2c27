// What the PDF writer tells the Office export about the text it drew: per
// page, its text blocks with their boxes and turns, their paragraphs with
// alignment and spacing, and where each laid-out line lies. Kept as the
// page's private application data (its /PieceInfo entry "Quillmark"), which
// readers and printers ignore; the glyphs themselves carry the text.
//
// Lengths are points. A block's box is the upright box its text is laid out
// in, from the page's top-left corner; the block is drawn turned clockwise by
// `degrees` about the box's centre. Line boxes are in the block's own upright
// frame, from the box's top-left corner.
#pragma once

#include <QRectF>

#include <vector>

class QPDFPageObjectHelper;

namespace textmarks {

enum class Align { Left, Center, Right, Justify };

// How far apart the lines of a paragraph are.
enum class LineRule { Single, Proportional, Exact, AtLeast };

struct MarkedParagraph {
  Align align = Align::Left;
  LineRule rule = LineRule::Single;
  double spacing = 0;  // percent for Proportional, points for Exact and AtLeast
  double spaceBefore = 0;
  double spaceAfter = 0;

  bool operator==(const MarkedParagraph&) const = default;
};

struct MarkedLine {
  int paragraph = 0;       // index into the block's paragraphs
  QRectF box;              // in the block's frame
  bool shown = true;       // inside the box, at least in part
  bool breakAfter = false; // ends at a line break inside its paragraph

  bool operator==(const MarkedLine&) const = default;
};

// The cell of a table a block was laid out in: (row, column) of a table of
// rows x columns cells, `table` telling the page's tables apart; -1 when the
// block is no cell.
struct MarkedCell {
  int table = -1;
  int row = 0;
  int column = 0;
  int rows = 0;
  int columns = 0;

  // A cell inside its table, of a table of at most 10000 x 10000 cells.
  bool valid() const {
    return table >= 0 && rows >= 1 && columns >= 1 && rows <= 10000 && columns <= 10000 && row >= 0 &&
           row < rows && column >= 0 && column < columns;
  }
  bool operator==(const MarkedCell&) const = default;
};

struct MarkedBlock {
  QRectF box;
  int degrees = 0;  // clockwise, 0 to 359
  std::vector<MarkedParagraph> paragraphs;
  std::vector<MarkedLine> lines;  // in layout order
  MarkedCell cell;

  bool operator==(const MarkedBlock&) const = default;
};

// Stores `blocks` in `page` (replacing what was there). May throw qpdf's
// exceptions.
void write(QPDFPageObjectHelper& page, const std::vector<MarkedBlock>& blocks);

// The blocks stored in `page`; none when it has no such data or the data is
// not as write() leaves it. Never throws.
std::vector<MarkedBlock> read(QPDFPageObjectHelper& page);

}  // namespace textmarks
