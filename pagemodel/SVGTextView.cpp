#include "pagemodel/SVGTextView.h"

#include "platform/richtext/TextFormat.h"

namespace pagemodel {

SVGTextView::SVGTextView(QGraphicsScene* parent, const Box& box, const QString& text)
    : edit_(nullptr, parent) {
  edit_.createWindow(box.left, box.top, box.right, box.bottom, /*visible=*/false, /*focus=*/false);
  edit_.setText(text);
}

SVGTextView::~SVGTextView() { edit_.destroyWindow(); }

Box SVGTextView::box() const {
  const views::Rect r = edit_.windowRect();
  return {r.left, r.top, r.right, r.bottom};
}

QString SVGTextView::textRange(int start, int length) const {
  QString part = edit_.text().mid(start, length);
  // The view reports paragraph breaks as line feeds; page documents hold
  // U+2029, and a run starting with a line feed would lose it on loading.
  part.replace(QChar(richtext::kParagraphBreak), QChar(QChar::ParagraphSeparator));
  return part;
}

void SVGTextView::removeLeading(int count) {
  if (count <= 0) return;
  edit_.selectRange(0, count);
  edit_.replaceSelection(QString());
  edit_.collapseSelection();
}

}  // namespace pagemodel
