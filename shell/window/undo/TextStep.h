// A text block's text or formats changed, by the formatting controls or by
// a typing session: the block's content before and after, as RTF.
#pragma once

#include "shell/window/undo/EditStep.h"

#include <QByteArray>

namespace document {
class PageItem;
}

namespace window::undo {

class TextStep : public EditStep {
 public:
  // The text item `id` held `before` and holds `after` now (done).
  TextStep(StepTarget& target, const QString& text, views::ObjectId id, QByteArray before, QByteArray after);

 private:
  void apply() override { load(after_); }
  void revert() override { load(before_); }
  void load(const QByteArray& content);

  views::ObjectId id_;
  QByteArray before_;
  QByteArray after_;
};

// What a text item holds, as the steps keep it.
QByteArray textContent(const document::PageItem& item);

}  // namespace window::undo
