// The document's undo steps: pages inserted, deleted and moved, items added
// and taken off, placed (moved, resized, turned) and their text changed.
// Each is a QUndoCommand of the document that names pages by index and items
// by their stable id, never by a view: the history is linear, so an item or
// page a step names is in the document when that step runs, or held by the
// later step that took it out. After it has run, a step asks the controller
// to announce what it changed (pageStepShown, itemStepShown), which the
// window shows. Main thread only.
#pragma once

#include <QByteArray>
#include <QString>
#include <QUndoCommand>
#include <memory>
#include <vector>

#include "document/DocumentController.h"
#include "document/PageItem.h"
#include "document/PageRecord.h"

namespace document {

// A step that was already done when it joined the history: its first redo
// does nothing.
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
  EditStep(DocumentController& controller, const QString& text, bool alreadyDone)
      : QUndoCommand(text), controller_(controller), alreadyDone_(alreadyDone) {}
  virtual void apply() = 0;
  virtual void revert() = 0;

  DocumentController& controller_;

 private:
  bool alreadyDone_;
};

// A page inserted or deleted. The page taken out is kept by the step with
// its files, picture, thumbnail and items, and comes back as it was.
class PageStep : public EditStep {
 public:
  enum class Change { Insert, Delete };
  // Insert: page `index` has just been inserted (done). Delete: page
  // `index` is still there; the step's first redo takes it out.
  PageStep(DocumentController& controller, Change change, int index);

 private:
  void apply() override;
  void revert() override;
  void takeOut();
  void putBack();

  Change change_;
  int index_;
  std::unique_ptr<PageRecord> held_;  // while out of the document
};

// A page moved one place up or down.
class PageMoveStep : public EditStep {
 public:
  // The page at `from` is at `to` now, its neighbour's place (done).
  PageMoveStep(DocumentController& controller, int from, int to);

 private:
  void apply() override { move(from_, to_); }
  void revert() override { move(to_, from_); }
  void move(int from, int to);

  int from_;
  int to_;
};

// A text item or a picture item added to a page (Add Text, Add Image,
// Paste) or taken off it (Remove, Cut). The item taken off is kept by the
// step, with its text or picture file, until the step is dropped.
class ObjectStep : public EditStep {
 public:
  enum class Change { Add, Remove };
  // Add: item `id` is on its page already (done). Remove: it is still on
  // its page; the step's first redo takes it off.
  ObjectStep(DocumentController& controller, const QString& text, Change change, ItemId id);

 private:
  void apply() override;
  void revert() override;
  void takeOff();
  void putBack();

  Change change_;
  ItemId id_;
  DocumentController::ItemPlace place_;
  std::unique_ptr<PageItem> held_;  // while off its page
};

// Where an item is and how it is turned: its frame (page pixels) and rotation.
struct Placement {
  Rect frame;
  int rotation = 0;
  bool operator==(const Placement&) const = default;
};

Placement placementOf(const PageItem& item);

// An item moved, resized or turned: its placement before and after. A run
// of arrow-key nudges merges into the step of its first nudge.
class PlacementStep : public EditStep {
 public:
  // Item `id` went from `before` to `after` (already done). A step that
  // `continues` the one on top of the history for the same item merges
  // into it (the nudges of one run).
  PlacementStep(DocumentController& controller, const QString& text, ItemId id, const Placement& before,
                const Placement& after, bool continues = false);

  int id() const override;
  bool mergeWith(const QUndoCommand* other) override;

 private:
  void apply() override { place(after_); }
  void revert() override { place(before_); }
  void place(const Placement& placement);

  ItemId item_;
  Placement before_;
  Placement after_;
  bool continues_;
};

// What a text item holds, as the steps keep it: its text as RTF.
QByteArray textContent(const PageItem& item);

// A text item's text or formats changed, by the formatting controls or by a
// typing session: its content before and after.
class TextStep : public EditStep {
 public:
  // Item `id` held `before` and holds `after` now (done).
  TextStep(DocumentController& controller, const QString& text, ItemId id, QByteArray before, QByteArray after);

 private:
  void apply() override { load(after_); }
  void revert() override { load(before_); }
  void load(const QByteArray& content);

  ItemId id_;
  QByteArray before_;
  QByteArray after_;
};

// Records that text item `item`, which held `before`, was changed (by the
// step named `name`): its story flows again from it through the frames
// after it on its page, and the change, with the text it moved between
// frames, joins the history as one step (none when nothing changed).
// `caret`, a position in `item`, follows the flow; the caret afterwards is
// returned. The frames the flow went through are in `frames` when given.
int recordTextChange(DocumentController& controller, PageItem& item, const QString& name, QByteArray before,
                     int caret, std::vector<ItemId>* frames = nullptr);

// An item moved up or down its page's stacking order (Bring Forward, Send
// Backward).
class StackStep : public EditStep {
 public:
  // Item `id` has just gone from place `from` of its page's stacking order
  // to place `to` (done).
  StackStep(DocumentController& controller, const QString& text, ItemId id, size_t from, size_t to);

 private:
  void apply() override { restack(to_); }
  void revert() override { restack(from_); }
  void restack(size_t position);

  ItemId id_;
  size_t from_;
  size_t to_;
};

}  // namespace document
