#include "platform/richtext/RtfWriter.h"

#include "platform/richtext/CodePages.h"
#include "platform/richtext/TextFormat.h"

#include <QList>
#include <QPair>
#include <QTextBlock>
#include <QTextDocument>

#include <array>
#include <cmath>
#include <map>

namespace richtext {

namespace {

struct RunFormat {
  int font = 0;
  int halfPoints = 24;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  int color = 0;  // index into the colour table, 0 = automatic
};

class Writer {
 public:
  explicit Writer(const QTextDocument& document) : doc_(document) {}

  QByteArray run() {
    const QFont base = doc_.defaultFont();
    defaultFormat_.setFontFamilies(QStringList{base.family()});
    defaultFormat_.setFontPointSize(base.pointSizeF() > 0 ? base.pointSizeF() : 12);
    defaultFormat_.setProperty(kCharsetProperty, documentCharset(doc_));
    fontIndex(defaultFormat_);
    collectTables();

    out_ += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang1033{\\fonttbl";
    for (int i = 0; i < fonts_.size(); ++i) {
      out_ += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset" + QByteArray::number(fonts_[i].second) + ' ';
      writeText(fonts_[i].first, codePageOf(fonts_[i].second), Destination::FontName);
      out_ += ";}";
      endBytes();
    }
    out_ += "}\r\n";
    if (!colors_.isEmpty()) {
      out_ += "{\\colortbl ;";
      for (QRgb c : colors_)
        out_ += "\\red" + QByteArray::number(qRed(c)) + "\\green" + QByteArray::number(qGreen(c)) +
                "\\blue" + QByteArray::number(qBlue(c)) + ';';
      out_ += "}\r\n";
    }
    out_ += "{\\*\\generator Quillmark;}\\viewkind4\\uc1 \r\n";

    RunFormat current;
    current.font = -1;  // forces the first \f and \fs
    current.halfPoints = -1;
    for (QTextBlock block = doc_.begin(); block.isValid(); block = block.next()) {
      out_ += "\\pard";
      const Qt::Alignment align = horizontalAlignment(block.blockFormat().alignment());
      if (align == Qt::AlignRight) out_ += "\\qr";
      else if (align == Qt::AlignHCenter) out_ += "\\qc";
      else if (align == Qt::AlignJustify) out_ += "\\qj";
      bool pendingSpace = true;
      for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.isValid()) continue;
        QTextCharFormat format = defaultFormat_;
        format.merge(fragment.charFormat());
        const RunFormat next = runFormatOf(format);
        pendingSpace = writeFormatChange(current, next) || pendingSpace;
        current = next;
        if (pendingSpace) out_ += ' ';
        pendingSpace = false;
        writeText(fragment.text(), codePageOf(fonts_[current.font].second), Destination::Body);
      }
      out_ += "\\par\r\n";
      endBytes();
    }
    out_ += "}\r\n";
    return out_;
  }

 private:
  static int charsetOf(const QTextCharFormat& format) {
    return format.hasProperty(kCharsetProperty) ? format.intProperty(kCharsetProperty) : kDefaultCharset;
  }
  static QString faceOf(const QTextCharFormat& format) {
    const QStringList families = format.fontFamilies().toStringList();
    return families.isEmpty() ? format.font().family() : families.first();
  }
  static int codePageOf(int charset) {
    const int page = codePageOfCharset(charset);
    return page ? page : kDefaultCodePage;
  }

  int fontIndex(const QTextCharFormat& format) {
    const QPair<QString, int> key(faceOf(format), charsetOf(format));
    const int at = fonts_.indexOf(key);
    if (at >= 0) return at;
    fonts_.append(key);
    return int(fonts_.size() - 1);
  }

  int colorIndex(const QTextCharFormat& format) {
    if (!format.hasProperty(QTextFormat::ForegroundBrush)) return 0;
    const QRgb rgb = format.foreground().color().rgb() | 0xff000000u;
    const int at = colors_.indexOf(rgb);
    if (at >= 0) return at + 1;
    colors_.append(rgb);
    return int(colors_.size());
  }

  void collectTables() {
    for (QTextBlock block = doc_.begin(); block.isValid(); block = block.next())
      for (auto it = block.begin(); !it.atEnd(); ++it) {
        QTextCharFormat format = defaultFormat_;
        format.merge(it.fragment().charFormat());
        fontIndex(format);
        colorIndex(format);
      }
  }

  RunFormat runFormatOf(const QTextCharFormat& format) {
    RunFormat f;
    f.font = fontIndex(format);
    f.halfPoints = int(std::lround(format.fontPointSize() * 2));
    f.bold = format.fontWeight() >= QFont::DemiBold;
    f.italic = format.fontItalic();
    f.underline = format.fontUnderline();
    f.strikeOut = format.fontStrikeOut();
    f.color = colorIndex(format);
    return f;
  }

