/*
 * Turns an RTF byte stream into document text in two passes: parse() scans the bytes into a list
 * of paragraphs made of formatted runs, then build() replaces the document's content with them. A
 * stack of groups holds the current destination and formats; an opening brace copies the top entry
 * and a closing brace drops it, which restores the outer formats. Text bytes wait in a buffer
 * until something ends the stretch, because they must be decoded together, in the code page of the
 * font then in force. Fonts and colours are looked up by number in tables filled on the way, and
 * build() resolves them to Qt formats.
 */
#include "platform/richtext/RtfReader.h"

#include "platform/richtext/CodePages.h"
#include "platform/richtext/TextFormat.h"

#include <QHash>
#include <QList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace richtext {

namespace {

constexpr int kMaxDepth = 512;          // deeper groups share the innermost state
constexpr int kMaxWordLength = 32;      // longer control words are cut
constexpr int kMaxHalfPoints = 3276;    // 1638 points
constexpr int kMaxUnicodeSkip = 16;

enum class Dest { Text, Skip, FontTable, ColorTable };

// Equality decides whether new text joins the last run or starts another, so a format added here
// takes part in that choice by itself.
struct CharState {
  int font = -1;  // -1: the \deff font
  int halfPoints = 24;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  int color = 0;
  bool operator==(const CharState&) const = default;
};

struct Group {
  Dest dest = Dest::Text;
  CharState chars;
  Qt::Alignment align = Qt::AlignLeft;
  int unicodeSkip = 1;
};

struct FontEntry {
  QString face;
  int charset = kDefaultCharset;
  int codePage = 0;  // \cpg, 0 when absent
};

struct Run {
  CharState chars;
  QString text;
};

struct Paragraph {
  Qt::Alignment align = Qt::AlignLeft;
  CharState endChars;  // the format at the paragraph mark
  QList<Run> runs;
};

// Destinations whose content is not body text.
bool isSkippedDestination(const char* word) {
  // The match is exact and case-sensitive, so variants such as "headerl" need entries of their own
  // beside "header".
  static const char* const kSkipped[] = {
      "stylesheet", "info", "pict", "object", "header", "headerl", "headerr", "headerf",
      "footer", "footerl", "footerr", "footerf", "footnote", "annotation", "atnid", "atnauthor",
      "xe", "tc", "txe", "listtable", "listoverridetable", "revtbl", "rsidtbl", "generator",
      "filetbl", "themedata", "colorschememapping", "latentstyles", "datastore", "xmlnstbl",
      "fldinst", "pntext", "pntxta", "pntxtb", "pn", "bkmkstart", "bkmkend", "nonshppict",
      "shp", "shpinst", "sp", "template", "userprops", "docvar", "ftnsep", "ftnsepc", "ftncn",
      "aftnsep", "aftnsepc", "aftncn", "private", "mmathPr", "pgdsctbl", "falt", "panose",
      "fontemb", "fontfile", "listtext", "operator", "author", "title", "subject", "keywords",
      "comment", "doccomm", "company", "category", "creatim", "revtim", "printim", "buptim"};
  for (const char* s : kSkipped)
    if (std::strcmp(word, s) == 0) return true;
  return false;
}

class Parser {
 public:
  explicit Parser(const QByteArray& input) : in_(input) {}

  RtfStatus parse() {
    qsizetype i = 0;
    while (i < in_.size() && (in_[i] == ' ' || in_[i] == '\r' || in_[i] == '\n' || in_[i] == '\t')) ++i;
    if (in_.size() - i < 5 || std::memcmp(in_.constData() + i, "{\\rtf", 5) != 0) return RtfStatus::NotRtf;
    // Scanning starts on the brace itself, so the main loop opens the outermost group like any
    // other.
    pos_ = i;
    // One paragraph exists from the start, because the text functions write to paragraphs_.last()
    // without testing for an empty list.
    paragraphs_.append(Paragraph{});
    groups_.reserve(64);

    bool finished = false;
    // The loop stops when the outermost group closes; bytes after it are ignored.
    while (pos_ < in_.size() && !finished) {
      const char c = in_[pos_];
      if (c == '{') {
        ++pos_;
        openGroup();
      } else if (c == '}') {
        ++pos_;
        finished = closeGroup();
      } else if (c == '\\') {
        controlWord();
      } else if (c == '\r' || c == '\n') {
        ++pos_;
      } else {
        ++pos_;
        plainByte(static_cast<unsigned char>(c));
      }
    }
    // Both calls matter for a stream cut off inside a group. After a proper end the stack is empty
    // and they do nothing, as closeGroup() has done the work.
    flushBytes();
    finishParagraph();
    // The last paragraph mark closes the final paragraph, as rich-edit
    // controls and word processors write it: it does not open an empty one.
    if (paragraphs_.size() > 1 && paragraphs_.last().runs.isEmpty()) paragraphs_.removeLast();
    return finished ? RtfStatus::Ok : RtfStatus::Unterminated;
  }

