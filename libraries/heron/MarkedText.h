// Gives the characters of a page to the text blocks that the PDF writer
// noted in it (TextBlockMarks.h): each character goes to the laid-out line
// its centre lies on, and each block becomes its paragraphs, their lines
// joined in layout order. Characters on lines the block cut off are dropped,
// as the page does not show them; characters off every noted line are left
// to the caller.
#pragma once

#include "libraries/common/TextBlockMarks.h"
#include "libraries/heron/PageContent.h"

#include <vector>

namespace heron {

class MarkedText {
 public:
  explicit MarkedText(std::vector<textmarks::MarkedBlock> blocks);

  // Takes the character `c` whose box on the page is `box`: true when it
  // lies on a line of a noted block (a blank without a box goes with the
  // character before it when that was taken).
  bool take(char32_t c, const QRectF& box, const TextFormat& format);

  // The blocks that received text, in the order they were noted.
  std::vector<TextBlock> blocks() const;

 private:
  struct Placed {
    double x;  // along the line, in the block's frame
    char32_t c;
    TextFormat format;
  };
  struct Block {
    textmarks::MarkedBlock marks;
    double cosine = 1;   // of the block's turn
    double sine = 0;
    QRectF extent;       // the box and all its lines, in the block's frame
    std::vector<std::vector<Placed>> lines;
  };

  // `point` on the page in `block`'s frame.
  static QPointF inBlock(const Block& block, const QPointF& point);

  std::vector<Block> blocks_;
  // Where the last character went; block -1 when it was not taken.
  int lastBlock_ = -1;
  int lastLine_ = -1;
  double lastX_ = 0;
};

}  // namespace heron
