// Reads RTF into a QTextDocument: what this application writes, what word
// processors and rich-edit controls write.
//
// Kept: text (`\'hh` in the font's or the document's code page, `\uN` with
// `\ucN` fallbacks, `\tab`, `\line`, `\par`, quotes and dashes), fonts with
// their charset, sizes, bold, italic, underline, strike-out, colours and
// paragraph alignment. Skipped: `{\*\...}` groups and the destinations that
// hold no body text (style sheet, info, pictures, headers, fields' code...).
//
// Any byte sequence is safe: group nesting, numbers and tables are bounded,
// and the text read never exceeds the input's length. Parsing runs first;
// the document is changed only when the stream is RTF at all.
#pragma once

#include <QByteArray>

class QTextDocument;

namespace richtext {

enum class RtfStatus {
  Ok,
  Unterminated,  // the stream ended inside a group: what was read is loaded
  NotRtf,        // the stream does not start with "{\rtf": nothing changed
};

RtfStatus readRtf(const QByteArray& rtf, QTextDocument* document);

}  // namespace richtext
