// The controller's page commands, the current page and the operations on
// items by id.
#include "document/DocumentController.h"

#include "document/PagePlacement.h"

#include <algorithm>

namespace document {

namespace {

constexpr int kDefaultPageWidth = 612;
constexpr int kDefaultPageHeight = 792;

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
  if (pages_.count() > before) {
    ++pageCount_;
    emit pageInserted(index);  // the new page is current
  }
  return index;
}

int DocumentController::deletePage() {
  const int before = pages_.count();
  if (before > 1) emit pageRemoving(pages_.currentPage());
  const int next = pages_.deletePage(-1);
  if (pages_.count() < before) --pageCount_;
  return next;
}

std::unique_ptr<PageRecord> DocumentController::takePage(int index) {
  PageRecord* page = pages_.page(index);
  if (!page || pages_.count() < 2) return nullptr;
  emit pageRemoving(index);
  std::unique_ptr<PageRecord> taken = pages_.takePage(index);
  --pageCount_;
  taken->packPicture();
  return taken;
}

int DocumentController::putPage(int index, std::unique_ptr<PageRecord> page) {
  if (!page) return pages_.currentPage();
  ++pageCount_;
  const int put = pages_.putPage(index, std::move(page));
  emit pageInserted(put);
  return put;
}

int DocumentController::movePageDown() { return movePage(PageList::Direction::Down); }

int DocumentController::movePageUp() { return movePage(PageList::Direction::Up); }

int DocumentController::movePage(PageList::Direction direction) {
  const int from = pages_.currentPage();
  const int to = pages_.movePage(direction);
  if (to != from && from >= 0) emit pageMoved(from, to);
  return to;
}

bool DocumentController::setCurrentPage(int index) {
  if (!pages_.page(index)) return false;
  cursor_ = index;
  pages_.setCurrentPage(index);
  pages_.pictureShown(index);
  return true;
}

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

std::unique_ptr<PageItem> DocumentController::takeItem(ItemId id) {
  const ItemPlace place = placeOf(id);
  if (place.page < 0) return nullptr;
  emit itemRemoving(id);
  ItemList& list = pages_.page(place.page)->items;
  std::unique_ptr<PageItem> taken = std::move(list[place.position]);
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(place.position));
  return taken;
}

PageItem* DocumentController::putItem(int page, size_t position, std::unique_ptr<PageItem> item) {
  PageRecord* record = pages_.page(page);
  if (!record || !item) return nullptr;
  PageItem* put = item.get();
  ItemList& list = record->items;
  position = std::min(position, list.size());
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(position), std::move(item));
  emit itemAdded(page, put->id());
  return put;
}

bool DocumentController::restackItem(ItemId id, size_t position) {
  const ItemPlace place = placeOf(id);
  if (place.page < 0) return false;
  position = std::min(position, pages_.page(place.page)->items.size() - 1);
  if (position == place.position) return false;
  return putItem(place.page, position, takeItem(id)) != nullptr;
}

bool DocumentController::placeItem(ItemId id, const Rect& frame, int rotation) {
  PageItem* item = itemById(id);
  if (!item) return false;
  // Turning also turns the frame: the frame is set afterwards, exactly.
  if (item->rotation != rotation) item->turnTo(rotation);
  item->setFrame(frame);
  emit itemChanged(id);
  return true;
}

bool DocumentController::setItemText(ItemId id, const QByteArray& rtf) {
  PageItem* item = itemById(id);
  if (!item || !item->text()) return false;
  item->text()->loadRtf(rtf);
  emit itemTextReplaced(id);
  emit itemChanged(id);
  return true;
}

PageItem* DocumentController::addItem(std::unique_ptr<PageItem> item) {
  if (!item || !pages_.current()) return nullptr;
  return putItem(pages_.currentPage(), pages_.current()->items.size(), std::move(item));
}

}  // namespace document
