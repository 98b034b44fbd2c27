/*
 * Lays out formatted text in a QTextDocument and answers questions about its lines, characters and
 * fit. Character formats are applied to the selection of cursor_, or else to the document's
 * defaults and the whole text together, since characters that carry their own format do not follow
 * a changed default. formatOf lays a character's format over those defaults, and the getters for
 * font, size and colour read from it. The measuring methods go through forEachLine or lineOfChar,
 * which first make Qt finish its layout. Box and rotation reach the document through relayout,
 * which sets the wrapping width.
 */
#include "platform/richtext/TextBox.h"

#include "platform/richtext/CodePages.h"
#include "platform/richtext/RtfReader.h"
#include "platform/richtext/RtfWriter.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>

namespace richtext {

namespace {

constexpr int kBottomReserve = 4;  // pixels kept free under the last fitting line

// Breaks as the document holds them.
QString toDocumentText(const QString& text) {
  // Replaces unit for unit, so offsets do not shift: "a\r\nb" stays four units and becomes two
  // paragraph breaks with an empty paragraph between them.
  QString result = text;
  for (QChar& ch : result) {
    const char16_t u = ch.unicode();
    if (u == u'\n' || u == u'\r' || u == 0x2029) ch = QChar::ParagraphSeparator;
    else if (u == u'\v') ch = QChar::LineSeparator;
  }
  return result;
}

// Walks the laid-out lines in order; stops when `visit` returns true.
template <typename Visit>
void forEachLine(QTextDocument* doc, Visit visit) {
  (void)doc->size();  // finishes the layout
  // The index runs on across paragraphs, so callers can number lines through the whole text.
  int index = 0;
  for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
    const QTextLayout* layout = b.layout();
    const int lines = layout ? layout->lineCount() : 0;
    for (int i = 0; i < lines; ++i)
      if (visit(index++, b, layout->lineAt(i), i == lines - 1)) return;
  }
}

// The laid-out line of `document` holding `position`, its layout and the
// position within its block; an invalid line out of range.
struct LineOfChar {
  const QTextLayout* layout = nullptr;
  QTextLine line;
  int inBlock = 0;
};

// The result points into the document's own layout, so it holds only until the next edit or
// relayout.
LineOfChar lineOfChar(const QTextDocument& document, int position) {
  (void)document.size();  // finishes the layout
  LineOfChar found;
  const QTextBlock block = document.findBlock(position);
  found.layout = block.isValid() ? block.layout() : nullptr;
  if (!found.layout) return found;
  // Qt looks lines up by the offset within the block: in a block starting at 10, position 13 is
  // looked up as 3.
  found.inBlock = position - block.position();
  found.line = found.layout->lineForTextPosition(found.inBlock);
  return found;
}

}  // namespace

TextBox::TextBox(const Rect& box) : document_(std::make_unique<QTextDocument>()) {
  document_->setDocumentMargin(0);
  document_->setDefaultFont(QFont(QStringLiteral("Times New Roman"), 12));
  cursor_ = QTextCursor(document_.get());
  setBox(box);
}

// Defined here because the header only declares QTextDocument, and destroying the unique_ptr needs
// the full type.
TextBox::~TextBox() = default;

// --- geometry -------------------------------------------------------------

void TextBox::setBox(const Rect& box) {
  box_ = box;
  relayout();
}

bool TextBox::setRotation(int degrees) {
  // The angle is stored normalised because the text area methods compare it exactly. 360 becomes
  // 0, but 450 or -90 is refused.
  if (degrees == 360) degrees = 0;
  if (degrees != 0 && degrees != 90 && degrees != 180 && degrees != 270) return false;
  rotation_ = degrees;
  relayout();
  return true;
}

int TextBox::textAreaWidth() const {
  return (rotation_ == 90 || rotation_ == 270) ? box_.height() : box_.width();
}

int TextBox::textAreaHeight() const {
  return (rotation_ == 90 || rotation_ == 270) ? box_.width() : box_.height();
}

// A negative width would tell Qt not to wrap at all, so it is raised to 0.
void TextBox::relayout() { document_->setTextWidth(std::max(textAreaWidth(), 0)); }

