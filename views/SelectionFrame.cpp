/*
 * Draws resize handles and outline lines around one target view and turns a handle drag into a new
 * frame for it. attach sets the target and makes the items, layout places them from the target's
 * current frame, and showHandles turns them on or off. resizeByHandle sends the new rectangle to
 * the view and then lays out again. Handle numbers run row by row from the top left, 0 to 7, and
 * the same number selects the place, the cursor and the resize rule.
 */
#include "views/SelectionFrame.h"

#include "views/PictureControl.h"

#include <QCursor>
#include <QGraphicsObject>
#include <QGraphicsScene>
#include <QPainter>

namespace views {

EdgeLine::EdgeLine(bool horizontal) : horizontal_(horizontal) { setAcceptedMouseButtons(Qt::NoButton); }

void EdgeLine::setBounds(const Rect& bounds) {
  prepareGeometryChange();
  bounds_ = bounds;
  setPos(bounds.left, bounds.top);
}

QRectF EdgeLine::boundingRect() const {
  return QRectF(0, 0, bounds_.width(), bounds_.height()).normalized();
}

void EdgeLine::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
  const QRectF r = boundingRect();
  painter->setPen(QPen(QColor(0xC0, 0xC0, 0xC0), 1));
  if (horizontal_)
    painter->drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
  else
    painter->drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom()));
}

namespace {

QImage& handlePictureStore() {
  static QImage picture;
  return picture;
}

Qt::CursorShape handleCursor(int number) {
  switch (number) {
    case 0: case 7: return Qt::SizeFDiagCursor;  // north-west to south-east
    case 2: case 5: return Qt::SizeBDiagCursor;  // north-east to south-west
    case 1: case 6: return Qt::SizeVerCursor;
    default: return Qt::SizeHorCursor;
  }
}

// Zero matches neither of these two tests, so a corner handle dragged straight along one axis
// leaves the frame alone.
bool sameSign(int a, int b) { return (a < 0 && b < 0) || (a > 0 && b > 0); }
bool oppositeSigns(int a, int b) { return (a > 0 && b < 0) || (a < 0 && b > 0); }

}  // namespace

void SelectionFrame::setHandlePicture(const QImage& picture) { handlePictureStore() = picture; }
const QImage& SelectionFrame::handlePicture() { return handlePictureStore(); }

SelectionFrame::SelectionFrame(QGraphicsScene* pagePanel) : parentControl(pagePanel) {}

SelectionFrame::~SelectionFrame() {
  for (auto& handle : handles) delete handle.data();
  for (auto& line : edgeLines) delete line.data();
}

// Handles touch the frame from outside. A frame from (100, 50) to (300, 150) puts handle 0 at (92,
// 42), 1 at (196, 42), 3 at (92, 96) and 7 at (300, 150).
std::array<QPoint, 8> SelectionFrame::handlePlaces(const Rect& f) {
  const int s = kHandleSize;
  const int cx = f.left + (f.right - f.left - s) / 2;
  const int cy = f.top + (f.bottom - f.top - s) / 2;
  return {QPoint(f.left - s, f.top - s), QPoint(cx, f.top - s), QPoint(f.right, f.top - s),
          QPoint(f.left - s, cy),        QPoint(f.right, cy),    QPoint(f.left - s, f.bottom),
          QPoint(cx, f.bottom),          QPoint(f.right, f.bottom)};
}

// Each strip lies 2 to 6 pixels outside the frame, so its middle line runs 4 outside, through the
// centres of the corner handles. For a frame from (100, 50) to (300, 150) the top strip is (94,
// 44) to (306, 48).
std::array<Rect, 4> SelectionFrame::edgeStrips(const Rect& f) {
  const int width = f.right - f.left + 12;
  const int height = f.bottom - f.top + 12;
  return {Rect{f.left - 6, f.top - 6, f.left - 6 + width, f.top - 6 + 4},
          Rect{f.left - 6, f.bottom + 2, f.left - 6 + width, f.bottom + 2 + 4},
          Rect{f.left - 6, f.top - 6, f.left - 6 + 4, f.top - 6 + height},
          Rect{f.right + 2, f.top - 6, f.right + 2 + 4, f.top - 6 + height}};
}

