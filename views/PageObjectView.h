// The root of the editable views laid over the page: its fields, its table of
// virtual operations and `setSelected`. What views tell the window goes
// through the ViewObserver.
//
// Views are items of the page panel's QGraphicsScene; every rectangle is in
// page-panel pixels (left, top, right, bottom; right and bottom exclusive).
// A view's kind is its ViewKind; asTextBlock() and asPicture() give the view
// as its own class. Main thread only.
#pragma once

#include "platform/Rect.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QGraphicsScene;

namespace views {

using platform::Rect;

class SelectionFrame;  // the selection frame
class PictureControl;  // a picture control or a handle of the selection frame
class TextBlockView;
class PictureView;

// A view's stable id: unique in the run, never reused, kept while the view
// is off its page (held by an undo step). 0 names no view.
using ObjectId = uint64_t;

// What a view is. Each kind but Generic is one class, reached through the
// checked casts of PageObjectView.
enum class ViewKind { Generic, TextBlock, Picture };

class PageObjectView {
 public:
  explicit PageObjectView(ViewKind kind = ViewKind::Generic);
  PageObjectView(const PageObjectView&) = delete;
  PageObjectView& operator=(const PageObjectView&) = delete;

  // Virtual operations in slot order. The base does nothing and its
  // rectangles are empty.
  virtual ~PageObjectView();
  virtual void didDragHandle(PictureControl* /*handle*/, int /*dx*/, int /*dy*/) {}
  virtual void selectionChanged(bool /*selected*/) {}
  // A change made by the user: views notify it. `handle` may be null.
  virtual void setFrame(const Rect& /*frame*/, PictureControl* /*handle*/) {}
  virtual void beginEditing() {}
  virtual void mouseDownWhenSelected(int /*x*/, int /*y*/) {}
  virtual void rotate(int /*degrees*/) {}
  virtual Rect contentRect() const { return {}; }
  virtual Rect frame() const { return {}; }
  virtual void setVisible(bool /*visible*/) {}
  virtual void refresh() {}
  // Places the view without any notification.
  virtual void moveTo(const Rect& /*frame*/) {}

  ViewKind kind() const { return kind_; }
  ObjectId id() const { return id_; }
  bool isTextBlock() const { return kind_ == ViewKind::TextBlock; }
  bool isPicture() const { return kind_ == ViewKind::Picture; }
  // The view as its own class, or null when it is of another kind.
  TextBlockView* asTextBlock();
  const TextBlockView* asTextBlock() const;
  PictureView* asPicture();
  const PictureView* asPicture() const;

  // Fields, in order.
  bool selected = false;
  bool resizing = false;
  int32_t placementValue = 0;  // owned by the page-objects placement
  int64_t pageNumber = 0;      // from 1
  int64_t objectIndex = 0;     // stacking index on the page
  int64_t textId = 0;          // the page model's text object, 0 when none
  int32_t rotation = 0;        // degrees, 0 to 359
  SelectionFrame* resizer = nullptr;
  Rect exportRect;
  QGraphicsScene* parentControl = nullptr;  // the page panel

 private:
  const ViewKind kind_;
  const ObjectId id_;
};

// `frame` turned by a quarter about its centre: width and height swap.
Rect turnedAboutCentre(const Rect& frame);

// A page's views in creation order; the list owns them until they are handed
// to their page record.
using ViewList = std::vector<std::unique_ptr<PageObjectView>>;

// The only way to change `selected` with notifications: the observer's
// viewSelected (with `selected` already set), `selectionChanged`, then
// viewSelectionEnded for a selection; only `selectionChanged` for a
// deselection; nothing when the flag does not change.
void setSelected(PageObjectView* view, bool flag);

}  // namespace views
