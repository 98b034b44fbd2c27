// The controller's page commands, the showing of a page and the operations
// on the current page's views.
#include "document/DocumentController.h"

#include "document/PagePlacement.h"
#include "views/SelectionFrame.h"
#include "views/TextBlockView.h"

#include <QGraphicsScene>

#include <algorithm>

namespace document {

namespace {

// The selection frame's outer margin: its handles lie this far outside the
// frame of its view.
constexpr int kSelectionFrameMargin = views::SelectionFrame::kHandleSize;

constexpr int kDefaultPageWidth = 612;
constexpr int kDefaultPageHeight = 792;

// Moves every edge outwards: (0, 0, 100, 50) grown by 5 becomes (-5, -5, 105, 55).
views::Rect grown(const views::Rect& r, int by) {
  return {r.left - by, r.top - by, r.right + by, r.bottom + by};
}

// Rectangles meet when they overlap or touch.
bool meet(const views::Rect& a, const views::Rect& b) {
  // The comparisons include equality, so a right edge at 20 meets a left edge at 20. When both
  // frames were grown by the margin first, they meet across a gap of up to twice that margin.
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

}  // namespace

int DocumentController::insertPage() {
  int width = kDefaultPageWidth;
  int height = kDefaultPageHeight;
  if (const PageRecord* shown = pages_.current()) {
    width = shown->pageWidth;
    height = shown->pageHeight;
  }
  const int before = pages_.count();
  const int index = pages_.insertBlankPage(-1, width, height);
  // Success is read from the page count rather than from the returned index, so pageCount_ stays
  // in step when no page was inserted.
  if (pages_.count() > before) ++pageCount_;
  return index;
}

int DocumentController::deletePage() {
  const int before = pages_.count();
  // The signal has to go out before the deletion, while the views still exist. Without a current
  // page nothing is sent.
  viewsOfPageLeaving(pages_.current());
  const int next = pages_.deletePage(-1);
  if (pages_.count() < before) --pageCount_;
  return next;
}

std::unique_ptr<PageRecord> DocumentController::takePage(int index) {
  PageRecord* page = pages_.page(index);
  if (!page || pages_.count() < 2) return nullptr;
  // Listeners hear of each view while it is still on its page, so placeOf() can still find it.
  viewsOfPageLeaving(page);
  for (const auto& view : page->views) {
    if (view->selected) views::setSelected(view.get(), false);
    view->setVisible(false);
  }
  // The shown page's views are hidden: the page shown next shows its own.
  if (index != pages_.currentPage())
    if (PageRecord* shown = pages_.current())
      for (const auto& view : shown->views) view->setVisible(false);
  std::unique_ptr<PageRecord> taken = pages_.takePage(index);
  // No check of the count is needed here, since the index and the minimum of two pages were tested
  // above.
  --pageCount_;
  taken->packPicture();
  return taken;
}

int DocumentController::putPage(int index, std::unique_ptr<PageRecord> page) {
  // Without a page nothing changes, and the answer is the index already current.
  if (!page) return pages_.currentPage();
  if (PageRecord* shown = pages_.current()) {
    // Sent before the list changes, so a slot still finds the old page through pages_.current().
    emit pageShowing(index);  // the page put back is shown next
    for (const auto& view : shown->views) view->setVisible(false);
  }
  ++pageCount_;
  return pages_.putPage(index, std::move(page));
}

int DocumentController::movePageDown() { return movePage(PageList::Direction::Down); }

int DocumentController::movePageUp() { return movePage(PageList::Direction::Up); }

// A move only reorders the pages, so pageCount_ stays as it is.
int DocumentController::movePage(PageList::Direction direction) { return pages_.movePage(direction); }

void DocumentController::resetHistory() {
  // Clearing a QUndoStack also makes it clean. With the flag off as well, hasUnsavedChanges()
  // becomes false, and reportChanges() announces that if the document was last reported as
  // changed.
  history_.clear();
  editUnderWay_ = false;
  reportChanges();
}

void DocumentController::setEditUnderWay(bool underWay) {
  editUnderWay_ = underWay;
  reportChanges();
}

// Signals only a turn of the state. Repeated markChanged() calls while typing emit once. If the
// typing has become a step on the history before editRecorded(), the state stays true and nothing
// is sent.
void DocumentController::reportChanges() {
  if (reportedChanges_ == hasUnsavedChanges()) return;
  // Stored before the signal, so a slot that leads back here finds nothing new to report.
  reportedChanges_ = hasUnsavedChanges();
  emit modifiedChanged(reportedChanges_);
}

void DocumentController::viewsOfPageLeaving(const PageRecord* page) {
  if (!page) return;
  // The loop runs over the live list, so a slot must not add views to this page or take them from
  // it.
  for (const auto& view : page->views) emit viewLeaving(view.get());
}

void DocumentController::showPageObjects(int index) {
  PageRecord* page = pages_.page(index);
  if (!page) return;
  cursor_ = index;
  emit pageShowing(index);

  // When the page is already current, its views are not hidden first.
  if (pages_.currentPage() != index)
    if (PageRecord* previous = pages_.current())
      for (const auto& view : previous->views) view->setVisible(false);

  // This must precede the refreshes below, because repaintNeighbours() works on the current page
  // and would otherwise search the previous one.
  pages_.setCurrentPage(index);
  for (const auto& view : page->views) {
    view->setVisible(true);
    if (views::TextBlockView* block = view->asTextBlock()) views::setSelectionEvents(block, true);
  }

  // On a copy: refreshing may not change the list, but nothing here relies
  // on that.
  std::vector<views::PageObjectView*> shown;
  for (const auto& view : page->views) shown.push_back(view.get());
  for (views::PageObjectView* view : shown) {
    // A text selection left from an earlier showing is dropped before the block is drawn again.
    if (views::TextBlockView* block = view->asTextBlock(); block && block->edit) block->edit->collapseSelection();
    view->refresh();
    repaintNeighbours(view);
  }
}

views::PageObjectView* DocumentController::viewAt(int x, int y) const {
  const PageRecord* page = pages_.current();
  if (!page) return nullptr;
  // The list is in stacking order: the last view that holds the point is
  // the one drawn on top of it.
  for (auto it = page->views.rbegin(); it != page->views.rend(); ++it) {
    const views::Rect f = (*it)->frame();
    if (f.left <= x && x <= f.right && f.top <= y && y <= f.bottom) return it->get();
  }
  return nullptr;
}

void DocumentController::raiseOnPanel(views::PageObjectView* view) {
  // stackTop_ only grows here, so each raised item gets a higher z than the one before: after 7
  // comes 8. A view without a panel item uses up no value.
  if (QGraphicsItem* item = panelItem(view)) item->setZValue(++stackTop_);
}

// Unlike takeView(), this searches the current page alone, and it neither hides nor deselects the
// view nor emits viewLeaving().
std::unique_ptr<views::PageObjectView> DocumentController::removeView(views::PageObjectView* view) {
  PageRecord* page = pages_.current();
  if (!page || !view) return nullptr;
  auto found = std::find_if(page->views.begin(), page->views.end(),
                            [view](const auto& owned) { return owned.get() == view; });
  if (found == page->views.end()) return nullptr;
  std::unique_ptr<views::PageObjectView> taken = std::move(*found);
  page->views.erase(found);
  return taken;
}

// The pointer is compared but never followed, so asking about a view that no page holds is
// harmless and gives page -1.
DocumentController::ViewPlace DocumentController::placeOf(const views::PageObjectView* view) const {
  for (int p = 0; p < pages_.count(); ++p) {
    const auto& list = pages_.page(p)->views;
    for (size_t k = 0; k < list.size(); ++k)
      if (list[k].get() == view) return {p, k};
  }
  return {};
}

views::PageObjectView* DocumentController::viewById(views::ObjectId id) const {
  // An id of 0 matches no view, even if some view carries it.
  if (id == 0) return nullptr;
  for (int p = 0; p < pages_.count(); ++p)
    for (const auto& view : pages_.page(p)->views)
      if (view->id() == id) return view.get();
  return nullptr;
}

std::unique_ptr<views::PageObjectView> DocumentController::takeView(views::PageObjectView* view) {
  const ViewPlace place = placeOf(view);
  if (place.page < 0) return nullptr;
  auto& list = pages_.page(place.page)->views;
  std::unique_ptr<views::PageObjectView> taken = std::move(list[place.position]);
  // The view is off the list before viewLeaving() goes out, so a slot that asks placeOf() gets
  // page -1. `view` itself stays valid because `taken` owns it.
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(place.position));
  if (view->selected) views::setSelected(view, false);
  emit viewLeaving(view);
  view->setVisible(false);
  // The blocks around the gap are redrawn from the frame alone, since the view is no longer
  // listed. On a page that is not shown there is nothing to redraw.
  if (place.page == pages_.currentPage()) repaintNeighbours(view->frame());
  return taken;
}

views::PageObjectView* DocumentController::putView(int page, size_t position,
                                                   std::unique_ptr<views::PageObjectView> view) {
  PageRecord* record = pages_.page(page);
  if (!record || !view) return nullptr;
  views::PageObjectView* put = view.get();
  auto& list = record->views;
  // A position past the end is clamped: 9 in a list of 3 views inserts at 3, the top. The item's z
  // value is not touched, so a view put back keeps the depth it had on the panel.
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(std::min(position, list.size())), std::move(view));
  const bool shown = page == pages_.currentPage();
  put->setVisible(shown);
  // On a hidden page the block's selection events stay off; showPageObjects() turns them on when
  // that page is shown.
  if (views::TextBlockView* block = put->asTextBlock()) views::setSelectionEvents(block, shown);
  if (shown) {
    put->refresh();
    repaintNeighbours(put);
  }
  return put;
}