// --- selection ------------------------------------------------------------

void TextBox::selectRange(int start, int length) {
  const int n = textLength();
  const int first = std::clamp(start, 0, n);
  // The end is counted from the start as given, not as clamped: selectRange(-3, 5) on ten units
  // selects 0 to 2. The lower bound `first` keeps the end from falling before the start.
  const int last = std::clamp(length < 0 ? n : start + length, first, n);
  cursor_.setPosition(first);
  cursor_.setPosition(last, QTextCursor::KeepAnchor);
}

void TextBox::caretToEnd() {
  const int end = std::min<int>(textLength(), int(text().size()));
  selectRange(end, 0);
}

// --- text -----------------------------------------------------------------

int TextBox::textLength() const { return document_->characterCount() - 1; }

// The raw form keeps line separators and no-break spaces as stored, where toPlainText would
// convert them, so just the paragraph separators need changing.
QString TextBox::text() const {
  QString raw = document_->toRawText();
  raw.replace(QChar::ParagraphSeparator, QChar(kParagraphBreak));
  return raw;
}

void TextBox::setText(const QString& text) {
  QTextCursor c(document_.get());
  c.select(QTextCursor::Document);
  c.removeSelectedText();
  const QTextCharFormat format = defaultCharFormat();
  // An empty text has no characters to hold the default format, so the block has to carry it for
  // what is inserted next.
  c.setBlockCharFormat(format);
  c.insertText(toDocumentText(text), format);
  document_->clearUndoRedoStacks();  // nothing before a replaced text can be undone
  c.setPosition(0);
  cursor_ = c;
}

void TextBox::replaceSelection(const QString& text) { cursor_.insertText(toDocumentText(text)); }

// --- formats --------------------------------------------------------------

QTextCharFormat TextBox::defaultCharFormat() const {
  // Face, size, charset and effects are set explicitly, so a format merged over this one replaces
  // just what it names. The colour is added only if one was stored, which lets textColor report
  // that none was given.
  QTextCharFormat format;
  const QFont f = document_->defaultFont();
  format.setFontFamilies(QStringList{f.family()});
  format.setFontPointSize(f.pointSizeF());
  format.setProperty(kCharsetProperty, documentCharset(*document_));
  const QVariant color = document_->property(kDocumentColor);
  if (color.isValid()) format.setForeground(color.value<QColor>());
  format.setFontWeight(f.bold() ? QFont::Bold : QFont::Normal);
  format.setFontItalic(f.italic());
  format.setFontUnderline(f.underline());
  format.setFontStrikeOut(f.strikeOut());
  return format;
}

void TextBox::setCharFormat(const QTextCharFormat& format, bool selection) {
  if (selection) {
    cursor_.mergeCharFormat(format);
    return;
  }
  // Expects a format that names the whole font. One without a size reads as 0 and makes the
  // default 1 point, while the merge below leaves the characters' own sizes alone.
  QFont f(faceOf(format));
  f.setPointSizeF(format.fontPointSize() > 0 ? format.fontPointSize() : 1);
  f.setBold(isBold(format));
  f.setItalic(format.fontItalic());
  f.setUnderline(format.fontUnderline());
  f.setStrikeOut(format.fontStrikeOut());
  document_->setDefaultFont(f);
  document_->setProperty(kDocumentCharset, charsetOf(format));
  QTextCursor c(document_.get());
  c.select(QTextCursor::Document);
  c.mergeCharFormat(format);
  // Reaches empty paragraphs as well, which have no characters for the merge above to change.
  c.mergeBlockCharFormat(format);
}

void TextBox::setFaceSizeCharset(const QString& face, int points, int charset) {
  // Starts from the current default font so that its effects survive; the format merged below
  // leaves them out for the same reason.
  QFont f = document_->defaultFont();
  f.setFamilies(QStringList{face});
  f.setPointSizeF(points > 0 ? points : 1);
  document_->setDefaultFont(f);
  document_->setProperty(kDocumentCharset, charset);
  QTextCharFormat format;
  format.setFontFamilies(QStringList{face});
  format.setFontPointSize(f.pointSizeF());
  format.setProperty(kCharsetProperty, charset);
  QTextCursor c(document_.get());
  c.select(QTextCursor::Document);
  c.mergeCharFormat(format);
  c.mergeBlockCharFormat(format);
}

