#include "platform/richtext/TextFormat.h"

#include <QObject>
#include <QStringList>
#include <QVariant>

namespace richtext {

int documentCharset(const QObject& document) {
  const QVariant value = document.property(kDocumentCharset);
  return value.isValid() ? value.toInt() : 1;
}

Qt::Alignment horizontalAlignment(Qt::Alignment alignment) {
  if (alignment & Qt::AlignRight) return Qt::AlignRight;
  if (alignment & Qt::AlignHCenter) return Qt::AlignHCenter;
  if (alignment & Qt::AlignJustify) return Qt::AlignJustify;
  return Qt::AlignLeft;
}

Qt::Alignment paragraphAlignment(Qt::Alignment alignment) {
  const Qt::Alignment horizontal = horizontalAlignment(alignment);
  if (horizontal == Qt::AlignLeft || horizontal == Qt::AlignRight) return horizontal | Qt::AlignAbsolute;
  return horizontal;
}

QTextCharFormat charFormatOf(const FontSpec& font) {
  QTextCharFormat format;
  // A run without a face of its own takes the document's.
  if (!font.face.isEmpty()) format.setFontFamilies(QStringList{font.face});
  // Qt has no font of 0 points or less; such sizes (a shrink loop on a tiny box
  // can produce them) are laid out at 1 point.
  format.setFontPointSize(font.sizePoints > 0 ? font.sizePoints : 1);
  format.setFontWeight(font.bold ? QFont::Bold : QFont::Normal);
  format.setFontItalic(font.italic);
  format.setFontUnderline(font.underline);
  format.setFontStrikeOut(font.strikeOut);
  format.setProperty(kCharsetProperty, font.charset);
  return format;
}

FontSpec fontSpecOf(const QTextCharFormat& format) {
  FontSpec spec;
  const QStringList families = format.fontFamilies().toStringList();
  spec.face = families.isEmpty() ? format.font().family() : families.first();
  const qreal size = format.hasProperty(QTextFormat::FontPointSize) ? format.fontPointSize()
                                                                    : format.font().pointSizeF();
  spec.sizePoints = size > 0 ? int(size) : 0;
  spec.charset = format.hasProperty(kCharsetProperty) ? format.intProperty(kCharsetProperty) : 1;
  spec.bold = format.fontWeight() >= QFont::DemiBold;
  spec.italic = format.fontItalic();
  spec.underline = format.fontUnderline();
  spec.strikeOut = format.fontStrikeOut();
  return spec;
}

}  // namespace richtext
