// Tables: one text object whose paragraphs are its cells, row by row; each
// cell with text is laid out in its own box and gets its own text block.
// The cells' spans are then flattened (without vertical alignment) so that
// plain SVG renderers show them.
#include "pagemodel/NumberRules.h"
#include "pagemodel/PageDocument.h"
#include "pagemodel/Vocabulary.h"
#include "engines/records.h"

#include <QTextDocument>
#include <QVariant>

#include <cmath>

namespace pagemodel {

bool PageDocument::readTableSize(Node* textObject) {
  tableRows_ = readInteger(attribute(textObject, svg::kRowNum));
  tableColumns_ = readInteger(attribute(textObject, svg::kColNum));
  return tableRows_ > 0 && tableColumns_ > 0;
}

Box PageDocument::cellBox(const Box& table, int rows, int columns, int row, int column) {
  if (rows <= 0 || columns <= 0) return {};
  const int w = (table.right - table.left - columns - 1) / columns;
  const int h = (table.bottom - table.top - rows - 1) / rows;
  const int x = table.left + column * w + (column + 1);
  const int y = table.top + row * h + (row + 1);
  return {x, y, x + w, y + h};
}

void PageDocument::layoutTable(Node* textElement, int pageNumber, int tableIndex, PageObjects& objects) {
  Node* textObject = firstElement(textElement, svg::kTextObject);
  const Box box = readBox(textObject);
  const QString plain = readTextObject(textElement);
  const int count = static_cast<int>(paragraphs_.size());
  const char* atIndex = attribute(textElement, svg::kAtIndex);

  for (int r = 0; r < tableRows_; ++r) {
    for (int c = 0; c < tableColumns_; ++c) {
      const int index = r * tableColumns_ + c;
      if (index >= count) break;
      TextParagraph& cell = *paragraphs_[static_cast<size_t>(index)];
      const QString text = plain.mid(cell.start, cell.length);
      if (holdsOnlyBreaks(text)) continue;

      const Box cellArea = cellBox(box, tableRows_, tableColumns_, r, c);
      openMeasuringText(cellArea, text);
      for (TextSpan& span : cell.spans) span.start -= cell.start;
      cell.start = 0;

      applyFormats(measuring_->text(), false, index);
      const int reductions = shrinkToFit(measuring_->text(), false, index, cellArea);
      measureLines();
      buildLineRanges();
      splitSpansAtLines(cell);
      writeSpanTexts(cell);
      writeSpanPositions(cell, false, 0, pageNumber);

      PageObject block = newTextBlock(cellArea, pageNumber, atIndex);
      block.text->setText(text);
      applyFormats(*block.text, true, index);
      shrinkToFit(*block.text, true, index, cellArea, kMaxReductions - reductions);
      block.text->document()->setProperty(
          QM_TABLE_CELL_PROPERTY, QVariant::fromValue(QList<int>{tableIndex, r, c, tableRows_, tableColumns_}));
      objects.push_back(std::move(block));
    }
  }

  // Plain SVG renderers show no text inside svg:paragraph elements: the
  // laid-out cells are flattened like ordinary text objects. Paragraphs
  // beyond the last cell were not laid out and have no place to be shown.
  const size_t cells = static_cast<size_t>(tableRows_) * static_cast<size_t>(tableColumns_);
  while (paragraphs_.size() > cells) {
    deleteNode(paragraphs_.back()->element);
    paragraphs_.pop_back();
  }
  flattenTextObject(textElement, textObject);
}

}  // namespace pagemodel
