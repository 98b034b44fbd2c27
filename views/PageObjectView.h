// The root of the editable views laid over the page: its fields, its table of
// virtual operations and `setSelected`. What views tell the window goes
// through the ViewObserver.
//
// A view shows one item of the document (document::PageItem), which outlives
// it, and writes the user's changes into it: the item holds the frame, the
// turn, the text and the picture file; the view holds only what is shown.
// Views are items of the page panel's QGraphicsScene; every rectangle is in
// page-panel pixels (left, top, right, bottom; right and bottom exclusive),
// the item's page pixels moved by the page margin.
// A view's kind is its ViewKind; asTextBlock() and asPicture() give the view
// as its own class. Main thread only.
#pragma once

#include "document/PageItem.h"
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

// A view's stable id: its item's.
using ObjectId = document::ItemId;

// What a view is. Each kind but Generic is one class, reached through the
// checked casts of PageObjectView.
enum class ViewKind { Generic, TextBlock, Picture };

class PageObjectView {
 public:
  PageObjectView(ViewKind kind, document::PageItem& item);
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
  // The item was changed by the document, not through the view: its frame,
  // turn, text or picture are shown again, without any notification.
  virtual void showItem() {}

  ViewKind kind() const { return kind_; }
  ObjectId id() const { return item_.id(); }
  document::PageItem& item() { return item_; }
  const document::PageItem& item() const { return item_; }
  int32_t rotation() const { return item_.rotation; }
  int64_t textId() const { return item_.textId; }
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
  SelectionFrame* resizer = nullptr;
  QGraphicsScene* parentControl = nullptr;  // the page panel

 private:
  const ViewKind kind_;
  document::PageItem& item_;
};

using document::turnedAboutCentre;

// Page pixels to page-panel pixels and back.
Rect onPanel(const Rect& pageRect);
Rect offPanel(const Rect& panelRect);

// The views of the page shown, in its items' stacking order.
using ViewList = std::vector<std::unique_ptr<PageObjectView>>;

// The only way to change `selected` with notifications: the observer's
// viewSelected (with `selected` already set), `selectionChanged`, then
// viewSelectionEnded for a selection; only `selectionChanged` for a
// deselection; nothing when the flag does not change.
void setSelected(PageObjectView* view, bool flag);

}  // namespace views
