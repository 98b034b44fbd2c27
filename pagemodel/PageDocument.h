// The page model's hold on one page document: loads it into a Mini-XML
// element tree, reads its text objects into paragraph and span records,
// unescapes span texts, drops covered text objects, lays text out on a
// hidden measuring view and writes that layout back, lays out tables,
// distributes connected text over its frames, and runs the two page passes
// (buildPage, stripPage) and the cross-page text pass (linkPagesText).
//
// One PageDocument belongs to the document controller and is reused for every
// page; it holds at most one page document at a time. Main thread only; the
// font question goes to pagemodel::fontQuestion().
#pragma once

#include "pagemodel/ModelRecord.h"
#include "pagemodel/PageGeometry.h"
#include "pagemodel/PageTree.h"
#include "pagemodel/ConnectedTextObject.h"
#include "pagemodel/LineRange.h"
#include "pagemodel/TextParagraph.h"
#include "pagemodel/MeasuringText.h"
#include "pagemodel/PageObject.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <string>
#include <vector>


namespace pagemodel {

// Which side of a cut position a span keeps (connected text across pages).
enum class CutMode { Before, After };

// True when `text` holds nothing but breaks (line feed, carriage return and
// the paragraph and line separators): such text objects and cells get no
// text block.
bool holdsOnlyBreaks(const QString& text);

class PageDocument : public ModelRecord {
 public:
  PageDocument();
  ~PageDocument();
  PageDocument(const PageDocument&) = delete;
  PageDocument& operator=(const PageDocument&) = delete;

  // --- The page document -------------------------------------------------

  // Loads the page document at `path`, replacing (and releasing) any tree
  // held. False when it cannot be opened or parsed: there is then no tree
  // and loadFailure() says why.
  bool loadPage(const QString& path);
  // Why the last loadPage or savePage failed (empty after a success).
  const QString& lastFailure() const { return failure_; }

  // Writes the tree back to the path it was loaded from. False (with
  // lastFailure) when nothing is loaded or the file cannot be written.
  bool savePage();

  // Releases the tree and forgets it; harmless when nothing is loaded.
  void releasePage();

  Node* tree() const { return tree_; }
  const QString& pagePath() const { return path_; }

  // Width and height of the first svg:svg element (box-value rounding);
  // 0 for what is missing.
  PageSize pageSize() const;
  // The same rounded up, as the SVG library sizes the page's picture.
  PageSize renderedPageSize() const;

  // The box of an element from its x, y, width and height, read in that
  // order; a missing attribute stops the reading and leaves the rest 0.
  static Box readBox(Node* element);

  // Decodes what loading left escaped in the texts of the spans of every
  // paragraph of every text object (see the replacement table in the
  // source). A text node is rewritten only when its text changed.
  void unescapeSpanTexts();

  // --- Text objects ----------------------------------------------------

  // Reads the text object `textElement` (an svg:text) into the paragraph
  // list, replacing it, and answers the object's plain text: the texts of
  // its kept spans joined without separators. Spans without a text child
  // are deleted from the tree. Writes back inferred span attributes.
  QString readTextObject(Node* textElement);

  // Appends the span `span` (whose first child is a text node) to
  // `paragraph`, starting at `start` in the plain text.
  void readSpan(Node* span, int start, TextParagraph& paragraph);

  // The alignment of an svg:paragraph: "right", "center", else left.
  static Qt::Alignment readAlignment(Node* paragraph);

  // Deletes from `tree` every svg:text without an svg:textObject and every
  // one whose box lies inside the box of a later text object (half-open:
  // sharing the right or bottom edge is not inside).
  void removeCoveredTextObjects(Node* tree);

  // Asks the main window about a font family: 0 when it is offered, 1 to 5
  // for the first offered fallback family (kFallbackFamilies), -1 when none
  // is. Without a main window the answer is -1.
  static int checkFontFamily(const QString& family);

  // The paragraphs of the text object read last.
  const std::vector<std::unique_ptr<TextParagraph>>& paragraphs() const { return paragraphs_; }
  std::vector<std::unique_ptr<TextParagraph>>& paragraphs() { return paragraphs_; }

