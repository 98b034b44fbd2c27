#include "libraries/osprey/ActualTextSpans.h"

#include <QByteArray>
#include <QTransform>
#include <QtMath>

#include <qpdf/Pl_String.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace osprey {

namespace {

// Places and sizes are written with nine significant digits: a glyph found
// this close is the one that was drawn there.
constexpr qreal kSamePlace = 0.01;
constexpr qreal kSameSize = 0.01;

// The glyphs drawn on one page, found by their place. Each is found once;
// of glyphs at one place (a zero-width glyph before the next one), the one
// drawn first comes first.
class GlyphFinder {
 public:
  explicit GlyphFinder(const std::vector<GlyphText>& glyphs)
      : glyphs_(glyphs), taken_(glyphs.size(), false) {
    for (size_t i = 0; i < glyphs.size(); ++i) {
      const QPointF at = glyphs[i].origin;
      byCell_[key(qFloor(at.x()), qFloor(at.y()))].push_back(i);
    }
  }

  // The first glyph not yet taken drawn at `origin` in a font of `size`; null when none.
  const GlyphText* take(QPointF origin, qreal size) {
    const qint64 x = qFloor(origin.x()), y = qFloor(origin.y());
    const GlyphText* best = nullptr;
    size_t bestIndex = 0;
    for (qint64 dx = -1; dx <= 1; ++dx)
      for (qint64 dy = -1; dy <= 1; ++dy) {
        const auto found = byCell_.find(key(x + dx, y + dy));
        if (found == byCell_.end()) continue;
        for (size_t i : found->second) {
          const GlyphText& glyph = glyphs_[i];
          if (taken_[i] || (best && i > bestIndex)) continue;
          if (std::abs(glyph.origin.x() - origin.x()) < kSamePlace &&
              std::abs(glyph.origin.y() - origin.y()) < kSamePlace &&
              std::abs(glyph.pixelSize - size) < kSameSize) {
            best = &glyph;
            bestIndex = i;
          }
        }
      }
    if (best) taken_[bestIndex] = true;
    return best;
  }

 private:
  // Cells of one point square.
  static qint64 key(qint64 x, qint64 y) { return (x << 32) ^ (y & 0xffffffff); }

  const std::vector<GlyphText>& glyphs_;
  std::vector<bool> taken_;
  std::unordered_map<qint64, std::vector<size_t>> byCell_;
};

// A PDF text string of `text`: UTF-16BE with its byte order mark, in hex.
std::string pdfTextString(const QString& text) {
  QByteArray bytes("\xfe\xff", 2);
  for (const QChar c : text) {
    bytes.append(char(c.unicode() >> 8));
    bytes.append(char(c.unicode() & 0xff));
  }
  std::string written(1, '<');
  written += bytes.toHex().toUpper().toStdString();
  written += '>';
  return written;
}

// PDF's character classes (ISO 32000-1, 7.2.2).
bool isSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0'; }
bool isDelimiter(char c) {
  return c == '(' || c == ')' || c == '<' || c == '>' || c == '[' || c == ']' || c == '{' || c == '}' || c == '/' ||
         c == '%';
}
bool isRegular(char c) { return !isSpace(c) && !isDelimiter(c); }

// A PDF number: a sign, digits and at most one point, with a digit somewhere.
std::optional<qreal> number(std::string_view token) {
  size_t at = token.empty() || (token[0] != '+' && token[0] != '-') ? 0 : 1;
  bool digit = false, point = false;
  for (size_t i = at; i < token.size(); ++i) {
    if (token[i] >= '0' && token[i] <= '9')
      digit = true;
    else if (token[i] == '.' && !point)
      point = true;
    else
      return std::nullopt;
  }
  if (!digit) return std::nullopt;
  if (token[0] == '+') token.remove_prefix(1);  // from_chars takes no plus sign
  double value = 0;
  std::from_chars(token.data(), token.data() + token.size(), value, std::chars_format::fixed);
  return value;
}

// Reads the content and writes it through unchanged, except that each text
// object whose glyphs were all found is wrapped in an ActualText span.
// Follows the graphics and text state as far as the glyph origins need it.
// The content is scanned in place: its tokens are not copied, and the text
// outside the spans is copied in runs.
class SpanScanner {
 public:
  SpanScanner(GlyphFinder& finder, const QTransform& toPage) : finder_(finder), toPage_(toPage) {}

