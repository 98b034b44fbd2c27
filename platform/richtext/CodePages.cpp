/*
 * Converts 8-bit text of a given code page to UTF-16 and back through iconv. Both directions get
 * their converter from descriptor(), which opens it at the first use of a code page and keeps it
 * until the codec is destroyed. Since converters are reused, each conversion starts by resetting
 * the state the last one left. encode() runs its result through decode() to prove that the bytes
 * stand for the same character.
 */
#include "platform/richtext/CodePages.h"

#include <iconv.h>

#include <cerrno>
#include <string>

namespace richtext {

namespace {

const iconv_t kNoDescriptor = reinterpret_cast<iconv_t>(-1);

std::string iconvName(int codePage) {
  switch (codePage) {
    case 437: return "CP437";
    case 850: return "CP850";
    case 874: return "CP874";
    case 932: return "CP932";
    case 936: return "CP936";
    case 949: return "CP949";
    case 950: return "CP950";
    case 1361: return "JOHAB";
    case 10000: return "MACINTOSH";
    case 20127: return "ASCII";
    case 28591: return "ISO-8859-1";
    case 65001: return "UTF-8";
    // 1252 becomes "CP1252". Any other number gets a name too, and an unknown one shows only when
    // iconv_open fails.
    default: return "CP" + std::to_string(codePage);
  }
}

}  // namespace

int codePageOfCharset(int charset) {
  switch (charset) {
    case 77: return 10000;    // Mac Roman
    case 128: return 932;     // Shift JIS
    case 129: return 949;     // Hangul
    case 130: return 1361;    // Johab
    case 134: return 936;     // GB2312 / GBK
    case 136: return 950;     // Big5
    case 161: return 1253;    // Greek
    case 162: return 1254;    // Turkish
    case 163: return 1258;    // Vietnamese
    case 177: return 1255;    // Hebrew
    case 178: return 1256;    // Arabic
    case 186: return 1257;    // Baltic
    case 204: return 1251;    // Cyrillic
    case 222: return 874;     // Thai
    case 238: return 1250;    // Eastern European
    case 255: return 437;     // OEM
    default: return 0;
  }
}

CodePageCodec::~CodePageCodec() {
  // Failed opens are stored in the tables as well and must not be closed.
  for (auto& [page, cd] : decoders_)
    if (cd != kNoDescriptor) iconv_close(static_cast<iconv_t>(cd));
  for (auto& [page, cd] : encoders_)
    if (cd != kNoDescriptor) iconv_close(static_cast<iconv_t>(cd));
}

// An iconv descriptor works in one direction only, hence two tables. A failed open is remembered
// like a good one, so an unknown code page is tried once per direction.
void* CodePageCodec::descriptor(int codePage, bool toUnicode) {
  auto& table = toUnicode ? decoders_ : encoders_;
  auto it = table.find(codePage);
  if (it != table.end()) return it->second;
  const std::string name = iconvName(codePage);
  // Naming the byte order keeps iconv from writing a byte order mark in front of the text.
  iconv_t cd = toUnicode ? iconv_open("UTF-16LE", name.c_str()) : iconv_open(name.c_str(), "UTF-16LE");
  table.emplace(codePage, cd);
  return cd;
}

bool CodePageCodec::supports(int codePage) {
  return codePage > 0 && descriptor(codePage, true) != kNoDescriptor;
}

QString CodePageCodec::decode(int codePage, const QByteArray& bytes) {
  if (bytes.isEmpty()) return {};
  auto cd = static_cast<iconv_t>(descriptor(codePage, true));
  if (cd == kNoDescriptor) cd = static_cast<iconv_t>(descriptor(kDefaultCodePage, true));
  if (cd == kNoDescriptor) return QString::fromLatin1(bytes);
  iconv(cd, nullptr, nullptr, nullptr, nullptr);

  // Every input byte gives at most one UTF-16 unit pair here.
  QString result;
  // Counted in UTF-16 units: 3 input bytes reserve 8 units, which is 16 bytes of output space.
  result.resize(bytes.size() * 2 + 2);
  char* in = const_cast<char*>(bytes.constData());
  size_t inLeft = static_cast<size_t>(bytes.size());
  char* outStart = reinterpret_cast<char*>(result.data());
  char* out = outStart;
  size_t outLeft = static_cast<size_t>(result.size()) * 2;
  while (inLeft > 0) {
    // iconv moves `in` and `out` as it converts, so after an error `in` stands at the bad sequence
    // and everything before it is already written.
    if (iconv(cd, &in, &inLeft, &out, &outLeft) != static_cast<size_t>(-1)) break;
    if (errno == E2BIG) break;
    // Invalid or incomplete sequence: what the converter holds back (code
    // pages 1255 and 1258 keep a letter until they see whether an accent
    // follows) comes first, then one replacement character per bad byte.
    iconv(cd, nullptr, nullptr, &out, &outLeft);
    if (outLeft < 2) break;
    *reinterpret_cast<char16_t*>(out) = u'\uFFFD';
    out += 2;
    outLeft -= 2;
    ++in;
    --inLeft;
  }
  iconv(cd, nullptr, nullptr, &out, &outLeft);  // the letter still held back
  result.resize(static_cast<qsizetype>((out - outStart) / 2));
  return result;
}

bool CodePageCodec::encode(int codePage, QStringView character, QByteArray* out) {
  auto cd = static_cast<iconv_t>(descriptor(codePage, false));
  if (cd == kNoDescriptor || character.isEmpty()) return false;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char buffer[16];
  char* in = reinterpret_cast<char*>(const_cast<QChar*>(character.data()));
  size_t inLeft = static_cast<size_t>(character.size()) * 2;
  char* o = buffer;
  size_t outLeft = sizeof buffer;
  // Only an outright failure gives -1. A substituted character can count as success, which is why
  // the bytes are decoded again below before anything is appended to `out`.
  if (iconv(cd, &in, &inLeft, &o, &outLeft) == static_cast<size_t>(-1)) return false;
  // Flush any shift state so stateful encodings end cleanly.
  iconv(cd, nullptr, nullptr, &o, &outLeft);
  const QByteArray bytes(buffer, static_cast<qsizetype>(o - buffer));
  if (decode(codePage, bytes) != character) return false;
  out->append(bytes);
  return true;
}

}  // namespace richtext
