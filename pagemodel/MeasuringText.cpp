#include "pagemodel/MeasuringText.h"

#include "platform/richtext/TextFormat.h"

namespace pagemodel {

MeasuringText::MeasuringText(const Box& box, const QString& text)
    : text_({box.left, box.top, box.right, box.bottom}) {
  text_.setText(text);
}

Box MeasuringText::box() const {
  const platform::Rect r = text_.box();
  return {r.left, r.top, r.right, r.bottom};
}

QString MeasuringText::textRange(int start, int length) const {
  QString part = text_.text().mid(start, length);
  // The text box reports paragraph breaks as line feeds; page documents hold
  // U+2029, and a run starting with a line feed would lose it on loading.
  part.replace(QChar(richtext::kParagraphBreak), QChar(QChar::ParagraphSeparator));
  return part;
}

void MeasuringText::removeLeading(int count) {
  if (count <= 0) return;
  text_.selectRange(0, count);
  text_.replaceSelection(QString());
  text_.collapseSelection();
}

}  // namespace pagemodel
