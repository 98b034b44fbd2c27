/*
 * Builds page items and moves the frame, picture and text of an item together. A text item's frame
 * lives in its text box and a picture item's in its own field, so callers go through frame() and
 * setFrame() for both. A picture item deletes its file when it is destroyed, so building one over
 * a path hands that file over. itemOf() and itemsOf() turn page objects into items.
 */
#include "document/PageItem.h"

#include "engines/PictureFiles.h"
#include "pagemodel/PageObject.h"

#include <QFile>

#include <atomic>

namespace document {

namespace {
std::atomic<ItemId> nextId{1};

ItemId newId() { return nextId.fetch_add(1, std::memory_order_relaxed); }
}  // namespace

PageItem::PageItem(std::unique_ptr<richtext::TextBox> text)
    : kind_(Kind::TextBlock), id_(newId()), text_(std::move(text)) {
  if (!text_) text_ = std::make_unique<richtext::TextBox>();
}

PageItem::PageItem(const QString& picturePath, const Rect& frame)
    : kind_(Kind::Picture), id_(newId()), frame_(frame), picturePath_(picturePath) {}

PageItem::~PageItem() {
  if (!picturePath_.isEmpty()) QFile::remove(picturePath_);
}

Rect PageItem::frame() const { return text_ ? text_->box() : frame_; }

void PageItem::setFrame(const Rect& frame) {
  if (text_) text_->setBox(frame);
  else frame_ = frame;
}

const QImage& PageItem::shownPicture() const {
  if (!isPicture() || shownRotation_ == rotation) return shown_;
  shown_ = QImage();
  if (rotation != 0) shown_ = engines::turnedPicture(picturePath_, rotation);
  if (shown_.isNull()) shown_ = engines::readPictureFile(picturePath_);
  // Noted even when the file could not be read, so a failed picture is not tried again until the
  // rotation changes.
  shownRotation_ = rotation;
  return shown_;
}

void PageItem::turnTo(int degrees) {
  rotation = degrees;
  setFrame(turnedAboutCentre(frame()));
  if (text_) text_->setRotation(degrees);
}

std::unique_ptr<PageItem> itemOf(pagemodel::PageObject&& object) {
  std::unique_ptr<PageItem> item;
  if (object.kind == pagemodel::PageObject::Kind::TextBlock) {
    if (!object.text) return nullptr;
    item = std::make_unique<PageItem>(std::move(object.text));
  } else {
    item = std::make_unique<PageItem>(object.picturePath, object.frame);
  }
  item->rotation = object.rotation;
  item->pageNumber = object.pageNumber;
  item->objectIndex = object.objectIndex;
  item->textId = object.textId;
  return item;
}

ItemList itemsOf(std::vector<pagemodel::PageObject>&& objects) {
  ItemList items;
  items.reserve(objects.size());
  for (pagemodel::PageObject& object : objects)
    if (auto item = itemOf(std::move(object))) items.push_back(std::move(item));
  objects.clear();
  return items;
}

std::unique_ptr<PageItem> newTextItem(const Rect& frame) {
  return std::make_unique<PageItem>(std::make_unique<richtext::TextBox>(frame));
}

Rect turnedAboutCentre(const Rect& f) {
  // A frame at (100, 100), 200 wide and 100 high, has a shift of 50: it becomes one at (150, 50),
  // 100 wide and 200 high, still centred on (200, 150). A second call shifts by -50 and restores
  // the first frame exactly.
  const int shift = f.width() / 2 - f.height() / 2;
  const int left = f.left + shift;
  const int top = f.top - shift;
  return Rect{left, top, left + f.height(), top + f.width()};
}

}  // namespace document
