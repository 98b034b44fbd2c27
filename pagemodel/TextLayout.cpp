// Text layout written back: the measuring view's lines and positions become
// the spans' texts and positions in the page document.
#include "pagemodel/NumberRules.h"
#include "pagemodel/PageDocument.h"
#include "pagemodel/Vocabulary.h"
#include "platform/Text.h"
#include "platform/richtext/TextFormat.h"
#include "platform/richtext/TextBox.h"

#include <QChar>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace pagemodel {

PageObject PageDocument::newTextBlock(const Box& box, int pageNumber, const char* atIndex) {
  // Made without a scene: the controller puts it on the page panel.
  PageObject block = pagemodel::newTextBlock({box.left, box.top, box.right, box.bottom});
  block.pageNumber = pageNumber;
  if (atIndex) block.objectIndex = readInteger(atIndex);
  return block;
}

namespace {

constexpr int kPageNumberReach = 60;  // page units from the line middle

// Breaks as a text can hold them: line feed and carriage return, and the
// paragraph and line separators page documents use.
bool isBreak(QChar c) {
  const char16_t u = c.unicode();
  return u == u'\n' || u == u'\r' || u == 0x2028 || u == 0x2029;
}

}  // namespace

bool holdsOnlyBreaks(const QString& text) {
  return std::all_of(text.begin(), text.end(), isBreak);
}

void PageDocument::openMeasuringText(const Box& box, const QString& text) {
  measuring_.reset();
  measuring_ = std::make_unique<MeasuringText>(box, text);
}

void PageDocument::applyFormats(richtext::TextBox& target, bool textBlock, int paragraph) {
  const int first = paragraph < 0 ? 0 : paragraph;
  const int last = paragraph < 0 ? static_cast<int>(paragraphs_.size()) - 1 : paragraph;
  for (int p = first; p <= last && p < static_cast<int>(paragraphs_.size()); ++p) {
    const TextParagraph& para = *paragraphs_[static_cast<size_t>(p)];
    target.selectRange(para.start, para.length);
    target.setAlignment(para.alignment);
    target.collapseSelection();
    for (const TextSpan& span : para.spans) {
      const QTextCharFormat font =
          richtext::fontFormat(platform::fromUtf8(span.fontFamily.c_str()), roundFontSize(span.fontSize),
                               {.bold = span.bold, .italic = span.italic});
      target.selectRange(span.start, span.length);
      target.setCharFormat(font, true);
      target.collapseSelection();
    }
    if (!textBlock) continue;
    for (const TextSpan& span : para.spans) {
      if (!span.colour.isValid()) continue;
      target.selectRange(span.start, span.length);
      target.setTextColor(span.colour, true);
      target.collapseSelection();
    }
    for (const TextSpan& span : para.spans) {
      if (!span.underline) continue;
      target.selectRange(span.start, span.length);
      QTextCharFormat font = target.charFormat(true);
      font.setFontUnderline(true);
      target.setCharFormat(font, true);
      target.collapseSelection();
    }
  }
}

bool PageDocument::textFits(const richtext::TextBox& target, const Box& box) {
  // A break appended to the text would start where the caret after the last
  // character stands: on the line after a closing paragraph break, else on
  // the last line. Reading that position leaves the text untouched.
  const int y = target.lineTopOfChar(target.textLength());
  return y <= box.bottom - box.top;
}

int PageDocument::shrinkToFit(richtext::TextBox& target, bool textBlock, int paragraph, const Box& box,
                           int allowance) {
  int reductions = 0;
  while (!textFits(target, box)) {
    if (reductions >= allowance) break;
    ++reductions;
    for (size_t p = 0; p < paragraphs_.size(); ++p) {
      if (paragraph >= 0 && static_cast<int>(p) != paragraph) continue;
      for (TextSpan& span : paragraphs_[p]->spans) {
        span.fontSize -= 1.0f;
        setAttribute(span.element, svg::kFontSize, formatFontSize(span.fontSize));
      }
    }
    applyFormats(target, textBlock, paragraph);
  }
  return reductions;
}

