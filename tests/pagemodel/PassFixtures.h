// Helpers for the layout and page-pass tests: text objects written as page
// documents, the spans of a saved page, and line heights measured on the
// same kind of view the page model uses.
#pragma once

#include "PageFixtures.h"

#include "pagemodel/PageDocument.h"
#include "pagemodel/MeasuringText.h"
#include "pagemodel/Vocabulary.h"
#include "pagemodel/PageObject.h"

#include <string>
#include <vector>

namespace pagemodel::testing {

inline constexpr const char* kParagraphEnd = "\xE2\x80\xA9";  // U+2029
inline constexpr const char* kLineEnd = "\xE2\x80\xA8";       // U+2028

inline std::string span(const std::string& text, const std::string& size = "12",
                        const std::string& family = "Liberation Sans") {
  return "<svg:tspan font-family=\"" + family + "\" font-size=\"" + size + "\" fill=\"#000000\">" + text +
         "</svg:tspan>";
}

inline std::string paragraph(const std::string& spans, const std::string& align = "left") {
  return "<svg:paragraph align=\"" + align + "\">" + spans + "</svg:paragraph>";
}

struct BoxSpec {
  int x, y, width, height;
};

// An svg:text with an svg:textObject at `box`; `extra` goes into the
// svg:textObject (textid, rownum, vertical alignment), `textExtra` into
// the svg:text (atIndex, transform).
inline std::string textObject(const BoxSpec& box, const std::string& paragraphs, const std::string& extra = "",
                              const std::string& textExtra = "") {
  return "<svg:text" + (textExtra.empty() ? "" : " " + textExtra) + "><svg:textObject x=\"" +
         std::to_string(box.x) + "\" y=\"" + std::to_string(box.y) + "\" width=\"" + std::to_string(box.width) +
         "\" height=\"" + std::to_string(box.height) + "\"" + (extra.empty() ? "" : " " + extra) + "/>" +
         paragraphs + "</svg:text>";
}

// One saved span: its text and attributes.
struct SavedSpan {
  std::string text;
  double x = 0, y = 0;
  std::string fontSize;
  Node* element = nullptr;
};

// The spans of every svg:text of `tree`, per text object, in document order.
inline std::vector<std::vector<SavedSpan>> spansPerText(Node* tree) {
  std::vector<std::vector<SavedSpan>> result;
  for (Node* text : elements(tree, svg::kText)) {
    std::vector<SavedSpan> spans;
    for (Node* s : elements(text, svg::kTspan)) {
      SavedSpan saved;
      saved.element = s;
      if (const char* t = textOf(firstTextChild(s))) saved.text = t;
      if (const char* x = attribute(s, svg::kX)) saved.x = std::stod(x);
      if (const char* y = attribute(s, svg::kY)) saved.y = std::stod(y);
      if (const char* size = attribute(s, svg::kFontSize)) saved.fontSize = size;
      spans.push_back(saved);
    }
    result.push_back(spans);
  }
  return result;
}

// The text of a text block's edit with its breaks as page documents hold them.
inline std::string blockText(const PageObject& block) {
  QString text = block.text->text();
  text.replace(QChar(u'\n'), QChar(QChar::ParagraphSeparator));
  return text.toStdString();
}

// Top of the last line of `lines` one-character lines of Liberation Sans at
// `points`, as the measuring view lays them out: the height a box needs for
// that text to fit.
inline int heightToFit(int lines, int points) {
  QString text;
  for (int i = 0; i < lines; ++i) text += (i ? QString(QChar(0x2028)) : QString()) + QStringLiteral("A");
  MeasuringText view(Box{0, 0, 400, 2000}, text);
  view.text().selectRange(0, static_cast<int>(text.size()));
  view.text().setCharFormat(richtext::fontFormat(QStringLiteral("Liberation Sans"), points), true);
  return view.text().positionOfChar(view.text().textLength()).y();
}

}  // namespace pagemodel::testing
