/*
 * Converts between QString and the UTF-16 and UTF-8 texts used outside it, with a null pointer
 * read as empty text.
 */
#include "platform/Text.h"

#include <algorithm>

namespace platform {

namespace {

// Length in UTF-16 code units of a NUL-terminated text.
std::size_t utf16Length(const char16_t* text) {
  if (!text) return 0;
  std::size_t n = 0;
  while (text[n]) ++n;
  return n;
}

}  // namespace

QString fromUtf16(const char16_t* text) { return fromUtf16(text, utf16Length(text)); }

// The count decides where the text ends, so it needs no closing NUL, and a NUL within the count is
// kept as a character.
QString fromUtf16(const char16_t* text, std::size_t units) {
  if (!text) return {};
  return QString::fromUtf16(text, static_cast<qsizetype>(units));
}

std::u16string toUtf16(const QString& text) { return text.toStdU16String(); }

QString fromUtf8(const char* text) { return text ? QString::fromUtf8(text) : QString(); }

QString fromUtf8(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string toUtf8(const QString& text) { return text.toStdString(); }

}  // namespace platform
