// Windows code pages and font character sets, converted with iconv.
//
// RTF names the encoding of 8-bit text twice: the document's `\ansicpgN` and
// each font's `\fcharsetN` (or `\cpgN`). A `CodePageCodec` turns bytes of one
// of those code pages into UTF-16 and back, keeping one iconv descriptor per
// code page for its own lifetime. One codec per reader or writer; not shared
// between threads.
#pragma once

#include <QByteArray>
#include <QString>

#include <map>

namespace richtext {

// Font character sets (the values of RTF \fcharset and of LOGFONT lfCharSet).
inline constexpr int kAnsiCharset = 0;
inline constexpr int kDefaultCharset = 1;
inline constexpr int kSymbolCharset = 2;
inline constexpr int kShiftJisCharset = 128;

inline constexpr int kDefaultCodePage = 1252;

// The code page that a font character set stands for; 0 when the charset has
// none of its own (ANSI, DEFAULT, SYMBOL: the document's code page applies).
int codePageOfCharset(int charset);

class CodePageCodec {
 public:
  CodePageCodec() = default;
  ~CodePageCodec();
  CodePageCodec(const CodePageCodec&) = delete;
  CodePageCodec& operator=(const CodePageCodec&) = delete;

  // True when iconv knows the code page.
  bool supports(int codePage);

  // Bytes in `codePage` to UTF-16. Bytes that do not decode become U+FFFD;
  // an unknown code page decodes as Windows-1252.
  QString decode(int codePage, const QByteArray& bytes);

  // One UTF-16 character (a code unit, or a surrogate pair) to `codePage`.
  // Returns false when the code page cannot represent it, or when its bytes
  // would not decode back to the same character (best-fit mappings).
  bool encode(int codePage, QStringView character, QByteArray* out);

 private:
  void* descriptor(int codePage, bool toUnicode);
  std::map<int, void*> decoders_;
  std::map<int, void*> encoders_;
};

}  // namespace richtext