  // --- Page passes -----------------------------------------------------

  // Turns the page document at `pagePath` into the page's editable objects:
  // unescapes span texts, distributes connected text on the page (chains of
  // two or more frames are appended to `chains`), drops covered text
  // objects, lays out every text object and table (text blocks appended to
  // `objects`), makes picture objects of its pictures (files in `workFolder`),
  // and saves the rewritten document. Returns the page size, 0 x 0 when the
  // document cannot be loaded (nothing is created then). The tree stays
  // loaded until releasePage.
  PageSize buildPage(const QString& pagePath, const QString& workFolder, int pageNumber,
                     PageObjects& objects, ChainList& chains);

  // Removes from the page document at `pagePath` what became editable: the
  // program's own lines (pub-owner exactly "vorlune"), every text object and
  // every collected picture; saves and releases it. A document that cannot
  // be loaded is left as it is.
  void stripPage(const QString& pagePath);
  // The same on the page document loaded (as buildPage leaves it), which
  // stays loaded, unsaved, at its path.
  void stripLoadedPage();

  // Distributes the stories that run across pages: `textIds`, `flags` and
  // `pageNumbers` (1-based) are the engine's text-link entries (only flag 0
  // counts); `pagePaths` are the existing page documents in page order. Each
  // page after the first of a story starts where the previous page stopped;
  // pages after the one where the story ended lose their frames of it.
  void linkPagesText(const std::vector<int>& textIds, const std::vector<int>& flags,
                     const std::vector<int>& pageNumbers, const QStringList& pagePaths);

  // --- Layout written back ---------------------------------------------

  // Replaces the measuring view by a new hidden one at `box` holding `text`.
  void openMeasuringText(const Box& box, const QString& text);

  // Applies the paragraph alignments and span fonts of paragraph
  // `paragraph` (-1: all) to `target`, range by range; on a text block
  // (`textBlock`) also span colours and underlines.
  void applyFormats(richtext::TextBox& target, bool textBlock, int paragraph);

  // Whether the text of `target` fits the height of `box`: the position
  // where a break appended to the text would start is at most the height.
  static bool textFits(const richtext::TextBox& target, const Box& box);

  // Lowers every span of `paragraph` (-1: all) by one point, writes the new
  // size into the span element and re-applies the formats, until the text
  // fits `box` or `allowance` reductions were made. Answers the reductions
  // made. The text block and the measuring view of one object share the 12
  // reductions: the second starts from the sizes the first left.
  int shrinkToFit(richtext::TextBox& target, bool textBlock, int paragraph, const Box& box,
                  int allowance = kMaxReductions);
  static constexpr int kMaxReductions = 12;

  // Measures the lines of the measuring view (metrics array, line gap);
  // answers the line count.
  int measureLines();
  // Rebuilds the line ranges from the metrics of the last measureLines.
  void buildLineRanges();
  const std::vector<LineRange>& lineRanges() const { return lineRanges_; }
  int lineCount() const { return lineCount_; }
  int lineGap() const { return lineGap_; }

  // Splits every span of `paragraph` that crosses a line end into one span
  // per line piece (the elements are copied right after the original).
  void splitSpansAtLines(TextParagraph& paragraph);
  // Writes each span's share of the measuring view's text into its element.
  void writeSpanTexts(const TextParagraph& paragraph);
  // The box of the characters (start, length) in the measuring view's text
  // area; all 0 when no single line holds them.
  Box spanBox(int start, int length) const;
  // Writes x and y of every span (the middle of its line piece, in page
  // units), and for plain SVG renderers dy to the line's baseline and the
  // font size in points as a style. In page-number mode a span whose text is exactly "#" near the
  // top of the page (see the source) becomes `pageNumber`.
  void writeSpanPositions(const TextParagraph& paragraph, bool pageNumberMode, int pageWidth,
                          int pageNumber);
  // Applies textarea-vertical-align of `textObject` to the spans of all
  // paragraphs and to `block` (may be null).
  void alignVertically(Node* textObject, PageObject* block);
  // Replaces the svg:textObject and svg:paragraph elements of `textElement`
  // by the spans' elements, so that plain SVG renderers show the layout.
  void flattenTextObject(Node* textElement, Node* textObject);

