#include "views/PageViews.h"

#include "document/DocumentController.h"
#include "document/PageRecord.h"
#include "platform/richtext/RichEditItem.h"
#include "views/PictureView.h"
#include "views/SelectionFrame.h"
#include "views/TextBlockView.h"

#include <QGraphicsScene>

#include <algorithm>

namespace views {

namespace {

// The selection frame's outer margin: its handles lie this far outside the
// frame of its view.
constexpr int kSelectionFrameMargin = SelectionFrame::kHandleSize;

Rect grown(const Rect& r, int by) { return {r.left - by, r.top - by, r.right + by, r.bottom + by}; }

// Rectangles meet when they overlap or touch.
bool meet(const Rect& a, const Rect& b) {
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// The item that carries a view on the page panel: the container of a
// picture, the edit window of a text block.
QGraphicsItem* panelItem(PageObjectView* view) {
  if (TextBlockView* block = view->asTextBlock()) return block->edit ? block->edit->window.data() : nullptr;
  if (PictureView* picture = view->asPicture()) return picture->container.data();
  return nullptr;
}

}  // namespace

bool meetAroundSelection(const Rect& a, const Rect& b) {
  return meet(grown(a, kSelectionFrameMargin), grown(b, kSelectionFrameMargin));
}

PageViews::PageViews(document::DocumentController& document, QGraphicsScene* panel, QObject* parent)
    : QObject(parent), document_(document), panel_(panel) {
  using document::DocumentController;
  // Direct connections: the document goes on with the item once told.
  connect(&document_, &DocumentController::itemAdded, this, &PageViews::itemAdded);
  connect(&document_, &DocumentController::itemRemoving, this, &PageViews::itemRemoving);
  connect(&document_, &DocumentController::itemChanged, this, &PageViews::itemChanged);
  connect(&document_, &DocumentController::itemTextReplaced, this, &PageViews::itemTextReplaced);
  // A page inserted or taken out: the window shows a page again afterwards.
  connect(&document_, &DocumentController::pageInserted, this, &PageViews::dropViews);
  connect(&document_, &DocumentController::pageRemoving, this, &PageViews::dropViews);
  connect(&document_, &DocumentController::pagesDropping, this, &PageViews::pagesDropping);
}

PageViews::~PageViews() { views_.clear(); }

void PageViews::showPage(int index) {
  document::PageRecord* page = document_.pageList().page(index);
  if (!page) return;
  emit pageShowing(index);
  dropViews();

  document_.setCurrentPage(index);
  shownPage_ = page;
  views_.reserve(page->items.size());
  for (const auto& item : page->items) makeView(*item, views_.size());
  restack();

  // On a copy: refreshing may not change the list, but nothing here relies
  // on that.
  std::vector<PageObjectView*> shown;
  for (const auto& view : views_) shown.push_back(view.get());
  for (PageObjectView* view : shown) {
    if (TextBlockView* block = view->asTextBlock(); block && block->edit) block->edit->collapseSelection();
    view->refresh();
    repaintNeighbours(view);
  }
}

int PageViews::shownPage() const {
  if (!shownPage_) return -1;
  const document::PageList& pages = document_.pageList();
  for (int k = 0; k < pages.count(); ++k)
    if (pages.page(k) == shownPage_) return k;
  return -1;
}

PageObjectView* PageViews::reveal(document::ItemId id) {
  const int current = document_.pageList().currentPage();
  if (current >= 0 && document_.placeOf(id).page == current && document_.pageList().current() != shownPage_)
    showPage(current);
  return viewById(id);
}

PageObjectView* PageViews::viewAt(int x, int y) const {
  // The list is in stacking order: the last view that holds the point is
  // the one drawn on top of it.
  for (auto it = views_.rbegin(); it != views_.rend(); ++it) {
    const Rect f = (*it)->frame();
    if (f.left <= x && x <= f.right && f.top <= y && y <= f.bottom) return it->get();
  }
  return nullptr;
}

PageObjectView* PageViews::viewById(document::ItemId id) const {
  if (id == 0) return nullptr;
  for (const auto& view : views_)
    if (view->id() == id) return view.get();
  return nullptr;
}

void PageViews::repaintNeighbours(PageObjectView* view) {
  if (!view) return;
  const Rect around = view->frame();
  for (const auto& other : views_)
    if (other.get() != view && other->isTextBlock() && meetAroundSelection(other->frame(), around))
      other->refresh();
}

void PageViews::repaintNeighbours(const Rect& rect) {
  for (const auto& other : views_)
    if (other->isTextBlock() && meetAroundSelection(other->frame(), rect)) other->refresh();
}

void PageViews::refreshTextBlocks() {
  for (const auto& view : views_)
    if (view->isTextBlock()) view->refresh();
}

// --- What the document tells ----------------------------------------------------

void PageViews::itemAdded(int page, document::ItemId id) {
  const document::PageRecord* record = document_.pageList().page(page);
  if (!record || record != shownPage_) return;
  const document::DocumentController::ItemPlace place = document_.placeOf(id);
  if (place.page != page) return;
  PageObjectView* view = makeView(*record->items[place.position], place.position);
  restack();
  view->refresh();
  repaintNeighbours(view);
}

void PageViews::itemRemoving(document::ItemId id) {
  auto found = std::find_if(views_.begin(), views_.end(), [id](const auto& view) { return view->id() == id; });
  if (found == views_.end()) return;
  std::unique_ptr<PageObjectView> view = std::move(*found);
  views_.erase(found);
  if (view->selected) setSelected(view.get(), false);
  emit viewLeaving(view.get());
  const Rect frame = view->frame();
  view.reset();
  repaintNeighbours(frame);
}

void PageViews::itemChanged(document::ItemId id) {
  if (PageObjectView* view = viewById(id)) {
    view->showItem();
    repaintNeighbours(view);
  }
}

void PageViews::itemTextReplaced(document::ItemId id) {
  PageObjectView* view = viewById(id);
  TextBlockView* block = view ? view->asTextBlock() : nullptr;
  // Its caret in the new text; itemChanged() follows and shows it.
  if (block && block->edit->window) block->edit->window->textReplaced();
}

void PageViews::pagesDropping() {
  emit viewsDropping();
  dropViews();
}

void PageViews::dropViews() {
  for (const auto& view : views_) {
    // A view going is deselected first, as one whose item leaves the page.
    if (view->selected) setSelected(view.get(), false);
    emit viewLeaving(view.get());
  }
  views_.clear();
  shownPage_ = nullptr;
}

PageObjectView* PageViews::makeView(document::PageItem& item, size_t position) {
  std::unique_ptr<PageObjectView> view;
  if (item.isTextBlock()) view = std::make_unique<TextBlockView>(panel_, item);
  else view = std::make_unique<PictureView>(panel_, item);
  PageObjectView* made = view.get();
  views_.insert(views_.begin() + static_cast<std::ptrdiff_t>(std::min(position, views_.size())), std::move(view));
  made->setVisible(true);
  if (TextBlockView* block = made->asTextBlock()) setSelectionEvents(block, true);
  return made;
}

void PageViews::restack() {
  double z = 0;
  for (const auto& view : views_)
    if (QGraphicsItem* item = panelItem(view.get())) item->setZValue(++z);
}

}  // namespace views
