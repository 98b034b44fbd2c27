/*
 * Puts a rich text edit over the page for an item's text and passes the edit's signals on to the
 * current view observer. Frames arrive in panel coordinates and go to the edit through offPanel,
 * while frame() reads the item. The `editing` flag is changed together with the edit's editable
 * state, and any selection change resets both.
 */
#include "views/TextBlockView.h"

#include "platform/richtext/RichEditItem.h"
#include "views/ViewObserver.h"

namespace views {

// The item must have a text, which is dereferenced unchecked. The edit is created before its
// events are connected, because reportEditEvents connects nothing while there is no window.
TextBlockView::TextBlockView(QGraphicsScene* parent, document::PageItem& item)
    : PageObjectView(ViewKind::TextBlock, item) {
  parentControl = parent;
  edit = std::make_unique<richtext::RichTextEdit>(parent);
  edit->create(*item.text(), QPoint(document::kPageMargin, document::kPageMargin));
  reportEditEvents();
  edit->setEditable(false);
}

TextBlockView::~TextBlockView() {
  editing = false;
  edit->destroy();  // and with it the connections to this block
  edit.reset();
}

// The editor item is the context of each connection, so they end with it and not with this block;
// the destructor therefore destroys the edit while the block still exists. The observer is looked
// up at each signal, so replacing it needs no reconnecting.
void TextBlockView::reportEditEvents() {
  richtext::RichEditItem* item = edit->window.data();
  if (!item) return;
  QObject::connect(item, &richtext::RichEditItem::focusGained, item, [this] {
    if (ViewObserver* observer = viewObserver()) observer->firstResponderChanged(*this);
  });
  QObject::connect(item, &richtext::RichEditItem::caretMoved, item, [this](int) {
    if (ViewObserver* observer = viewObserver()) observer->caretMoved(*this);
  });
  QObject::connect(item, &richtext::RichEditItem::selectionChanged, item, [this](int first, int last) {
    if (ViewObserver* observer = viewObserver()) observer->textSelectionChanged(*this, first, last);
  });
  QObject::connect(item, &richtext::RichEditItem::inputArriving, item, [this] {
    if (ViewObserver* observer = viewObserver()) observer->textInputArriving(*this);
  });
  QObject::connect(item, &richtext::RichEditItem::edited, item, [this] {
    if (ViewObserver* observer = viewObserver()) observer->textEdited(*this);
  });
}

void TextBlockView::selectionChanged(bool isSelected) {
  if (!isSelected) {
    edit->collapseSelection();
    if (ViewObserver* observer = viewObserver()) observer->moreTextTipNeeded(*this, false);
  }
  edit->setEditable(false);
  editing = false;
}

// The box is set before textFits is asked, so the tip is decided for the new size.
void TextBlockView::setFrame(const Rect& rect, PictureControl*) {
  edit->setBox(offPanel(rect));
  refresh();
  if (ViewObserver* observer = viewObserver()) observer->positionChanging(*this);
  if (ViewObserver* observer = viewObserver()) observer->moreTextTipNeeded(*this, !edit->textFits());
}

void TextBlockView::beginEditing() {
  edit->setEditable(true);
  edit->setFocus();
  edit->caretToEnd();
  editing = true;
}

// The press position is ignored: the caret goes to the end of the text. Unlike beginEditing, this
// does nothing unless the block is selected.
void TextBlockView::mouseDownWhenSelected(int, int) {
  if (!selected) return;
  edit->setEditable(true);
  editing = true;
  edit->setFocus();
  edit->caretToEnd();
}

void TextBlockView::rotate(int degrees) {
  item().rotation = degrees;
  setFrame(turnedAboutCentre(frame()), nullptr);
  edit->setRotation(degrees);
}

Rect TextBlockView::contentRect() const { return item().text()->clientRect(); }
Rect TextBlockView::frame() const { return onPanel(item().frame()); }

void TextBlockView::setVisible(bool visible) {
  if (visible != edit->isVisible()) edit->setVisible(visible);
}

void TextBlockView::refresh() { edit->repaint(); }

// Unlike setFrame, this tells the observer nothing.
void TextBlockView::moveTo(const Rect& rect) { edit->setBox(offPanel(rect)); }

// The angle is restored first, so it is already in place when setBox lays the text out.
void TextBlockView::showItem() {
  if (const richtext::TextBox* text = item().text()) edit->setRotation(text->rotation());
  edit->setBox(edit->windowRect());  // lays the text out again where its box now is
  refresh();
}

void setSelectionEvents(TextBlockView* block, bool on) {
  if (!block || !block->edit || !block->edit->window) return;
  if (block->edit->window->selectionEvents() != on) block->edit->window->setSelectionEvents(on);
}

}  // namespace views
