// The base of the window's undo steps: what a step shows when it has been
// done or undone (StepTarget), and the step that was already done when it
// joined the history (EditStep: its first redo does nothing).
//
// Steps name objects by their stable id and pages by index, and keep no
// view pointer: the history is linear, so an object or page a step names is
// in the document when that step runs, or held by the later step that took
// it out. Main thread only.
#pragma once

#include "views/PageObjectView.h"

#include <QString>
#include <QUndoCommand>

namespace document {
class DocumentController;
}

namespace window::undo {

class StepTarget {
 public:
  virtual ~StepTarget() = default;
  virtual document::DocumentController& controller() = 0;
  // After a page step: page `index` shown again with its thumbnail
  // selected, the page buttons as the pages now are.
  virtual void showPage(int index) = 0;
  // After an object step: page `page` shown (when another page is), and
  // the object `id` on it selected, or nothing selected for 0.
  virtual void showObject(int page, views::ObjectId id) = 0;
};

class EditStep : public QUndoCommand {
 public:
  void undo() final { revert(); }
  void redo() final {
    if (alreadyDone_) {
      alreadyDone_ = false;
      return;
    }
    apply();
  }

 protected:
  EditStep(StepTarget& target, const QString& text, bool alreadyDone)
      : QUndoCommand(text), target_(target), alreadyDone_(alreadyDone) {}
  virtual void apply() = 0;
  virtual void revert() = 0;

  StepTarget& target_;

 private:
  bool alreadyDone_;
};

}  // namespace window::undo
