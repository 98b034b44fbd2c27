// What libheron takes from a PDF page: the plain model the Word and
// PowerPoint writers work from. Lengths are points, positions points from
// the page's top-left corner.
#pragma once

#include "libraries/common/TextBlockMarks.h"

#include <QByteArray>
#include <QMarginsF>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace heron {

// One format of text.
struct TextFormat {
  QString family;  // as word processors name it, e.g. "Arial"
  double size = 0; // points
  bool bold = false;
  bool italic = false;
  bool underline = false;
  uint32_t rgb = 0;  // 0xRRGGBB

  bool operator==(const TextFormat&) const = default;
};

struct TextRun {
  QString text;
  TextFormat format;
};

// Appends `text` in `format` to `runs`, to the last run when it has that format.
inline void appendText(std::vector<TextRun>& runs, const QString& text, const TextFormat& format) {
  if (runs.empty() || !(runs.back().format == format)) runs.push_back({QString(), format});
  runs.back().text += text;
}

// A line of text as the PDF places it: its box and its runs, in order.
struct TextLine {
  QRectF box;
  std::vector<TextRun> runs;
  // The gaps between its words, summed: justified lines have wider ones.
  double wordGaps = 0;
  int wordGapCount = 0;
};

// The largest font size of the line, at least 1.
inline double largestSize(const TextLine& line) {
  double size = 1;
  for (const TextRun& run : line.runs) size = std::max(size, run.format.size);
  return size;
}

// Whether the next line of a paragraph follows `runs` without a blank: at
// its start, after a blank or line break, and after a hyphen (the word goes on).
inline bool joinsWithoutBlank(const std::vector<TextRun>& runs) {
  if (runs.empty() || runs.back().text.isEmpty()) return true;
  const QChar last = runs.back().text.back();
  return last.isSpace() || last == QLatin1Char('-') || last == QChar(0x2010) || last == QChar(0x00AD);
}

// A paragraph: its runs in reading order, a line break inside it written as
// '\n'; its alignment and spacing.
struct Paragraph {
  textmarks::MarkedParagraph format;
  std::vector<TextRun> runs;
};

// A text block: one box holding its paragraphs. `box` is upright, the block
// is shown turned clockwise by `degrees` about its centre; `insets` keep the
// text from the box's edges.
struct TextBlock {
  QRectF box;
  int degrees = 0;
  QMarginsF insets;
  std::vector<Paragraph> paragraphs;
  textmarks::MarkedCell cell;  // the table cell it was laid out in, if any
};

// A table rebuilt from the text blocks of its cells: a grid of rows x
// columns equal cells at the upright `box`. A cell without text holds no
// block.
struct Table {
  QRectF box;
  int rows = 0;
  int columns = 0;
  std::vector<std::optional<TextBlock>> cells;  // row by row

  const std::optional<TextBlock>& cell(int row, int column) const {
    return cells[size_t(row) * size_t(columns) + size_t(column)];
  }
};

// A picture of the page, as PNG, with its area on the page.
struct Picture {
  QRectF area;
  QSize pixelSize;
  QByteArray png;
  // The page's vector drawings rendered as one picture of the whole page:
  // written behind everything else on the page, before its other pictures.
  bool backdrop = false;
};

struct PageContent {
  QSizeF size;
  std::vector<TextBlock> blocks;  // in reading order
  std::vector<Table> tables;
  std::vector<Picture> pictures;
};

// The page's pictures in the order they are placed, bottom first: its
// backdrop before the others, which keep their order.
inline std::vector<const Picture*> picturesInPlacingOrder(const PageContent& page) {
  std::vector<const Picture*> ordered;
  for (const Picture& picture : page.pictures)
    if (picture.backdrop) ordered.push_back(&picture);
  for (const Picture& picture : page.pictures)
    if (!picture.backdrop) ordered.push_back(&picture);
  return ordered;
}

}  // namespace heron
