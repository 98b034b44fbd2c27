// The views of the page shown: one view per item of that page, in its
// stacking order, made when the page is shown and dropped when another is.
// It follows the document's signals: an item added to the page shown gets a
// view, an item leaving it loses its own, an item changed by the document
// (an undo step) is shown again, and a change of the pages or of the whole
// document drops the views. The document never sees a view. Main thread
// only.
#pragma once

#include "document/PageItem.h"
#include "views/PageObjectView.h"

#include <QObject>

class QGraphicsScene;

namespace document {
class DocumentController;
class PageRecord;
}  // namespace document

namespace views {

// Whether two frames meet (overlap or touch) once each is grown by the
// selection frame's margin: a view next to a selected one is repainted.
bool meetAroundSelection(const Rect& a, const Rect& b);

class PageViews : public QObject {
  Q_OBJECT
 public:
  // `panel` (may be null) parents the views' items and must outlive them.
  PageViews(document::DocumentController& document, QGraphicsScene* panel, QObject* parent = nullptr);
  ~PageViews() override;

  // Page `index` becomes the document's current page and is shown: views of
  // its items are made (the previous page's go). Nothing for an index out
  // of range.
  void showPage(int index);
  // The page whose items the views show, or -1.
  int shownPage() const;
  // The view of item `id`, with the document's current page shown first
  // when the item is on it and it is not shown yet (null otherwise).
  PageObjectView* reveal(document::ItemId id);

  document::DocumentController& document() const { return document_; }
  // In the shown page's stacking order; empty when no page is shown.
  const ViewList& views() const { return views_; }
  // The topmost view whose frame holds (x, y), edges included: the last
  // such view in stacking order.
  PageObjectView* viewAt(int x, int y) const;
  // The view of the item `id` (null when it is not shown).
  PageObjectView* viewById(document::ItemId id) const;
  // Refreshes every other text block whose frame, grown by the selection
  // frame's margin, meets `view`'s frame grown the same (touching counts).
  void repaintNeighbours(PageObjectView* view);
  void repaintNeighbours(const Rect& rect);
  void refreshTextBlocks();

 signals:
  // `view` is about to go (its item taken off, its page no longer shown,
  // or gone).
  void viewLeaving(views::PageObjectView* view);
  // Page `index` is about to be shown in place of the page shown.
  void pageShowing(int index);
  // Every view is about to go with the document's pages (pages built, the
  // document closed).
  void viewsDropping();

 private:
  void itemAdded(int page, document::ItemId id);
  void itemRemoving(document::ItemId id);
  void itemChanged(document::ItemId id);
  void itemTextReplaced(document::ItemId id);
  void pagesDropping();
  // The page shown is deselected and loses its views, each after viewLeaving().
  void dropViews();
  // A view of `item` at `position` of the views, shown.
  PageObjectView* makeView(document::PageItem& item, size_t position);
  // Stacks the views' panel items in list order.
  void restack();

  document::DocumentController& document_;
  QGraphicsScene* panel_;
  ViewList views_;
  const document::PageRecord* shownPage_ = nullptr;  // whose items views_ show
};

}  // namespace views
