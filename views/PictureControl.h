// The mouse-tracking picture control: the picture of an image view (tag 100)
// and each of the eight handles of the selection frame (tags 0 to 7).
//
// An item of the page scene that shows a picture stretched to its size
// (drawn over what lies below where the picture is transparent) and turns
// mouse presses, moves and releases, in coordinates relative to itself, into
// selection, moves and handle drags of its owner view. Main thread only.
#pragma once

#include "views/PageObjectView.h"

#include <QGraphicsObject>
#include <QImage>

namespace views {

class PictureControl : public QGraphicsObject {
  Q_OBJECT
 public:
  static constexpr int kPictureTag = 100;  // handles use their number, 0 to 7

  explicit PictureControl(int tag, QGraphicsItem* parent = nullptr);
  ~PictureControl() override;

  int tag() const { return tag_; }

  // Bounds in the parent's coordinates (the container, or the page panel
  // for handles). A negative width or height is kept as given.
  void setBounds(const Rect& bounds);
  Rect bounds() const { return bounds_; }

  void setPicture(const QImage& picture);  // a copy is kept; null shows nothing
  // Shows the picture in `path` (any file engines::readPictureFile reads),
  // read when first painted or asked for, so that pages nobody looks at cost
  // no decoding.
  void setPictureFile(const QString& path);
  const QImage& picture() const;
  // The file the picture shown was read from, as long as setPicture has not
  // replaced it since; empty otherwise.
  const QString& pictureSourceFile() const { return sourceFile_; }

  // The press, move and release handlers, x and y relative to the control.
  void mousePressed(int x, int y);
  void mouseMoved(int x, int y);
  void mouseReleased(int x, int y);

  // Added fields, zero at construction.
  int32_t dragStartX = 0;
  int32_t dragStartY = 0;
  PageObjectView* ownerView = nullptr;
  bool pressed = false;

  QRectF boundingRect() const override;
  void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

 protected:
  void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
  void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
  void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

 private:
  int tag_;
  Rect bounds_;
  mutable QImage picture_;
  mutable QString pictureFile_;  // not read yet
  QString sourceFile_;
};

}  // namespace views
