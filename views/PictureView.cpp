/*
 * Shows a picture item as two nested scene items: a container placed at the item's frame and a
 * picture control that fills it. The item holds the frame and rotation, and frame() is computed
 * from it, so a move writes the item first and then both controls. Item frames become panel
 * coordinates through onPanel and go back through offPanel.
 */
#include "views/PictureView.h"

#include "engines/PictureFiles.h"

#include <QGraphicsScene>
#include <QPainter>

namespace views {

PictureContainer::PictureContainer() { setAcceptedMouseButtons(Qt::NoButton); }

// prepareGeometryChange has to run before bounds_ changes: boundingRect is computed from bounds_,
// and the scene must still see the old area.
void PictureContainer::setBounds(const Rect& bounds) {
  prepareGeometryChange();
  bounds_ = bounds;
  setPos(bounds.left, bounds.top);
}

// A width of -20 gives a rectangle from x -20 to 0, since Qt expects no negative sizes here.
QRectF PictureContainer::boundingRect() const {
  return QRectF(0, 0, bounds_.width(), bounds_.height()).normalized();
}

// The container shows no ground of its own: where the picture is
// transparent, what lies beneath it shows, as in the exports.
void PictureContainer::paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) {}

PictureView::PictureView(QGraphicsScene* parent, document::PageItem& item)
    : PageObjectView(ViewKind::Picture, item) {
  parentControl = parent;
  const Rect rect = onPanel(item.frame());
  auto* box = new PictureContainer;
  box->setBounds(rect);
  box->setVisible(false);
  auto* picture = new PictureControl(PictureControl::kPictureTag, box);
  picture->setBounds(Rect{0, 0, rect.width(), rect.height()});
  picture->ownerView = this;
  if (parent) parent->addItem(box);
  container = box;
  imageControl = picture;
  showPicture();
}

void PictureView::showPicture() {
  if (imageControl) imageControl->setPicture(item().shownPicture());
}

void PictureView::showItem() {
  const Rect rect = onPanel(item().frame());
  if (container) container->setBounds(rect);
  if (imageControl) imageControl->setBounds(Rect{0, 0, rect.width(), rect.height()});
  showPicture();
  refresh();
}

// Both members are QPointers, so they read null if the scene has already deleted its items, and
// deleting null does nothing.
PictureView::~PictureView() {
  delete imageControl.data();
  delete container.data();  // leaves the scene on its own
}

void PictureView::setFrame(const Rect& rect, PictureControl*) { moveTo(rect); }

// The picture is turned from its file, not from the image on show, so successive angles do not add
// up.
void PictureView::rotate(int degrees) {
  item().rotation = degrees;
  const QImage turned = engines::turnedPicture(imagePath(), degrees);
  if (turned.isNull()) return;
  moveTo(turnedAboutCentre(frame()));
  if (imageControl) imageControl->setPicture(turned);
}

Rect PictureView::contentRect() const {
  if (!imageControl) return {};
  const Rect b = imageControl->bounds();
  return Rect{0, 0, b.width(), b.height()};
}

Rect PictureView::frame() const { return onPanel(item().frame()); }

void PictureView::setVisible(bool visible) {
  if (container) container->setVisible(visible);
}

void PictureView::refresh() {
  if (container) container->update();
}

void PictureView::moveTo(const Rect& rect) {
  item().setFrame(offPanel(rect));
  if (container) container->setBounds(rect);
  if (imageControl) imageControl->setBounds(Rect{0, 0, rect.width(), rect.height()});
}

}  // namespace views
