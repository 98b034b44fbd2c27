// The page model's measuring text: a TextBox at a text object's box holding
// the text to lay out. The layout steps read lines and character positions
// from it exactly as a text block shows them. No widgets; main thread only.
#pragma once

#include "pagemodel/PageGeometry.h"
#include "platform/richtext/TextBox.h"

#include <QString>

namespace pagemodel {

class MeasuringText {
 public:
  MeasuringText(const Box& box, const QString& text);

  richtext::TextBox& text() { return text_; }
  const richtext::TextBox& text() const { return text_; }

  // The box in page units.
  Box box() const;

  // The text from `start` for `length` units, with paragraph breaks as page
  // documents hold them (U+2029) rather than as the text box reports them.
  QString textRange(int start, int length) const;

  // The baseline of the line holding the character at `position`, from the
  // top of the text area (what a plain SVG renderer places text on).
  double baselineOf(int position) const { return text_.baselineOf(position); }

  // Deletes the first `count` characters.
  void removeLeading(int count);

 private:
  richtext::TextBox text_;
};

}  // namespace pagemodel