int PageDocument::measureLines() {
  lineMetrics_.clear();
  lineCount_ = 0;
  lineGap_ = 0;
  if (!measuring_) return 0;
  richtext::TextBox& edit = measuring_->text();
  if (edit.textLength() == 0) return 0;

  // A break appended at the end gives the line after the text, whose top is
  // the bottom of the last line.
  const int length = edit.textLength();
  edit.selectRange(length, 0);
  edit.replaceSelection(QString(QChar(QChar::ParagraphSeparator)));
  edit.collapseSelection();

  const int lines = edit.lineCount();
  lineGap_ = edit.lineGap();
  lineMetrics_.resize(static_cast<size_t>(lines));
  int start = 0;      // as the metrics count: the text without the appended break
  int viewStart = 0;  // in the view's text, which holds it
  int previousY = 0;
  for (int i = 0; i < lines; ++i) {
    LineMetrics& line = lineMetrics_[static_cast<size_t>(i)];
    const int viewLength = edit.lineLength(i);
    line.line = i;
    line.start = start;
    // The appended break belongs to the last line of the text; the metrics
    // describe the text without it.
    line.length = std::clamp(std::min(viewLength, kMaxLineLength), 0, length - start);
    const int y = i == 0 ? 0 : edit.lineTopOfChar(viewStart);
    if (i >= 1) lineMetrics_[static_cast<size_t>(i - 1)].height = y - previousY - lineGap_;
    previousY = y;
    start += line.length;
    viewStart += viewLength;
  }

  edit.selectRange(length, 1);
  edit.replaceSelection(QString());
  edit.collapseSelection();
  lineCount_ = std::max(lines - 1, 0);
  return lineCount_;
}

void PageDocument::buildLineRanges() {
  lineRanges_.clear();
  const int width = measuring_ ? measuring_->text().textAreaWidth() : 0;
  int top = 0;
  for (int i = 0; i < lineCount_ && i < static_cast<int>(lineMetrics_.size()); ++i) {
    const LineMetrics& line = lineMetrics_[static_cast<size_t>(i)];
    LineRange range;
    range.start = line.start;
    range.length = line.length;
    range.box = {0, top, width, top + line.height};
    lineRanges_.push_back(range);
    top += line.height + lineGap_;
  }
}

void PageDocument::splitSpansAtLines(TextParagraph& paragraph) {
  size_t k = 0;
  while (k < paragraph.spans.size()) {
    const TextSpan span = paragraph.spans[k];
    const auto holder = std::find_if(lineRanges_.begin(), lineRanges_.end(), [&](const LineRange& l) {
      return l.start <= span.start && span.start <= l.end();
    });
    if (holder == lineRanges_.end() || span.start + span.length <= holder->end()) {
      ++k;
      continue;
    }
    const int end = span.start + span.length;
    paragraph.spans[k].length = holder->end() - span.start;

    size_t inserted = 0;
    int pieceStart = holder->end();
    Node* previous = span.element;
    for (auto line = holder + 1; line != lineRanges_.end(); ++line) {
      const bool rest = line->end() >= end;
      const int pieceEnd = rest ? end : line->end();
      TextSpan piece = span;
      piece.start = pieceStart;
      piece.length = pieceEnd - pieceStart;
      piece.element = copyElement(previous);
      insertAfter(previous, piece.element);
      previous = piece.element;
      paragraph.spans.insert(paragraph.spans.begin() + static_cast<std::ptrdiff_t>(k + 1 + inserted),
                             piece);
      ++inserted;
      pieceStart = pieceEnd;
      if (rest) break;
    }
    k += inserted + 1;
  }
}

void PageDocument::writeSpanTexts(const TextParagraph& paragraph) {
  if (!measuring_) return;
  for (const TextSpan& span : paragraph.spans) {
    Node* text = firstTextChild(span.element);
    if (!text) continue;
    setText(text, platform::toUtf8(measuring_->textRange(span.start, span.length)));
  }
}

Box PageDocument::spanBox(int start, int length) const {
  for (size_t i = 0; i < lineRanges_.size(); ++i) {
    const LineRange& line = lineRanges_[i];
    if (line.start <= start && line.end() >= start + length) {
      const richtext::TextBox& edit = measuring_->text();
      const QPoint first = edit.positionOfChar(start);
      const QPoint last = edit.positionOfChar(start + length - 1);
      return {first.x(), first.y(), last.x(), first.y() + lineMetrics_[i].height};
    }
  }
  return {};
}

void PageDocument::writeSpanPositions(const TextParagraph& paragraph, bool pageNumberMode, int pageWidth,
                                   int pageNumber) {
  if (!measuring_) return;
  const Box view = measuring_->box();
  for (const TextSpan& span : paragraph.spans) {
    const Box b = spanBox(span.start, span.length);
    const int x = view.left + b.left;
    const int y = view.top + b.top + (b.bottom - b.top) / 2;
    setAttribute(span.element, svg::kX, formatPosition(x));
    setAttribute(span.element, svg::kY, formatPosition(y));
    writeRendererHints(span, y);
    if (!pageNumberMode) continue;
    // A "#" field shows the page number when its line lies near the page top.
    const int d = b.bottom - y;
    Node* text = firstTextChild(span.element);
    if (text && std::strcmp(textOf(text), "#") == 0 &&
        (d <= kPageNumberReach || pageWidth - d <= kPageNumberReach))
      setText(text, formatInteger(pageNumber));
  }
}

