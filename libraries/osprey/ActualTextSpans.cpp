#include "libraries/osprey/ActualTextSpans.h"

#include <QByteArray>
#include <QTransform>
#include <QtMath>

#include <qpdf/Pl_String.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFTokenizer.hh>

#include <charconv>
#include <cmath>
#include <string>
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

// Passes the content through, holding back each text object until its ET
// and wrapping it in an ActualText span when all its glyphs were found.
// Follows the graphics and text state as far as the glyph origins need it.
class SpanFilter : public QPDFObjectHandle::TokenFilter {
 public:
  SpanFilter(GlyphFinder& finder, const QTransform& toPage) : finder_(finder), toPage_(toPage) {}

  void handleToken(const QPDFTokenizer::Token& token) override {
    using T = QPDFTokenizer;
    const bool held = inText_;
    if (held) held_ += token.getRawValue();
    switch (token.getType()) {
      case T::tt_integer:
      case T::tt_real:
        numbers_.push_back(number(token.getValue()));
        break;
      case T::tt_string:
        strings_.push_back(token.getValue());
        break;
      case T::tt_space:
      case T::tt_comment:
        break;
      case T::tt_word:
        operate(token);
        numbers_.clear();
        strings_.clear();
        break;
      default:
        break;
    }
    if (!held && !inText_) writeToken(token);
  }

  // A PDF number (digits, one point, a sign); 0 when it reads as none.
  static qreal number(const std::string& text) {
    const char* first = text.data();
    const char* const end = first + text.size();
    if (first != end && *first == '+') ++first;  // from_chars takes no plus sign
    double value = 0;
    if (std::from_chars(first, end, value, std::chars_format::fixed).ec != std::errc()) return 0;
    return value;
  }

  void handleEOF() override { flush(false); }

 private:
  struct State {
    QTransform ctm;
    qreal fontSize = 0;
    qreal leading = 0;
  };

  // The numbers of an operator that takes `count` of them, or null.
  const qreal* last(size_t count) const {
    return numbers_.size() >= count ? numbers_.data() + numbers_.size() - count : nullptr;
  }
  void moveLine(qreal tx, qreal ty) {
    lineMatrix_ = QTransform::fromTranslate(tx, ty) * lineMatrix_;
    placed_ = true;
  }

  void operate(const QPDFTokenizer::Token& token) {
    const std::string& op = token.getValue();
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
      inText_ = true;
      held_ = token.getRawValue();
      text_.clear();
      lineMatrix_ = QTransform();
      placed_ = true;
      lost_ = false;
    } else if (op == "ET") {
      flush(true);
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
    if (!inText_ || strings_.size() != 1 || strings_.front().size() != 2 || !placed_) {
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

  void flush(bool ended) {
    if (!inText_) return;
    inText_ = false;
    const bool span = ended && !lost_ && !text_.isEmpty();
    if (span) write("/Span <</ActualText " + pdfTextString(text_) + ">> BDC\n");
    write(held_);
    if (span) write("\nEMC\n");
    held_.clear();
  }

  GlyphFinder& finder_;
  const QTransform toPage_;  // PDF user space to points from the page's top-left corner
  State state_;
  std::vector<State> saved_;
  std::vector<qreal> numbers_;
  std::vector<std::string> strings_;

  bool inText_ = false;
  std::string held_;  // the text object so far, as it was written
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
  SpanFilter filter(finder, QTransform(1, 0, 0, -1, -box.llx, box.ury));
  std::string content;
  Pl_String output("actual text spans", nullptr, content);
  page.filterContents(&filter, &output);
  page.getObjectHandle().replaceKey("/Contents", QPDFObjectHandle::newStream(&pdf, content));
}

}  // namespace osprey
