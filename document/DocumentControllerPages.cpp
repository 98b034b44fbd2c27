// The controller's page commands, the showing of a page and the operations
// on the current page's views.
#include "document/DocumentController.h"

#include "document/PagePlacement.h"
#include "views/SelectionFrame.h"
#include "views/PictureView.h"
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

views::Rect grown(const views::Rect& r, int by) {
  return {r.left - by, r.top - by, r.right + by, r.bottom + by};
}

// Rectangles meet when they overlap or touch.
bool meet(const views::Rect& a, const views::Rect& b) {
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// The item that carries a view on the page panel: the container of a
// picture, the edit window of a text block.
QGraphicsItem* panelItem(views::PageObjectView* view) {
  if (views::TextBlockView* block = view->asTextBlock()) return block->edit ? block->edit->window.data() : nullptr;
  if (views::PictureView* picture = view->asPicture()) return picture->container.data();
  return nullptr;
}

}  // namespace

bool meetAroundSelection(const views::Rect& a, const views::Rect& b) {
  return meet(grown(a, kSelectionFrameMargin), grown(b, kSelectionFrameMargin));
}

int DocumentController::insertPage() {
  int width = kDefaultPageWidth;
  int height = kDefaultPageHeight;
  if (const PageRecord* shown = pages_.current()) {
    width = shown->pageWidth;
    height = shown->pageHeight;
  }
  const int before = pages_.count();
  const int index = pages_.insertBlankPage(-1, width, height);
  if (pages_.count() > before) {
    ++pageCount_;
    dropShownViews();  // the new page is current; it makes its views when shown
  }
  return index;
}

int DocumentController::deletePage() {
  const int before = pages_.count();
  dropShownViews();
  const int next = pages_.deletePage(-1);
  if (pages_.count() < before) --pageCount_;
  return next;
}

std::unique_ptr<PageRecord> DocumentController::takePage(int index) {
  PageRecord* page = pages_.page(index);
  if (!page || pages_.count() < 2) return nullptr;
  // The page shown next makes its own views.
  dropShownViews();
  std::unique_ptr<PageRecord> taken = pages_.takePage(index);
  --pageCount_;
  taken->packPicture();
  return taken;
}

int DocumentController::putPage(int index, std::unique_ptr<PageRecord> page) {
  if (!page) return pages_.currentPage();
  if (pages_.current()) emit pageShowing(index);  // the page put back is shown next
  dropShownViews();
  ++pageCount_;
  return pages_.putPage(index, std::move(page));
}

int DocumentController::movePageDown() { return movePage(PageList::Direction::Down); }

int DocumentController::movePageUp() { return movePage(PageList::Direction::Up); }

int DocumentController::movePage(PageList::Direction direction) { return pages_.movePage(direction); }

void DocumentController::resetHistory() {
  history_.clear();
  editUnderWay_ = false;
  reportChanges();
}

void DocumentController::setEditUnderWay(bool underWay) {
  editUnderWay_ = underWay;
  reportChanges();
}

void DocumentController::reportChanges() {
  if (reportedChanges_ == hasUnsavedChanges()) return;
  reportedChanges_ = hasUnsavedChanges();
  emit modifiedChanged(reportedChanges_);
}

void DocumentController::dropShownViews() {
  for (const auto& view : shownViews_) emit viewLeaving(view.get());
  shownViews_.clear();
  shownPage_ = nullptr;
}

views::PageObjectView* DocumentController::makeShownView(PageItem& item, size_t position) {
  std::unique_ptr<views::PageObjectView> view;
  if (item.isTextBlock()) view = std::make_unique<views::TextBlockView>(pagePanel_, item);
  else view = std::make_unique<views::PictureView>(pagePanel_, item);
  views::PageObjectView* made = view.get();
  shownViews_.insert(shownViews_.begin() + static_cast<std::ptrdiff_t>(std::min(position, shownViews_.size())),
                     std::move(view));
  made->setVisible(true);
  if (views::TextBlockView* block = made->asTextBlock()) views::setSelectionEvents(block, true);
  return made;
}

void DocumentController::restackShownViews() {
  double z = 0;
  for (const auto& view : shownViews_)
    if (QGraphicsItem* item = panelItem(view.get())) item->setZValue(++z);
}

void DocumentController::showPageObjects(int index) {
  PageRecord* page = pages_.page(index);
  if (!page) return;
  cursor_ = index;
  emit pageShowing(index);
  dropShownViews();

  pages_.setCurrentPage(index);
  shownPage_ = page;
  shownViews_.reserve(page->items.size());
  for (const auto& item : page->items) makeShownView(*item, shownViews_.size());
  restackShownViews();

  // On a copy: refreshing may not change the list, but nothing here relies
  // on that.
  std::vector<views::PageObjectView*> shown;
  for (const auto& view : shownViews_) shown.push_back(view.get());
  for (views::PageObjectView* view : shown) {
    if (views::TextBlockView* block = view->asTextBlock(); block && block->edit) block->edit->collapseSelection();
    view->refresh();
    repaintNeighbours(view);
  }
}

