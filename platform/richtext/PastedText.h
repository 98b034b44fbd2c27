// Text that comes in from the clipboard or a drop: rich text (HTML, or RTF
// read by the RTF reader) keeps only what a text block can hold and a save
// can store - font face and size, bold, italic, underline, strike-out,
// colour, paragraphs, line breaks and paragraph alignment; pictures, tables,
// lists, links and other formats give way to plain paragraphs. Plain text
// takes the format at the cursor.
#pragma once

#include <QTextCharFormat>

class QMimeData;
class QTextCursor;

namespace richtext {

// The MIME types rich text is read from, in the order they are tried.
inline constexpr char kRtfMimeType[] = "application/rtf";
inline constexpr char kRtfTextMimeType[] = "text/rtf";

// True when `data` holds text a text block can take (HTML, RTF or plain).
bool holdsText(const QMimeData& data);

// Inserts the text of `data` at `cursor` (replacing its selection), in one
// edit block; false when `data` holds no text. The cursor ends after it.
bool insertPasted(QTextCursor& cursor, const QMimeData& data);

// `format` cut down to what a text block keeps, over `base` (the format at
// the place it goes, which keeps its charset and anything unset).
QTextCharFormat keptFormat(const QTextCharFormat& format, const QTextCharFormat& base);

// Characters [from, to) of the cursor's document brought down to what a
// text block keeps (after the editor's own insertion of rich text): their
// formats cut down, pictures and other objects taken out, list marks
// dropped. `base` as for keptFormat.
void simplifyRange(QTextCursor& cursor, int from, int to, const QTextCharFormat& base);

}  // namespace richtext
