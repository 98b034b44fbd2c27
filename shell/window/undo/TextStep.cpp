/*
 * Swaps a text item's whole content between two RTF snapshots, for undo and redo alike. load()
 * finds the item by id and writes through the editor of its view if it has one, otherwise straight
 * into the item, then has the target show the object.
 */
#include "shell/window/undo/TextStep.h"

#include "document/DocumentController.h"
#include "views/TextBlockView.h"

namespace window::undo {

QByteArray textContent(const document::PageItem& item) {
  // An item without text gives an empty array.
  return item.text() ? item.text()->saveRtf() : QByteArray();
}

TextStep::TextStep(StepTarget& target, const QString& text, views::ObjectId id, QByteArray before,
                   QByteArray after)
    : EditStep(target, text, /*alreadyDone=*/true), id_(id), before_(std::move(before)), after_(std::move(after)) {}

void TextStep::load(const QByteArray& content) {
  document::DocumentController& controller = target_.controller();
  document::PageItem* item = controller.itemById(id_);
  if (!item || !item->text()) return;
  views::PageObjectView* view = controller.viewById(id_);
  if (views::TextBlockView* block = view ? view->asTextBlock() : nullptr) {
    block->edit->loadRtf(content);
    block->refresh();
  } else {
    item->text()->loadRtf(content);
  }
  target_.showObject(controller.placeOf(id_).page, id_);
}

}  // namespace window::undo
