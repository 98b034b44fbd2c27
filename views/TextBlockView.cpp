#include "views/TextBlockView.h"

#include "platform/richtext/RichEditItem.h"

namespace views {

TextBlockView::TextBlockView(QGraphicsScene* parent, const Rect& rect, bool visible, bool focus) {
  editing = 0;
  parentControl = parent;
  edit = std::make_unique<RichTextEdit>(this, parent);
  edit->createWindow(rect.left, rect.top, rect.right, rect.bottom, visible, focus);
  className = "TextBlockView";
  selected = 0;
  edit->enableWindow(false);
}

TextBlockView::~TextBlockView() {
  editing = 0;
  edit->ownerBlock = nullptr;
  edit->destroyWindow();
  edit.reset();
}

void TextBlockView::selectionChanged(bool isSelected) {
  if (!isSelected) {
    edit->collapseSelection();
    notifyMainWindow(notification::kHideMoreTextTip, this);
  }
  edit->enableWindow(false);
  editing = 0;
}

void TextBlockView::setFrame(const Rect& rect, PictureControl*) {
  edit->moveWindow(rect);
  refresh();
  notifyMainWindow(notification::kPositionChanging, this);
  notifyMainWindow(edit->textFits() ? notification::kHideMoreTextTip : notification::kShowMoreTextTip,
                   this);
}

void TextBlockView::beginEditing() {
  edit->enableWindow(true);
  edit->setFocus();
  edit->caretToEnd();
  editing = 1;
}

void TextBlockView::mouseDownWhenSelected(int, int) {
  if (!selected) return;
  edit->enableWindow(true);
  editing = 1;
  edit->setFocus();
  edit->caretToEnd();
}

void TextBlockView::rotate(int degrees) {
  rotation = degrees;
  setFrame(turnedAboutCentre(frame()), nullptr);
  edit->setRotation(degrees);
}

Rect TextBlockView::contentRect() const { return edit->clientRect(); }
Rect TextBlockView::frame() const { return edit->windowRect(); }

void TextBlockView::setVisible(bool visible) {
  if (visible != edit->windowVisible()) edit->showWindow(visible);
}

void TextBlockView::refresh() { edit->clearRegion(); }

void TextBlockView::moveTo(const Rect& rect) { edit->moveWindow(rect); }

void setSelectionEvents(TextBlockView* block, bool on) {
  if (!block || !block->edit || !block->edit->window) return;
  if (block->edit->window->selectionEvents() != on) block->edit->window->setSelectionEvents(on);
}

}  // namespace views
