// The rich edit of a text block, and of the page model's measuring view:
// makes the rich-edit item (`window`, a QGraphicsTextItem) and turns the
// operations the application needs into named calls with the rich-edit
// units: UTF-16 offsets, sizes in twips where a height is read (points x
// 20), pixels for geometry. The item's own signals (focus, caret, selection)
// are for its owner to connect. Without an item every operation does
// nothing and reads give 0 or empty. Main thread only.
#pragma once

#include "platform/Rect.h"
#include "platform/richtext/RichEditItem.h"
#include "platform/richtext/RtfReader.h"
#include "platform/richtext/TextFormat.h"

#include <QByteArray>
#include <QColor>
#include <QPoint>
#include <QPointer>
#include <QString>

#include <memory>

class QGraphicsScene;

namespace richtext {

using platform::Rect;

class RichTextEdit {
 public:
  explicit RichTextEdit(QGraphicsScene* parent);
  ~RichTextEdit();  // destroys the window
  RichTextEdit(const RichTextEdit&) = delete;
  RichTextEdit& operator=(const RichTextEdit&) = delete;

  // Owned by the parent scene once added (and by this edit without one);
  // null again if the scene deletes it first.
  QPointer<richtext::RichEditItem> window;
  QGraphicsScene* parentControl = nullptr;

  // Makes the item over `box`, in the parent scene (or without one when the
  // parent is null); nothing when it exists.
  void create(const Rect& box, bool visible, bool focus);
  // Makes the item over `text` (hidden, not editable), filled elsewhere;
  // an existing item is replaced.
  void create(std::unique_ptr<TextBox> text);
  // The same over `text`, which outlives the item, shown moved by `origin`.
  void create(TextBox& text, QPoint origin);
  void destroy();
  // Puts the item of an edit made without a scene into `scene`.
  void attachToScene(QGraphicsScene* scene);

  // Whether typing reaches the text.
  void setEditable(bool editable);
  bool isEditable() const;
  void setFocus();
  void setBox(const Rect& box);
  void setVisible(bool visible);
  bool isVisible() const;
  // Repaints the item.
  void repaint();

  // Formats.
  void setDefaultFont();  // Times New Roman, 12 points, DEFAULT_CHARSET, to all text
  void setCharFormat(const QTextCharFormat& format, bool selection);
  QTextCharFormat charFormat(bool selection) const;  // empty without an item
  void setTextColor(const QColor& color, bool selection);
  void setAlignment(Qt::Alignment alignment);
  Qt::Alignment alignment() const;  // horizontal; Qt::AlignLeft without an item

  // Text and selection.
  int textLength() const;
  QString text() const;
  void setText(const QString& text);
  void replaceSelection(const QString& text);
  void selectRange(int start, int length);
  void collapseSelection();
  void caretToEnd();
  void showSelection(bool show);
  void setRotation(int degrees);  // 0/360, 90, 180, 270; others change nothing

  // Persistent form: appends the RTF to `stream`; replaces the content.
  void saveRtf(QByteArray* stream) const;
  RtfStatus loadRtf(const QByteArray& stream);

  Rect clientRect() const;
  Rect windowRect() const;

  // True when the last character's line fits the window height.
  bool textFits() const;
  // UTF-16 units, from the start, whose lines fit the height of `box` (all 0:
  // the client rectangle).
  int fittingLength(const Rect& box);

  // Layout, for the measuring view (positions relative to the text area).
  int lineCount() const;
  int lineStart(int line) const;
  int lineLength(int line) const;
  QPoint positionOfChar(int position) const;
  int lineGap() const;
  int textAreaWidth() const;
  int charHeightTwips(bool selection) const;
};

}  // namespace richtext
