#include "pagemodel/MeasuringView.h"

#include "platform/richtext/RichEditItem.h"
#include "platform/richtext/TextFormat.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace pagemodel {

MeasuringView::MeasuringView(QGraphicsScene* parent, const Box& box, const QString& text)
    : edit_(parent) {
  edit_.create({box.left, box.top, box.right, box.bottom}, /*visible=*/false, /*focus=*/false);
  edit_.setText(text);
}

MeasuringView::~MeasuringView() { edit_.destroy(); }

Box MeasuringView::box() const {
  const platform::Rect r = edit_.windowRect();
  return {r.left, r.top, r.right, r.bottom};
}

QString MeasuringView::textRange(int start, int length) const {
  QString part = edit_.text().mid(start, length);
  // The view reports paragraph breaks as line feeds; page documents hold
  // U+2029, and a run starting with a line feed would lose it on loading.
  part.replace(QChar(richtext::kParagraphBreak), QChar(QChar::ParagraphSeparator));
  return part;
}

double MeasuringView::baselineOf(int position) const {
  const richtext::RichEditItem* item = edit_.window.data();
  if (!item || position < 0 || position > edit_.textLength()) return 0;
  QTextDocument* document = item->document();
  (void)document->size();  // finishes the layout
  const QTextBlock block = document->findBlock(position);
  const QTextLayout* layout = block.isValid() ? block.layout() : nullptr;
  if (!layout) return 0;
  const QTextLine line = layout->lineForTextPosition(position - block.position());
  if (!line.isValid()) return 0;
  return layout->position().y() + line.y() + line.ascent();
}

void MeasuringView::removeLeading(int count) {
  if (count <= 0) return;
  edit_.selectRange(0, count);
  edit_.replaceSelection(QString());
  edit_.collapseSelection();
}

}  // namespace pagemodel
