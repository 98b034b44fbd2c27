// A text block: an editable rectangle of formatted text over the page, the
// view of one text object, one added text or one table cell.
//
// States: created (edit disabled, not selected) -> selected (still disabled)
// -> editing (enabled, focused, `editing` 1) -> not editing again on any
// `selectionChanged`. A disabled edit ignores input and keeps its look.
// Main thread only.
#pragma once

#include "platform/richtext/RichTextEdit.h"
#include "views/PageObjectView.h"

#include <memory>

namespace views {

class TextBlockView : public PageObjectView {
 public:
  // A hidden, disabled block showing the text item `item` under `parent`
  // (may be null); the edit works on the item's text.
  TextBlockView(QGraphicsScene* parent, document::PageItem& item);
  ~TextBlockView() override;

  // Deselection collapses the text selection and asks to hide the more-text
  // tip; both directions end editing.
  void selectionChanged(bool selected) override;
  // Moves the edit, then tells the observer positionChanging and whether the
  // more-text tip is needed (the text does not fit) or not.
  void setFrame(const Rect& frame, PictureControl* handle) override;
  void beginEditing() override;
  void mouseDownWhenSelected(int x, int y) override;
  // Absolute angle 0, 90, 180 or 270: the item turns (see PageItem::turnTo),
  // then the observer hears of the new frame as from setFrame.
  void rotate(int degrees) override;
  Rect contentRect() const override;
  Rect frame() const override;
  void setVisible(bool visible) override;
  void refresh() override;
  void moveTo(const Rect& frame) override;
  void showItem() override;

  bool editing = false;
  std::unique_ptr<richtext::RichTextEdit> edit;

 private:
  // The edit's caret, selection and focus reports go to the view observer
  // with this block; the observer decides whether the block is current.
  void reportEditEvents();
};

// Switches the edit's caret and selection reports on or off.
void setSelectionEvents(TextBlockView* block, bool on);

}  // namespace views
