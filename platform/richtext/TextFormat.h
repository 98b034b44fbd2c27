// Character and paragraph formats of the rich-edit layer, in the units the
// views and the page model use: sizes in points (twips = points x 20),
// colours 0x00BBGGRR, paragraph alignment codes 1 left, 2 right, 3 centre,
// 4 justify, text positions in UTF-16 code units.
#pragma once

#include <QColor>
#include <QString>
#include <QTextCharFormat>

#include <cstdint>

namespace richtext {

enum Alignment : int { AlignLeft = 1, AlignRight = 2, AlignCenter = 3, AlignJustify = 4 };

// Breaks inside the text, one UTF-16 unit each. `setText` also takes '\r',
// U+2029 (paragraph) and '\v' (line) and counts each of them as one unit,
// so offsets into a text handed over stay offsets into the view; `text`
// gives breaks back as these two characters.
inline constexpr char16_t kParagraphBreak = u'\n';
inline constexpr char16_t kLineBreak = u'\u2028';

inline constexpr int kTwipsPerPoint = 20;

struct FontSpec {
  QString face;
  int sizePoints = 12;
  int charset = 1;  // DEFAULT_CHARSET
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

// The character set a run of text was given (RTF \fcharset), kept on the
// character format because QFont has no such notion.
inline constexpr int kCharsetProperty = QTextFormat::UserProperty + 1;

// The default format's charset and colour, kept on the QTextDocument (as
// dynamic properties) because QTextDocument's default font carries neither.
inline constexpr char kDocumentCharset[] = "quillmarkDefaultCharset";
inline constexpr char kDocumentColor[] = "quillmarkDefaultColor";
int documentCharset(const QObject& document);  // DEFAULT_CHARSET when unset

// 0x00BBGGRR <-> QColor.
inline QColor colorFromRef(uint32_t ref) {
  return QColor(int(ref & 0xff), int((ref >> 8) & 0xff), int((ref >> 16) & 0xff));
}
inline uint32_t refFromColor(const QColor& c) {
  return uint32_t(c.red()) | (uint32_t(c.green()) << 8) | (uint32_t(c.blue()) << 16);
}

Qt::Alignment qtAlignment(int code);
int alignmentCode(Qt::Alignment alignment);

// A character format carrying the font's face, size, charset and effects.
QTextCharFormat charFormatOf(const FontSpec& font);
// Size truncated to whole points; the face is the first family.
FontSpec fontSpecOf(const QTextCharFormat& format);

}  // namespace richtext
