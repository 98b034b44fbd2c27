/*
 * Shows a picture on a graphics scene as a white container item with a picture control inside it.
 * newPictureView is the full path: convert a metafile if needed, decode it, choose a size, build
 * the view, copy the file, then attach the selection frame. The container's bounds are the one
 * record of the view's frame, and moveTo gives the control the same size at origin (0, 0).
 */
#include "views/PictureView.h"

#include "engines/LibraryLoader.h"
#include "engines/PictureFiles.h"
#include "views/SelectionFrame.h"

#include <QFile>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QPainter>

namespace views {

PictureContainer::PictureContainer() { setAcceptedMouseButtons(Qt::NoButton); }

void PictureContainer::setBounds(const Rect& bounds) {
  // Must come before bounds_ changes, because boundingRect is computed from it and the scene would
  // keep a stale area.
  prepareGeometryChange();
  bounds_ = bounds;
  setPos(bounds.left, bounds.top);
}

QRectF PictureContainer::boundingRect() const {
  return QRectF(0, 0, bounds_.width(), bounds_.height()).normalized();
}

void PictureContainer::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
  painter->fillRect(boundingRect(), Qt::white);
}

PictureView::~PictureView() {
  if (!imagePath.isEmpty()) QFile::remove(imagePath);
  // Both are QPointers, so if the scene has already deleted the items they read null and these
  // deletes do nothing.
  delete imageControl.data();
  delete container.data();  // leaves the scene on its own
}

void PictureView::create(QGraphicsScene* parent, const Rect& rect, bool visible) {
  parentControl = parent;
  auto* box = new PictureContainer;
  box->setBounds(rect);
  box->setVisible(visible);
  auto* picture = new PictureControl(PictureControl::kPictureTag, box);
  picture->setBounds(Rect{0, 0, rect.width(), rect.height()});
  picture->ownerView = this;
  if (parent) parent->addItem(box);
  container = box;
  imageControl = picture;
  selected = true;
}

bool PictureView::loadPicture(const QString& path) {
  imagePath = path;
  if (imageControl) imageControl->setPictureFile(path);
  return engines::canReadPictureFile(path);
}

void PictureView::setPicture(const QString& path, const QImage& picture) {
  imagePath = path;
  if (imageControl) imageControl->setPicture(picture.copy());
}

QString PictureView::uniqueToken(const PageObjectView* view) {
  return QString::number(reinterpret_cast<quintptr>(view), 16);
}

void PictureView::setFrame(const Rect& rect, PictureControl*) { moveTo(rect); }

void PictureView::rotate(int degrees) {
  rotation = degrees;
  // For example p.png at 90 gives p.png_90.png. imagePath itself stays unturned, so each rotation
  // starts from the stored picture and losses do not add up.
  const QString rotatedPath = imagePath + QLatin1Char('_') + QString::number(degrees) + QStringLiteral(".png");
  QFile::remove(rotatedPath);
  engines::PictureLibrary* pictures = engines::pictureLibrary();
  if (!pictures || !pictures->rotateToPng(imagePath, rotatedPath, degrees)) {
    QFile::remove(rotatedPath);  // whatever a failing library left behind
    return;
  }

  setFrame(turnedAboutCentre(frame()), nullptr);

  if (imageControl) imageControl->setPicture(QImage(rotatedPath));
  QFile::remove(rotatedPath);
}

Rect PictureView::contentRect() const {
  if (!imageControl) return {};
  const Rect b = imageControl->bounds();
  return Rect{0, 0, b.width(), b.height()};
}

Rect PictureView::frame() const { return container ? container->bounds() : Rect{}; }

void PictureView::setVisible(bool visible) {
  if (container) container->setVisible(visible);
}

void PictureView::refresh() {
  if (container) container->update();
}

void PictureView::moveTo(const Rect& rect) {
  if (container) container->setBounds(rect);
  if (imageControl) imageControl->setBounds(Rect{0, 0, rect.width(), rect.height()});
}

// A wide picture is fitted by width, a square or tall one by height: 300 x 200 gives 200 x 133
// (truncated), 300 x 600 gives 75 x 150, and 100 x 100 gives 150 x 150. The height must not be
// zero, since it divides.
QSize newPictureSize(int width, int height) {
  int w = 200;
  int h = 150;
  if (width < 200) w = width;
  const float ratio = static_cast<float>(width) / static_cast<float>(height);
  if (width > height)
    h = static_cast<int>(static_cast<float>(w) / ratio);
  else
    w = static_cast<int>(150.0f * ratio);
  return QSize(w, h);
}

std::unique_ptr<PictureView> newPictureView(QGraphicsScene* parent, const QString& file, int x, int y,
                                         const QString& workFolder, SelectionFrame* resizer) {
  QString used = file;
  QString temporaryPng;
  if (file.endsWith(QStringLiteral(".wmf")) || file.endsWith(QStringLiteral(".emf"))) {
    const QString png = file + QStringLiteral(".png");
    engines::PictureLibrary* pictures = engines::pictureLibrary();
    // If the conversion fails, used still names the original file and the decoder below gets to
    // try it.
    if (pictures && pictures->toPng(file, png)) used = temporaryPng = png;
  }

  const QImage picture(used);
  if (picture.isNull() || picture.height() == 0) {
    if (!temporaryPng.isEmpty()) QFile::remove(temporaryPng);
    return nullptr;
  }
  const QSize size = newPictureSize(picture.width(), picture.height());
  const int left = x - size.width() / 2;
  const int top = y - size.height() / 2;
  auto view = std::make_unique<PictureView>(parent, Rect{left, top, left + size.width(), top + size.height()},
                                         true);

  const QString suffix = QFileInfo(used).suffix();
  const QString own = workFolder + PictureView::uniqueToken(view.get()) +
                      (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
  // The name comes from the view's address, which can recur after an earlier view is gone, and
  // QFile::copy refuses to overwrite, so a leftover file has to go first.
  QFile::remove(own);
  // A copy is needed because the view deletes the file at imagePath when it is destroyed.
  QFile::copy(used, own);
  view->setPicture(own, picture);

  if (resizer) {
    // showHandles does nothing without a target, so attach comes first.
    resizer->attach(view.get());
    resizer->showHandles(true);
  }
  if (!temporaryPng.isEmpty()) QFile::remove(temporaryPng);
  return view;
}

}  // namespace views
