/*
 * Owns the node tree of one page and derives sizes, boxes and text records from it. loadPage
 * replaces the tree, and savePage writes it back to the path last loaded. readTextObject fills
 * paragraphs_ with records that point at tree nodes, so they are usable only as long as those
 * nodes exist. Reading also edits the tree: spans without text are removed and missing font
 * attributes are filled in. unescapeSpanTexts shortens texts, so it has to run before
 * readTextObject, or the recorded starts and lengths no longer fit.
 */
#include "pagemodel/PageDocument.h"

#include "pagemodel/FontFallbacks.h"
#include "pagemodel/NumberRules.h"
#include "pagemodel/TextObject.h"
#include "pagemodel/Vocabulary.h"
#include "platform/Text.h"

#include <QFile>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace pagemodel {

namespace {

// Text reaches page documents escaped more than once. Each step replaces
// every occurrence, letters matched without regard to case, in one
// left-to-right pass whose output is not scanned again.
struct Replacement {
  std::string_view from;
  std::string_view to;
};
// The steps run in this order, each on the result of the one before. "&amp;lt;" first becomes
// "&lt;" through the "&amp;" step and then "<" through the last one, which is why the ampersand
// steps precede the bracket steps. Patterns must be in lower case, because matchesAt lowers only
// the text.
constexpr Replacement kUnescapeSteps[] = {
    {"&amp;amp;amp;amp;", "&"}, {"&amp;amp;amp;", "&"}, {"&amp;amp;quot;", "\""},
    {"&amp;amp;", "&"},         {"&amp;", "&"},         {"&quot;", "\""},
    {"&amp;quot;", "\""},       {"&quot;", "\""},       {"&apos;", "'"},
    {"&gt;", ">"},              {"&lt;", "<"},
};

// Changes ASCII letters only, so the bytes of multi-byte UTF-8 characters pass unaltered.
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool matchesAt(const std::string& text, size_t at, std::string_view pattern) {
  // `at` must not exceed the text size, or the unsigned subtraction wraps round.
  if (text.size() - at < pattern.size()) return false;
  for (size_t i = 0; i < pattern.size(); ++i)
    if (lower(text[at + i]) != pattern[i]) return false;
  return true;
}

std::string replaceAll(const std::string& text, const Replacement& step) {
  // Each pattern begins with an ampersand, so a text without one cannot change.
  if (text.find('&') == std::string::npos) return text;
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '&' && matchesAt(text, i, step.from)) {
      out.append(step.to);
      i += step.from.size();
    } else {
      out.push_back(text[i++]);
    }
  }
  return out;
}

std::string unescapeSpanText(const std::string& text) {
  std::string result = text;
  for (const Replacement& step : kUnescapeSteps) result = replaceAll(result, step);
  return result;
}

// "#rrggbb" read with %x semantics after the first character, stored as
// 0x00BBGGRR. No hexadecimal digits give 0.
// "#rrggbb"; black counts as none given, as the text is black without one.
QColor readColour(const char* fill) {
  if (!fill || !*fill) return {};
  // The first character is skipped whatever it is, and the mask keeps 24 bits with red highest:
  // "#ff8000" gives red 255, green 128, blue 0. Text without hexadecimal digits reads as 0, which
  // is black and therefore returns the invalid colour.
  const unsigned long value = std::strtoul(fill + 1, nullptr, 16);
  const QColor colour = QColor::fromRgb(static_cast<QRgb>(value & 0xFFFFFF));
  return colour == QColor(Qt::black) ? QColor() : colour;
}

}  // namespace

PageDocument::PageDocument() = default;

PageDocument::~PageDocument() {
  releasePage();
  clearParagraphs();
}

// The old tree is released before loading, so a failed load leaves no page at all, while path_
// already names the new file. The reason for a failure is kept in failure_.
bool PageDocument::loadPage(const QString& path) {
  releasePage();
  path_ = path;
  LoadResult loaded = loadPageDocument(QFile::encodeName(path).toStdString());
  tree_ = loaded.tree;
  failure_ = QString::fromStdString(loaded.failure);
  return tree_ != nullptr;
}

bool PageDocument::savePage() {
  const std::string failure = savePageDocument(tree_, QFile::encodeName(path_).toStdString());
  failure_ = QString::fromStdString(failure);
  return failure.empty();
}

void PageDocument::releasePage() {
  releaseTree(tree_);
  // Cleared so that the destructor or the next load does not release the same nodes again.
  tree_ = nullptr;
}

PageSize PageDocument::pageSize() const {
  // The svg element may be the root itself or lie below it.
  Node* svg = isElement(tree_, svg::kSvg) ? tree_ : firstElement(tree_, svg::kSvg);
  PageSize size;
  if (const char* width = attribute(svg, svg::kWidth)) size.width = roundBoxValue(readDecimal(width));
  if (const char* height = attribute(svg, svg::kHeight))
    size.height = roundBoxValue(readDecimal(height));
  return size;
}