  void build(QTextDocument* doc) {
    QTextCursor c(doc);
    c.select(QTextCursor::Document);
    c.removeSelectedText();
    c.setBlockFormat(QTextBlockFormat());
    bool first = true;
    for (const Paragraph& p : paragraphs_) {
      QTextBlockFormat block;
      block.setAlignment(paragraphAlignment(p.align));
      // A cleared document still has one block. The first paragraph reuses it, since inserting a
      // block would leave an empty line on top.
      if (first) c.setBlockFormat(block);
      else c.insertBlock(block, formatOf(p.endChars));
      c.setBlockCharFormat(formatOf(p.endChars));
      first = false;
      for (const Run& r : p.runs) c.insertText(r.text, formatOf(r.chars));
    }
  }

 private:
  Group& top() { return groups_.back(); }

  void openGroup() {
    // Bytes read so far belong to the outer group, so they are decoded before its state is covered
    // by the copy.
    flushBytes();
    if (groups_.empty()) {
      groups_.push_back(Group{});
    } else if (int(groups_.size()) >= kMaxDepth) {
      // Counting the extra levels keeps the braces balanced: with 512 groups open, the next '{'
      // only raises the count, and its '}' lowers it without popping a group.
      ++overflowDepth_;
    } else {
      groups_.push_back(top());
    }
    skipChars_ = 0;
  }

  // True when the outermost group closed.
  bool closeGroup() {
    flushBytes();
    skipChars_ = 0;
    if (overflowDepth_ > 0) {
      --overflowDepth_;
      return false;
    }
    if (groups_.empty()) return true;
    // The last paragraph takes its alignment and end format from the outermost group, so this must
    // happen before that group is popped.
    if (groups_.size() == 1) finishParagraph();
    const Dest closing = top().dest;
    // Stores a font whose name had no closing ';'. It runs before the pop because decoding the
    // name depends on the group still being a font table.
    if (closing == Dest::FontTable) finishFontEntry();
    groups_.pop_back();
    return groups_.empty();
  }

  // Counts one character against a pending \uN fallback; true when skipped.
  bool skipped() {
    if (skipChars_ <= 0) return false;
    --skipChars_;
    return true;
  }

  void plainByte(unsigned char byte) {
    if (groups_.empty() || skipped()) return;
    switch (top().dest) {
      case Dest::Text:
        // The tab goes through appendText(), which first flushes the waiting bytes and so keeps
        // the order. Other bytes below 0x20 are dropped.
        if (byte == '\t') appendText(QStringLiteral("\t"));
        else if (byte >= 0x20) pendingBytes_.append(char(byte));
        break;
      case Dest::FontTable:
        if (byte == ';') finishFontEntry();
        else if (byte >= 0x20) pendingBytes_.append(char(byte));
        break;
      case Dest::ColorTable:
        if (byte == ';') finishColorEntry();
        break;
      case Dest::Skip:
        break;
    }
  }

