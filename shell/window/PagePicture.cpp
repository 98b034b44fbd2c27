/*
 * Keeps one pixmap item on the panel, created by the first show() and reused afterwards; clear()
 * empties its pixmap, which rect() then reports as no picture.
 */
#include "shell/window/PagePicture.h"

#include "document/PageRecord.h"
#include "document/PageRendering.h"

#include <QGraphicsPixmapItem>
#include <QGraphicsScene>

#include <limits>

namespace window {

void PagePicture::show(const document::PageRecord& page) {
  const QPixmap picture =
      QPixmap::fromImage(scale_ == 1.0 ? page.pagePicture() : document::renderPagePicture(page, scale_));
  if (!item_) {
    item_ = panel_.addPixmap(picture);
    // Below every view, whatever their stacking values.
    item_->setZValue(std::numeric_limits<double>::lowest());
  } else {
    item_->setPixmap(picture);
  }
  item_->setPos(0, 0);
  // Undoes the rendering scale: a picture rendered at 2 has twice the pixels and is drawn at 0.5,
  // so page coordinates stay the same at every scale.
  item_->setTransform(QTransform::fromScale(1 / scale_, 1 / scale_));
}

void PagePicture::clear() {
  if (item_) item_->setPixmap(QPixmap());
}

QRectF PagePicture::rect() const {
  return item_ && !item_->pixmap().isNull() ? item_->sceneBoundingRect() : QRectF();
}

QImage PagePicture::picture() const { return item_ ? item_->pixmap().toImage() : QImage(); }

}  // namespace window