namespace {
// The largest side the SVG library renders a page at.
constexpr double kMaxRenderedSide = 32768;
}  // namespace

// Unlike pageSize, this rounds fractions up and gives 0 for a side that is missing or outside 1 to
// 32768: 210.2 gives 211, 40000 gives 0. The range test comes before the cast, and NaN fails it
// too.
PageSize PageDocument::renderedPageSize() const {
  Node* svg = isElement(tree_, svg::kSvg) ? tree_ : firstElement(tree_, svg::kSvg);
  const auto side = [svg](const char* name) {
    const char* text = attribute(svg, name);
    const double value = text ? std::ceil(readDecimal(text)) : 0;
    return value >= 1 && value <= kMaxRenderedSide ? static_cast<int32_t>(value) : 0;
  };
  return {side(svg::kWidth), side(svg::kHeight)};
}

// Attributes are read in the order x, y, width, height, and the first missing one ends the
// reading, leaving the remaining sides at their defaults. Right and bottom are sums of values
// already rounded: x 10.6 and width 20.6 give 11 + 21 = 32, where rounding the sum 31.2 would give
// 31.
Box PageDocument::readBox(Node* element) {
  Box box;
  const char* x = attribute(element, svg::kX);
  if (!x) return box;
  box.left = roundBoxValue(readDecimal(x));
  const char* y = attribute(element, svg::kY);
  if (!y) return box;
  box.top = roundBoxValue(readDecimal(y));
  const char* width = attribute(element, svg::kWidth);
  if (!width) return box;
  box.right = addClamped(box.left, roundBoxValue(readDecimal(width)));
  const char* height = attribute(element, svg::kHeight);
  if (!height) return box;
  box.bottom = addClamped(box.top, roundBoxValue(readDecimal(height)));
  return box;
}

void PageDocument::unescapeSpanTexts() {
  // Nested elements of the same name are skipped past, so that every span is
  // decoded once.
  for (Node* text = firstElement(tree_, svg::kText); text;
       text = findElementAfter(text, tree_, svg::kText)) {
    for (Node* paragraph = firstElement(text, svg::kParagraph); paragraph;
         paragraph = findElementAfter(paragraph, text, svg::kParagraph)) {
      for (Node* span = firstElement(paragraph, svg::kTspan); span;
           span = findElement(span, paragraph, svg::kTspan)) {
        Node* textNode = firstTextChild(span);
        if (!textNode) continue;
        const std::string before = textOf(textNode);
        const std::string after = unescapeSpanText(before);
        // Each replacement is shorter than its pattern, so an equal size means that nothing was
        // replaced and the node can be left alone.
        if (after.size() != before.size()) setText(textNode, after);
      }
    }
  }
}

// Rebuilds paragraphs_ and returns the joined text of the spans. Starts count UTF-16 units in that
// joined text, and nothing is inserted between paragraphs: "Hello" followed by "World" gives
// starts 0 and 5.
QString PageDocument::readTextObject(Node* textElement) {
  clearParagraphs();
  QString plain;
  for (Node* paragraphElement = firstElement(textElement, svg::kParagraph); paragraphElement;
       paragraphElement = findElementAfter(paragraphElement, textElement, svg::kParagraph)) {
    auto paragraph = std::make_unique<TextParagraph>();
    paragraph->element = paragraphElement;
    paragraph->alignment = readAlignment(paragraphElement);
    paragraph->start = static_cast<int>(plain.size());

    Node* span = firstElement(paragraphElement, svg::kTspan);
    while (span) {
      // Looked up before the span is handled, because the span may be deleted below and could not
      // be searched from afterwards.
      Node* next = findElementAfter(span, paragraphElement, svg::kTspan);
      if (Node* textNode = firstTextChild(span)) {
        // The paragraph length still covers only the earlier spans here, which makes the sum this
        // span's start; it must grow after this call.
        readSpan(span, paragraph->start + paragraph->length, *paragraph);
        const QString text = platform::fromUtf8(textOf(textNode));
        plain += text;
        paragraph->length += static_cast<int>(text.size());
      } else {
        deleteNode(span);
      }
      span = next;
    }
    paragraphs_.push_back(std::move(paragraph));
  }
  return plain;
}

