/*
 * Forwards a text block's operations to one rich-edit item, which is made by a create call and
 * reached through a guarded pointer. The pointer turns null when the scene deletes the item, so
 * calls test it before use and fall back to a neutral answer. Rectangles are converted on the way
 * in and out, between edge coordinates and Qt's position and size. Text, formats and layout stay
 * with the item and its TextBox; the only state kept here is the item pointer and the scene that
 * new items join.
 */
#include "platform/richtext/RichTextEdit.h"

#include "platform/richtext/CodePages.h"
#include "platform/richtext/RichEditItem.h"

#include <QGraphicsScene>

#include <algorithm>

namespace richtext {

RichTextEdit::RichTextEdit(QGraphicsScene* parent) : parentControl(parent) {}

RichTextEdit::~RichTextEdit() { destroy(); }

void RichTextEdit::create(const Rect& box, bool visible, bool focus) {
  if (window) return;
  window = new RichEditItem(QRect(box.left, box.top, box.width(), box.height()));
  window->setVisible(visible);
  if (parentControl) parentControl->addItem(window);
  if (focus) setFocus();
}

// The old item goes first, together with its text if it owned that, so a reference to the old
// TextBox must not be used after this call.
void RichTextEdit::create(std::unique_ptr<TextBox> text) {
  destroy();
  window = new RichEditItem(std::move(text));
  window->setVisible(false);
  if (parentControl) parentControl->addItem(window);
}

void RichTextEdit::create(TextBox& text, QPoint origin) {
  destroy();
  window = new RichEditItem(text, origin);
  window->setVisible(false);
  if (parentControl) parentControl->addItem(window);
}

// The scene is remembered even when there is no item yet, so that a later create adds its item
// there. A null scene leaves an existing item where it is.
void RichTextEdit::attachToScene(QGraphicsScene* scene) {
  parentControl = scene;
  if (window && scene && window->scene() != scene) scene->addItem(window);
}

// Can be called repeatedly, or after the scene has deleted the item: the pointer is null then, and
// deleting null does nothing.
void RichTextEdit::destroy() {
  delete window.data();  // leaves the scene on its own
  window = nullptr;
}

void RichTextEdit::setEditable(bool editable) {
  if (window) window->setEditable(editable);
}
bool RichTextEdit::isEditable() const { return window && window->isEditable(); }

void RichTextEdit::setFocus() {
  if (window) window->setFocus(Qt::OtherFocusReason);
}

void RichTextEdit::setBox(const Rect& r) {
  if (window) window->setBox(QRect(r.left, r.top, r.width(), r.height()));
}

void RichTextEdit::setVisible(bool visible) {
  if (window) window->setVisible(visible);
}
bool RichTextEdit::isVisible() const { return window && window->isVisible(); }

void RichTextEdit::repaint() {
  if (window) window->update();
}

void RichTextEdit::setDefaultFont() {
  if (!window) return;
  // Face, size and charset only: the effects of the text stay as they are.
  window->setFaceSizeCharset(QStringLiteral("Times New Roman"), 12, kDefaultCharset);
}

void RichTextEdit::setCharFormat(const QTextCharFormat& format, bool selection) {
  if (window) window->setCharFormat(format, selection);
}

QTextCharFormat RichTextEdit::charFormat(bool selection) const {
  return window ? window->charFormat(selection) : QTextCharFormat{};
}

void RichTextEdit::setTextColor(const QColor& color, bool selection) {
  if (window) window->setTextColor(color, selection);
}

void RichTextEdit::setAlignment(Qt::Alignment alignment) {
  if (window) window->setAlignment(alignment);
}
Qt::Alignment RichTextEdit::alignment() const { return window ? window->alignment() : Qt::AlignLeft; }

int RichTextEdit::textLength() const { return window ? window->textLength() : 0; }
QString RichTextEdit::text() const { return window ? window->text() : QString(); }

void RichTextEdit::setText(const QString& text) {
  if (window) window->setText(text);
}

void RichTextEdit::replaceSelection(const QString& text) {
  if (window) window->replaceSelection(text);
}

void RichTextEdit::selectRange(int start, int length) {
  if (window) window->selectRange(start, length);
}

// Puts the caret at the start of the text, wherever the selection was.
void RichTextEdit::collapseSelection() { selectRange(0, 0); }

void RichTextEdit::caretToEnd() {
  // The smaller of the two counts keeps the caret inside both: with a length of 5 and a string of
  // 4 units it goes to 4.
  const int end = std::min<int>(textLength(), int(text().size()));
  selectRange(end, 0);
}

void RichTextEdit::showSelection(bool show) {
  if (window) window->setSelectionShown(show);
}

void RichTextEdit::setRotation(int degrees) {
  if (window) window->setRotationDegrees(degrees);
}

void RichTextEdit::saveRtf(QByteArray* stream) const {
  if (window && stream) stream->append(window->saveRtf());
}

RtfStatus RichTextEdit::loadRtf(const QByteArray& stream) {
  return window ? window->loadRtf(stream) : RtfStatus::NotRtf;
}

Rect RichTextEdit::clientRect() const {
  if (!window) return {};
  const QRect r = window->clientRect();
  return {0, 0, r.width(), r.height()};
}

Rect RichTextEdit::windowRect() const {
  if (!window) return {};
  const QRect r = window->box();
  // The right and bottom edges are one past the last pixel, so they are summed here: left 10 and
  // width 100 give 110, while QRect::right() would give 109.
  return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

bool RichTextEdit::textFits() const { return !window || window->textBox().textFits(); }

int RichTextEdit::fittingLength(const Rect& box) {
  if (!window) return 0;
  // Measuring moves the selection: the caret ends at the start.
  const int length = window->textBox().fittingLength(box);
  // Goes through the item, not the TextBox, so that the item's own caret is reset too and a change
  // is reported.
  window->selectRange(0, 0);
  return length;
}

int RichTextEdit::lineCount() const { return window ? window->lineCount() : 0; }
int RichTextEdit::lineStart(int line) const { return window ? window->lineStart(line) : -1; }
int RichTextEdit::lineLength(int line) const { return window ? window->lineLength(line) : 0; }
QPoint RichTextEdit::positionOfChar(int position) const {
  return window ? window->positionOfChar(position) : QPoint();
}
int RichTextEdit::lineGap() const { return window ? window->lineGap() : 0; }
int RichTextEdit::textAreaWidth() const { return window ? window->textAreaWidth() : 0; }
int RichTextEdit::charHeightTwips(bool selection) const {
  return window ? window->charHeightTwips(selection) : 0;
}

}  // namespace richtext
