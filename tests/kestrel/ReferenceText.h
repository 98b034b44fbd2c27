// What libmspub itself emits for a file, collected independently of the
// engine: the page count and, per page, the words of its text.
#pragma once

#include <librevenge/librevenge.h>

#include <map>
#include <string>
#include <vector>

namespace kestrel_test {

using WordCount = std::map<std::string, int>;

// Splits UTF-8 text at white space and at U+2028 / U+2029.
void addWords(const std::string& text, WordCount& words);

// Text calls only append to current_; the calls that close a paragraph, list element, table cell,
// text object or page pass it on through flush() to the last page's counts. The empty overrides
// have to stay even though they do nothing, because the interface's methods are pure virtual and
// the class could not be instantiated without them.
class ReferenceText : public librevenge::RVNGDrawingInterface {
 public:
  // One entry for each startPage, in document order, so its size is the page count. Master pages
  // add no entry, and a page without text keeps an empty map.
  std::vector<WordCount> pages;

  void startPage(const librevenge::RVNGPropertyList&) override { pages.emplace_back(); }
  void endPage() override { flush(); }
  // Pieces are joined with nothing between them, so a word that arrives in two calls, "Hel" then
  // "lo", is counted once as "Hello".
  void insertText(const librevenge::RVNGString& text) override { current_ += text.cstr(); }
  // Tabs, spaces and line breaks all become one blank, which is enough to keep the words on either
  // side apart.
  void insertTab() override { current_ += ' '; }
  void insertSpace() override { current_ += ' '; }
  void insertLineBreak() override { current_ += ' '; }
  void closeParagraph() override { flush(); }
  void closeTableCell() override { flush(); }
  void endTextObject() override { flush(); }

  void startDocument(const librevenge::RVNGPropertyList&) override {}
  void endDocument() override {}
  void setDocumentMetaData(const librevenge::RVNGPropertyList&) override {}
  void defineEmbeddedFont(const librevenge::RVNGPropertyList&) override {}
  void startMasterPage(const librevenge::RVNGPropertyList&) override {}
  void endMasterPage() override {}
  void setStyle(const librevenge::RVNGPropertyList&) override {}
  void startLayer(const librevenge::RVNGPropertyList&) override {}
  void endLayer() override {}
  void startEmbeddedGraphics(const librevenge::RVNGPropertyList&) override {}
  void endEmbeddedGraphics() override {}
  void openGroup(const librevenge::RVNGPropertyList&) override {}
  void closeGroup() override {}
  void drawRectangle(const librevenge::RVNGPropertyList&) override {}
  void drawEllipse(const librevenge::RVNGPropertyList&) override {}
  void drawPolygon(const librevenge::RVNGPropertyList&) override {}
  void drawPolyline(const librevenge::RVNGPropertyList&) override {}
  void drawPath(const librevenge::RVNGPropertyList&) override {}
  void drawGraphicObject(const librevenge::RVNGPropertyList&) override {}
  void drawConnector(const librevenge::RVNGPropertyList&) override {}
  void startTextObject(const librevenge::RVNGPropertyList&) override {}
  void startTableObject(const librevenge::RVNGPropertyList&) override {}
  void openTableRow(const librevenge::RVNGPropertyList&) override {}
  void closeTableRow() override {}
  void openTableCell(const librevenge::RVNGPropertyList&) override {}
  void insertCoveredTableCell(const librevenge::RVNGPropertyList&) override {}
  void endTableObject() override {}
  void insertField(const librevenge::RVNGPropertyList&) override {}
  void openOrderedListLevel(const librevenge::RVNGPropertyList&) override {}
  void openUnorderedListLevel(const librevenge::RVNGPropertyList&) override {}
  void closeOrderedListLevel() override {}
  void closeUnorderedListLevel() override {}
  void openListElement(const librevenge::RVNGPropertyList&) override {}
  void closeListElement() override { flush(); }
  void defineParagraphStyle(const librevenge::RVNGPropertyList&) override {}
  void openParagraph(const librevenge::RVNGPropertyList&) override {}
  void defineCharacterStyle(const librevenge::RVNGPropertyList&) override {}
  void openSpan(const librevenge::RVNGPropertyList&) override {}
  void closeSpan() override {}
  void openLink(const librevenge::RVNGPropertyList&) override {}
  void closeLink() override {}

 private:
  // Counting at each closing call also ends the word in progress, so the last word of one
  // paragraph does not run into the first of the next. The buffer is cleared even when no page has
  // started; otherwise that text would be counted on the first page.
  void flush() {
    if (!pages.empty()) addWords(current_, pages.back());
    current_.clear();
  }
  std::string current_;
};

// Adds to the counts already in words, so one map can take many pieces of text: "a b a" raises a
// by 2 and b by 1. It is inline because the header may be included in more than one source file.
inline void addWords(const std::string& text, WordCount& words) {
  std::string word;
  // Runs of white space call this repeatedly; the test for an empty word keeps "" out of the
  // counts.
  const auto end = [&] {
    if (!word.empty()) ++words[word];
    word.clear();
  };
  for (size_t i = 0; i < text.size(); ++i) {
    // Unsigned, so that the bytes of a multi-byte character compare as 0x80 and above and do not
    // fall under the control test below.
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f') {
      end();
    } else if (c == 0xE2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
               (static_cast<unsigned char>(text[i + 2]) == 0xA8 ||
                static_cast<unsigned char>(text[i + 2]) == 0xA9)) {
      end();
      // Both separators take three bytes, E2 80 A8 or E2 80 A9; this skips two and the loop's own
      // step the third.
      i += 2;
    } else if (c < 0x20) {
      continue;  // controls cannot be written to XML
    } else {
      word += static_cast<char>(c);
    }
  }
  // The last word has no white space after it to end it.
  end();
}

}  // namespace kestrel_test