void PageDocument::readSpan(Node* span, int start, TextParagraph& paragraph) {
  TextSpan record;
  record.element = span;
  record.start = start;
  // Counted after conversion to UTF-16, not in UTF-8 bytes, to agree with the starts: "é" takes
  // two bytes but counts as 1.
  record.length = static_cast<int>(platform::fromUtf8(textOf(firstTextChild(span))).size());

  const char* raw = attribute(span, svg::kFontFamily);
  if (raw) {
    // Answers from 1 up are positions in the fallback list, so 2 selects index 1, "Arial". With 0
    // or -1 the document's own name is kept. The replacement goes into the record only; the
    // attribute in the tree stays.
    const int answer = checkFontFamily(platform::fromUtf8(raw));
    if (answer >= 1 && answer <= static_cast<int>(kFallbackFamilies.size()))
      record.fontFamily = kFallbackFamilies[static_cast<size_t>(answer - 1)];
    else
      record.fontFamily = raw;
  }

  if (const char* size = attribute(span, svg::kFontSize)) {
    record.fontSize = static_cast<float>(readDecimal(size));
  } else {
    record.fontSize = static_cast<float>(kImpliedFontSize);
    setAttribute(span, svg::kFontSize, kDefaultFontSizeText);
  }

  // The presence of the attribute decides, not its value. Without it the style is looked for in
  // the document's family name, case-sensitively, since a fallback name would no longer carry it.
  // The result is written to the tree as an attribute; weight works the same way below.
  if (attribute(span, svg::kFontStyle)) {
    record.italic = true;
  } else if (raw && std::strstr(raw, svg::kItalic)) {
    record.italic = true;
    setAttribute(span, svg::kFontStyle, svg::kItalic);
  }

  if (attribute(span, svg::kFontWeight)) {
    record.bold = true;
  } else if (raw && std::strstr(raw, svg::kBold)) {
    record.bold = true;
    setAttribute(span, svg::kFontWeight, svg::kBold);
  }

  record.underline = attribute(span, svg::kTextDecoration) != nullptr;
  record.colour = readColour(attribute(span, svg::kFill));
  paragraph.spans.push_back(std::move(record));
}

Qt::Alignment PageDocument::readAlignment(Node* paragraph) {
  const char* align = attribute(paragraph, svg::kAlign);
  if (!align) return Qt::AlignLeft;
  // Values other than right and center, like a missing attribute, mean left.
  if (std::strcmp(align, svg::kRight) == 0) return Qt::AlignRight;
  if (std::strcmp(align, svg::kCenter) == 0) return Qt::AlignHCenter;
  return Qt::AlignLeft;
}

// Deletes text elements whose box lies within the box of a later one, which SVG would paint on
// top. Text elements that contain no text object element are deleted as well, because a null
// textObjectElement is the mark for deletion.
void PageDocument::removeCoveredTextObjects(Node* tree) {
  std::vector<TextObject> objects;
  // A text element nested in another is part of the outer one.
  for (Node* text = firstElement(tree, svg::kText); text;
       text = findElementAfter(text, tree, svg::kText)) {
    TextObject object;
    object.textElement = text;
    object.textObjectElement = firstElement(text, svg::kTextObject);
    object.box = readBox(object.textObjectElement);
    if (const char* index = attribute(text, svg::kAtIndex)) object.objectIndex = readInteger(index);
    objects.push_back(object);
  }

  // Half-open, so an edge equal to the outer right or bottom is not inside. A box from 10 to 50 is
  // covered by one from 0 to 100, but two identical boxes both stay.
  const auto inside = [](int value, int from, int to) { return from <= value && value < to; };
  for (size_t k = 1; k < objects.size(); ++k) {
    const Box& outer = objects[k].box;
    for (size_t j = 0; j < k; ++j) {
      TextObject& inner = objects[j];
      if (!inner.textObjectElement) continue;
      const Box& box = inner.box;
      if (inside(box.left, outer.left, outer.right) && inside(box.top, outer.top, outer.bottom) &&
          inside(box.right, outer.left, outer.right) &&
          inside(box.bottom, outer.top, outer.bottom))
        inner.textObjectElement = nullptr;
    }
  }

  // Deletion waits until the comparisons are done, so a covered text can still cover earlier ones.
  for (const TextObject& object : objects)
    if (!object.textObjectElement) deleteNode(object.textElement);
}

namespace {
// Shared by all PageDocument objects and not owned.
const FontQuestion* askedAboutFonts = nullptr;
}  // namespace

void setFontQuestion(const FontQuestion* question) { askedAboutFonts = question; }

const FontQuestion* fontQuestion() { return askedAboutFonts; }

int PageDocument::checkFontFamily(const QString& family) {
  if (!askedAboutFonts) return kNoFamilyOffered;
  const int answer = askedAboutFonts->answer(family);
  // An answer outside -1 to the list size counts as no family offered, which keeps the caller's
  // index within the list.
  if (answer < kNoFamilyOffered || answer > static_cast<int>(kFallbackFamilies.size())) return kNoFamilyOffered;
  return answer;
}

void PageDocument::clearParagraphs() { paragraphs_.clear(); }

}  // namespace pagemodel
