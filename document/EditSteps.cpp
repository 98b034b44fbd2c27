#include "document/EditSteps.h"

#include "document/PagePlacement.h"

#include <QCoreApplication>

namespace document {

namespace {
constexpr int kPlacementStepId = 1;
}  // namespace

// --- Pages -----------------------------------------------------------------

PageStep::PageStep(DocumentController& controller, Change change, int index)
    : EditStep(controller,
               change == Change::Insert ? QCoreApplication::translate("EditSteps", "Insert Page")
                                        : QCoreApplication::translate("EditSteps", "Delete Page"),
               /*alreadyDone=*/change == Change::Insert),
      change_(change),
      index_(index) {}

void PageStep::apply() {
  if (change_ == Change::Insert)
    putBack();
  else
    takeOut();
}

void PageStep::revert() {
  if (change_ == Change::Insert)
    takeOut();
  else
    putBack();
}

void PageStep::takeOut() {
  // The controller keeps the last page: held_ stays empty then, and
  // putBack has nothing to do.
  held_ = controller_.takePage(index_);
  controller_.stepShowsPage(controller_.pageList().currentPage());
}

void PageStep::putBack() {
  if (!held_) return;
  controller_.stepShowsPage(controller_.putPage(index_, std::move(held_)));
}

PageMoveStep::PageMoveStep(DocumentController& controller, int from, int to)
    : EditStep(controller,
               to > from ? QCoreApplication::translate("EditSteps", "Move Page Down")
                         : QCoreApplication::translate("EditSteps", "Move Page Up"),
               /*alreadyDone=*/true),
      from_(from),
      to_(to) {}

void PageMoveStep::move(int from, int to) {
  // The controller moves the current page.
  controller_.pageList().setCurrentPage(from);
  controller_.stepShowsPage(to > from ? controller_.movePageDown() : controller_.movePageUp());
}

// --- Items -----------------------------------------------------------------

ObjectStep::ObjectStep(DocumentController& controller, const QString& text, Change change, ItemId id)
    : EditStep(controller, text, /*alreadyDone=*/change == Change::Add),
      change_(change),
      id_(id),
      place_(controller.placeOf(id)) {}

void ObjectStep::apply() {
  if (change_ == Change::Add)
    putBack();
  else
    takeOff();
}

void ObjectStep::revert() {
  if (change_ == Change::Add)
    takeOff();
  else
    putBack();
}

void ObjectStep::takeOff() {
  place_ = controller_.placeOf(id_);
  held_ = controller_.takeItem(id_);
  if (held_) controller_.stepShowsItem(place_.page, 0);
}

void ObjectStep::putBack() {
  if (!held_) return;
  controller_.putItem(place_.page, place_.position, std::move(held_));
  controller_.stepShowsItem(place_.page, id_);
}

Placement placementOf(const PageItem& item) { return {item.frame(), item.rotation}; }

PlacementStep::PlacementStep(DocumentController& controller, const QString& text, ItemId id, const Placement& before,
                             const Placement& after, bool continues)
    : EditStep(controller, text, /*alreadyDone=*/true),
      item_(id),
      before_(before),
      after_(after),
      continues_(continues) {}

int PlacementStep::id() const { return kPlacementStepId; }

bool PlacementStep::mergeWith(const QUndoCommand* other) {
  const auto* next = static_cast<const PlacementStep*>(other);  // same id: same class
  if (!next->continues_ || next->item_ != item_) return false;
  after_ = next->after_;
  return true;
}

void PlacementStep::place(const Placement& placement) {
  if (!controller_.placeItem(item_, placement.frame, placement.rotation)) return;
  controller_.stepShowsItem(controller_.placeOf(item_).page, item_);
}

QByteArray textContent(const PageItem& item) { return item.text() ? item.text()->saveRtf() : QByteArray(); }

TextStep::TextStep(DocumentController& controller, const QString& text, ItemId id, QByteArray before,
                   QByteArray after)
    : EditStep(controller, text, /*alreadyDone=*/true),
      id_(id),
      before_(std::move(before)),
      after_(std::move(after)) {}

void TextStep::load(const QByteArray& content) {
  if (!controller_.setItemText(id_, content)) return;
  controller_.stepShowsItem(controller_.placeOf(id_).page, id_);
}

int recordTextChange(DocumentController& controller, PageItem& item, const QString& name, QByteArray before,
                     int caret, std::vector<ItemId>* flowed) {
  if (textContent(item) == before) return caret;
  // The frames after `item` in its story take the text it can no longer
  // hold, or give back what it has room for.
  std::vector<PageItem*> frames{&item};
  if (const PageRecord* page = controller.pageList().page(controller.placeOf(item.id()).page))
    frames = storyFrom(page->items, item);
  std::vector<QByteArray> befores{std::move(before)};
  for (size_t i = 1; i < frames.size(); ++i) befores.push_back(textContent(*frames[i]));
  caret = reflowStory(frames, caret);
  if (flowed)
    for (const PageItem* frame : frames) flowed->push_back(frame->id());

  std::vector<EditStep*> steps;
  for (size_t i = 0; i < frames.size(); ++i) {
    QByteArray after = textContent(*frames[i]);
    if (after != befores[i])
      steps.push_back(new TextStep(controller, name, frames[i]->id(), std::move(befores[i]), std::move(after)));
  }
  QUndoStack& history = controller.history();
  if (steps.size() > 1) history.beginMacro(name);
  for (EditStep* step : steps) history.push(step);
  if (steps.size() > 1) history.endMacro();
  return caret;
}

StackStep::StackStep(DocumentController& controller, const QString& text, ItemId id, size_t from, size_t to)
    : EditStep(controller, text, /*alreadyDone=*/true), id_(id), from_(from), to_(to) {}

void StackStep::restack(size_t position) {
  controller_.restackItem(id_, position);
  controller_.stepShowsItem(controller_.placeOf(id_).page, id_);
}

}  // namespace document
