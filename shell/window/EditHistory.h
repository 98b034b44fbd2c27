// Undo and redo in the window, over the open document's history (the
// controller's QUndoStack): the Undo and Redo actions (the EDIT tab's
// buttons, Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y), what their states follow, and
// what the commands record.
//
// Commands record a change as a step: prepare() before the change, record()
// after it. Typing in a text block is one step per session: the session
// starts when input first reaches the block's editor and becomes a step
// when anything else is recorded, undone or redone, when the document is
// saved, or when another block is typed in. Once the session has changed
// the text, the Undo button undoes it (Redo waits until it is a step).
// Inside an editor Ctrl+Z and the other editing keys are the editor's own.
// A drag of a view, a handle or a picture, from press to release, is one
// step; so is a run of arrow-key nudges of one object, until anything else
// is recorded, undone or redone, another object is nudged, or the keys
// pause for kNudgePauseMs.
//
// The steps are the document's (document/EditSteps.h). After a step is
// undone or redone, the page it changed is shown with the object it changed
// selected, as the controller announces it. Main thread only.
#pragma once

#include "document/EditSteps.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>

#include <functional>
#include <vector>

class QWidget;

namespace views {
class PageViews;
class TextBlockView;
}  // namespace views

namespace window {

class ObjectEditing;
class PageCommands;
class Ribbon;

class EditHistory : public QObject {
  Q_OBJECT
 public:
  EditHistory(document::DocumentController& controller, views::PageViews& shown, Ribbon& ribbon, QObject* parent);

  // The parts that show what a step changed; set once, before any step.
  void setShowingParts(PageCommands& pages, ObjectEditing& objects);

  // Before a change that becomes a step: typing under way becomes its own
  // step first.
  void prepare();
  // `step` joins the history on top (its redo runs now unless it was done
  // already); the history takes it.
  void record(document::EditStep* step);
  // `change` run on `block`'s text or formats, recorded as one step named
  // `text` (nothing recorded when the content stayed the same).
  void recordTextChange(views::TextBlockView& block, const QString& text, const std::function<void()>& change);

  // Input is about to reach `block`'s editor: a typing session starts
  // there unless one runs for it.
  void typingStarts(views::TextBlockView& block);
  // Input changed `block`'s text (typing, pasting, dropping).
  void typingEdited(views::TextBlockView& block);
  // Whether the typing session under way has changed its block's text.
  bool typingChangedText() const { return typing_.edited && typingItem(); }
  // Undo and Redo act: the history or the typing session has a step.
  bool canUndo() const;
  bool canRedo() const;
  // Whether a nudge of item `id` now continues the run of nudges on top of
  // the history (and merges into its step).
  bool nudgeContinues(document::ItemId id) const;
  // A nudge of item `id` was just recorded: the run goes on from it.
  void nudgeRecorded(document::ItemId id);
  static constexpr int kNudgePauseMs = 1000;

  // A press of the left button on the page area, and its release: what the
  // gesture moved or resized on the shown page becomes one step.
  void gestureStarts();
  void gestureEnds();

  void undo();
  void redo();
  // The document is going: no session, no gesture.
  void reset();

  document::DocumentController& controller() { return controller_; }

 private:
  // After a step: page `index` shown again with its thumbnail selected; or
  // page `page` shown (when another page is) with item `id` on it selected,
  // nothing selected for 0.
  void showPage(int index);
  void showObject(int page, document::ItemId id);
  // One step back (undo) or forward (redo), a typing session ended first.
  void travel(bool back);
  // Undo and Redo enabled as the history and the typing session allow.
  void refreshActions();
  // The typing session's step, when its block's content changed; the
  // session ends either way.
  void endTyping();
  // The text item `text` held `before` and was changed by `name`: its story
  // flows again from it, and the change with the text it moved between
  // frames is one step (none when nothing changed).
  void recordTextStep(document::PageItem& text, const QString& name, QByteArray before);

  document::DocumentController& controller_;
  views::PageViews& shown_;
  Ribbon& ribbon_;
  PageCommands* pages_ = nullptr;
  ObjectEditing* objects_ = nullptr;

  struct Typing {
    document::ItemId block = 0;
    QByteArray before;
    bool edited = false;  // input has changed the text since the session started
  } typing_;
  // The item typed in, when it is still on a page.
  document::PageItem* typingItem() const;
  std::vector<std::pair<document::ItemId, document::Placement>> gesture_;
  // The run of nudges: its item, the history as its last nudge left it,
  // and the time since that nudge.
  struct Nudges {
    document::ItemId item = 0;
    int index = -1;
    int count = -1;
    QElapsedTimer since;
  } nudges_;
};

}  // namespace window
