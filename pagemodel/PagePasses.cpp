// The two passes the controller runs over every page document: buildPage
// (editable objects made, text layout written back) and stripPage (what
// became editable removed, for the page background).
#include "pagemodel/NumberRules.h"
#include "pagemodel/PagePictures.h"
#include "pagemodel/PageDocument.h"
#include "pagemodel/Vocabulary.h"

#include <cstring>

namespace pagemodel {

PageSize PageDocument::buildPage(const QString& pagePath, const QString& workFolder, int pageNumber,
                              PageObjects& objects, ChainList& chains) {
  if (!loadPage(pagePath)) return {};
  const PageSize size = pageSize();
  unescapeSpanTexts();
  // Filter "0" takes every text id, and the null count selects page mode, where the last frame of
  // a chain takes the rest of its story.
  collectChains(tree_, QStringLiteral("0"), nullptr, &chains);
  removeCoveredTextObjects(tree_);

  // Counts tables only, from 0: for a table, a plain text and another table, the tables get 0 and
  // 1.
  int tables = 0;
  for (Node* text = firstElement(tree_, svg::kText); text;) {
    if (readTableSize(firstElement(text, svg::kTextObject)))
      layoutTable(text, pageNumber, tables++, objects);
    else
      layoutTextObject(text, pageNumber, size.width, objects);
    // Looked up only after the layout, which may rewrite what `text` contains but must leave
    // `text` itself in the tree.
    text = findElementAfter(text, tree_, svg::kText);
  }
  buildPagePictures(tree_, workFolder, pageNumber, objects);

  savePage();
  return size;
}

void PageDocument::stripPage(const QString& pagePath) {
  if (!loadPage(pagePath)) return;
  stripLoadedPage();
  savePage();
  releasePage();
}

void PageDocument::stripLoadedPage() {
  if (!tree_) return;
  for (Node* line = firstElement(tree_, svg::kLine); line;) {
    // Fetched before the deletion, because a deleted node can no longer lead to its successor.
    Node* next = findElementAfter(line, tree_, svg::kLine);
    const char* owner = attribute(line, svg::kPubOwner);
    // Lines with no owner, or one differing even in case, stay in the background.
    if (owner && std::strcmp(owner, svg::kProgramLineOwner) == 0) deleteNode(line);
    line = next;
  }
  for (Node* text = firstElement(tree_, svg::kText); text;) {
    Node* next = findElementAfter(text, tree_, svg::kText);
    deleteNode(text);
    text = next;
  }
  // A pattern-filled polygon goes only together with its matched image; without one it stays.
  stripPagePictures(tree_);
}

}  // namespace pagemodel