  // The rotation of a text object from its transform "rotate(a ...)": 0 to
  // 359, turned to the nearest quarter (see the source); 0 without one.
  static int readRotation(const char* transform);

  // A text block at `box`, holding no text yet.
  static PageObject newTextBlock(const Box& box, int pageNumber, const char* atIndex);
  // Lays out one ordinary text object, creating its text block.
  void layoutTextObject(Node* textElement, int pageNumber, int pageWidth, PageObjects& objects);

  // --- Tables ----------------------------------------------------------

  // Reads rownum and colnum; true when both are above 0 (a table).
  bool readTableSize(Node* textObject);
  // The box of cell (row, column) of a table box with rows x columns cells:
  // one unit before each cell is left free for the grid line.
  static Box cellBox(const Box& table, int rows, int columns, int row, int column);
  // Lays out a table text object cell by cell, one text block per cell with
  // text, and flattens it (paragraphs beyond the last cell are dropped). Each
  // block's text document notes its cell (QM_TABLE_CELL_PROPERTY), the table
  // being the page's `tableIndex`th.
  void layoutTable(Node* textElement, int pageNumber, int tableIndex, PageObjects& objects);

  // --- Connected text --------------------------------------------------

  // Finds the chains of `tree` (text objects sharing a textid; `filter` "0"
  // for every id, else only that id) and flows every chain of two or more
  // frames. With `consumed` (cross-page mode) it receives the characters the
  // frames used and every frame is marked needCheckConnection "no"; without
  // it (page mode) marked frames stay alone and the last frame takes the
  // rest. In page mode with filter "0" the chains are appended to `report`
  // (may be null). True when some chain had two or more frames.
  bool collectChains(Node* tree, const QString& filter, int* consumed, ChainList* report);
  // Distributes the story over the frames of `chain` (sorted by left edge).
  void flowChain(ConnectedTextObject& chain, int* consumed);
  // Keeps of the text object read last only the characters [start, start +
  // length) of its full text `fullText`.
  void trimToRange(int start, int length, const QString& fullText);
  // Characters of story `id` that fit on the page at `pagePath` (its end cut
  // off and saved), or -1; `ended` is set when the whole rest fits there.
  int measureFrameFit(const QString& pagePath, int id, bool& ended);
  // The span of the text object read last that holds `position` (see the
  // source for the edges), or null.
  TextSpan* spanAt(int position, CutMode mode);
  // Cuts the text object at `position` in `span`: Before keeps what comes
  // before it, After what comes from it on.
  void cutSpanAt(TextSpan& span, int position, CutMode mode);

 private:
  void clearParagraphs();
  // dy (from the middle of the line to its baseline) and the size in points
  // as a style, for renderers that read the page document as plain SVG.
  void writeRendererHints(const TextSpan& span, int y);
  // Characters of the measured lines that fit the measuring view's height.
  int fittingCharacters() const;
  // flowChain that also answers whether the story ended in these frames.
  bool flowChainFrames(ConnectedTextObject& chain, int* consumed);
  // collectChains that also answers whether some flowed chain ended there.
  bool collectAndFlow(Node* tree, const QString& filter, int* consumed, ChainList* report,
                      bool* ended);
  TextParagraph* paragraphOf(const TextSpan& span);

  Node* tree_ = nullptr;
  std::unique_ptr<MeasuringText> measuring_;
  std::vector<std::unique_ptr<TextParagraph>> paragraphs_;
  std::vector<LineRange> lineRanges_;
  int tableRows_ = 0;
  int tableColumns_ = 0;
  std::vector<LineMetrics> lineMetrics_;
  int lineCount_ = 0;
  int lineGap_ = 0;
  QString path_;
  QString failure_;
};

}  // namespace pagemodel
