// A box of formatted text without any widget: a QTextDocument laid out at a
// box's width (turned by 0, 90, 180 or 270 degrees), with a selection the
// operations act on. The page model measures and lays text out with it, a
// page object hands its text over in it, and the rich-edit item of a text
// block shows one (RichEditItem), so that what is measured headless is what
// the window shows.
//
// Geometry is a box in page pixels. The text wraps at the width of the text
// area, which is the box, or the box with width and height swapped when the
// text is turned by 90 or 270 degrees. The document margin is 0, so a
// character's position is relative to the text area.
//
// All offsets count UTF-16 units of `text()`: a paragraph break and a line
// break are one unit each (see TextFormat.h). Character positions and line
// geometry are whole pixels (truncated). Sizes read as twips are points x 20.
// Needs a QGuiApplication; one thread at a time.
#pragma once

#include "platform/Rect.h"
#include "platform/richtext/RtfReader.h"
#include "platform/richtext/TextFormat.h"

#include <QByteArray>
#include <QColor>
#include <QPoint>
#include <QString>
#include <QTextCursor>

#include <memory>

class QTextDocument;

namespace richtext {

using platform::Rect;

class TextBox {
 public:
  // An empty text in Times New Roman 12 points at `box`.
  explicit TextBox(const Rect& box = {});
  ~TextBox();
  TextBox(const TextBox&) = delete;
  TextBox& operator=(const TextBox&) = delete;

  // The document; it lives as long as the box.
  QTextDocument* document() const { return document_.get(); }

  // --- geometry
  Rect box() const { return box_; }
  void setBox(const Rect& box);
  Rect clientRect() const { return {0, 0, box_.width(), box_.height()}; }
  // 0, 90, 180, 270 (360 = 0). Any other angle changes nothing and returns false.
  bool setRotation(int degrees);
  int rotation() const { return rotation_; }
  int textAreaWidth() const;   // the wrapping width: the box turned back upright
  int textAreaHeight() const;

  // --- selection: what the format operations with `selection` act on
  const QTextCursor& cursor() const { return cursor_; }
  void setCursor(const QTextCursor& cursor) { cursor_ = cursor; }
  void selectRange(int start, int length);  // clamped to the text; length < 0: to the end
  void collapseSelection() { selectRange(0, 0); }
  void caretToEnd();
  int selectionStart() const { return cursor_.selectionStart(); }
  int selectionEnd() const { return cursor_.selectionEnd(); }

  // --- text
  int textLength() const;
  QString text() const;  // breaks as kParagraphBreak / kLineBreak
  // Replaces everything in the default format; nothing before it can be undone.
  void setText(const QString& text);
  void replaceSelection(const QString& text);  // takes the selection's format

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
  // Times New Roman, 12 points, the default charset, to all text.
  void setDefaultFont();
  void setTextColor(const QColor& color, bool selection);
  QColor textColor(bool selection) const;  // invalid when none was given
  int charHeightTwips(bool selection) const;
  // Paragraph alignment of the paragraphs the selection touches (its
  // horizontal part).
  void setAlignment(Qt::Alignment alignment);
  Qt::Alignment alignment() const;  // of the paragraph holding the selection start

  // --- layout
  int lineCount() const;
  int lineStart(int line) const;   // -1 for a line that does not exist
  int lineLength(int line) const;  // including the break that ends it
  // Top-left of the character at `position` in the text area; the end of the
  // text gives the caret position after the last character. Positions out of
  // range give (0, 0).
  QPoint positionOfChar(int position) const;
  // positionOfChar(position).y(), without finding the x.
  int lineTopOfChar(int position) const;
  // The baseline of the line holding the character at `position`, from the
  // top of the text area (0 out of range).
  double baselineOf(int position) const;
  // Extra space between lines of the paragraph holding the selection start
  // (0 for single spacing).
  int lineGap() const;
  // True when the last character's line fits the box's height.
  bool textFits() const;
  // UTF-16 units, from the start, whose lines fit the height of `box` (all 0:
  // the client rectangle), keeping 4 pixels free under the last line.
  int fittingLength(const Rect& box);

  // --- persistent form
  QByteArray saveRtf() const;
  // Replaces the content; a stream that is not RTF leaves it unchanged.
  RtfStatus loadRtf(const QByteArray& rtf);

 private:
  void relayout();
  QTextCharFormat defaultCharFormat() const;
  QTextCharFormat formatOf(bool selection) const;

  std::unique_ptr<QTextDocument> document_;
  Rect box_;
  int rotation_ = 0;
  QTextCursor cursor_;
};

}  // namespace richtext