  void controlWord() {
    ++pos_;  // the backslash
    if (pos_ >= in_.size()) return;
    const char c = in_[pos_];
    if (!std::isalpha(static_cast<unsigned char>(c))) {
      ++pos_;
      controlSymbol(c);
      return;
    }
    char word[kMaxWordLength + 1];
    int length = 0;
    while (pos_ < in_.size() && std::isalpha(static_cast<unsigned char>(in_[pos_]))) {
      // The excess letters of a long word are still consumed, or they would show up as body text.
      if (length < kMaxWordLength) word[length++] = in_[pos_];
      ++pos_;
    }
    word[length] = '\0';
    bool hasParam = false;
    bool negative = false;
    int64_t value = 0;
    if (pos_ < in_.size() && in_[pos_] == '-') {
      negative = true;
      ++pos_;
    }
    while (pos_ < in_.size() && std::isdigit(static_cast<unsigned char>(in_[pos_]))) {
      hasParam = true;
      // The value sticks at INT32_MAX while further digits are consumed, so the 64-bit product
      // cannot overflow and the negated value still fits an int.
      if (value < INT32_MAX) value = std::min<int64_t>(value * 10 + (in_[pos_] - '0'), INT32_MAX);
      ++pos_;
    }
    // One space belongs to the control word as its delimiter; a second one is text.
    if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_;
    const int param = int(negative ? -value : value);

    if (std::strcmp(word, "bin") == 0) {  // raw bytes follow: never parse them
      const int64_t n = hasParam ? std::max<int64_t>(param, 0) : 0;
      // The jump is capped at the bytes left, so a count larger than the input ends at its end.
      // Braces and backslashes inside the data are never seen.
      pos_ += qsizetype(std::min<int64_t>(n, in_.size() - pos_));
      // The whole binary block counts as one fallback character; the result is not needed.
      skipped();
      return;
    }
    if (groups_.empty()) return;
    if (std::strcmp(word, "u") != 0 && skipped()) return;
    applyWord(word, hasParam, param);
  }

  void controlSymbol(char c) {
    if (groups_.empty()) return;
    if (c == '\'') {
      int value = 0;
      int digits = 0;
      // Two digits make one byte: \'e9 gives 14 * 16 + 9 = 233. The byte joins the buffer
      // undecoded, since a double-byte character may be spread over two escapes.
      while (digits < 2 && pos_ < in_.size() && std::isxdigit(static_cast<unsigned char>(in_[pos_]))) {
        value = value * 16 + QByteArray(1, in_[pos_]).toInt(nullptr, 16);
        ++pos_;
        ++digits;
      }
      if (skipped() || digits == 0) return;
      if (top().dest == Dest::Text || top().dest == Dest::FontTable) pendingBytes_.append(char(value));
      return;
    }
    if (c == '*') {  // an ignorable destination: none of them holds body text here
      flushBytes();
      top().dest = Dest::Skip;
      return;
    }
    if (skipped()) return;
    switch (c) {
      case '\\': case '{': case '}': literal(QString(QChar(c))); break;
      case '~': literal(QString(QChar(0x00A0))); break;
      case '_': literal(QString(QChar(0x2011))); break;
      case '\r': case '\n': if (top().dest == Dest::Text) paragraphBreak(); break;
      case '\t': literal(QStringLiteral("\t")); break;
      default: break;  // \- (optional hyphen), \: and unknown symbols
    }
  }

  void literal(const QString& text) {
    if (top().dest == Dest::Text) {
      appendText(text);
    } else if (top().dest == Dest::FontTable) {
      // The waiting bytes of the font name are decoded first, so that the literal is added after
      // them.
      flushBytes();
      fontName_ += text;
    }
  }

