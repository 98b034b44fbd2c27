#include "shell/window/EditHistory.h"

#include "document/DocumentController.h"
#include "document/PagePlacement.h"
#include "shell/window/ObjectEditing.h"
#include "shell/window/PageCommands.h"
#include "shell/window/Ribbon.h"
#include "shell/window/undo/TextStep.h"
#include "views/TextBlockView.h"

#include <QShortcut>
#include <QToolButton>

namespace window {

EditHistory::EditHistory(document::DocumentController& controller, Ribbon& ribbon, QWidget& window,
                         QObject* parent)
    : QObject(parent), controller_(controller), ribbon_(ribbon) {
  QUndoStack& history = controller_.history();
  refreshButtons();
  connect(&history, &QUndoStack::canUndoChanged, this, &EditHistory::refreshButtons);
  connect(&history, &QUndoStack::canRedoChanged, this, &EditHistory::refreshButtons);
  connect(ribbon_.undoButton, &QToolButton::clicked, this, &EditHistory::undo);
  connect(ribbon_.redoButton, &QToolButton::clicked, this, &EditHistory::redo);

  // An editor with the focus takes these keys first (its own undo).
  const auto shortcut = [&](const QKeySequence& keys, void (EditHistory::*slot)()) {
    auto* s = new QShortcut(keys, &window);
    s->setContext(Qt::WindowShortcut);
    connect(s, &QShortcut::activated, this, slot);
  };
  shortcut(QKeySequence(Qt::CTRL | Qt::Key_Z), &EditHistory::undo);
  shortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), &EditHistory::redo);
  shortcut(QKeySequence(Qt::CTRL | Qt::Key_Y), &EditHistory::redo);
}

void EditHistory::setShowingParts(PageCommands& pages, ObjectEditing& objects) {
  pages_ = &pages;
  objects_ = &objects;
}

// --- Recording ------------------------------------------------------------------

void EditHistory::prepare() { endTyping(); }

void EditHistory::record(undo::EditStep* step) { controller_.history().push(step); }

void EditHistory::recordTextChange(views::TextBlockView& block, const QString& text,
                                   const std::function<void()>& change) {
  prepare();
  QByteArray before = undo::textContent(block.item());
  change();
  recordTextStep(block.item(), text, std::move(before));
}

void EditHistory::recordTextStep(document::PageItem& item, const QString& text, QByteArray before) {
  if (undo::textContent(item) == before) return;
  // The frames after `item` in its story take the text it can no longer
  // hold, or give back what it has room for.
  std::vector<document::PageItem*> frames{&item};
  if (const document::PageRecord* page = controller_.pageList().page(controller_.placeOf(item.id()).page))
    frames = document::storyFrom(page->items, item);
  std::vector<QByteArray> befores{std::move(before)};
  for (size_t i = 1; i < frames.size(); ++i) befores.push_back(undo::textContent(*frames[i]));
  if (frames.size() > 1) {
    views::PageObjectView* view = controller_.viewById(item.id());
    views::TextBlockView* block = view ? view->asTextBlock() : nullptr;
    const int caret = block && block->edit->window ? block->edit->window->selectionStart() : 0;
    const int after = document::reflowStory(frames, caret);
    for (document::PageItem* frame : frames)
      if (views::PageObjectView* shown = controller_.viewById(frame->id())) {
        if (views::TextBlockView* other = shown->asTextBlock()) other->edit->collapseSelection();
        shown->refresh();
      }
    if (block) block->edit->selectRange(after, 0);
  }

  std::vector<undo::EditStep*> steps;
  for (size_t i = 0; i < frames.size(); ++i) {
    QByteArray after = undo::textContent(*frames[i]);
    if (after != befores[i])
      steps.push_back(new undo::TextStep(*this, text, frames[i]->id(), std::move(befores[i]), std::move(after)));
  }
  QUndoStack& history = controller_.history();
  if (steps.size() > 1) history.beginMacro(text);
  for (undo::EditStep* step : steps) record(step);
  if (steps.size() > 1) history.endMacro();
}

void EditHistory::typingStarts(views::TextBlockView& block) {
  if (typing_.block == block.id() && typingItem()) return;
  endTyping();
  typing_ = {block.id(), undo::textContent(block.item())};
}

void EditHistory::typingEdited(views::TextBlockView& block) {
  if (typing_.block != block.id() || typing_.edited) return;
  typing_.edited = true;
  refreshButtons();
}

document::PageItem* EditHistory::typingItem() const {
  if (typing_.block == 0) return nullptr;
  return controller_.itemById(typing_.block);
}

void EditHistory::endTyping() {
  document::PageItem* item = typingItem();
  Typing session = std::exchange(typing_, {});
  if (item) recordTextStep(*item, QStringLiteral("Typing"), std::move(session.before));
  controller_.editRecorded();
  if (session.edited) refreshButtons();
}

void EditHistory::refreshButtons() {
  const QUndoStack& history = controller_.history();
  const bool typed = typing_.edited && typingItem();
  ribbon_.undoButton->setEnabled(history.canUndo() || typed);
  ribbon_.redoButton->setEnabled(history.canRedo() && !typed);
}

void EditHistory::gestureStarts() {
  gesture_.clear();
  for (const auto& view : controller_.shownViews()) gesture_.emplace_back(view->id(), undo::placementOf(*view));
}

void EditHistory::gestureEnds() {
  std::vector<std::pair<views::ObjectId, undo::Placement>> started = std::move(gesture_);
  gesture_.clear();
  std::vector<undo::EditStep*> steps;
  for (const auto& [id, before] : started) {
    views::PageObjectView* view = controller_.viewById(id);
    if (!view) continue;
    const undo::Placement after = undo::placementOf(*view);
    if (after == before) continue;
    const bool sized = after.frame.width() != before.frame.width() || after.frame.height() != before.frame.height();
    steps.push_back(new undo::PlacementStep(*this, sized ? QStringLiteral("Resize") : QStringLiteral("Move"), view,
                                            before, after));
  }
  if (steps.empty()) return;
  prepare();
  QUndoStack& history = controller_.history();
  if (steps.size() > 1) history.beginMacro(QStringLiteral("Move"));
  for (undo::EditStep* step : steps) record(step);
  if (steps.size() > 1) history.endMacro();
}

// --- Undo and redo ------------------------------------------------------------------

void EditHistory::undo() { travel(true); }

void EditHistory::redo() { travel(false); }

void EditHistory::travel(bool back) {
  endTyping();
  QUndoStack& history = controller_.history();
  if (!(back ? history.canUndo() : history.canRedo())) return;
  const auto step = [&] { back ? history.undo() : history.redo(); };
  if (pages_) pages_->changeQuietly(step);
  else step();
}

void EditHistory::reset() {
  typing_ = {};
  gesture_.clear();
  refreshButtons();
}

void EditHistory::showPage(int index) {
  if (pages_) pages_->showChangedPages(index);
}

void EditHistory::showObject(int page, views::ObjectId id) {
  if (!pages_ || !objects_ || page < 0) return;
  // The page's views are made when it is shown: the object's is found after.
  if (pages_->selectedPage() != page) pages_->selectPage(page);
  views::PageObjectView* view = controller_.viewById(id);
  if (view && objects_->editMode()) objects_->showChanged(view);
  else objects_->clearSelection();
}

}  // namespace window