void PageDocument::writeRendererHints(const TextSpan& span, int y) {
  // y is the middle of the span's line; a plain SVG renderer puts text on
  // its baseline at y + dy.
  const double baseline = measuring_->box().top + measuring_->baselineOf(span.start);
  setAttribute(span.element, svg::kDy, formatPosition(baseline - y));
  // font-size holds points, which SVG reads as user units (pixels): the
  // style gives renderers the size the views show (no font below 1 point).
  setAttribute(span.element, svg::kStyle,
               "font-size:" + formatInteger(std::max(roundFontSize(span.fontSize), 1)) + "pt");
}

void PageDocument::alignVertically(Node* textObject, PageObject* block) {
  const char* mode = attribute(textObject, svg::kVerticalAlign);
  const bool middle = mode && std::strcmp(mode, svg::kMiddle) == 0;
  const bool bottom = mode && std::strcmp(mode, svg::kBottom) == 0;
  if (!middle && !bottom) return;
  if (lineRanges_.empty() || !measuring_) return;
  const Box view = measuring_->box();
  const int H = view.bottom - view.top;
  const int T = lineRanges_.back().box.bottom;
  const double offset = middle ? H / 2 - (T - lineRanges_.front().box.top) * 0.5 : double(H - T);
  if (!(offset > 0)) return;

  if (block) {
    const platform::Rect f = block->frame;
    block->frame = {f.left, f.top, f.right, f.top + static_cast<int>((f.bottom - f.top) - offset)};
    if (block->text) block->text->setBox(block->frame);
  }
  for (const auto& paragraph : paragraphs_)
    for (const TextSpan& span : paragraph->spans)
      setAttribute(span.element, svg::kY, formatPosition(readDecimal(attribute(span.element, svg::kY)) + offset));
}

void PageDocument::flattenTextObject(Node* textElement, Node* textObject) {
  if (textObject) deleteNode(textObject);
  for (const auto& paragraph : paragraphs_) {
    Node* after = paragraph->element;
    if (!after || parentOf(after) != textElement) continue;
    for (TextSpan& span : paragraph->spans) {
      Node* copy = copyElement(span.element);
      insertAfter(after, copy);
      after = copy;
      span.element = copy;
    }
    deleteNode(paragraph->element);
    paragraph->element = nullptr;
  }
}

int PageDocument::readRotation(const char* transform) {
  if (!transform || std::strncmp(transform, svg::kRotatePrefix, std::strlen(svg::kRotatePrefix)) != 0)
    return 0;
  const QStringList items = QString::fromUtf8(transform + std::strlen(svg::kRotatePrefix))
                                .split(QRegularExpression(QStringLiteral("[, ]")), Qt::SkipEmptyParts);
  if (items.isEmpty()) return 0;
  double a = readDecimal(items.first().toUtf8().constData());
  const int t = static_cast<int>(std::trunc(a));
  const int rest = std::abs(t) % 90;
  if (rest != 0) a = rest >= 45 ? (a > 0 ? 90 : 270) : 0;
  int r = static_cast<int>(std::trunc(a + 360));
  if (r >= 360) r -= 360;
  return r;
}

void PageDocument::layoutTextObject(Node* textElement, int pageNumber, int pageWidth, PageObjects& objects) {
  const QString plain = readTextObject(textElement);
  Node* textObject = firstElement(textElement, svg::kTextObject);
  if (holdsOnlyBreaks(plain)) {
    flattenTextObject(textElement, textObject);
    return;
  }
  const Box box = readBox(textObject);

  PageObject block = newTextBlock(box, pageNumber, attribute(textElement, svg::kAtIndex));
  block.rotation = readRotation(attribute(textElement, svg::kTransform));
  if (const char* id = attribute(textObject, svg::kTextId)) block.textId = readInteger(id);
  block.text->setText(plain);
  applyFormats(*block.text, true, -1);
  const int reductions = shrinkToFit(*block.text, true, -1, box);
  objects.push_back(std::move(block));
  PageObject* shown = &objects.back();  // nothing else is added before it is aligned

  openMeasuringText(box, plain);
  applyFormats(measuring_->text(), false, -1);
  // The sizes are already those of the text block: the measuring view only
  // shrinks further within what is left of the 12 reductions.
  shrinkToFit(measuring_->text(), false, -1, box, kMaxReductions - reductions);
  measureLines();
  buildLineRanges();
  for (auto& paragraph : paragraphs_) splitSpansAtLines(*paragraph);
  for (auto& paragraph : paragraphs_) writeSpanTexts(*paragraph);
  for (auto& paragraph : paragraphs_) writeSpanPositions(*paragraph, true, pageWidth, pageNumber);
  alignVertically(textObject, shown);
  flattenTextObject(textElement, textObject);
}

}  // namespace pagemodel
