// An image view: one picture of the page as a movable, resizable and
// rotatable object on the page panel. A white borderless container at the
// view's frame holds the picture control (PictureControl, tag 100), which
// stretches the picture to the container and turns presses and drags into
// selection and moves. The view owns its picture file and deletes it when it
// is destroyed. Main thread only.
#pragma once

#include "views/PictureControl.h"
#include "views/PageObjectView.h"

#include <QGraphicsObject>
#include <QImage>
#include <QPointer>
#include <QSize>
#include <QString>

#include <memory>

class QGraphicsScene;

namespace views {

class SelectionFrame;

// The container: a borderless white panel; its bounds are the view's frame.
class PictureContainer : public QGraphicsObject {
 public:
  PictureContainer();
  void setBounds(const Rect& bounds);
  Rect bounds() const { return bounds_; }
  QRectF boundingRect() const override;
  void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

 private:
  Rect bounds_;
};

class PictureView : public PageObjectView {
 public:
  PictureView() : PageObjectView(ViewKind::Picture) {}  // without controls; create() makes them
  PictureView(QGraphicsScene* parent, const Rect& rect, bool visible) : PictureView() {
    create(parent, rect, visible);
  }
  // Deletes the picture file and the controls.
  ~PictureView() override;

  // The create operation: container and picture control at `rect` under
  // `parent` (may be null), the container shown only when `visible`;
  // `selected` set without any notification.
  void create(QGraphicsScene* parent, const Rect& rect, bool visible);

  // imagePath := path, and the picture in that file is shown. False (with
  // nothing shown) when the file cannot be read as a picture.
  bool loadPicture(const QString& path);
  // imagePath := path, and a copy of `picture` is shown.
  void setPicture(const QString& path, const QImage& picture);

  // The view's identity in lowercase hexadecimal: unique among the views
  // alive at the same time; names its files in the work folder.
  static QString uniqueToken(const PageObjectView* view);

  // Same as moveTo: an image view sends no notification.
  void setFrame(const Rect& frame, PictureControl* handle) override;
  // Absolute angle (0, 90, 180, 270): the stored picture is turned by the
  // imaging library into imagePath + "_<angle>.png", shown, and that file
  // deleted; the frame is turned about its centre (width and height swap).
  // When the library fails only `rotation` changes.
  void rotate(int degrees) override;
  Rect contentRect() const override;
  Rect frame() const override;
  void setVisible(bool visible) override;
  void refresh() override;
  void moveTo(const Rect& frame) override;

  QPointer<PictureContainer> container;
  QPointer<PictureControl> imageControl;
  QString imagePath;
};

// The size a new picture of width x height pixels is shown at: at most 200
// wide, and 150 high when it is at least as high as wide.
QSize newPictureSize(int width, int height);

// A new picture view as the add-picture command makes it, centred on (x, y)
// of the page panel, visible, selected, with the selection frame attached
// and shown. WMF and EMF files (".wmf", ".emf", exact case) are converted to
// PNG first. The view's own copy of the picture goes to `workFolder` (ending
// with a separator) under its token and the extension of the file used.
// Null when the picture cannot be loaded.
std::unique_ptr<PictureView> newPictureView(QGraphicsScene* parent, const QString& file, int x, int y,
                                         const QString& workFolder, SelectionFrame* resizer);

}  // namespace views
