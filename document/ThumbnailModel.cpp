/*
 * Feeds a Qt view with captions, positions and thumbnails, and makes a lazily inserted thumbnail
 * only once it is asked for. For an image not made yet, data() returns a white page, queues the
 * image index and starts the zero-delay timer; makeWanted() then runs one maker per timeout
 * through image() and reports the rows that show it. Row changes pass through changed(), which
 * holds them back between beginUpdate() and endUpdate(). images_ and makers_ are parallel lists,
 * so an insertion, removal or move in one has to be repeated in the other.
 */
#include "document/ThumbnailModel.h"

#include <algorithm>
#include <utility>

namespace document {

ThumbnailModel::ThumbnailModel(QObject* parent) : QAbstractListModel(parent) {
  maker_.setSingleShot(true);
  maker_.setInterval(0);
  connect(&maker_, &QTimer::timeout, this, &ThumbnailModel::makeWanted);
}

int ThumbnailModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : itemCount();
}

QVariant ThumbnailModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= itemCount()) return {};
  const Item& entry = items_.at(index.row());
  switch (role) {
    case Qt::DisplayRole:
      return entry.caption;
    case Qt::DecorationRole: {
      const int k = entry.imageIndex;
      if (k < 0 || k >= imageCount()) return {};
      // A null maker marks the image as final, even when the image itself is null.
      if (!makers_.at(k)) return images_.at(k);
      // A view can ask for the same row several times before the timer fires, so an index is
      // queued only once.
      if (!wanted_.contains(k)) wanted_.append(k);
      maker_.start();
      if (waiting_.size() != imageSize_) {
        waiting_ = QImage(imageSize_, QImage::Format_RGB32);
        waiting_.fill(Qt::white);
      }
      return waiting_;
    }
    case ImageIndexRole:
      return entry.imageIndex;
    case PositionRole:
      return entry.position;
    default:
      return {};
  }
}

void ThumbnailModel::insertItem(int index, const QString& caption, int imageIndex) {
  index = std::clamp(index, 0, itemCount());
  beginInsertRows({}, index, index);
  // The slot comes from the count before the insertion, not from `index`: with 3 items present the
  // new one gets y = 3 * 120 = 360, even when it is inserted at row 0.
  items_.insert(index, Item{caption, imageIndex, slotPosition(itemCount())});
  endInsertRows();
}

void ThumbnailModel::removeItem(int index) {
  if (index < 0 || index >= itemCount()) return;
  beginRemoveRows({}, index, index);
  items_.removeAt(index);
  endRemoveRows();
}

void ThumbnailModel::setItem(int index, const Item& item) {
  if (index < 0 || index >= itemCount()) return;
  items_[index] = item;
  changed(index, index);
}

void ThumbnailModel::clearItems() {
  if (items_.isEmpty()) return;
  beginResetModel();
  items_.clear();
  endResetModel();
}

void ThumbnailModel::beginUpdate() { ++updateDepth_; }

void ThumbnailModel::endUpdate() {
  if (updateDepth_ == 0) return;
  if (--updateDepth_ == 0 && pendingChange_) {
    pendingChange_ = false;
    // The pending flag does not record which rows changed, so the whole range is reported.
    if (itemCount() > 0) emit dataChanged(index(0), index(itemCount() - 1));
  }
}

void ThumbnailModel::changed(int first, int last) {
  if (updateDepth_ > 0) {
    pendingChange_ = true;
    return;
  }
  emit dataChanged(index(first), index(last));
}

const QImage& ThumbnailModel::image(int index) const {
  static const QImage none;
  if (index < 0 || index >= imageCount()) return none;
  // The maker is taken out before it runs, so it runs at most once, and a request for the same
  // image from inside it gets the still null image instead of recursing.
  if (const ImageMaker make = std::exchange(makers_[index], nullptr)) images_[index] = make();
  return images_.at(index);
}

void ThumbnailModel::makeWanted() {
  if (wanted_.isEmpty()) return;
  const int index = wanted_.takeFirst();
  // The list may have changed since the view asked: an image already made
  // or gone needs nothing.
  if (index < imageCount() && makers_.at(index)) {
    image(index);
    for (int k = 0; k < itemCount(); ++k)
      if (items_.at(k).imageIndex == index) changed(k, k);
  }
  if (!wanted_.isEmpty()) maker_.start();
}

void ThumbnailModel::insertImage(int index, const QImage& image) {
  index = std::clamp(index, 0, imageCount());
  images_.insert(index, image);
  makers_.insert(index, nullptr);
}

void ThumbnailModel::insertImage(int index, ImageMaker make) {
  index = std::clamp(index, 0, imageCount());
  images_.insert(index, QImage());
  makers_.insert(index, std::move(make));
}

void ThumbnailModel::dropImageMakers() {
  for (ImageMaker& make : makers_) make = nullptr;
}

void ThumbnailModel::removeImage(int index) {
  if (index < 0 || index >= imageCount()) return;
  images_.removeAt(index);
  makers_.removeAt(index);
}

void ThumbnailModel::moveImage(int from, int to) {
  if (from < 0 || from >= imageCount() || to < 0 || to >= imageCount()) return;
  images_.move(from, to);
  makers_.move(from, to);
}

void ThumbnailModel::replaceImage(int index, const QImage& image) {
  if (index >= 0 && index < imageCount()) {
    images_[index] = image;
    makers_[index] = nullptr;
  }
  // Items showing it are repainted.
  for (int k = 0; k < itemCount(); ++k)
    if (items_.at(k).imageIndex == index) changed(k, k);
}

void ThumbnailModel::clearImages() {
  images_.clear();
  makers_.clear();
  // A timeout already scheduled then finds nothing queued, and makeWanted() returns at once.
  wanted_.clear();
}

}  // namespace document
