// The application-wide event filter: it sees the mouse, wheel and key input
// of the page area before the page objects do, and routes it.
//
// Mouse, in this order: a press on the text block being edited, and what
// follows it up to the release, go to its editor; a picture view current or
// none, moves pass; while the window is disabled or a view is being resized,
// everything passes; a point off the page or on no object passes;
// a press on a handle of the selection frame, and what follows it up to the
// release, pass (the handle drags); in
// View mode a click on an object is swallowed; a picture is made current on
// a press and then gets its own mouse input; a text block is selected by a
// press, dragged by the moves that follow that press, and edited after a double click
// or a press once selected (the press then places the caret). A release on
// the page picture where the press met no object selects what lies there,
// or nothing.
// Wheel: the page area scrolls by the desktop's step (its wheel lines a
// notch); a notch on past the end of the page shows the next page from its
// top, past its top the previous page from its bottom; with Ctrl it zooms.
// A press of the left button and its release bound one gesture of the edit
// history, whatever took the mouse in between.
// Keys (presses and their auto-repeats; releases do nothing): Delete removes
// the selected object, the arrows move it by one unit (a run of them is one
// step of the history), Tab selects the next
// object, Escape ends text editing and then deselects, Page Down / Page Up /
// Home / End move between pages. A text block being edited, or a text field
// of the window, keeps its keys, but for Ctrl+Z and the redo keys in a block
// whose editing has not changed its text yet. Main thread only.
#pragma once

#include <QObject>
#include <QPoint>

class QGraphicsView;
class QKeyEvent;
class QMouseEvent;
class QWheelEvent;
class QWidget;

namespace views {
class PageViews;
class SelectionFrame;
class TextBlockView;
}  // namespace views

namespace window {

class EditHistory;
class PagePicture;
class PageSelection;
class ObjectEditing;
class PageCommands;
class PageZoom;

class InputRouter : public QObject {
  Q_OBJECT
 public:
  struct Parts {
    QWidget& window;
    QGraphicsView& pageView;
    views::PageViews& shown;  // the views of the page shown
    views::SelectionFrame& selectionFrame;
    PageSelection& selection;
    ObjectEditing& editing;
    PageCommands& pages;
    PageZoom& zoom;
    EditHistory& history;
    PagePicture& picture;
  };
  // Installs itself on the application; removed when destroyed.
  InputRouter(const Parts& parts, QObject* parent);
  ~InputRouter() override;

  void setDocumentOpen(bool open) { documentOpen_ = open; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool routeMouse(QMouseEvent* event);
  bool routeWheel(QWheelEvent* event);
  bool routeKey(QObject* watched, QKeyEvent* event);
  // The page point under a viewport position; false off the page picture.
  bool pagePoint(const QPointF& viewportPosition, QPoint* point) const;
  bool textBeingEdited() const;
  // A key that types a character while a text block is selected but not
  // being edited starts its editing: the key then goes on to the block.
  bool startsTyping(const QKeyEvent* event);
  // Ctrl+Z, Ctrl+Y or Ctrl+Shift+Z in a text block being edited before
  // this editing has changed its text (a block just added): the window's
  // history takes the key.
  bool leavesHistoryKeyToWindow(const QKeyEvent* event) const;

  Parts parts_;
  bool documentOpen_ = false;
  bool dragging_ = false;
  QPoint lastPoint_;
  bool pressedOnPicture_ = false;  // the last press met no object
  bool pressedInEditor_ = false;   // the last press went to the block being edited
  bool pressedOnHandle_ = false;   // the last press went to a handle of the selection frame
  // The block the last press selected, which the moves up to the release drag.
  const views::TextBlockView* draggedBlock_ = nullptr;
  int overscroll_ = 0;             // wheel turned on past the page's end or top (eighths of a degree)
};

}  // namespace window
