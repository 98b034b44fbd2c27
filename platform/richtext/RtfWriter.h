// Writes a QTextDocument as RTF in the form rich-edit controls stream out:
// `{\rtf1\ansi\ansicpg1252\deff0...}` with a font table (face and charset),
// a colour table, `\viewkind4\uc1`, one `\pard` per paragraph with its
// alignment, runs with `\f \fs \b \i \ul \strike \cf`, `\tab`, `\line`,
// `\par` after every paragraph, characters of the font's code page as `\'hh`
// and all others as `\uN?`. Whatever the RTF reader makes of any input is
// written so that the reader reads it back unchanged: text, fonts with their
// charsets, sizes, effects, colours and alignment.
#pragma once

#include <QByteArray>

class QTextDocument;

namespace richtext {

QByteArray writeRtf(const QTextDocument& document);

}  // namespace richtext
