/*
 * Draws a picture stretched to the control and turns mouse input into actions on the owner view.
 * The Qt events are reduced to points relative to the control and passed to mousePressed,
 * mouseMoved and mouseReleased, which share the drag start and the pressed flag. The tag decides
 * what a drag does: the picture moves its view, a handle resizes it through the selection frame.
 * Pictures given as a path are decoded on first use.
 */
#include "views/PictureControl.h"

#include "engines/PictureFiles.h"
#include "views/SelectionFrame.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>

#include <cmath>
#include <utility>

namespace views {

namespace {

// Rounds toward zero on both sides: 3.7 gives 3 and -3.7 gives -3.
int truncated(qreal value) { return static_cast<int>(std::trunc(value)); }

// The event's point relative to the control where the control is now: the
// control may have moved since the event was made (it follows the view
// during a drag), and the event's own local point can be stale.
QPoint localPoint(const QGraphicsItem* item, const QGraphicsSceneMouseEvent* event) {
  const QPointF local = item->mapFromScene(event->scenePos());
  return QPoint(truncated(local.x()), truncated(local.y()));
}

}  // namespace

PictureControl::PictureControl(int tag, QGraphicsItem* parent) : QGraphicsObject(parent), tag_(tag) {
  setAcceptedMouseButtons(Qt::LeftButton);
}

PictureControl::~PictureControl() = default;

void PictureControl::setBounds(const Rect& bounds) {
  // The bounding rectangle depends on the size alone; setPos reports a mere move to the scene
  // itself.
  if (bounds.width() != bounds_.width() || bounds.height() != bounds_.height()) prepareGeometryChange();
  bounds_ = bounds;
  setPos(bounds.left, bounds.top);
  update();
}

void PictureControl::setPicture(const QImage& picture) {
  picture_ = picture;
  // Drops a read still pending, which would otherwise replace the new picture later.
  pictureFile_.clear();
  sourceFile_.clear();
  update();
}

void PictureControl::setPictureFile(const QString& path) {
  picture_ = QImage();
  pictureFile_ = path;
  sourceFile_ = path;
  update();
}

const QImage& PictureControl::picture() const {
  // The path is emptied as it is handed over, so a file is tried once per setPictureFile, not
  // again at each paint if it gives no picture.
  if (!pictureFile_.isEmpty()) picture_ = engines::readPictureFile(std::exchange(pictureFile_, QString()));
  return picture_;
}

QRectF PictureControl::boundingRect() const {
  return QRectF(0, 0, bounds_.width(), bounds_.height()).normalized();
}

void PictureControl::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
  const QRectF target = boundingRect();
  // picture() performs any pending read, which is why picture_ can be drawn directly below. An
  // empty target returns first and costs no decoding.
  if (target.isEmpty() || picture().isNull()) return;
  painter->setRenderHint(QPainter::SmoothPixmapTransform);
  painter->drawImage(target, picture_);
}

// The first press on a picture selects its view; a press on a selected one is passed on to the
// view. Handles only record the start. As pressed is set either way, the selecting press can go
// straight on into a drag.
void PictureControl::mousePressed(int x, int y) {
  pressed = true;
  dragStartX = x;
  dragStartY = y;
  if (tag_ != kPictureTag || !ownerView) return;
  if (!ownerView->selected)
    views::setSelected(ownerView, true);
  else
    ownerView->mouseDownWhenSelected(x, y);
}

// The drag start stays fixed because the control follows its view. Pressed at x = 10 and moved to
// 15, dx is 5; once the view has moved by 5 the pointer is at 10 again, so the next event yields
// only the new distance.
void PictureControl::mouseMoved(int x, int y) {
  if (!pressed || !ownerView) return;
  const int dx = x - dragStartX;
  const int dy = y - dragStartY;
  if (tag_ == kPictureTag) {
    if (!ownerView->selected) return;
    Rect f = ownerView->frame();
    f.left += dx;
    f.right += dx;
    f.top += dy;
    f.bottom += dy;
    if (ownerView->resizer) ownerView->resizer->showHandles(false);
    ownerView->setFrame(f, nullptr);
    return;
  }
  ownerView->resizing = true;
  if (ownerView->resizer) ownerView->resizer->resizeByHandle(ownerView, this, dx, dy);
}

void PictureControl::mouseReleased(int, int) {
  if (ownerView) {
    ownerView->resizing = false;
    if (SelectionFrame* frame = ownerView->resizer) {
      // The handles were hidden during a move, so they are placed at the final frame before they
      // show again.
      frame->layout();
      frame->showHandles(true);
    }
  }
  pressed = false;
}

void PictureControl::mousePressEvent(QGraphicsSceneMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    event->ignore();
    return;
  }
  event->accept();  // this control grabs the mouse until the release
  const QPoint p = localPoint(this, event);
  mousePressed(p.x(), p.y());
}

void PictureControl::mouseMoveEvent(QGraphicsSceneMouseEvent* event) {
  const QPoint p = localPoint(this, event);
  mouseMoved(p.x(), p.y());
}

void PictureControl::mouseReleaseEvent(QGraphicsSceneMouseEvent* event) {
  // Releasing another button does not end a drag made with the left one.
  if (event->button() != Qt::LeftButton) return;
  const QPoint p = localPoint(this, event);
  mouseReleased(p.x(), p.y());
}

}  // namespace views
