/*
 * Finds text frames that repeat the same content and marks them as one story. linkStories gathers
 * pointers to the frames of all pages, groups them by contentKey and gives a group a shared textId
 * when estimatedTextHeight says the text overflows at least one frame. The pointers lead into the
 * model's item vectors, so no items may be added or removed meanwhile.
 */
#include "StoryLinker.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace kestrel {
namespace {

// UTF-8 code points of a text (breaks are not counted).
size_t characters(const std::string& text) {
  size_t n = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

// The control characters keep field boundaries in the key, so spans "ab", "c" differ from "a",
// "bc". Box size is left out, letting frames of different sizes match.
std::string contentKey(const TextBox& box) {
  std::string key;
  for (const Paragraph& p : box.paragraphs) {
    key += "\x1e" + p.align;
    for (const Span& s : p.spans) {
      key += "\x1f" + s.text + "\x1d" + s.fontFamily + "\x1d" + std::to_string(s.fontSize) +
             (s.bold ? "b" : "") + (s.italic ? "i" : "") + (s.underline ? "u" : "") + s.colour;
    }
  }
  return key;
}

bool hasText(const TextBox& box) {
  for (const Paragraph& p : box.paragraphs)
    for (const Span& s : p.spans)
      if (!s.text.empty()) return true;
  return false;
}

void collectFrames(std::vector<Item>& items, std::vector<TextBox*>& frames) {
  for (Item& item : items) {
    if (item.kind == Item::Kind::Group) collectFrames(item.children, frames);
    if (item.kind == Item::Kind::Text && item.text.rows == 0 && hasText(item.text))
      frames.push_back(&item.text);
  }
}

}  // namespace

double estimatedTextHeight(const std::vector<Paragraph>& paragraphs, double width, double dpiY) {
  const double pointsToUnits = dpiY / 72.0;
  double height = 0;
  for (const Paragraph& p : paragraphs) {
    // Split the paragraph into lines at line breaks, then wrap each by width.
    double lineWidth = 0, largest = 0;
    int lines = 0;
    const auto endLine = [&] {
      // An empty line still counts as one, and the floor of 1 on the width prevents division by
      // zero.
      lines += std::max(1, static_cast<int>(std::ceil(lineWidth / std::max(width, 1.0))));
      lineWidth = 0;
    };
    for (const Span& s : p.spans) {
      largest = std::max(largest, s.fontSize);
      size_t start = 0;
      for (;;) {
        const size_t brk = s.text.find(kLineBreak, start);
        const std::string piece = s.text.substr(start, brk == std::string::npos ? std::string::npos : brk - start);
        // Takes a character as half the font size wide: 40 characters at 12 points and 96 dpi make
        // 320 units, or 4 lines in a width of 100.
        lineWidth += characters(piece) * s.fontSize * 0.5 * pointsToUnits;
        if (brk == std::string::npos) break;
        endLine();
        start = brk + std::string(kLineBreak).size();
      }
    }
    endLine();
    if (largest <= 0) largest = 10;
    height += lines * largest * 1.2 * std::max(p.lineHeight, 0.5) * pointsToUnits + p.spaceAfter;
  }
  return height;
}

void linkStories(DocumentModel& model, double dpiY) {
  std::vector<TextBox*> frames;
  for (Page& page : model.pages) collectFrames(page.items, frames);

  std::map<std::string, std::vector<TextBox*>> byContent;
  // The map iterates in key order, so ids are handed out from this list instead.
  std::vector<std::string> order;  // first appearance, for stable ids
  for (TextBox* frame : frames) {
    const std::string key = contentKey(*frame);
    auto& group = byContent[key];
    if (group.empty()) order.push_back(key);
    group.push_back(frame);
  }

  int nextId = 1;
  for (const std::string& key : order) {
    const auto& group = byContent[key];
    // Text that occurs once, or fits every frame repeating it, keeps its textId unchanged.
    if (group.size() < 2) continue;
    const bool overflows = std::any_of(group.begin(), group.end(), [dpiY](const TextBox* frame) {
      return estimatedTextHeight(frame->paragraphs, frame->box.width, dpiY) > frame->box.height;
    });
    if (!overflows) continue;
    for (TextBox* frame : group) frame->textId = nextId;
    ++nextId;
  }
}

}  // namespace kestrel
