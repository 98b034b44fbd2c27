/*
 * Keeps the current view and the selection frame from pointing at views that are going, on three
 * signals of PageViews. A leaving view clears only what points at it; a page change or a drop of
 * the views clears the current view, whichever it is.
 */
#include "shell/window/PageSelection.h"

#include "views/PageObjectView.h"
#include "views/PageViews.h"
#include "views/SelectionFrame.h"

namespace window {

PageSelection::PageSelection(views::PageViews& shown, views::SelectionFrame& frame, QObject* parent)
    : QObject(parent), frame_(frame) {
  // Direct connections: the views go on once told.
  connect(&shown, &views::PageViews::viewLeaving, this, &PageSelection::viewLeaving);
  connect(&shown, &views::PageViews::pageShowing, this, &PageSelection::pageShowing);
  connect(&shown, &views::PageViews::viewsDropping, this, &PageSelection::viewsDropping);
}

void PageSelection::viewLeaving(views::PageObjectView* view) {
  // The frame and current_ are tested apart, since setCurrent() does not move the frame.
  if (frame_.target == view) {
    frame_.showHandles(false);
    frame_.attach(nullptr);
  }
  if (current_ == view) current_ = nullptr;
}

void PageSelection::pageShowing() {
  if (current_ && current_->selected) views::setSelected(current_, false);
  current_ = nullptr;
  frame_.showHandles(false);
}

void PageSelection::viewsDropping() {
  if (current_ && current_->selected) views::setSelected(current_, false);
  current_ = nullptr;
}

}  // namespace window
