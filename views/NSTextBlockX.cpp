/*
 * Shows a block of rich text in an edit control that takes input only while the block is being
 * edited. It starts disabled; a change of selection disables it again, and beginEditing or a press
 * on the selected block enables it and puts the caret at the end. The editing flag follows these
 * steps.
 */
#include "views/NSTextBlockX.h"

#include "platform/richtext/RichEditItem.h"

namespace views {

NSTextBlockX::NSTextBlockX(QGraphicsScene* parent, const Rect& rect, bool visible, bool focus) {
  editing = 0;
  parentControl = parent;
  edit = std::make_unique<NSRichEdit>(this, parent);
  edit->createWindow(rect.left, rect.top, rect.right, rect.bottom, visible, focus);
  className = "NSTextBlockX";
  selected = 0;
  edit->enableWindow(false);
}

NSTextBlockX::~NSTextBlockX() {
  editing = 0;
  // Cuts the control's way back to this block before its window is torn down.
  edit->ownerBlock = nullptr;
  edit->destroyWindow();
  edit.reset();
}

void NSTextBlockX::selectionChanged(bool isSelected) {
  if (!isSelected) {
    edit->collapseSelection();
    notifyMainWindow(notification::kHideMoreTextTip, this);
  }
  edit->enableWindow(false);
  editing = 0;
}

// Unlike moveTo, this tells the main window. The fit is tested after the move because it depends
// on the new size.
void NSTextBlockX::setFrame(const Rect& rect, NSImageViewX*) {
  edit->moveWindow(rect);
  refresh();
  notifyMainWindow(notification::kPositionChanging, this);
  notifyMainWindow(edit->textFits() ? notification::kHideMoreTextTip : notification::kShowMoreTextTip,
                   this);
}

void NSTextBlockX::beginEditing() {
  edit->enableWindow(true);
  edit->setFocus();
  edit->caretToEnd();
  editing = 1;
}

void NSTextBlockX::mouseDownWhenSelected(int, int) {
  if (!selected) return;
  edit->enableWindow(true);
  editing = 1;
  edit->setFocus();
  edit->caretToEnd();
}

void NSTextBlockX::rotate(int degrees) {
  rotation = degrees;
  setFrame(turnedAboutCentre(frame()), nullptr);
  edit->setRotation(degrees);
}

Rect NSTextBlockX::contentRect() const { return edit->clientRect(); }
Rect NSTextBlockX::frame() const { return edit->windowRect(); }

void NSTextBlockX::setVisible(bool visible) {
  // Leaves the window alone when it is already in the wanted state.
  if (visible != edit->windowVisible()) edit->showWindow(visible);
}

void NSTextBlockX::refresh() { edit->clearRegion(); }

void NSTextBlockX::moveTo(const Rect& rect) { edit->moveWindow(rect); }

// Does nothing without a block, control or window, or when the events are already set as asked.
void setSelectionEvents(NSTextBlockX* block, bool on) {
  if (!block || !block->edit || !block->edit->window) return;
  if (block->edit->window->selectionEvents() != on) block->edit->window->setSelectionEvents(on);
}

}  // namespace views
