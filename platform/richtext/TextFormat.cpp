/*
 * Builds complete character formats and reads single properties back with a fallback for each that
 * is unset, so that callers need not test for missing ones.
 */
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
  // The first match wins, so right beats centre and centre beats justify when several flags are
  // set. Flags such as AlignAbsolute or the vertical ones are dropped.
  if (alignment & Qt::AlignRight) return Qt::AlignRight;
  if (alignment & Qt::AlignHCenter) return Qt::AlignHCenter;
  if (alignment & Qt::AlignJustify) return Qt::AlignJustify;
  return Qt::AlignLeft;
}

Qt::Alignment paragraphAlignment(Qt::Alignment alignment) {
  const Qt::Alignment horizontal = horizontalAlignment(alignment);
  // Qt mirrors plain left and right in right-to-left paragraphs; centre and justify have no side
  // to fix.
  if (horizontal == Qt::AlignLeft || horizontal == Qt::AlignRight) return horizontal | Qt::AlignAbsolute;
  return horizontal;
}

QTextCharFormat fontFormat(const QString& face, double points, FontEffects effects, int charset) {
  QTextCharFormat format;
  // A run without a face of its own takes the document's.
  if (!face.isEmpty()) format.setFontFamilies(QStringList{face});
  format.setFontPointSize(points > 0 ? points : 1);
  format.setFontWeight(effects.bold ? QFont::Bold : QFont::Normal);
  format.setFontItalic(effects.italic);
  format.setFontUnderline(effects.underline);
  format.setFontStrikeOut(effects.strikeOut);
  format.setProperty(kCharsetProperty, charset);
  return format;
}

QString faceOf(const QTextCharFormat& format) {
  const QStringList families = format.fontFamilies().toStringList();
  return families.isEmpty() ? format.font().family() : families.first();
}

int pointsOf(const QTextCharFormat& format) {
  // Cut, not rounded: 10.5 gives 10. A font sized in pixels reports -1 points, which becomes 0.
  const qreal size = format.hasProperty(QTextFormat::FontPointSize) ? format.fontPointSize()
                                                                    : format.font().pointSizeF();
  return size > 0 ? int(size) : 0;
}

int charsetOf(const QTextCharFormat& format) {
  // The fallback is the constant 1, not the document's charset; use documentCharset() for that.
  return format.hasProperty(kCharsetProperty) ? format.intProperty(kCharsetProperty) : 1;
}

// Demi-bold and heavier weights count as bold, medium does not.
bool isBold(const QTextCharFormat& format) { return format.fontWeight() >= QFont::DemiBold; }

}  // namespace richtext
