#include "shell/window/undo/TextStep.h"

#include "document/DocumentController.h"
#include "views/TextBlockView.h"

namespace window::undo {

QByteArray textContent(const views::TextBlockView& block) {
  QByteArray rtf;
  if (block.edit) block.edit->saveRtf(&rtf);
  return rtf;
}

TextStep::TextStep(StepTarget& target, const QString& text, views::TextBlockView* block, QByteArray before,
                   QByteArray after)
    : EditStep(target, text, /*alreadyDone=*/true),
      block_(block),
      before_(std::move(before)),
      after_(std::move(after)) {}

void TextStep::load(const QByteArray& content) {
  block_->edit->loadRtf(content);
  block_->refresh();
  target_.showObject(target_.controller().placeOf(block_).page, block_);
}

}  // namespace window::undo