views::PageObjectView* DocumentController::addView(std::unique_ptr<views::PageObjectView> view) {
  if (!view || !pages_.current()) return nullptr;
  // putView() leaves the z value alone, so a new view has to be raised here to match its place at
  // the end of the list.
  if (QGraphicsItem* item = panelItem(view.get())) item->setZValue(++stackTop_);
  return putView(pages_.currentPage(), pages_.current()->views.size(), std::move(view));
}

void DocumentController::repaintNeighbours(views::PageObjectView* view) {
  const PageRecord* page = pages_.current();
  if (!page || !view) return;
  // Both frames are grown because selection handles may stick out of either one.
  const views::Rect around = grown(view->frame(), kSelectionFrameMargin);
  for (const auto& other : page->views)
    if (other.get() != view && other->isTextBlock() &&
        meet(grown(other->frame(), kSelectionFrameMargin), around))
      other->refresh();
}

void DocumentController::repaintNeighbours(const views::Rect& rect) {
  const PageRecord* page = pages_.current();
  if (!page) return;
  const views::Rect around = grown(rect, kSelectionFrameMargin);
  for (const auto& other : page->views)
    if (other->isTextBlock() && meet(grown(other->frame(), kSelectionFrameMargin), around))
      other->refresh();
}

void DocumentController::refreshTextBlocks() {
  const PageRecord* page = pages_.current();
  if (!page) return;
  // Blocks on other pages are left out; showPageObjects() refreshes them when their page is shown.
  for (const auto& view : page->views)
    if (view->isTextBlock()) view->refresh();
}

}  // namespace document
