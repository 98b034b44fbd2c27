/*
 * Saves a text block's content as RTF and, on undo or redo, loads the recorded content back into
 * the block with that id.
 */
#include "shell/window/undo/TextStep.h"

#include "document/DocumentController.h"
#include "views/TextBlockView.h"

namespace window::undo {

QByteArray textContent(const views::TextBlockView& block) {
  // A block without an edit gives an empty array.
  QByteArray rtf;
  if (block.edit) block.edit->saveRtf(&rtf);
  return rtf;
}

TextStep::TextStep(StepTarget& target, const QString& text, views::TextBlockView* block, QByteArray before,
                   QByteArray after)
    : EditStep(target, text, /*alreadyDone=*/true),
      id_(block->id()),
      before_(std::move(before)),
      after_(std::move(after)) {}

void TextStep::load(const QByteArray& content) {
  views::PageObjectView* view = target_.controller().viewById(id_);
  views::TextBlockView* block = view ? view->asTextBlock() : nullptr;
  // If the id no longer leads to a text block with an edit, nothing is loaded or shown.
  if (!block || !block->edit) return;
  block->edit->loadRtf(content);
  block->refresh();
  target_.showObject(target_.controller().placeOf(block).page, id_);
}

}  // namespace window::undo
