// A page inserted or deleted. The page taken out is kept by the step with
// its files, picture, thumbnail and objects, and comes back as it was.
#pragma once

#include "document/PageRecord.h"
#include "shell/window/undo/EditStep.h"

#include <memory>

namespace window::undo {

class PageStep : public EditStep {
 public:
  enum class Change { Insert, Delete };
  // Insert: page `index` has just been inserted (done). Delete: page
  // `index` is still there; the step's first redo takes it out.
  PageStep(StepTarget& target, Change change, int index);

 private:
  void apply() override;
  void revert() override;
  void takeOut();
  void putBack();

  Change change_;
  int index_;
  std::unique_ptr<document::PageRecord> held_;  // while out of the document
};

// A page moved one place up or down.
class PageMoveStep : public EditStep {
 public:
  // The page at `from` is at `to` now, its neighbour's place (done).
  PageMoveStep(StepTarget& target, int from, int to);

 private:
  void apply() override { move(from_, to_); }
  void revert() override { move(to_, from_); }
  void move(int from, int to);

  int from_;
  int to_;
};

}  // namespace window::undo
