// The page model's measuring view: a hidden rich edit of the text blocks'
// kind at a text object's box, holding the text to lay out. The layout steps
// read lines and character positions from it exactly as a text block would
// show them. Main thread only.
#pragma once

#include "pagemodel/PageGeometry.h"
#include "platform/richtext/RichTextEdit.h"

#include <QString>

class QGraphicsScene;

namespace pagemodel {

class MeasuringView {
 public:
  // Creates the hidden view under `parent` (may be null) at `box` and gives it `text`.
  MeasuringView(QGraphicsScene* parent, const Box& box, const QString& text);
  ~MeasuringView();  // destroys the view
  MeasuringView(const MeasuringView&) = delete;
  MeasuringView& operator=(const MeasuringView&) = delete;

  richtext::RichTextEdit& edit() { return edit_; }
  const richtext::RichTextEdit& edit() const { return edit_; }

  // The view's box in its parent's coordinates (page units).
  Box box() const;

  // The text from `start` for `length` units, with paragraph breaks as page
  // documents hold them (U+2029) rather than as the view reports them.
  QString textRange(int start, int length) const;

  // The baseline of the line holding the character at `position`, from the
  // top of the text area (what a plain SVG renderer places text on).
  double baselineOf(int position) const;

  // Deletes the first `count` characters.
  void removeLeading(int count);

 private:
  richtext::RichTextEdit edit_;
};

}  // namespace pagemodel
