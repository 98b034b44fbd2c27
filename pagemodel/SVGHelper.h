// The page model's hold on one page document: loads it into a Mini-XML
// element tree, reads its text objects into paragraph and span records,
// unescapes span texts, drops covered text objects and saves the tree back.
//
// One SVGHelper belongs to the document controller and is reused for every
// page; it holds at most one page document at a time. Main thread only; the
// font question goes to the main window (WM_FONT_LOOKUP) through
// platform::MessagePort::mainWindow().
#pragma once

#include "pagemodel/NSObject.h"
#include "pagemodel/PageGeometry.h"
#include "pagemodel/PageTree.h"
#include "pagemodel/SVGParagraph.h"

#include <QString>

#include <memory>
#include <string>
#include <vector>

namespace pagemodel {

class SVGHelper : public NSObject {
 public:
  SVGHelper();
  ~SVGHelper();
  SVGHelper(const SVGHelper&) = delete;
  SVGHelper& operator=(const SVGHelper&) = delete;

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
  void readSpan(Node* span, int start, SVGParagraph& paragraph);

  // The alignment code of an svg:paragraph: "right", "center", else left.
  static int readAlignment(Node* paragraph);

  // Deletes from `tree` every svg:text without an svg:textObject and every
  // one whose box lies inside the box of a later text object (half-open:
  // sharing the right or bottom edge is not inside).
  void removeCoveredTextObjects(Node* tree);

  // Asks the main window about a font family: 0 when it is offered, 1 to 5
  // for the first offered fallback family (kFallbackFamilies), -1 when none
  // is. Without a main window the answer is -1.
  static int checkFontFamily(const QString& family);

  // The paragraphs of the text object read last.
  const std::vector<std::unique_ptr<SVGParagraph>>& paragraphs() const { return paragraphs_; }

 private:
  void clearParagraphs();

  Node* tree_ = nullptr;
  QString path_;
  QString failure_;
  std::vector<std::unique_ptr<SVGParagraph>> paragraphs_;
};

}  // namespace pagemodel
