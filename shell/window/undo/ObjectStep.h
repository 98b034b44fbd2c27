// A text block or a picture added to a page (Add Text, Add Image, Paste)
// or taken off it (Remove, Cut). The item taken off is kept by the step,
// with its text or picture file, until the step is dropped.
#pragma once

#include "document/DocumentController.h"
#include "shell/window/undo/EditStep.h"

#include <memory>

namespace window::undo {

class ObjectStep : public EditStep {
 public:
  enum class Change { Add, Remove };
  // Add: `view` is on its page already (done). Remove: `view` is still on
  // its page; the step's first redo takes it off.
  ObjectStep(StepTarget& target, const QString& text, Change change, views::PageObjectView* view);

 private:
  void apply() override;
  void revert() override;
  void takeOff();
  void putBack();

  Change change_;
  views::ObjectId id_;
  document::DocumentController::ItemPlace place_;
  std::unique_ptr<document::PageItem> held_;  // while off its page
};

}  // namespace window::undo