void SelectionFrame::attach(PageObjectView* view) {
  target = view;
  if (view) view->resizer = this;
  isTextBlock = view && view->isTextBlock();
  const Rect f = view ? view->frame() : Rect{};

  const std::array<Rect, 4> strips = edgeStrips(f);
  for (int i = 0; i < 4; i += 2) {  // the horizontal pair, then the vertical pair
    // Lines are made in pairs: if either is gone, its surviving partner is deleted and both are
    // built anew.
    if (edgeLines[i] && edgeLines[i + 1]) continue;
    for (int j = i; j < i + 2; ++j) {
      delete edgeLines[j].data();
      auto* line = new EdgeLine(/*horizontal=*/j < 2);
      line->setVisible(false);
      line->setZValue(1e6);
      line->setBounds(strips[j]);
      if (parentControl) parentControl->addItem(line);
      edgeLines[j] = line;
    }
  }

  bool allHandles = true;
  for (const auto& handle : handles) allHandles = allHandles && handle;
  // Reuse needs all eight. One missing handle causes the whole set to be rebuilt, and the loop
  // below deletes the survivors first.
  if (allHandles) {
    for (const auto& handle : handles) handle->ownerView = target;
    // target and isTextBlock must be set by now, because layout reads both.
    layout();
    return;
  }
  const std::array<QPoint, 8> places = handlePlaces(f);
  for (int n = 0; n < 8; ++n) {
    delete handles[n].data();
    auto* handle = new PictureControl(n);
    handle->setBounds(Rect{places[n].x(), places[n].y(), places[n].x() + kHandleSize,
                           places[n].y() + kHandleSize});
    handle->ownerView = target;
    handle->setCursor(handleCursor(n));
    handle->setZValue(1e6 + 1);  // above every view
    handle->setVisible(false);
    if (parentControl) parentControl->addItem(handle);
    handles[n] = handle;
  }
  // Reused handles return earlier and do not get here, so a picture set after they were made does
  // not reach them through attach.
  for (const auto& handle : handles) handle->setPicture(handlePicture());
}

void SelectionFrame::layout() {
  if (!target) return;
  const Rect f = target->frame();
  if (isTextBlock) {
    const std::array<Rect, 4> strips = edgeStrips(f);
    for (int i = 0; i < 4; ++i)
      if (edgeLines[i]) edgeLines[i]->setBounds(strips[i]);
  }
  const std::array<QPoint, 8> places = handlePlaces(f);
  for (int n = 0; n < 8; ++n) {
    if (!handles[n]) continue;
    handles[n]->setBounds(
        Rect{places[n].x(), places[n].y(), places[n].x() + kHandleSize, places[n].y() + kHandleSize});
  }
}

void SelectionFrame::showHandles(bool visible) {
  if (!target) return;
  for (const auto& handle : handles)
    if (handle) handle->setVisible(visible);
  for (const auto& line : edgeLines) {
    if (!line) continue;
    if (isTextBlock)
      line->setVisible(visible);
    else if (line->isVisible())
      line->setVisible(false);
  }
}

bool SelectionFrame::hitHandle(int x, int y) const {
  for (const auto& handle : handles) {
    if (!handle) continue;
    const Rect b = handle->bounds();
    if (b.left <= x && x <= b.right && b.top <= y && y <= b.bottom) return true;
  }
  return false;
}

// Each rule moves the dragged edges and keeps the opposite ones fixed. With handle 0 and a step of
// (5, 3), the frame (100, 50, 300, 150) becomes (105, 53, 300, 150). Handle 2 accepts only steps
// of opposite sign, so (10, -4) gives (100, 46, 310, 150).
void SelectionFrame::resizeByHandle(PageObjectView* view, PictureControl* handle, int dx, int dy) {
  if (!view || !handle) return;
  const Rect f = view->frame();
  int x = f.left, y = f.top, w = f.width(), h = f.height();
  bool applied = true;
  switch (handle->tag()) {
    case 0:
      if ((applied = sameSign(dx, dy))) x += dx, y += dy, w -= dx, h -= dy;
      break;
    case 1:
      if ((applied = dy != 0)) y += dy, h -= dy;
      break;
    case 2:
      if ((applied = oppositeSigns(dx, dy))) y += dy, w += dx, h -= dy;
      break;
    case 3:
      if ((applied = dx != 0)) x += dx, w -= dx;
      break;
    case 4:
      if ((applied = dx != 0)) w += dx;
      break;
    case 5:
      if ((applied = oppositeSigns(dx, dy))) x += dx, w -= dx, h += dy;
      break;
    case 6:
      if ((applied = dy != 0)) h += dy;
      break;
    case 7:
      if ((applied = sameSign(dx, dy))) w += dx, h += dy;
      break;
    default:
      applied = false;
  }
  if (applied) {
    // layout reads the frame back from target, so setFrame has to come first, and view is expected
    // to be that target.
    view->setFrame(Rect{x, y, x + w, y + h}, handle);
    layout();
  }
  view->didDragHandle(handle, dx, dy);
}

}  // namespace views
