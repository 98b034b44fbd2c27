/*
 * Replays a move, resize or turn by writing one of two stored placements back to an object. Undo
 * and redo both end in place(), which looks the object up by id each time, since its view exists
 * only while its page is shown. mergeWith() folds a continuing change into this step.
 */
#include "shell/window/undo/PlacementStep.h"

#include "document/DocumentController.h"

namespace window::undo {

namespace {
constexpr int kPlacementStepId = 1;
}  // namespace

Placement placementOf(const views::PageObjectView& view) { return {view.frame(), view.rotation()}; }

PlacementStep::PlacementStep(StepTarget& target, const QString& text, views::PageObjectView* view,
                             const Placement& before, const Placement& after, bool continues)
    : EditStep(target, text, /*alreadyDone=*/true),
      id_(view->id()),
      before_(before),
      after_(after),
      continues_(continues) {}

int PlacementStep::id() const { return kPlacementStepId; }

bool PlacementStep::mergeWith(const QUndoCommand* other) {
  const auto* next = static_cast<const PlacementStep*>(other);  // same id: same class
  if (!next->continues_ || next->id_ != id_) return false;
  // before_ stays, so one undo goes back to the start of the run: 10 to 11 and 11 to 12 become 10
  // to 12.
  after_ = next->after_;
  return true;
}

void PlacementStep::place(const Placement& placement) {
  document::DocumentController& controller = target_.controller();
  document::PageItem* item = controller.itemById(id_);
  if (!item) return;
  // Turning also turns the frame: the frame is set afterwards, exactly.
  if (views::PageObjectView* view = controller.viewById(id_)) {
    if (view->rotation() != placement.rotation) view->rotate(placement.rotation);
    view->moveTo(placement.frame);
    view->refresh();
  } else {
    if (item->rotation != placement.rotation) item->turnTo(placement.rotation);
    // Placements are kept in panel coordinates, while an item's frame is in page pixels.
    item->setFrame(views::offPanel(placement.frame));
  }
  target_.showObject(controller.placeOf(id_).page, id_);
}

}  // namespace window::undo
