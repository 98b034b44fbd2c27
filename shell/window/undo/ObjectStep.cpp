#include "shell/window/undo/ObjectStep.h"

namespace window::undo {

ObjectStep::ObjectStep(StepTarget& target, const QString& text, Change change, views::PageObjectView* view)
    : EditStep(target, text, /*alreadyDone=*/change == Change::Add),
      change_(change),
      view_(view),
      place_(target.controller().placeOf(view)) {}

void ObjectStep::apply() {
  if (change_ == Change::Add) putBack();
  else takeOff();
}

void ObjectStep::revert() {
  if (change_ == Change::Add) takeOff();
  else putBack();
}

void ObjectStep::takeOff() {
  place_ = target_.controller().placeOf(view_);
  held_ = target_.controller().takeView(view_);
  if (held_) target_.showObject(place_.page, nullptr);
}

void ObjectStep::putBack() {
  if (!held_) return;
  target_.controller().putView(place_.page, place_.position, std::move(held_));
  target_.showObject(place_.page, view_);
}

}  // namespace window::undo
