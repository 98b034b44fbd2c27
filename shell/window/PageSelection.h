// The object the user works on in the page area (the current view) and the
// selection frame: the window's, not the document's. It follows the shown
// page's views: a view leaving its page, a page about to be shown, every
// view of the document replaced or gone. Main thread only.
#pragma once

#include <QObject>

namespace views {
class PageObjectView;
class PageViews;
class SelectionFrame;
}  // namespace views

namespace window {

class PageSelection : public QObject {
  Q_OBJECT
 public:
  // `frame` must outlive the selection.
  PageSelection(views::PageViews& shown, views::SelectionFrame& frame, QObject* parent);

  views::PageObjectView* current() const { return current_; }
  void setCurrent(views::PageObjectView* view) { current_ = view; }
  views::SelectionFrame& frame() { return frame_; }

 private:
  // `view` leaves its page: it is current no more, and the frame leaves it.
  void viewLeaving(views::PageObjectView* view);
  // Another page is shown: the current view is deselected and forgotten,
  // the handles hidden.
  void pageShowing();
  // Every view is replaced or goes: the current view is deselected and
  // forgotten.
  void viewsDropping();

  views::SelectionFrame& frame_;
  views::PageObjectView* current_ = nullptr;
};

}  // namespace window
