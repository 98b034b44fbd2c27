// An image view: one picture item of the page as a movable, resizable and
// rotatable object on the page panel. A borderless container at the view's
// frame holds the picture control (PictureControl, tag 100), which
// stretches the picture to the container and turns presses and drags into
// selection and moves; the container draws nothing, so a picture's
// transparent parts show what lies beneath. The item owns the picture file.
// Main thread only.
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

// The container: a borderless panel without a ground of its own; its bounds
// are the view's frame.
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
  // The container and picture control at the picture item's frame under
  // `parent` (may be null), hidden and not selected, showing the item's
  // file turned by its rotation: the first press on it selects it.
  PictureView(QGraphicsScene* parent, document::PageItem& item);
  // Deletes the controls; the item keeps its file.
  ~PictureView() override;

  // The item's picture file.
  const QString& imagePath() const { return item().picturePath(); }

  // Same as moveTo: an image view sends no notification.
  void setFrame(const Rect& frame, PictureControl* handle) override;
  // Absolute angle (0, 90, 180, 270): the item's picture is turned by the
  // imaging library and shown, and the item turns (its frame about its
  // centre, width and height swapping). When the library fails only the
  // item's rotation changes.
  void rotate(int degrees) override;
  Rect contentRect() const override;
  Rect frame() const override;
  void setVisible(bool visible) override;
  void refresh() override;
  void moveTo(const Rect& frame) override;
  void showItem() override;

  QPointer<PictureContainer> container;
  QPointer<PictureControl> imageControl;

 private:
  // The item's picture, turned by the item's rotation.
  void showPicture();
};



}  // namespace views