  void applyWord(const char* w, bool hasParam, int param) {
    Group& g = top();
    auto is = [w](const char* s) { return std::strcmp(w, s) == 0; };
    // A bare \b or \b1 switches a format on and \b0 switches it off.
    const bool on = !hasParam || param != 0;

    // Destinations.
    if (is("fonttbl")) { flushBytes(); g.dest = Dest::FontTable; return; }
    if (is("colortbl")) { flushBytes(); g.dest = Dest::ColorTable; colorPending_ = false; return; }
    // Keeps the destination inherited from the enclosing group, so a result inside skipped content
    // stays skipped.
    if (is("fldrslt")) return;  // a field's shown result is body text
    if (isSkippedDestination(w)) { flushBytes(); g.dest = Dest::Skip; return; }
    if (g.dest == Dest::Skip) return;

    if (g.dest == Dest::FontTable) {
      // A new \f number stores the entry before it and resets the charset and code page, so those
      // must follow their \f.
      if (is("f") && hasParam) { finishFontEntry(); fontNumber_ = param; }
      else if (is("fcharset") && hasParam) font_.charset = param;
      else if (is("cpg") && hasParam) font_.codePage = param;
      else if (is("u") && hasParam) unicode(param);
      return;
    }
    if (g.dest == Dest::ColorTable) {
      const int v = std::clamp(hasParam ? param : 0, 0, 255);
      // Each component replaces its own eight bits: from 0, \red255 gives 0xff0000 and \green128
      // then gives 0xff8000.
      if (is("red")) { color_ = (color_ & 0x00ffff) | (v << 16); colorPending_ = true; }
      else if (is("green")) { color_ = (color_ & 0xff00ff) | (v << 8); colorPending_ = true; }
      else if (is("blue")) { color_ = (color_ & 0xffff00) | v; colorPending_ = true; }
      return;
    }

    // Document properties.
    if (is("ansicpg") && hasParam) { flushBytes(); ansiCodePage_ = param; return; }
    if (is("mac")) { ansiCodePage_ = 10000; return; }
    if (is("pc")) { ansiCodePage_ = 437; return; }
    if (is("pca")) { ansiCodePage_ = 850; return; }
    if (is("deff") && hasParam) { defaultFont_ = param; return; }
    // Kept in the group, so the previous count returns when the group closes.
    if (is("uc") && hasParam) { g.unicodeSkip = std::clamp(param, 0, kMaxUnicodeSkip); return; }
    if (is("u") && hasParam) { unicode(param); return; }

    // Characters and breaks.
    if (is("par") || is("row")) { paragraphBreak(); return; }
    if (is("line")) { appendText(QString(QChar(kLineBreak))); return; }
    if (is("tab") || is("cell") || is("nestcell")) { appendText(QStringLiteral("\t")); return; }
    if (is("lquote")) { appendText(QString(QChar(0x2018))); return; }
    if (is("rquote")) { appendText(QString(QChar(0x2019))); return; }
    if (is("ldblquote")) { appendText(QString(QChar(0x201C))); return; }
    if (is("rdblquote")) { appendText(QString(QChar(0x201D))); return; }
    if (is("bullet")) { appendText(QString(QChar(0x2022))); return; }
    if (is("endash")) { appendText(QString(QChar(0x2013))); return; }
    if (is("emdash")) { appendText(QString(QChar(0x2014))); return; }
    if (is("enspace") || is("emspace") || is("qmspace")) { appendText(QStringLiteral(" ")); return; }

    // Paragraph and character formats.
    flushBytes();
    // The flush above must precede any change here, or the waiting bytes would be decoded and
    // stored with the new format.
    CharState& ch = g.chars;
    if (is("pard")) g.align = Qt::AlignLeft;
    else if (is("ql")) g.align = Qt::AlignLeft;
    else if (is("qr")) g.align = Qt::AlignRight;
    else if (is("qc")) g.align = Qt::AlignHCenter;
    else if (is("qj")) g.align = Qt::AlignJustify;
    else if (is("plain")) ch = CharState{};
    else if (is("f") && hasParam) ch.font = param;
    else if (is("fs") && hasParam) ch.halfPoints = std::clamp(param, 2, kMaxHalfPoints);
    else if (is("b")) ch.bold = on;
    else if (is("i")) ch.italic = on;
    else if (is("strike") || is("striked")) ch.strikeOut = on;
    else if (is("ulnone")) ch.underline = false;
    else if (std::strncmp(w, "ul", 2) == 0 && !is("ulc")) ch.underline = on;
    else if (is("cf") && hasParam) ch.color = std::max(param, 0);
  }

  void unicode(int param) {
    int value = param < 0 ? param + 65536 : param;
    if (value < 0 || value > 0xffff) value = 0xfffd;
    if (value != 0) literal(QString(QChar(char16_t(value))));
    skipChars_ = top().unicodeSkip;
  }

  // --- text and paragraphs

  // The font a run uses: its own, else the default font (as formatOf does).
  QHash<int, FontEntry>::const_iterator fontOf(int fontNumber) const {
    // An unknown number also falls back to the default font; the result is end() when that is
    // missing too, so callers must test it.
    auto it = fonts_.find(fontNumber < 0 ? defaultFont_ : fontNumber);
    return it != fonts_.end() ? it : fonts_.find(defaultFont_);
  }

  int codePageFor(int fontNumber) const {
    auto it = fontOf(fontNumber);
    if (it != fonts_.end()) {
      // An explicit \cpg wins over the charset, and the document's code page serves when neither
      // gives one.
      if (it->codePage > 0) return it->codePage;
      if (const int page = codePageOfCharset(it->charset)) return page;
    }
    return ansiCodePage_;
  }

