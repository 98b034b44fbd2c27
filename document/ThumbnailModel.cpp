#include "document/ThumbnailModel.h"

#include <algorithm>

namespace document {

ThumbnailModel::ThumbnailModel(QObject* parent) : QAbstractListModel(parent) {}

int ThumbnailModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : itemCount();
}

QVariant ThumbnailModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= itemCount()) return {};
  const Item& entry = items_.at(index.row());
  switch (role) {
    case Qt::DisplayRole:
      return entry.caption;
    case Qt::DecorationRole:
      if (entry.imageIndex >= 0 && entry.imageIndex < imageCount()) return images_.at(entry.imageIndex);
      return {};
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

void ThumbnailModel::insertImage(int index, const QImage& image) {
  images_.insert(std::clamp(index, 0, imageCount()), image);
}

void ThumbnailModel::removeImage(int index) {
  if (index >= 0 && index < imageCount()) images_.removeAt(index);
}

void ThumbnailModel::moveImage(int from, int to) {
  if (from < 0 || from >= imageCount() || to < 0 || to >= imageCount()) return;
  images_.move(from, to);
}

void ThumbnailModel::replaceImage(int index, const QImage& image) {
  if (index >= 0 && index < imageCount()) images_[index] = image;
  // Items showing it are repainted.
  for (int k = 0; k < itemCount(); ++k)
    if (items_.at(k).imageIndex == index) changed(k, k);
}

void ThumbnailModel::clearImages() { images_.clear(); }

}  // namespace document
