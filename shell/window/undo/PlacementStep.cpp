#include "shell/window/undo/PlacementStep.h"

#include "document/DocumentController.h"

namespace window::undo {

namespace {
constexpr int kPlacementStepId = 1;
}  // namespace

Placement placementOf(const views::PageObjectView& view) { return {view.frame(), view.rotation}; }

PlacementStep::PlacementStep(StepTarget& target, const QString& text, views::PageObjectView* view,
                             const Placement& before, const Placement& after, bool continues)
    : EditStep(target, text, /*alreadyDone=*/true),
      view_(view),
      before_(before),
      after_(after),
      continues_(continues) {}

int PlacementStep::id() const { return kPlacementStepId; }

bool PlacementStep::mergeWith(const QUndoCommand* other) {
  const auto* next = static_cast<const PlacementStep*>(other);  // same id: same class
  if (!next->continues_ || next->view_ != view_) return false;
  after_ = next->after_;
  return true;
}

void PlacementStep::place(const Placement& placement) {
  // Turning also turns the frame: the frame is set afterwards, exactly.
  if (view_->rotation != placement.rotation) view_->rotate(placement.rotation);
  view_->moveTo(placement.frame);
  view_->refresh();
  target_.showObject(target_.controller().placeOf(view_).page, view_);
}

}  // namespace window::undo