  std::string mark(std::string_view content) {
    content_ = content;
    out_.reserve(content.size() + content.size() / 8);
    size_t at = 0;
    while (at < content.size()) {
      const char c = content[at];
      if (isSpace(c)) {
        ++at;
      } else if (c == '%') {  // a comment, to the end of its line
        while (at < content.size() && content[at] != '\n' && content[at] != '\r') ++at;
      } else if (c == '(') {
        at = literalString(at);
      } else if (c == '<') {
        at = at + 1 < content.size() && content[at + 1] == '<' ? at + 2 : hexString(at);
      } else if (c == '/') {  // a name: no operand the state needs
        ++at;
        while (at < content.size() && isRegular(content[at])) ++at;
      } else if (isDelimiter(c)) {  // the other delimiters: arrays, dictionaries, procedures
        at += c == '>' && at + 1 < content.size() && content[at + 1] == '>' ? 2 : 1;
      } else {
        const size_t start = at;
        while (at < content.size() && isRegular(content[at])) ++at;
        const std::string_view token = content.substr(start, at - start);
        if (const std::optional<qreal> value = number(token)) {
          numbers_.push_back(*value);
        } else if (token != "true" && token != "false" && token != "null") {
          if (token == "ID") at = inlineImageEnd(at);
          operate(token, start, at);
          numbers_.clear();
          strings_.clear();
        }
      }
    }
    flush(false, content.size());
    out_.append(content.substr(copied_));
    return std::move(out_);
  }

 private:
  struct State {
    QTransform ctm;
    qreal fontSize = 0;
    qreal leading = 0;
  };

  // A literal string from `at` (its opening parenthesis): its decoded byte
  // count is kept as an operand; returns where it ends.
  size_t literalString(size_t at) {
    size_t length = 0;
    int depth = 0;
    for (++at; at < content_.size(); ++at) {
      const char c = content_[at];
      if (c == '\\') {
        if (++at >= content_.size()) break;
        const char e = content_[at];
        if (e >= '0' && e <= '7') {  // up to three octal digits
          for (int k = 1; k < 3 && at + 1 < content_.size() && content_[at + 1] >= '0' && content_[at + 1] <= '7'; ++k)
            ++at;
        } else if (e == '\r' || e == '\n') {  // a line continued
          if (e == '\r' && at + 1 < content_.size() && content_[at + 1] == '\n') ++at;
          continue;
        }
        ++length;
      } else if (c == '(') {
        ++depth;
        ++length;
      } else if (c == ')') {
        if (depth-- == 0) {
          strings_.push_back(length);
          return at + 1;
        }
        ++length;
      } else {
        ++length;
      }
    }
    strings_.push_back(length);
    return at;
  }

  // Where the data of an inline image that starts after its ID at `at`
  // ends: past the EI that stands alone after it.
  size_t inlineImageEnd(size_t at) const {
    const size_t size = content_.size();
    for (size_t i = at + 1; i + 1 < size; ++i)
      if (content_[i] == 'E' && content_[i + 1] == 'I' && isSpace(content_[i - 1]) &&
          (i + 2 == size || !isRegular(content_[i + 2])))
        return i + 2;
    return size;
  }

  // A hex string from `at` (its '<'): its decoded byte count is kept as an
  // operand; returns where it ends.
  size_t hexString(size_t at) {
    size_t digits = 0;
    for (++at; at < content_.size() && content_[at] != '>'; ++at)
      if (std::isxdigit(static_cast<unsigned char>(content_[at]))) ++digits;
    strings_.push_back((digits + 1) / 2);
    return at < content_.size() ? at + 1 : at;
  }

  // The numbers of an operator that takes `count` of them, or null.
  const qreal* last(size_t count) const {
    return numbers_.size() >= count ? numbers_.data() + numbers_.size() - count : nullptr;
  }
  void moveLine(qreal tx, qreal ty) {
    lineMatrix_ = QTransform::fromTranslate(tx, ty) * lineMatrix_;
    placed_ = true;
  }