views::PageObjectView* DocumentController::viewAt(int x, int y) const {
  // The list is in stacking order: the last view that holds the point is
  // the one drawn on top of it.
  for (auto it = shownViews_.rbegin(); it != shownViews_.rend(); ++it) {
    const views::Rect f = (*it)->frame();
    if (f.left <= x && x <= f.right && f.top <= y && y <= f.bottom) return it->get();
  }
  return nullptr;
}

DocumentController::ItemPlace DocumentController::placeOf(ItemId id) const {
  if (id == 0) return {};
  for (int p = 0; p < pages_.count(); ++p) {
    const ItemList& list = pages_.page(p)->items;
    for (size_t k = 0; k < list.size(); ++k)
      if (list[k]->id() == id) return {p, k};
  }
  return {};
}

PageItem* DocumentController::itemById(ItemId id) const {
  const ItemPlace place = placeOf(id);
  return place.page < 0 ? nullptr : pages_.page(place.page)->items[place.position].get();
}

views::PageObjectView* DocumentController::viewById(ItemId id) const {
  if (id == 0) return nullptr;
  for (const auto& view : shownViews_)
    if (view->id() == id) return view.get();
  return nullptr;
}

std::unique_ptr<PageItem> DocumentController::takeItem(ItemId id) {
  const ItemPlace place = placeOf(id);
  if (place.page < 0) return nullptr;
  PageRecord* page = pages_.page(place.page);
  if (page == shownPage_) {
    auto found = std::find_if(shownViews_.begin(), shownViews_.end(),
                              [id](const auto& view) { return view->id() == id; });
    if (found != shownViews_.end()) {
      std::unique_ptr<views::PageObjectView> view = std::move(*found);
      shownViews_.erase(found);
      if (view->selected) views::setSelected(view.get(), false);
      emit viewLeaving(view.get());
      const views::Rect frame = view->frame();
      view.reset();
      repaintNeighbours(frame);
    }
  }
  ItemList& list = page->items;
  std::unique_ptr<PageItem> taken = std::move(list[place.position]);
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(place.position));
  return taken;
}

views::PageObjectView* DocumentController::putItem(int page, size_t position, std::unique_ptr<PageItem> item) {
  PageRecord* record = pages_.page(page);
  if (!record || !item) return nullptr;
  PageItem& put = *item;
  ItemList& list = record->items;
  position = std::min(position, list.size());
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(position), std::move(item));
  if (record != shownPage_) return nullptr;
  views::PageObjectView* view = makeShownView(put, position);
  restackShownViews();
  view->refresh();
  repaintNeighbours(view);
  return view;
}

bool DocumentController::placeItem(ItemId id, const Rect& frame, int rotation) {
  PageItem* item = itemById(id);
  if (!item) return false;
  // Turning also turns the frame: the frame is set afterwards, exactly.
  if (item->rotation != rotation) item->turnTo(rotation);
  item->setFrame(frame);
  if (views::PageObjectView* view = viewById(id)) {
    view->showItem();
    repaintNeighbours(view);
  }
  emit itemChanged(id);
  return true;
}

bool DocumentController::setItemText(ItemId id, const QByteArray& rtf) {
  PageItem* item = itemById(id);
  if (!item || !item->text()) return false;
  views::PageObjectView* view = viewById(id);
  if (views::TextBlockView* block = view ? view->asTextBlock() : nullptr) {
    block->edit->loadRtf(rtf);  // keeps the edit's caret in the new text
    block->refresh();
  } else {
    item->text()->loadRtf(rtf);
  }
  emit itemChanged(id);
  return true;
}

views::PageObjectView* DocumentController::addItem(std::unique_ptr<PageItem> item) {
  if (!item || !pages_.current()) return nullptr;
  if (pages_.current() != shownPage_) showPageObjects(pages_.currentPage());
  return putItem(pages_.currentPage(), pages_.current()->items.size(), std::move(item));
}

void DocumentController::repaintNeighbours(views::PageObjectView* view) {
  if (!view) return;
  const views::Rect around = view->frame();
  for (const auto& other : shownViews_)
    if (other.get() != view && other->isTextBlock() && meetAroundSelection(other->frame(), around))
      other->refresh();
}

void DocumentController::repaintNeighbours(const views::Rect& rect) {
  for (const auto& other : shownViews_)
    if (other->isTextBlock() && meetAroundSelection(other->frame(), rect)) other->refresh();
}

void DocumentController::refreshTextBlocks() {
  for (const auto& view : shownViews_)
    if (view->isTextBlock()) view->refresh();
}

}  // namespace document