void TextBox::setDefaultFont() {
  // Face, size and charset only: the effects of the text stay as they are.
  setFaceSizeCharset(QStringLiteral("Times New Roman"), 12, kDefaultCharset);
}

// With units 5 to 8 selected the probe stands at 6, whose format is that of unit 5. Starting from
// the defaults fills in whatever the character's format does not say.
QTextCharFormat TextBox::formatOf(bool selection) const {
  QTextCharFormat format = defaultCharFormat();
  if (!selection) return format;
  if (cursor_.hasSelection()) {
    // The first selected character (a cursor's format is the one before it).
    QTextCursor probe(document_.get());
    probe.setPosition(cursor_.selectionStart() + 1);
    format.merge(probe.charFormat());
  } else {
    format.merge(cursor_.charFormat());
  }
  return format;
}

QTextCharFormat TextBox::charFormat(bool selection) const {
  // The font alone: what is merged back from it must not carry the colour
  // or anything else of the first character to the rest.
  const QTextCharFormat f = formatOf(selection);
  const qreal points = f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize() : f.font().pointSizeF();
  return fontFormat(faceOf(f), points,
                    {isBold(f), f.fontItalic(), f.fontUnderline(), f.fontStrikeOut()}, charsetOf(f));
}

int TextBox::charHeightTwips(bool selection) const {
  return int(formatOf(selection).fontPointSize() * kTwipsPerPoint + 0.5);
}

void TextBox::setTextColor(const QColor& color, bool selection) {
  QTextCharFormat format;
  format.setForeground(color);
  if (selection) {
    cursor_.mergeCharFormat(format);
    return;
  }
  // defaultCharFormat reads this back, so text set later takes the colour too.
  document_->setProperty(kDocumentColor, color);
  QTextCursor c(document_.get());
  c.select(QTextCursor::Document);
  c.mergeCharFormat(format);
  c.mergeBlockCharFormat(format);
}

QColor TextBox::textColor(bool selection) const {
  const QTextCharFormat format = formatOf(selection);
  return format.hasProperty(QTextFormat::ForegroundBrush) ? format.foreground().color() : QColor();
}

void TextBox::setAlignment(Qt::Alignment alignment) {
  QTextBlockFormat format;
  format.setAlignment(paragraphAlignment(alignment));
  cursor_.mergeBlockFormat(format);
}

Qt::Alignment TextBox::alignment() const {
  return horizontalAlignment(document_->findBlock(cursor_.selectionStart()).blockFormat().alignment());
}

// --- layout ---------------------------------------------------------------

int TextBox::lineCount() const {
  int count = 0;
  forEachLine(document_.get(), [&](int, const QTextBlock&, const QTextLine&, bool) {
    ++count;
    return false;
  });
  return count;
}

int TextBox::lineStart(int line) const {
  int start = -1;
  forEachLine(document_.get(), [&](int index, const QTextBlock& b, const QTextLine& l, bool) {
    if (index != line) return false;
    // textStart counts within the block, so the block's position is added to make it an offset
    // into the whole text.
    start = b.position() + l.textStart();
    return true;
  });
  return start;
}

// Counting the paragraph break makes the lengths add up to textLength: "ab\ncd" on two lines gives
// 3 and 2. fittingLength relies on this to step from one line start to the next.
int TextBox::lineLength(int line) const {
  int length = 0;
  forEachLine(document_.get(), [&](int index, const QTextBlock& b, const QTextLine& l, bool last) {
    if (index != line) return false;
    // The last line of a paragraph carries its paragraph break (none after the last paragraph).
    length = l.textLength() + (last && b.next().isValid() ? 1 : 0);
    return true;
  });
  return length;
}

QPoint TextBox::positionOfChar(int position) const {
  if (position < 0 || position > textLength()) return {};
  const LineOfChar found = lineOfChar(*document_, position);
  if (!found.line.isValid()) return {};
  // The layout's position places the paragraph in the document, and the line's coordinates are
  // relative to it.
  const QPointF origin = found.layout->position();
  return QPoint(int(origin.x() + found.line.cursorToX(found.inBlock)), int(origin.y() + found.line.y()));
}

