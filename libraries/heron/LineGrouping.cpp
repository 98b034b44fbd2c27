/*
 * Builds text blocks from loose lines by their geometry alone. Each line joins the most recently
 * started group it fits, or starts a new one, and the group's extent grows with it. Once all lines
 * are placed, each group is cut into paragraphs by line width and pitch, and each paragraph gets
 * its alignment, spacing and joined text. Widths and edges are measured against the extent of the
 * whole group, so paragraphs can only be formed after grouping is done.
 */
#include "libraries/heron/LineGrouping.h"

#include <algorithm>
#include <cmath>

namespace heron {

namespace {

using textmarks::Align;
using textmarks::LineRule;

constexpr double kSameEdge = 1.5;  // points within which edges count as one

QString textOf(const TextLine& line) {
  QString text;
  for (const TextRun& run : line.runs) text += run.text;
  return text;
}

// The width the line's first word takes, by its share of the line's letters.
double firstWordWidth(const TextLine& line) {
  const QString text = textOf(line).trimmed();
  if (text.isEmpty()) return 0;
  qsizetype end = 0;
  while (end < text.size() && !text[end].isSpace()) ++end;
  // Letters are taken as equally wide: in "The house", 90 points wide, the first word has 3 of 9
  // characters and so 30 points.
  return line.box.width() * double(end) / double(text.size());
}

// Compares the line with the group's last line for gap and size, but with the whole extent for
// overlap across, so a short last line does not keep the next one out. At 10 points the gap may
// run from -3 (boxes overlapping) to 9; sizes 10 and 16 still join, 10 and 17 do not. The group
// must not be empty.
bool joins(const std::vector<TextLine>& group, const QRectF& extent, const TextLine& line) {
  const TextLine& last = group.back();
  const double size = std::max(largestSize(last), largestSize(line));
  const double gap = line.box.top() - last.box.bottom();
  const double across = std::min(extent.right(), line.box.right()) - std::max(extent.left(), line.box.left());
  const double ratio = std::max(largestSize(last), largestSize(line)) /
                       std::min(largestSize(last), largestSize(line));
  return gap >= -0.3 * size && gap <= 0.9 * size && across > 0 && ratio <= 1.6;
}

// Measures against the first value, not between neighbours: 10, 11.5 and 8.5 pass at a tolerance
// of 1.5 although the last two lie 3 apart. An empty list passes.
bool allNear(const std::vector<double>& values, double tolerance = kSameEdge) {
  return std::all_of(values.begin(), values.end(),
                     [&](double v) { return std::abs(v - values.front()) <= tolerance; });
}

Align alignmentOf(const std::vector<const TextLine*>& lines, const QRectF& extent) {
  std::vector<double> lefts, rights, centres;
  for (const TextLine* line : lines) {
    lefts.push_back(line->box.left());
    rights.push_back(line->box.right());
    centres.push_back(line->box.center().x());
  }
  // A single line has no second edge to compare with, so it is placed against the block's extent.
  // Left is tried first, so a line that fills the block counts as left-aligned.
  if (lines.size() == 1) {
    const QRectF& box = lines.front()->box;
    if (std::abs(box.left() - extent.left()) <= kSameEdge) return Align::Left;
    if (std::abs(box.right() - extent.right()) <= kSameEdge) return Align::Right;
    if (std::abs(box.center().x() - extent.center().x()) <= kSameEdge) return Align::Center;
    return Align::Left;
  }
  // Justified lines end where their last letters do, which differ in how
  // far their ink reaches, and have wider gaps between words than the last
  // line, which is set as it comes.
  const std::vector<double> rightsButLast(rights.begin(), rights.end() - 1);
  const double size = largestSize(*lines.front());
  double gaps = 0;
  int gapCount = 0;
  for (size_t i = 0; i + 1 < lines.size(); ++i) {
    gaps += lines[i]->wordGaps;
    gapCount += lines[i]->wordGapCount;
  }
  const TextLine& last = *lines.back();
  // The last line's average gap is the yardstick for unstretched blanks. If it is a single word,
  // 0.3 of the type size stands in: at 12 points that is 3.6, so the other lines need an average
  // gap above 4.32 to count as justified.
  const double natural = last.wordGapCount ? last.wordGaps / last.wordGapCount : 0.3 * size;
  // Must come before the test for left alignment, which justified lines would pass as well.
  if (allNear(lefts) && allNear(rightsButLast, 0.25 * size) && gapCount &&
      gaps / gapCount > 1.2 * natural)
    return Align::Justify;
  if (allNear(lefts)) return Align::Left;
  if (allNear(rights)) return Align::Right;
  if (allNear(centres)) return Align::Center;
  return Align::Left;
}

TextBlock blockOf(const std::vector<TextLine>& lines, const QRectF& extent) {
  TextBlock block;
  std::vector<std::vector<const TextLine*>> paragraphs{{&lines.front()}};
  for (size_t i = 1; i < lines.size(); ++i) {
    const TextLine& previous = lines[i - 1];
    const TextLine& line = lines[i];
    const double size = largestSize(line);
    // Would the next first word have fitted? In a block 200 wide at 10 points, a line of 150 and a
    // word of 30 need 183, less than 198.5, so the break was deliberate and a paragraph ends. A
    // word of 50 needs 203, so the text runs on.
    const bool fits = previous.box.width() + 0.3 * size + firstWordWidth(line) < extent.width() - kSameEdge;
    const double pitch = line.box.top() - previous.box.top();
    const std::vector<const TextLine*>& current = paragraphs.back();
    const double lastPitch =
        current.size() >= 2 ? current.back()->box.top() - current[current.size() - 2]->box.top() : pitch;
    // emplace_back may move the vector's contents and leave `current` dangling, so lastPitch has
    // to be worked out before this.
    if (fits || pitch > 1.3 * lastPitch)
      paragraphs.emplace_back();
    paragraphs.back().push_back(&line);
  }
  const TextLine* before = nullptr;
  for (const std::vector<const TextLine*>& lineGroup : paragraphs) {
    Paragraph paragraph;
    paragraph.format.align = alignmentOf(lineGroup, extent);
    if (lineGroup.size() >= 2) {
      paragraph.format.rule = LineRule::Exact;
      // The average pitch: tops at 100, 112 and 124.6 give 24.6 / 2 = 12.3.
      paragraph.format.spacing =
          (lineGroup.back()->box.top() - lineGroup.front()->box.top()) / double(lineGroup.size() - 1);
    }
    // A fifth of the type size is taken off the gap, and the result never goes below zero: a gap
    // of 8 after a 10 point line leaves 6.
    if (before)
      paragraph.format.spaceBefore =
          std::max(0.0, lineGroup.front()->box.top() - before->box.bottom() - 0.2 * largestSize(*before));
    for (const TextLine* line : lineGroup) {
      // The blank takes its format from the last run, so joinsWithoutBlank has to be true while
      // there are no runs yet.
      if (!joinsWithoutBlank(paragraph.runs)) appendText(paragraph.runs, QStringLiteral(" "), paragraph.runs.back().format);
      for (const TextRun& run : line->runs) appendText(paragraph.runs, run.text, run.format);
    }
    before = lineGroup.back();
    block.paragraphs.push_back(std::move(paragraph));
  }
  // Room for fonts whose letters come out a little wider, on the side the
  // text grows to.
  const double slack = std::max(2.0, 0.03 * extent.width());
  block.box = extent;
  switch (block.paragraphs.front().format.align) {
    case Align::Left: block.box.setRight(extent.right() + slack); break;
    case Align::Right: block.box.setLeft(extent.left() - slack); break;
    default: block.box.adjust(-slack / 2, 0, slack / 2, 0); break;
  }
  block.box.setBottom(extent.bottom() + 0.25 * lines.back().box.height());
  return block;
}

}  // namespace

std::vector<TextBlock> LineGrouping::blocks(std::vector<TextLine> lines) {
  struct Group {
    std::vector<TextLine> lines;
    QRectF extent;
  };
  std::vector<Group> groups;
  // Searched from the newest group back, so when several groups would accept the line, the one
  // started last gets it.
  for (TextLine& line : lines) {
    // The latest group the line goes on; only groups still open below are looked at.
    auto group = std::find_if(groups.rbegin(), groups.rend(), [&](const Group& g) {
      return joins(g.lines, g.extent, line);
    });
    if (group == groups.rend()) {
      groups.push_back({{}, line.box});
      groups.back().lines.push_back(std::move(line));
      continue;
    }
    // The extent must include this line before the next one is tested, as joins measures overlap
    // against it.
    group->extent |= line.box;
    group->lines.push_back(std::move(line));
  }
  std::vector<TextBlock> blocks;
  for (const Group& group : groups) blocks.push_back(blockOf(group.lines, group.extent));
  return blocks;
}

}  // namespace heron
