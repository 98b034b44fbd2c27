/*
 * Turns what the user does in the window into steps on the controller's QUndoStack and walks that
 * stack back and forth. Typing, drags and nudges are each tracked as a pending state here: a
 * snapshot or a stack position taken at the start is compared with the document later, and a step
 * is made only from a real difference. Pending typing is flushed before another change is
 * recorded, so the steps stay in the order they happened. After undo or redo, the controller's
 * signals lead back here to show the changed page or object.
 */
#include "shell/window/EditHistory.h"

#include "document/DocumentController.h"
#include "shell/window/ObjectEditing.h"
#include "shell/window/PageCommands.h"
#include "shell/window/Ribbon.h"
#include "shell/window/WindowActions.h"
#include "views/PageViews.h"
#include "views/TextBlockView.h"

#include <QAction>
#include <QToolButton>

namespace window {

EditHistory::EditHistory(document::DocumentController& controller, views::PageViews& shown, Ribbon& ribbon,
                         QObject* parent)
    : QObject(parent), controller_(controller), shown_(shown), ribbon_(ribbon) {
  QUndoStack& history = controller_.history();
  // The stack signals only when a state changes, so the first state is set by hand.
  refreshActions();
  connect(&history, &QUndoStack::canUndoChanged, this, &EditHistory::refreshActions);
  connect(&history, &QUndoStack::canRedoChanged, this, &EditHistory::refreshActions);
  // Their keys: an editor with the focus takes them first (its own undo).
  connect(ribbon_.actions().undo, &QAction::triggered, this, &EditHistory::undo);
  connect(ribbon_.actions().redo, &QAction::triggered, this, &EditHistory::redo);
  connect(&controller_, &document::DocumentController::pageStepShown, this, &EditHistory::showPage);
  connect(&controller_, &document::DocumentController::itemStepShown, this, &EditHistory::showObject);
}

void EditHistory::setShowingParts(PageCommands& pages, ObjectEditing& objects) {
  pages_ = &pages;
  objects_ = &objects;
}

// --- Recording ------------------------------------------------------------------

void EditHistory::prepare() { endTyping(); }

void EditHistory::record(document::EditStep* step) { controller_.history().push(step); }

void EditHistory::recordTextChange(views::TextBlockView& block, const QString& text,
                                   const std::function<void()>& change) {
  // Typing must be flushed before the snapshot: taken earlier, `before` would lack the typed text
  // and this step would cover the typing a second time.
  prepare();
  QByteArray before = document::textContent(block.item());
  change();
  recordTextStep(block.item(), text, std::move(before));
}

void EditHistory::recordTextStep(document::PageItem& item, const QString& text, QByteArray before) {
  views::PageObjectView* view = shown_.viewById(item.id());
  views::TextBlockView* block = view ? view->asTextBlock() : nullptr;
  const int caret = block && block->edit->window ? block->edit->window->selectionStart() : 0;
  std::vector<document::ItemId> frames;
  const int after = document::recordTextChange(controller_, item, text, std::move(before), caret, &frames);
  if (frames.size() < 2) return;
  // The text moved between the frames shown: each shows its own now.
  for (document::ItemId id : frames)
    if (views::PageObjectView* shown = shown_.viewById(id)) {
      if (views::TextBlockView* other = shown->asTextBlock()) other->edit->collapseSelection();
      shown->refresh();
    }
  // Done last, because the loop may have collapsed the selection of this block too.
  if (block) block->edit->selectRange(after, 0);
}

void EditHistory::typingStarts(views::TextBlockView& block) {
  // Further input in the same block keeps the first snapshot, which makes the whole session one
  // step.
  if (typing_.block == block.id() && typingItem()) return;
  endTyping();
  typing_ = {block.id(), document::textContent(block.item())};
}

void EditHistory::typingEdited(views::TextBlockView& block) {
  if (typing_.block != block.id() || typing_.edited) return;
  typing_.edited = true;
  refreshActions();
}

document::PageItem* EditHistory::typingItem() const {
  if (typing_.block == 0) return nullptr;
  return controller_.itemById(typing_.block);
}

void EditHistory::endTyping() {
  document::PageItem* item = typingItem();
  // The session is emptied before recording, so that the stack's signals, which ask canUndo() and
  // canRedo(), no longer count it.
  Typing session = std::exchange(typing_, {});
  if (item) recordTextStep(*item, tr("Typing"), std::move(session.before));
  controller_.editRecorded();
  if (session.edited) refreshActions();
}

void EditHistory::refreshActions() {
  ribbon_.actions().refresh();
}

bool EditHistory::canUndo() const { return controller_.history().canUndo() || typingChangedText(); }

// Changed text will be pushed as a step, and a push discards the steps that could be redone.
bool EditHistory::canRedo() const { return controller_.history().canRedo() && !typingChangedText(); }

bool EditHistory::nudgeContinues(document::ItemId id) const {
  const QUndoStack& history = controller_.history();
  // The pause counts from the last nudge, not the first: nudges 900 ms apart run on indefinitely,
  // while one after 1000 ms starts a new step.
  return id != 0 && nudges_.item == id && nudges_.index == history.index() && nudges_.count == history.count() &&
         nudges_.since.isValid() && nudges_.since.elapsed() < kNudgePauseMs;
}

void EditHistory::nudgeRecorded(document::ItemId id) {
  const QUndoStack& history = controller_.history();
  nudges_.item = id;
  nudges_.index = history.index();
  nudges_.count = history.count();
  nudges_.since.start();
}

void EditHistory::gestureStarts() {
  gesture_.clear();
  for (const auto& view : shown_.views())
    gesture_.emplace_back(view->id(), document::placementOf(view->item()));
}

void EditHistory::gestureEnds() {
  std::vector<std::pair<document::ItemId, document::Placement>> started = std::move(gesture_);
  gesture_.clear();
  std::vector<document::EditStep*> steps;
  for (const auto& [id, before] : started) {
    const document::PageItem* item = controller_.itemById(id);
    if (!item) continue;
    const document::Placement after = document::placementOf(*item);
    if (after == before) continue;
    // A frame going from 100 to 120 wide is a "Resize"; any other change of placement is a "Move".
    const bool sized = after.frame.width() != before.frame.width() || after.frame.height() != before.frame.height();
    steps.push_back(new document::PlacementStep(controller_, sized ? tr("Resize") : tr("Move"),
                                                id, before, after));
  }
  if (steps.empty()) return;
  // Typing goes onto the stack beneath the gesture's steps, and only once the gesture is known to
  // have changed something.
  prepare();
  QUndoStack& history = controller_.history();
  if (steps.size() > 1) history.beginMacro(tr("Move"));
  for (document::EditStep* step : steps) record(step);
  if (steps.size() > 1) history.endMacro();
}

// --- Undo and redo ------------------------------------------------------------------

void EditHistory::undo() { travel(true); }

void EditHistory::redo() { travel(false); }

void EditHistory::travel(bool back) {
  // Comes before the canUndo/canRedo test: it may push the very step to undo, or drop the ones to
  // redo.
  endTyping();
  // Undo then redo brings index and count back to, say, 5 and 5, so the comparison alone would let
  // an old run continue.
  nudges_ = {};
  QUndoStack& history = controller_.history();
  if (!(back ? history.canUndo() : history.canRedo())) return;
  const auto step = [&] { back ? history.undo() : history.redo(); };
  if (pages_) pages_->changeQuietly(step);
  else step();
}

void EditHistory::reset() {
  // Unlike endTyping(), this drops the session without recording it.
  typing_ = {};
  gesture_.clear();
  nudges_ = {};
  refreshActions();
}

void EditHistory::showPage(int index) {
  if (pages_) pages_->showChangedPages(index);
}

void EditHistory::showObject(int page, document::ItemId id) {
  if (!pages_ || !objects_ || page < 0) return;
  // The page's views are made when it is shown: the object's is found after.
  if (pages_->selectedPage() != page) pages_->selectPage(page);
  views::PageObjectView* view = shown_.viewById(id);
  if (view && objects_->editMode()) objects_->showChanged(view);
  else objects_->clearSelection();
}

}  // namespace window
