/*
 * Undoes and redoes page insertion, deletion and moves through the controller, then has the target
 * show the resulting page. An inserted or deleted page passes between the document and held_, so
 * one of them owns it at a time.
 */
#include "shell/window/undo/PageStep.h"

#include "document/DocumentController.h"

namespace window::undo {

PageStep::PageStep(StepTarget& target, Change change, int index)
    : EditStep(target, change == Change::Insert ? QStringLiteral("Insert Page") : QStringLiteral("Delete Page"),
               /*alreadyDone=*/change == Change::Insert),
      change_(change),
      index_(index) {}

void PageStep::apply() {
  if (change_ == Change::Insert) putBack();
  else takeOut();
}

void PageStep::revert() {
  if (change_ == Change::Insert) takeOut();
  else putBack();
}

void PageStep::takeOut() {
  // The controller keeps the last page: held_ stays empty then, and
  // putBack has nothing to do.
  held_ = target_.controller().takePage(index_);
  target_.showPage(target_.controller().pageList().currentPage());
}

void PageStep::putBack() {
  if (!held_) return;
  // The page shown is the index putPage returns.
  target_.showPage(target_.controller().putPage(index_, std::move(held_)));
}

PageMoveStep::PageMoveStep(StepTarget& target, int from, int to)
    : EditStep(target, to > from ? QStringLiteral("Move Page Down") : QStringLiteral("Move Page Up"),
               /*alreadyDone=*/true),
      from_(from),
      to_(to) {}

// Undo calls this with the arguments swapped: a move from 2 to 3 goes down, and its undo from 3 to
// 2 goes up.
void PageMoveStep::move(int from, int to) {
  document::DocumentController& controller = target_.controller();
  // The controller moves the current page.
  if (controller.pageList().currentPage() != from) target_.showPage(from);
  target_.showPage(to > from ? controller.movePageDown() : controller.movePageUp());
}

}  // namespace window::undo