  // The operator `op`, from `start` to `end` in the content.
  void operate(std::string_view op, size_t start, size_t end) {
    if (op == "q") {
      saved_.push_back(state_);
    } else if (op == "Q") {
      if (!saved_.empty()) {
        state_ = saved_.back();
        saved_.pop_back();
      }
    } else if (op == "cm") {
      if (const qreal* m = last(6)) state_.ctm = QTransform(m[0], m[1], m[2], m[3], m[4], m[5]) * state_.ctm;
    } else if (op == "BT") {
      flush(false, start);  // a BT inside a text object: the object so far stays as it is
      inText_ = true;
      textStart_ = start;
      text_.clear();
      lineMatrix_ = QTransform();
      placed_ = true;
      lost_ = false;
    } else if (op == "ET") {
      flush(true, end);
    } else if (op == "Tf") {
      if (const qreal* size = last(1)) state_.fontSize = *size;
    } else if (op == "TL") {
      if (const qreal* leading = last(1)) state_.leading = *leading;
    } else if (op == "Tm") {
      if (const qreal* m = last(6)) {
        lineMatrix_ = QTransform(m[0], m[1], m[2], m[3], m[4], m[5]);
        placed_ = true;
      }
    } else if (op == "Td" || op == "TD") {
      if (const qreal* t = last(2)) {
        if (op == "TD") state_.leading = -t[1];
        moveLine(t[0], t[1]);
      }
    } else if (op == "T*") {
      moveLine(0, -state_.leading);
    } else if (op == "Tj") {
      glyph();
    } else if (op == "TJ" || op == "'" || op == "\"" || op == "Ts") {
      lost_ = true;  // not written by the engine: glyph places unknown
    }
  }

  // One glyph (a two-byte code) at the start of the line: its characters.
  void glyph() {
    if (!inText_ || strings_.size() != 1 || strings_.front() != 2 || !placed_) {
      lost_ = true;
      return;
    }
    const QPointF origin = toPage_.map((lineMatrix_ * state_.ctm).map(QPointF(0, 0)));
    const GlyphText* found = finder_.take(origin, state_.fontSize);
    if (!found) {
      lost_ = true;
      return;
    }
    text_ += found->text;
    placed_ = false;  // the next glyph needs a place of its own
  }

  // Ends the text object being read at `end`: written as it was, in a span
  // when it `ended` with ET and all its glyphs were found.
  void flush(bool ended, size_t end) {
    if (!inText_) return;
    inText_ = false;
    const bool span = ended && !lost_ && !text_.isEmpty();
    out_.append(content_.substr(copied_, textStart_ - copied_));
    if (span) out_ += "/Span <</ActualText " + pdfTextString(text_) + ">> BDC\n";
    out_.append(content_.substr(textStart_, end - textStart_));
    if (span) out_ += "\nEMC\n";
    copied_ = end;
  }

  GlyphFinder& finder_;
  const QTransform toPage_;  // PDF user space to points from the page's top-left corner
  std::string_view content_;
  std::string out_;
  size_t copied_ = 0;  // the content before this is in out_
  State state_;
  std::vector<State> saved_;
  std::vector<qreal> numbers_;
  std::vector<size_t> strings_;  // their decoded lengths

  bool inText_ = false;
  size_t textStart_ = 0;  // where the text object being read starts
  QTransform lineMatrix_;
  bool placed_ = false;
  bool lost_ = false;
  QString text_;
};

}  // namespace

void ActualTextSpans::add(QPDF& pdf, QPDFPageObjectHelper page, const std::vector<GlyphText>& glyphs) {
  if (glyphs.empty()) return;
  const QPDFObjectHandle::Rectangle box = page.getMediaBox().getArrayAsRectangle();
  GlyphFinder finder(glyphs);
  std::string content;
  Pl_String output("page content", nullptr, content);
  page.pipeContents(&output);
  SpanScanner scanner(finder, QTransform(1, 0, 0, -1, -box.llx, box.ury));
  page.getObjectHandle().replaceKey("/Contents", QPDFObjectHandle::newStream(&pdf, scanner.mark(content)));
}

}  // namespace osprey
