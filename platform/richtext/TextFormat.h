// Character and paragraph formats of the rich-edit layer, in the units the
// views and the page model use: sizes in points (twips = points x 20),
// colours as QColor, paragraph alignment as Qt::Alignment, text positions in
// UTF-16 code units.
#pragma once

#include <QColor>
#include <QString>
#include <QTextCharFormat>


namespace richtext {

// Breaks inside the text, one UTF-16 unit each. `setText` also takes '\r',
// U+2029 (paragraph) and '\v' (line) and counts each of them as one unit,
// so offsets into a text handed over stay offsets into the view; `text`
// gives breaks back as these two characters.
inline constexpr char16_t kParagraphBreak = u'\n';
inline constexpr char16_t kLineBreak = u'\u2028';

inline constexpr int kTwipsPerPoint = 20;

// The character set a run of text was given (RTF \fcharset), kept on the
// character format because QFont has no such notion.
inline constexpr int kCharsetProperty = QTextFormat::UserProperty + 1;

// The default format's charset and colour, kept on the QTextDocument (as
// dynamic properties) because QTextDocument's default font carries neither.
inline constexpr char kDocumentCharset[] = "quillmarkDefaultCharset";
inline constexpr char kDocumentColor[] = "quillmarkDefaultColor";
int documentCharset(const QObject& document);  // DEFAULT_CHARSET when unset

// The horizontal part of `alignment`: Qt::AlignLeft, AlignRight, AlignHCenter
// or AlignJustify (left when it names none).
Qt::Alignment horizontalAlignment(Qt::Alignment alignment);
// What a paragraph is given for `alignment`: its horizontal part, left and
// right made absolute, so that they do not turn with the writing direction.
Qt::Alignment paragraphAlignment(Qt::Alignment alignment);

// The effects a font may have besides its face and size.
struct FontEffects {
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
};

// A character format with every font property set, as fonts are applied:
// the face (empty: the document's), the size in points (sizes of 0 or less,
// which a shrink loop on a tiny box can produce, are 1 point), the effects
// and the charset (DEFAULT_CHARSET is 1).
QTextCharFormat fontFormat(const QString& face, double points, FontEffects effects = {}, int charset = 1);

// What a format says of its font: the first family, the size truncated to
// whole points, the charset (DEFAULT_CHARSET when unset), the weight.
QString faceOf(const QTextCharFormat& format);
int pointsOf(const QTextCharFormat& format);
int charsetOf(const QTextCharFormat& format);
bool isBold(const QTextCharFormat& format);

}  // namespace richtext
