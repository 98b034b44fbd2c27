#include "shell/window/undo/ObjectStep.h"

namespace window::undo {

ObjectStep::ObjectStep(StepTarget& target, const QString& text, Change change, views::PageObjectView* view)
    : EditStep(target, text, /*alreadyDone=*/change == Change::Add),
      change_(change),
      id_(view->id()),
      place_(target.controller().placeOf(view->id())) {}

void ObjectStep::apply() {
  if (change_ == Change::Add) putBack();
  else takeOff();
}

void ObjectStep::revert() {
  if (change_ == Change::Add) takeOff();
  else putBack();
}

void ObjectStep::takeOff() {
  document::DocumentController& controller = target_.controller();
  place_ = controller.placeOf(id_);
  held_ = controller.takeItem(id_);
  if (held_) target_.showObject(place_.page, 0);
}

void ObjectStep::putBack() {
  if (!held_) return;
  target_.controller().putItem(place_.page, place_.position, std::move(held_));
  target_.showObject(place_.page, id_);
}

}  // namespace window::undo