  // Control words for what differs; true when any was written.
  bool writeFormatChange(const RunFormat& from, const RunFormat& to) {
    const qsizetype before = out_.size();
    if (from.font != to.font) out_ += "\\f" + QByteArray::number(to.font);
    if (from.halfPoints != to.halfPoints) out_ += "\\fs" + QByteArray::number(to.halfPoints);
    if (from.bold != to.bold) out_ += to.bold ? "\\b" : "\\b0";
    if (from.italic != to.italic) out_ += to.italic ? "\\i" : "\\i0";
    if (from.underline != to.underline) out_ += to.underline ? "\\ul" : "\\ulnone";
    if (from.strikeOut != to.strikeOut) out_ += to.strikeOut ? "\\strike" : "\\strike0";
    if (from.color != to.color) out_ += "\\cf" + QByteArray::number(to.color);
    if (out_.size() == before) return false;
    endBytes();
    return true;
  }

  static void hexByte(QByteArray& out, unsigned char byte) {
    static const char digits[] = "0123456789abcdef";
    out += "\\'";
    out += digits[byte >> 4];
    out += digits[byte & 15];
  }

  enum class Destination { Body, FontName };

  // The reader collects the bytes of a stretch of text (plain characters and
  // `\'hh`) and decodes them together when a control word, an escape or a
  // group ends the stretch. Code pages 1255 and 1258 join a letter and the
  // accent after it into one character, so a character only goes out as
  // bytes when it decodes the same together with the one before it.
  void endBytes() {
    lastBytes_.clear();
    lastCharacter_.clear();
  }

  // True when the code page reads the printable ASCII character `c` as
  // itself (Johab, for one, reads the backslash's byte as the won sign).
  bool asciiAsItself(int codePage, char c) {
    auto [it, added] = asciiTables_.try_emplace(codePage);
    if (added)
      for (int b = 0x20; b < 0x7f; ++b)
        it->second[b - 0x20] = codec_.decode(codePage, QByteArray(1, char(b))) == QChar(b);
    return it->second[c - 0x20];
  }

  bool encodeHere(int codePage, QStringView character, QByteArray* bytes) {
    const char16_t u = character.front().unicode();
    if (character.size() == 1 && u >= 0x20 && u < 0x7f && asciiAsItself(codePage, char(u))) {
      *bytes = QByteArray(1, char(u));  // no code page joins an ASCII character to the one before
    } else {
      if (!codec_.encode(codePage, character, bytes)) return false;
      if (!lastBytes_.isEmpty() &&
          codec_.decode(codePage, lastBytes_ + *bytes) != lastCharacter_ + character.toString())
        return false;
    }
    lastBytes_ = *bytes;
    lastCharacter_ = character.toString();
    return true;
  }

  void writeUnicode(QStringView units) {
    for (QChar unit : units) out_ += "\\u" + QByteArray::number(int(int16_t(unit.unicode()))) + '?';
    endBytes();
  }

  // `text` in `codePage`: characters it holds as bytes (printable ASCII as
  // itself), all others as \uN with a '?' for readers without Unicode.
  // Tabs and line breaks of the body are control words; in a font name,
  // where the reader takes ';' as the end of the name and no control word
  // as text, they are bytes or \uN too.
  void writeText(const QString& text, int codePage, Destination destination) {
    const bool body = destination == Destination::Body;
    for (qsizetype i = 0; i < text.size(); ++i) {
      const char16_t u = text[i].unicode();
      if (u == u'\\' || u == u'{' || u == u'}') {
        out_ += '\\';
        out_ += char(u);
        endBytes();
        continue;
      }
      if (body && (u == u'\t' || u == 0x2028 || u == 0x2029)) {
        out_ += u == u'\t' ? "\\tab " : u == 0x2028 ? "\\line " : "\\par\r\n";
        endBytes();
        continue;
      }
      const qsizetype units =
          QChar::isHighSurrogate(u) && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
      const QStringView character = QStringView(text).mid(i, units);
      i += units - 1;
      QByteArray bytes;
      if (!encodeHere(codePage, character, &bytes)) {
        writeUnicode(character);
        continue;
      }
      for (char b : bytes) {
        const auto byte = static_cast<unsigned char>(b);
        const bool plain = byte >= 0x20 && byte < 0x7f && byte != '\\' && byte != '{' &&
                           byte != '}' && (body || byte != ';');
        if (plain) out_ += b;
        else hexByte(out_, byte);
      }
    }
  }

  const QTextDocument& doc_;
  QTextCharFormat defaultFormat_;
  QList<QPair<QString, int>> fonts_;
  QList<QRgb> colors_;
  CodePageCodec codec_;
  std::map<int, std::array<bool, 0x5f>> asciiTables_;
  QByteArray lastBytes_;     // the last character written as bytes, while the
  QString lastCharacter_;    // reader would still be collecting them
  QByteArray out_;
};

}  // namespace

QByteArray writeRtf(const QTextDocument& document) { return Writer(document).run(); }

}  // namespace richtext
