#include "shell/window/ThumbnailList.h"

#include <QPixmap>
#include <QResizeEvent>
#include <QStyledItemDelegate>

#include <algorithm>

namespace window {

namespace {

// Room around a thumbnail in its grid cell (at the pane's narrowest the
// thumbnails are made's size), and below it for the caption.
constexpr int kSideRoom = ThumbnailList::kMinimumWidth - ThumbnailList::kThumbnailSize.width();
constexpr int kCaptionRoom = 30;

// Thumbnails keep their colours when selected (the selection shows as the
// item's background, not as a tint over the page), and are scaled to the
// box the list gives them: an icon never grows past its pixmap by itself.
class ThumbnailDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    // A picture as decoration sets the decoration to its own size: the box
    // is the list's.
    const QSize box = static_cast<const QListView*>(parent())->iconSize();
    QPixmap page = option->icon.pixmap(option->icon.actualSize(box * ThumbnailList::kMostScale));
    if (page.isNull()) return;
    if (page.width() < box.width() && page.height() < box.height())
      page = page.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QIcon icon;
    icon.addPixmap(page, QIcon::Normal);
    icon.addPixmap(page, QIcon::Selected);
    option->icon = icon;
    option->decorationSize = page.size();
  }
};

}  // namespace

ThumbnailList::ThumbnailList(QWidget* parent) : QListView(parent) {
  setObjectName(QStringLiteral("thumbnailList"));
  setViewMode(QListView::IconMode);
  setFlow(QListView::TopToBottom);
  setWrapping(false);
  setMovement(QListView::Static);
  setResizeMode(QListView::Adjust);
  setIconSize(kThumbnailSize);
  setGridSize(QSize(150, kThumbnailSize.height() + kCaptionRoom));
  setUniformItemSizes(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setItemDelegate(new ThumbnailDelegate(this));
  setMinimumWidth(kMinimumWidth);
  setMaximumWidth(kMaximumWidth);
}

QSize ThumbnailList::thumbnailBox(int width) {
  const int widest = kThumbnailSize.width() * kMostScale;
  const int thumbnailWidth = std::clamp(width - kSideRoom, kThumbnailSize.width(), widest);
  return {thumbnailWidth, thumbnailWidth * kThumbnailSize.height() / kThumbnailSize.width()};
}

void ThumbnailList::resizeEvent(QResizeEvent* event) {
  QListView::resizeEvent(event);
  fitThumbnails();
}

void ThumbnailList::fitThumbnails() {
  const int width = viewport()->width();
  const QSize box = thumbnailBox(width);
  if (box == iconSize()) return;
  setIconSize(box);
  setGridSize(QSize(std::max(150, box.width() + kSideRoom), box.height() + kCaptionRoom));
}

}  // namespace window
