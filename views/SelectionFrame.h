// The selection frame: eight 8 x 8 handles just outside the selected view's
// frame, with which the user resizes it, and for text blocks four thin silver
// lines that outline the block. One instance for the application, moved from
// view to view; its controls are created at the first attach and live on the
// page panel until the frame is destroyed. Main thread only.
#pragma once

#include "views/PageObjectView.h"

#include <QGraphicsObject>
#include <QImage>
#include <QPointer>

#include <array>

class QGraphicsScene;

namespace views {

class PictureControl;

// A line control of the frame: one silver (C0C0C0) line of width 1 along the
// middle of its strip.
class EdgeLine : public QGraphicsObject {
 public:
  explicit EdgeLine(bool horizontal);
  void setBounds(const Rect& bounds);
  Rect bounds() const { return bounds_; }
  QRectF boundingRect() const override;
  void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

 private:
  bool horizontal_;
  Rect bounds_;
};

class SelectionFrame {
 public:
  static constexpr int kHandleSize = 8;

  explicit SelectionFrame(QGraphicsScene* pagePanel);
  ~SelectionFrame();  // removes the handles and lines from the page panel
  SelectionFrame(const SelectionFrame&) = delete;
  SelectionFrame& operator=(const SelectionFrame&) = delete;

  // Points the frame (and the view's `resizer`) at `view`, creating the
  // controls the first time; the caller shows the frame with showHandles.
  void attach(PageObjectView* view);
  // Places lines (text blocks) and handles around the target's frame.
  void layout();
  // Shows or hides the handles, and the lines of a text block; a picture's
  // frame hides any visible line. Nothing without a target.
  void showHandles(bool visible);
  // True when (x, y) in page-panel pixels lies on a handle, edges included.
  bool hitHandle(int x, int y) const;
  // How far the handles reach out of the frame.
  int outerMargin() const { return kHandleSize; }
  // One drag step (mouse position minus the grab point) of `handle` on
  // `view`: the handle's rule changes the frame through setFrame and lays
  // the frame out again; didDragHandle follows in every case.
  void resizeByHandle(PageObjectView* view, PictureControl* handle, int dx, int dy);

  // Top-left corners of the eight handles around `frame`, by number.
  static std::array<QPoint, 8> handlePlaces(const Rect& frame);
  // The outline strips (top, bottom, left, right) around `frame`.
  static std::array<Rect, 4> edgeStrips(const Rect& frame);

  // The handle picture every handle shows (box.png of the skin folder);
  // process-wide, set once at start-up.
  static void setHandlePicture(const QImage& picture);
  static const QImage& handlePicture();

  // Fields.
  std::array<QPointer<PictureControl>, 8> handles{};
  std::array<QPointer<EdgeLine>, 4> edgeLines{};  // top, bottom, left, right
  QGraphicsScene* parentControl = nullptr;
  PageObjectView* target = nullptr;
  bool isTextBlock = false;
};

}  // namespace views
