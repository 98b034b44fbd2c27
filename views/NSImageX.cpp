/*
 * Puts a picture file on the page as a white container item with a picture control as its child.
 * newPictureView is the full path: it converts metafiles, scales and centres the frame, builds the
 * view, gives it a private copy of the file and attaches the handles. The container holds the
 * position in the scene while the picture stays at the container's origin, so both must be resized
 * together. The view treats the file at imagePath as its own: rotation reads it again and the
 * destructor deletes it.
 */
#include "views/NSImageX.h"

#include "engines/EntryTable.h"
#include "views/NSResizer.h"

#include <QFile>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QImageReader>
#include <QPainter>

namespace views {

PictureContainer::PictureContainer() { setAcceptedMouseButtons(Qt::NoButton); }

void PictureContainer::setBounds(const Rect& bounds) {
  // Must come before bounds_ changes, because the scene still needs the old bounding rectangle to
  // update its index and repaint the area left behind.
  prepareGeometryChange();
  bounds_ = bounds;
  setPos(bounds.left, bounds.top);
}

QRectF PictureContainer::boundingRect() const {
  // Normalizing keeps the rectangle valid for a negative size: width -20 gives x from -20 to 0.
  return QRectF(0, 0, bounds_.width(), bounds_.height()).normalized();
}

void PictureContainer::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
  painter->fillRect(boundingRect(), Qt::white);
}

NSImageX::~NSImageX() {
  if (!imagePath.isEmpty()) QFile::remove(imagePath);
  // The picture is a child of the container, which deletes its children, so it goes first.
  delete imageControl.data();
  delete container.data();  // leaves the scene on its own
}

void NSImageX::create(QGraphicsScene* parent, const Rect& rect, bool visible) {
  parentControl = parent;
  auto* box = new PictureContainer;
  box->setBounds(rect);
  box->setVisible(visible);
  auto* picture = new NSImageViewX(NSImageViewX::kPictureTag, box);
  // Relative to the container, hence the zero origin; only the size is taken from rect.
  picture->setBounds(Rect{0, 0, rect.width(), rect.height()});
  picture->ownerView = this;
  if (parent) parent->addItem(box);
  container = box;
  imageControl = picture;
  className = "NSImageX";
  selected = 1;
}

// The path is kept even when the result is false, so the destructor removes that file too. Pass
// only a file the view may delete.
bool NSImageX::loadPicture(const QString& path) {
  imagePath = path;
  if (imageControl) imageControl->setPictureFile(path);
  return QImageReader(path).canRead();
}

void NSImageX::setPicture(const QString& path, const QImage& picture) {
  imagePath = path;
  if (imageControl) imageControl->setPicture(picture.copy());
}

// The address in hexadecimal: distinct among living views, but it can come back once a view is
// gone.
QString NSImageX::uniqueToken(const NSViewXBase* view) {
  return QString::number(reinterpret_cast<quintptr>(view), 16);
}

void NSImageX::setFrame(const Rect& rect, NSImageViewX*) { moveTo(rect); }

// Starts from the file at imagePath, not from the picture shown, so degrees counts from the file's
// own orientation. The result goes through a temporary file: "a.jpg" at 90 gives "a.jpg_90.png".
// If the library fails, frame and picture stay as they were.
void NSImageX::rotate(int degrees) {
  rotation = degrees;
  const QString rotatedPath = imagePath + QLatin1Char('_') + QString::number(degrees) + QStringLiteral(".png");
  QFile::remove(rotatedPath);
  const std::u16string source = imagePath.toStdU16String();
  const std::u16string target = rotatedPath.toStdU16String();
  const auto turned = engines::call(engines::wren::imgRotateToPng, source.c_str(), target.c_str(),
                                    static_cast<int32_t>(degrees));
  if (!turned || *turned == 0) {
    QFile::remove(rotatedPath);  // whatever a failing library left behind
    return;
  }

  setFrame(turnedAboutCentre(frame()), nullptr);

  // QImage has read the whole file by the time it is constructed, so the file can be deleted right
  // after.
  if (imageControl) imageControl->setPicture(QImage(rotatedPath));
  QFile::remove(rotatedPath);
}

Rect NSImageX::contentRect() const {
  if (!imageControl) return {};
  const Rect b = imageControl->bounds();
  return Rect{0, 0, b.width(), b.height()};
}

Rect NSImageX::frame() const { return container ? container->bounds() : Rect{}; }

void NSImageX::setVisible(bool visible) {
  if (container) container->setVisible(visible);
}

void NSImageX::refresh() {
  if (container) container->update();
}

void NSImageX::moveTo(const Rect& rect) {
  if (container) container->setBounds(rect);
  if (imageControl) imageControl->setBounds(Rect{0, 0, rect.width(), rect.height()});
}

// Fits wide pictures to a width of at most 200 and gives all others a height of 150, keeping the
// proportions. 400 x 100 has ratio 4 and becomes 200 x 50; 300 x 600 has ratio 0.5 and becomes 75
// x 150. height must not be 0.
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

// x and y are the centre of the new view: x = 300 with width 200 gives left 200 and right 400.
// workFolder is joined directly to the file name, so it must already end in a separator. Returns
// null when the picture cannot be read; otherwise the caller owns the view.
std::unique_ptr<NSImageX> newPictureView(QGraphicsScene* parent, const QString& file, int x, int y,
                                         const QString& workFolder, NSResizer* resizer) {
  QString used = file;
  QString temporaryPng;
  if (file.endsWith(QStringLiteral(".wmf")) || file.endsWith(QStringLiteral(".emf"))) {
    const QString png = file + QStringLiteral(".png");
    const std::u16string source = file.toStdU16String();
    const std::u16string target = png.toStdU16String();
    const auto converted = engines::call(engines::wren::imgToPng, source.c_str(), target.c_str(), 0, 0);
    if (converted && *converted != 0) used = temporaryPng = png;
  }

  const QImage picture(used);
  // Also protects newPictureSize from dividing by a zero height.
  if (picture.isNull() || picture.height() == 0) {
    if (!temporaryPng.isEmpty()) QFile::remove(temporaryPng);
    return nullptr;
  }
  const QSize size = newPictureSize(picture.width(), picture.height());
  const int left = x - size.width() / 2;
  const int top = y - size.height() / 2;
  auto view = std::make_unique<NSImageX>(parent, Rect{left, top, left + size.width(), top + size.height()},
                                         true);

  const QString suffix = QFileInfo(used).suffix();
  // The view has to exist by now, since its address names the file. The suffix follows the file
  // actually used, so a converted metafile gets png.
  const QString own = workFolder + NSImageX::uniqueToken(view.get()) +
                      (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
  // QFile::copy refuses to overwrite, and an earlier view at the same address may have left a
  // file.
  QFile::remove(own);
  QFile::copy(used, own);
  view->setPicture(own, picture);

  if (resizer) {
    resizer->attach(view.get());
    resizer->showHandles(true);
  }
  // Only after the copy, because used may name this very file.
  if (!temporaryPng.isEmpty()) QFile::remove(temporaryPng);
  return view;
}

}  // namespace views
