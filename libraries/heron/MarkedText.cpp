/*
 * Sorts page characters into the lines of noted blocks and reads them back as paragraphs. The
 * constructor prepares each block's turn and reach; take() is then called for each character in
 * page order, since a blank without a box depends on where the character before it went. Positions
 * are turned into the block's own frame, where lines run along x, so turned blocks need no special
 * handling later. blocks() works on copies and leaves the collected characters as they are.
 */
#include "libraries/heron/MarkedText.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace heron {

namespace {

// How far (points) a character's centre may lie outside its line's box.
constexpr double kReach = 2;

bool isBlank(char32_t c) { return QChar::isSpace(c); }

QString textOf(char32_t c) { return QString::fromUcs4(&c, 1); }

}  // namespace

MarkedText::MarkedText(std::vector<textmarks::MarkedBlock> blocks) {
  for (textmarks::MarkedBlock& marks : blocks) {
    Block block;
    const double radians = marks.degrees * M_PI / 180;
    block.cosine = std::cos(radians);
    block.sine = std::sin(radians);
    block.extent = QRectF(QPointF(0, 0), marks.box.size());
    // Lines can reach beyond the box, so the extent covers them too; otherwise the quick test in
    // take() would turn their characters away.
    for (const textmarks::MarkedLine& line : marks.lines) block.extent |= line.box;
    block.extent.adjust(-kReach, -kReach, kReach, kReach);
    // Kept parallel to marks.lines: the same index names a line and its characters.
    block.lines.resize(marks.lines.size());
    block.marks = std::move(marks);
    blocks_.push_back(std::move(block));
  }
}

QPointF MarkedText::inBlock(const Block& block, const QPointF& point) {
  // Turned back about the box's centre (y points down: the turn is clockwise).
  const QPointF d = point - block.marks.box.center();
  // For a block 100 by 20 turned by 90 degrees, a point 30 below the centre has d = (0, 30), which
  // turns to (30, 0) and, measured from the top left corner, becomes (80, 10).
  return QPointF(d.x() * block.cosine + d.y() * block.sine, -d.x() * block.sine + d.y() * block.cosine) +
         QPointF(block.marks.box.width() / 2, block.marks.box.height() / 2);
}

bool MarkedText::take(char32_t c, const QRectF& box, const TextFormat& format) {
  // A line end forgets the last place, so a boxless blank after it is not added to the line
  // before.
  if (c == U'\n' || c == U'\r') {
    lastBlock_ = -1;
    return false;
  }
  if (!box.isValid()) {
    if (!isBlank(c) || lastBlock_ < 0) return false;
    // It gets the same x as the character before it; the stable sort in blocks() then keeps it
    // right behind.
    blocks_[size_t(lastBlock_)].lines[size_t(lastLine_)].push_back({lastX_, c, format});
    return true;
  }
  // The line whose middle lies nearest the centre, among those it lies on;
  // lines of blocks turned as the letter is come first (a letter is higher
  // than wide along its line), for blocks turned another way that overlap.
  int bestBlock = -1, bestLine = -1;
  double bestDistance = std::numeric_limits<double>::max();
  bool bestAlong = false;
  QPointF bestAt;
  for (size_t b = 0; b < blocks_.size(); ++b) {
    const Block& block = blocks_[b];
    const QPointF at = inBlock(block, box.center());
    if (!block.extent.contains(at)) continue;
    const double across = box.width() * std::abs(block.sine) + box.height() * std::abs(block.cosine);
    const double along = box.width() * std::abs(block.cosine) + box.height() * std::abs(block.sine);
    // For an upright block, across is the letter's height and along its width: a letter 5 wide and
    // 10 high gives 10 >= 4 and matches. Against a block turned by 90 degrees the two swap, and 5
    // >= 8 fails. The factor 0.8 lets somewhat wide letters through.
    const bool turnedAsLetter = across >= 0.8 * along;
    if (bestAlong && !turnedAsLetter) continue;
    for (size_t l = 0; l < block.marks.lines.size(); ++l) {
      const QRectF& line = block.marks.lines[l].box;
      if (!line.adjusted(-kReach, -kReach, kReach, kReach).contains(at)) continue;
      const double distance = std::abs(at.y() - line.center().y());
      // The first line from a block turned like the letter replaces any earlier find, however near
      // that was. From then on only such blocks compete, by distance, and on a tie the earlier
      // line stays.
      if ((turnedAsLetter && !bestAlong) || distance < bestDistance) {
        bestAlong = turnedAsLetter;
        bestDistance = distance;
        bestBlock = int(b);
        bestLine = int(l);
        bestAt = at;
      }
    }
  }
  lastBlock_ = bestBlock;
  if (bestBlock < 0) return false;
  lastLine_ = bestLine;
  lastX_ = bestAt.x();
  // Lines that are not shown collect characters as well, so the caller does not treat these as
  // left over; blocks() passes over them.
  blocks_[size_t(bestBlock)].lines[size_t(bestLine)].push_back({bestAt.x(), c, format});
  return true;
}

std::vector<TextBlock> MarkedText::blocks() const {
  std::vector<TextBlock> result;
  for (const Block& block : blocks_) {
    TextBlock out;
    out.box = block.marks.box;
    out.degrees = block.marks.degrees;
    out.cell = block.marks.cell;
    std::vector<bool> shownParagraph(block.marks.paragraphs.size(), false);
    for (const textmarks::MarkedLine& line : block.marks.lines)
      if (line.shown) shownParagraph[size_t(line.paragraph)] = true;
    // Paragraphs without a shown line are left out, so the numbers shift: if the middle one of
    // three is hidden, the indexes are 0, -1, 1.
    std::vector<int> outIndex(block.marks.paragraphs.size(), -1);
    for (size_t p = 0; p < block.marks.paragraphs.size(); ++p) {
      if (!shownParagraph[p]) continue;
      outIndex[p] = int(out.paragraphs.size());
      out.paragraphs.push_back({block.marks.paragraphs[p], {}});
    }
    bool ink = false;
    bool firstShown = true;
    for (size_t l = 0; l < block.marks.lines.size(); ++l) {
      const textmarks::MarkedLine& line = block.marks.lines[l];
      if (!line.shown) continue;
      if (firstShown) out.insets.setTop(std::max(0.0, line.box.top()));
      firstShown = false;
      std::vector<Placed> placed = block.lines[l];
      // Characters may arrive in an order other than that along the line, so position decides.
      std::stable_sort(placed.begin(), placed.end(),
                       [](const Placed& a, const Placed& b) { return a.x < b.x; });
      while (!placed.empty() && isBlank(placed.back().c)) placed.pop_back();
      auto first = std::find_if(placed.begin(), placed.end(), [](const Placed& p) { return !isBlank(p.c); });
      std::vector<TextRun>& runs = out.paragraphs[size_t(outIndex[size_t(line.paragraph)])].runs;
      // Blanks at both ends of a line are dropped, and a single one is put between joined lines
      // where needed.
      if (first != placed.end() && !joinsWithoutBlank(runs)) appendText(runs, QStringLiteral(" "), runs.back().format);
      for (auto it = first; it != placed.end(); ++it) {
        appendText(runs, textOf(it->c), it->format);
        ink = true;
      }
      if (line.breakAfter && !runs.empty()) appendText(runs, QStringLiteral("\n"), runs.back().format);
    }
    // A block that got no character other than blanks on its shown lines is left out.
    if (ink) result.push_back(std::move(out));
  }
  return result;
}

}  // namespace heron
