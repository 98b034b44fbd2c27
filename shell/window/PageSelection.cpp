/*
 * Drops the pointer to the current view, and where needed the frame's hold on it, when the
 * controller signals that views leave or change.
 */
#include "shell/window/PageSelection.h"

#include "document/DocumentController.h"
#include "views/PageObjectView.h"
#include "views/SelectionFrame.h"

namespace window {

PageSelection::PageSelection(document::DocumentController& controller, views::SelectionFrame& frame,
                             QObject* parent)
    : QObject(parent), frame_(frame) {
  // Direct connections: the controller goes on with the view once told.
  connect(&controller, &document::DocumentController::viewLeaving, this, &PageSelection::viewLeaving);
  connect(&controller, &document::DocumentController::pageShowing, this, &PageSelection::pageShowing);
  connect(&controller, &document::DocumentController::viewsDropping, this, &PageSelection::viewsDropping);
}

void PageSelection::viewLeaving(views::PageObjectView* view) {
  // The frame's target and the current view are tested separately, since either may be this view
  // without the other.
  if (frame_.target == view) {
    frame_.showHandles(false);
    frame_.attach(nullptr);
  }
  if (current_ == view) current_ = nullptr;
}

void PageSelection::pageShowing() {
  // Deselecting comes before the pointer is cleared, while the view can still be reached.
  if (current_ && current_->selected) views::setSelected(current_, false);
  current_ = nullptr;
  frame_.showHandles(false);
}

// Unlike pageShowing, this leaves the frame's handles as they are.
void PageSelection::viewsDropping() {
  if (current_ && current_->selected) views::setSelected(current_, false);
  current_ = nullptr;
}

}  // namespace window
