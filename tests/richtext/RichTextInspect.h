// Reading back what a rich-edit item holds, character by character.
#pragma once

#include "platform/richtext/RichEditItem.h"

#include <QFile>
#include <QString>

#include <string>

namespace richtext_test {

// What a character format says of its font, for comparisons.
struct FontInfo {
  QString face;
  int sizePoints = 0;
  int charset = 1;
  bool bold = false, italic = false, underline = false, strikeOut = false;
  friend bool operator==(const FontInfo&, const FontInfo&) = default;
};

inline FontInfo fontInfo(const QTextCharFormat& f) {
  return {richtext::faceOf(f), richtext::pointsOf(f), richtext::charsetOf(f), richtext::isBold(f),
          f.fontItalic(), f.fontUnderline(), f.fontStrikeOut()};
}

// A font as fontFormat makes it, from the fields of a FontInfo.
inline QTextCharFormat fontOf(const FontInfo& i) {
  return richtext::fontFormat(i.face, i.sizePoints, {i.bold, i.italic, i.underline, i.strikeOut}, i.charset);
}

inline QByteArray readData(const char* name) {
  QFile file(QStringLiteral(QUILLMARK_TEST_DATA "/") + QString::fromLatin1(name));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Font and colour (0xRRGGBB; 0 for black or none given) of the character
// at `position`.
struct CharInfo {
  FontInfo font;
  uint32_t color = 0;
};

inline CharInfo charAt(richtext::RichEditItem& item, int position) {
  item.selectRange(position, 1);
  const QColor color = item.textColor(true);
  CharInfo info{fontInfo(item.charFormat(true)), color.isValid() ? uint32_t(color.rgb() & 0xFFFFFF) : 0u};
  item.selectRange(0, 0);
  return info;
}

inline Qt::Alignment alignmentAt(richtext::RichEditItem& item, int position) {
  item.selectRange(position, 0);
  const Qt::Alignment alignment = item.alignment();
  item.selectRange(0, 0);
  return alignment;
}

// One line per character: the character and its format, for comparisons
// whose failure message shows where two contents differ.
inline std::string describe(richtext::RichEditItem& item) {
  std::string out;
  const QString text = item.text();
  for (int i = 0; i < text.size(); ++i) {
    const CharInfo c = charAt(item, i);
    out += QStringLiteral("%1 U+%2 %3 %4pt cs%5 %6%7%8%9 #%10 align%11\n")
               .arg(i)
               .arg(text[i].unicode(), 4, 16, QChar('0'))
               .arg(c.font.face)
               .arg(c.font.sizePoints)
               .arg(c.font.charset)
               .arg(c.font.bold ? "B" : "-")
               .arg(c.font.italic ? "I" : "-")
               .arg(c.font.underline ? "U" : "-")
               .arg(c.font.strikeOut ? "S" : "-")
               .arg(c.color, 6, 16, QChar('0'))
               .arg(int(alignmentAt(item, i)))
               .toStdString();
  }
  return out;
}

}  // namespace richtext_test
