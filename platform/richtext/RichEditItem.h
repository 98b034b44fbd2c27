// The rich-edit "window" of a text block: a QGraphicsTextItem showing a
// TextBox (the widget-free text, its box and turn) and taking the user's
// input into it.
//
// Geometry is the box in the parent's coordinates (page-panel pixels),
// moved by the item's origin. The
// text is clipped to the box; turned by 90 or 270 degrees the text area is
// the box with width and height swapped, turned about the box centre. The
// text, format and layout operations are the TextBox's, acting on the item's
// own caret and selection (see TextBox.h for their units). Main thread only.
#pragma once

#include "platform/richtext/RtfReader.h"
#include "platform/richtext/TextBox.h"
#include "platform/richtext/TextFormat.h"

#include <QGraphicsTextItem>
#include <QPoint>
#include <QRect>

#include <cstdint>
#include <memory>

namespace richtext {

class RichEditItem : public QGraphicsTextItem {
  Q_OBJECT
 public:
  // Over a new, empty TextBox at `box`.
  explicit RichEditItem(const QRect& box, QGraphicsItem* parent = nullptr);
  // Over `text`, filled elsewhere (the page model's, or a package's).
  explicit RichEditItem(std::unique_ptr<TextBox> text, QGraphicsItem* parent = nullptr);
  // Over `text`, which another owner keeps alive longer than the item (a
  // document item's text), shown with its box moved by `origin`.
  RichEditItem(TextBox& text, QPoint origin, QGraphicsItem* parent = nullptr);
  ~RichEditItem() override;

  TextBox& textBox() { return *text_; }
  const TextBox& textBox() const { return *text_; }

  // --- geometry
  void setBox(const QRect& box);  // moves and resizes (the window rectangle)
  QRect box() const { return text_->box().toQRect(); }
  QRect clientRect() const { return text_->clientRect().toQRect(); }
  int textAreaWidth() const;  // the wrapping width: the box turned back upright
  // 0, 90, 180, 270 (360 = 0). Any other angle changes nothing and returns false.
  bool setRotationDegrees(int degrees);
  int rotationDegrees() const { return text_->rotation(); }

  // --- input
  // A disabled edit ignores keyboard and mouse input but keeps its look.
  void setEditable(bool on);
  bool isEditable() const { return editable_; }
  // With selection events on, every caret or selection change (by input or by
  // the operations below) emits caretMoved or selectionChanged.
  void setSelectionEvents(bool on) { selectionEvents_ = on; }
  bool selectionEvents() const { return selectionEvents_; }
  void setSelectionShown(bool shown);

  // --- text
  int textLength() const;
  QString text() const;
  void setText(const QString& text);          // replaces everything, default format
  void replaceSelection(const QString& text);  // takes the selection's format
  void selectRange(int start, int length);     // clamped to the text
  int selectionStart() const;
  int selectionEnd() const;

  // --- formats
  // Applies to the selection, or to all text (and new text) when !selection.
  // `format` is merged into the characters; with !selection it also becomes
  // the document's default font (its face, size, effects and charset).
  void setCharFormat(const QTextCharFormat& format, bool selection);
  // The font of the selection (its first character; at a caret the
  // character before it), or the default font when !selection: face, size,
  // charset and effects, every one set, and nothing else (textColor gives
  // the colour).
  QTextCharFormat charFormat(bool selection) const;
  // Face, size and charset of all text and of the default format; the effects
  // (bold, italic, underline, strike-out) stay as they are.
  void setFaceSizeCharset(const QString& face, int points, int charset);
  void setTextColor(const QColor& color, bool selection);
  QColor textColor(bool selection) const;  // invalid when none was given
  int charHeightTwips(bool selection) const;
  // Paragraph alignment of the paragraphs the selection touches (its
  // horizontal part).
  void setAlignment(Qt::Alignment alignment);
  Qt::Alignment alignment() const;  // of the paragraph holding the selection start: see horizontalAlignment

  // --- layout
  int lineCount() const;
  int lineStart(int line) const;   // -1 for a line that does not exist
  int lineLength(int line) const;  // including the break that ends it
  // Top-left of the character at `position` in the text area; the end of the
  // text gives the caret position after the last character. Positions out of
  // range give (0, 0).
  QPoint positionOfChar(int position) const;
  // Extra space between lines of a paragraph (0 for single spacing).
  int lineGap() const;

  // --- persistent form
  QByteArray saveRtf() const;
  // Replaces the content; a stream that is not RTF leaves it unchanged.
  RtfStatus loadRtf(const QByteArray& rtf);
  // The text box's content was replaced behind the item's back (as
  // TextBox::loadRtf does): the caret is taken from it and reported.
  void textReplaced();

  // QGraphicsItem
  QRectF boundingRect() const override;
  QPainterPath shape() const override;
  void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

 signals:
  void focusGained();
  void caretMoved(int position);
  void selectionChanged(int first, int last);  // last is one past the selection
  // The user's input (typing, pasting, dropping text) changed the document.
  void edited();
  // Input that may change the document (a key, input-method text, a drop,
  // a press or a context menu) is about to reach the editable item: what
  // the document holds now is what that input starts from.
  void inputArriving();

 protected:
  void focusInEvent(QFocusEvent* event) override;
  bool sceneEvent(QEvent* event) override;

 private slots:
  // The editor asks for `rect` (item coordinates) to be shown: only for the
  // keyboard's caret. A click, or a caret or selection the program sets,
  // never scrolls the page under the pointer.
  void followCaret(QRectF rect);

 private:
  void attachText();
  void relayout();
  void reportSelection();
  // The clipboard's text (see PastedText.h) in place of the selection.
  void pasteFromClipboard();
  // The TextBox's selection from the item's caret, and back after a change.
  TextBox& textAtCaret() const;
  void takeCaretFromText();

  std::unique_ptr<TextBox> ownText_;  // null when the text is another's
  TextBox* text_;
  QPoint origin_;  // where the box's (0, 0) is shown
  bool editable_ = false;
  bool selectionEvents_ = false;
  bool keyInput_ = false;  // a key or input-method event is being handled
  bool selectionShown_ = true;
  int reportedAnchor_ = 0;
  int reportedPosition_ = 0;
};

}  // namespace richtext
