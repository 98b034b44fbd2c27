#include "shell/window/ObjectClipboard.h"

#include "document/DocumentController.h"
#include "document/EditSteps.h"
#include "shell/window/EditHistory.h"
#include "shell/window/ObjectEditing.h"
#include "views/PageViews.h"
#include "views/TextBlockView.h"

#include <QShortcut>
#include <QWidget>

#include <algorithm>

namespace window {

namespace {

// Far enough for any page: a paste gives up moving on after this many.
constexpr int kMostOffsets = 200;

}  // namespace

ObjectClipboard::ObjectClipboard(const Parts& parts, QObject* parent) : QObject(parent), parts_(parts) {
  const auto shortcut = [&](QKeySequence::StandardKey keys, void (ObjectClipboard::*slot)()) {
    auto* s = new QShortcut(keys, &parts_.window);
    s->setContext(Qt::WindowShortcut);
    connect(s, &QShortcut::activated, this, slot);
  };
  shortcut(QKeySequence::Cut, &ObjectClipboard::cut);
  shortcut(QKeySequence::Copy, &ObjectClipboard::copy);
  shortcut(QKeySequence::Paste, &ObjectClipboard::paste);
}

views::PageObjectView* ObjectClipboard::selectedObject() const {
  if (!parts_.objects.editMode()) return nullptr;
  views::PageObjectView* view = parts_.objects.currentView();
  if (!view || !view->selected) return nullptr;
  if (const views::TextBlockView* block = view->asTextBlock(); block && block->editing) return nullptr;
  return view;
}

void ObjectClipboard::copy() {
  if (views::PageObjectView* view = selectedObject())
    if (std::optional<document::ObjectCopy> made = document::copyOf(view->item())) copy_ = std::move(made);
}

void ObjectClipboard::cut() {
  views::PageObjectView* view = selectedObject();
  if (!view) return;
  std::optional<document::ObjectCopy> made = document::copyOf(view->item());
  if (!made) return;
  copy_ = std::move(made);
  parts_.history.prepare();
  parts_.history.record(new document::ObjectStep(parts_.controller, QStringLiteral("Cut"),
                                                 document::ObjectStep::Change::Remove, view->id()));
}

void ObjectClipboard::paste() {
  document::DocumentController& controller = parts_.controller;
  const document::PageRecord* page = controller.pageList().current();
  if (!copy_ || !page || !parts_.objects.editMode()) return;
  if (views::PageObjectView* view = parts_.objects.currentView())
    if (const views::TextBlockView* block = view->asTextBlock(); block && block->editing) return;

  const auto taken = [page](const document::Rect& frame) {
    return std::any_of(page->items.begin(), page->items.end(),
                       [&frame](const auto& item) { return item->frame() == frame; });
  };
  document::Rect frame = copy_->frame;
  for (int k = 0; k < kMostOffsets && taken(frame); ++k)
    frame = {frame.left + kPasteOffset, frame.top + kPasteOffset, frame.right + kPasteOffset,
             frame.bottom + kPasteOffset};

  std::unique_ptr<document::PageItem> made =
      document::itemFromCopy(*copy_, frame, controller.pageList().workFolder());
  if (!made) return;
  parts_.history.prepare();
  const document::PageItem* item = controller.addItem(std::move(made));
  views::PageObjectView* pasted = item ? parts_.shown.reveal(item->id()) : nullptr;
  if (!pasted) return;
  parts_.history.record(new document::ObjectStep(parts_.controller, QStringLiteral("Paste"),
                                                 document::ObjectStep::Change::Add, pasted->id()));
  parts_.objects.showChanged(pasted);
}

}  // namespace window
