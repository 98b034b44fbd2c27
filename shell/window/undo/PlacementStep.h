// A view moved, resized or turned: its frame and rotation before and after.
// Arrow presses held down merge into the step of the first press.
#pragma once

#include "shell/window/undo/EditStep.h"
#include "views/PageObjectView.h"

namespace window::undo {

struct Placement {
  views::Rect frame;
  int rotation = 0;
  bool operator==(const Placement&) const = default;
};

Placement placementOf(const views::PageObjectView& view);

class PlacementStep : public EditStep {
 public:
  // `view` went from `before` to `after` (already done). A step that
  // `continues` the one on top of the history for the same view merges
  // into it (an arrow key's auto-repeat).
  PlacementStep(StepTarget& target, const QString& text, views::PageObjectView* view, const Placement& before,
                const Placement& after, bool continues = false);

  int id() const override;
  bool mergeWith(const QUndoCommand* other) override;

 private:
  void apply() override { place(after_); }
  void revert() override { place(before_); }
  void place(const Placement& placement);

  views::ObjectId id_;
  Placement before_;
  Placement after_;
  bool continues_;
};

}  // namespace window::undo