  void flushBytes() {
    if (pendingBytes_.isEmpty() || groups_.empty()) return;
    const QByteArray bytes = pendingBytes_;
    // Cleared before decoding: appendText() flushes whatever is waiting, so a full buffer would
    // bring it back here without end.
    pendingBytes_.clear();
    if (top().dest == Dest::FontTable) {
      int page = font_.codePage > 0 ? font_.codePage : codePageOfCharset(font_.charset);
      if (page <= 0) page = ansiCodePage_;
      fontName_ += codec_.decode(page, bytes);
    } else if (top().dest == Dest::Text) {
      QString text = codec_.decode(codePageFor(top().chars.font), bytes);
      text.remove(QChar(0));
      appendText(text);
    }
  }

  void appendText(const QString& text) {
    if (groups_.empty() || top().dest != Dest::Text || text.isEmpty()) return;
    if (!pendingBytes_.isEmpty()) flushBytes();
    Paragraph& p = paragraphs_.last();
    // Text with an unchanged format extends the last run, even across group borders: {\b a}{\b b}
    // makes one run.
    if (p.runs.isEmpty() || !(p.runs.last().chars == top().chars)) p.runs.append(Run{top().chars, {}});
    p.runs.last().text += text;
  }

  void finishParagraph() {
    Paragraph& p = paragraphs_.last();
    if (!groups_.empty()) {
      // The state at the paragraph mark counts, so an alignment set in a group that closed earlier
      // in the paragraph has no effect.
      p.align = top().align;
      p.endChars = top().chars;
    }
  }

  void paragraphBreak() {
    if (top().dest != Dest::Text) return;
    // Flushing and finishing both work on the last paragraph, so they come before the new one is
    // appended.
    flushBytes();
    finishParagraph();
    paragraphs_.append(Paragraph{});
  }

  void finishFontEntry() {
    flushBytes();
    if (fontNumber_ >= 0) {
      font_.face = fontName_.trimmed();
      // A full table takes no new numbers, but a number already in it can still be redefined.
      if (fonts_.size() < 4096 || fonts_.contains(fontNumber_)) fonts_.insert(fontNumber_, font_);
    }
    fontNumber_ = -1;
    font_ = FontEntry{};
    fontName_.clear();
  }

  void finishColorEntry() {
    // An entry without components is stored as -1, meaning no explicit colour. In "{\colortbl
    // ;\red255;}" index 0 is -1 and \cf1 is red.
    if (colors_.size() < 4096) colors_.append(colorPending_ ? int(color_) : -1);
    color_ = 0;
    colorPending_ = false;
  }

  QTextCharFormat formatOf(const CharState& ch) const {
    QTextCharFormat format;
    auto it = fontOf(ch.font);
    if (it != fonts_.end() && !it->face.isEmpty()) {
      format.setFontFamilies(QStringList{it->face});
      // The charset travels with the format so that the RTF writer can put it back in its font
      // table.
      format.setProperty(kCharsetProperty, it->charset);
    }
    format.setFontPointSize(ch.halfPoints / 2.0);
    format.setFontWeight(ch.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(ch.italic);
    format.setFontUnderline(ch.underline);
    format.setFontStrikeOut(ch.strikeOut);
    // Index 0, an index past the table and an entry of -1 all leave the foreground unset.
    if (ch.color > 0 && ch.color < colors_.size() && colors_[ch.color] >= 0) {
      const int rgb = colors_[ch.color];
      format.setForeground(QColor((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff));
    }
    return format;
  }

  // A reference, so the input must outlive the parser.
  const QByteArray& in_;
  qsizetype pos_ = 0;
  // Empty before the first brace and after the last; top() may be called only in between.
  std::vector<Group> groups_;
  int overflowDepth_ = 0;
  int skipChars_ = 0;
  // Raw text bytes not yet decoded. They must be flushed before the destination, the font or the
  // code page changes.
  QByteArray pendingBytes_;

  int ansiCodePage_ = kDefaultCodePage;
  int defaultFont_ = 0;
  QHash<int, FontEntry> fonts_;
  int fontNumber_ = -1;
  FontEntry font_;
  QString fontName_;
  QList<int> colors_;
  uint32_t color_ = 0;
  bool colorPending_ = false;

  QList<Paragraph> paragraphs_;
  CodePageCodec codec_;
};

}  // namespace

RtfStatus readRtf(const QByteArray& rtf, QTextDocument* document) {
  if (!document) return RtfStatus::NotRtf;
  Parser parser(rtf);
  const RtfStatus status = parser.parse();
  // An unterminated stream is built as well, with what was read; only one without the signature
  // leaves the document untouched.
  if (status != RtfStatus::NotRtf) parser.build(document);
  return status;
}

}  // namespace richtext