// Truncates the same sum as positionOfChar does for y; change both together or they may differ by
// a pixel.
int TextBox::lineTopOfChar(int position) const {
  if (position < 0 || position > textLength()) return 0;
  const LineOfChar found = lineOfChar(*document_, position);
  if (!found.line.isValid()) return 0;
  return int(found.layout->position().y() + found.line.y());
}

// Unlike the other positions this is not truncated. The ascent belongs to the whole line, so a
// larger font elsewhere on it moves the baseline down.
double TextBox::baselineOf(int position) const {
  if (position < 0 || position > textLength()) return 0;
  const LineOfChar found = lineOfChar(*document_, position);
  if (!found.line.isValid()) return 0;
  return found.layout->position().y() + found.line.y() + found.line.ascent();
}

int TextBox::lineGap() const {
  const QTextBlockFormat format = document_->findBlock(cursor_.selectionStart()).blockFormat();
  // Other line height types, such as proportional or fixed, are reported as no gap.
  if (format.lineHeightType() == QTextBlockFormat::LineDistanceHeight) return int(format.lineHeight());
  return 0;
}

bool TextBox::textFits() const {
  const int n = textLength();
  // An empty text has no character to place: it always fits.
  if (n == 0) return true;
  // A break at the very end belongs to the line it ends, so an empty last paragraph is not
  // measured.
  const int y = lineTopOfChar(n - 1);
  const int h = charHeightTwips(false);
  // The default font's size in whole points is added to the line top as pixels: 12 points at top
  // 30 need a height of 42.
  return h / kTwipsPerPoint + y <= box_.height();
}

// Walks the lines, with `start` at the first unit of the line under test and `used` summing the
// font sizes of the lines accepted so far. Line sizes are read by selecting each line, so the
// caller's selection is lost and the caret ends at 0.
int TextBox::fittingLength(const Rect& box) {
  const bool whole = box.left == 0 && box.top == 0 && box.right == 0 && box.bottom == 0;
  const int H = whole ? clientRect().height() : box.height();
  const int lines = lineCount();
  const int length0 = lineLength(0);
  int start = length0;
  int used = 0;

  selectRange(0, length0);
  const int h0 = charHeightTwips(true);
  collapseSelection();
  // Tests the first line here only when it is the whole text; otherwise the loop decides on it
  // together with the second line.
  if (lines == 1 && h0 / kTwipsPerPoint >= H - kBottomReserve) return 0;
  used += h0 / kTwipsPerPoint;
  int previousLength = length0;

  for (int i = 1; i < lines; ++i) {
    const int length = lineLength(i);
    const int y = lineTopOfChar(start);
    // The line starts below the box. The line before it is given back too if the sizes so far
    // reach into the reserve: with a first line of 12 points and the second at 18, a height of 15
    // leaves 11 and returns 0, while 16 leaves 12 and keeps the first line.
    if (H < y) return H - kBottomReserve < used ? start - previousLength : start;
    selectRange(start, length);
    const int hi = charHeightTwips(true);
    collapseSelection();
    // Touching the reserve already counts as not fitting: 12 points at top 18 reach 30, which a
    // height of 34 refuses and 35 accepts.
    if (hi / kTwipsPerPoint + y >= H - kBottomReserve) return start;
    used += hi / kTwipsPerPoint;
    previousLength = length;
    start += length;
  }
  return textLength();
}

// --- persistent form ------------------------------------------------------

QByteArray TextBox::saveRtf() const { return writeRtf(*document_); }

RtfStatus TextBox::loadRtf(const QByteArray& rtf) {
  const RtfStatus status = readRtf(rtf, document_.get());
  if (status != RtfStatus::NotRtf) document_->clearUndoRedoStacks();
  // A fresh cursor puts the caret at the start whatever the status, so no selection from before
  // the load remains.
  cursor_ = QTextCursor(document_.get());
  return status;
}

}  // namespace richtext
