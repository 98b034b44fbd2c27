/*
 * Puts clipboard content into a text document with only simple formatting kept: font family, point
 * size, bold, italic, underline, strike-out, solid colour and horizontal alignment. HTML or RTF is
 * parsed into a scratch document whose paragraphs and fragments are copied at the cursor; plain
 * text goes in directly. Text already in a document can be cut down in place to the same character
 * formatting. Both ways share one filter that starts from a base format, so whatever is unset or
 * dropped falls back to that base.
 */
#include "platform/richtext/PastedText.h"

#include "platform/richtext/RtfReader.h"
#include "platform/richtext/TextFormat.h"

#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <algorithm>
#include <vector>

namespace richtext {

namespace {

constexpr QChar kObjectMark = QChar::ObjectReplacementCharacter;

// The horizontal alignment `from` sets, onto `into` (nothing else of it).
QTextBlockFormat keptBlockFormat(const QTextBlockFormat& from, QTextBlockFormat into) {
  if (from.hasProperty(QTextFormat::BlockAlignment))
    into.setAlignment(horizontalAlignment(from.alignment()));
  return into;
}

// The text of `source`, paragraph by paragraph, at `cursor`.
void insertDocument(QTextCursor& cursor, const QTextDocument& source) {
  // Read once, before inserting: afterwards the cursor reports the format of the text just
  // inserted, and one bold fragment would colour the next.
  const QTextCharFormat base = cursor.charFormat();
  const QTextBlockFormat baseBlock = cursor.blockFormat();
  // Empty paragraphs at either end (round a table or a picture) are left out.
  const auto empty = [](const QTextBlock& block) { return block.text().remove(kObjectMark).trimmed().isEmpty(); };
  std::vector<QTextBlock> blocks;
  for (QTextBlock block = source.begin(); block.isValid(); block = block.next()) blocks.push_back(block);
  while (!blocks.empty() && empty(blocks.back())) blocks.pop_back();
  auto start = std::find_if_not(blocks.begin(), blocks.end(), empty);
  bool first = true;
  for (auto b = start; b != blocks.end(); ++b) {
    const QTextBlock& block = *b;
    // The first paragraph joins the one at the cursor, and sets its alignment only if that is
    // empty (length 1 is just the separator).
    if (!first) cursor.insertBlock(keptBlockFormat(block.blockFormat(), baseBlock), base);
    else if (cursor.atBlockStart() && cursor.block().length() <= 1)
      cursor.setBlockFormat(keptBlockFormat(block.blockFormat(), baseBlock));
    first = false;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!fragment.isValid()) continue;
      QString text = fragment.text();
      text.remove(kObjectMark);
      if (!text.isEmpty()) cursor.insertText(text, keptFormat(fragment.charFormat(), base));
    }
  }
}

}  // namespace

// Looks only at the offered formats, without parsing, so insertPasted may still return false after
// a true here.
bool holdsText(const QMimeData& data) {
  return data.hasHtml() || data.hasFormat(QLatin1String(kRtfMimeType)) ||
         data.hasFormat(QLatin1String(kRtfTextMimeType)) || (data.hasText() && !data.text().isEmpty());
}

// Weights become two steps: 600 and up turn bold, 500 turns normal. Only the first family is
// taken, and a size not given in points leaves that of `base`.
QTextCharFormat keptFormat(const QTextCharFormat& format, const QTextCharFormat& base) {
  QTextCharFormat kept = base;
  kept.setAnchor(false);
  kept.clearProperty(QTextFormat::AnchorHref);
  kept.clearProperty(QTextFormat::AnchorName);
  if (format.hasProperty(QTextFormat::FontFamilies)) {
    const QStringList families = format.fontFamilies().toStringList();
    if (!families.isEmpty() && !families.front().isEmpty()) kept.setFontFamilies({families.front()});
  }
  if (format.hasProperty(QTextFormat::FontPointSize) && format.fontPointSize() > 0)
    kept.setFontPointSize(format.fontPointSize());
  if (format.hasProperty(QTextFormat::FontWeight))
    kept.setFontWeight(format.fontWeight() >= QFont::DemiBold ? QFont::Bold : QFont::Normal);
  if (format.hasProperty(QTextFormat::FontItalic)) kept.setFontItalic(format.fontItalic());
  if (format.hasProperty(QTextFormat::TextUnderlineStyle) || format.hasProperty(QTextFormat::FontUnderline))
    kept.setFontUnderline(format.fontUnderline());
  if (format.hasProperty(QTextFormat::FontStrikeOut)) kept.setFontStrikeOut(format.fontStrikeOut());
  if (format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().style() == Qt::SolidPattern)
    kept.setForeground(format.foreground().color());
  return kept;
}

// Tries HTML, then RTF, then plain text. Both false returns come before the edit block, so the
// selection is then untouched; otherwise removal and insertion undo as one step.
bool insertPasted(QTextCursor& cursor, const QMimeData& data) {
  QTextDocument source;
  bool rich = false;
  if (data.hasHtml()) {
    source.setHtml(data.html());
    rich = true;
  } else {
    for (const char* type : {kRtfMimeType, kRtfTextMimeType}) {
      if (!data.hasFormat(QLatin1String(type))) continue;
      if (readRtf(data.data(QLatin1String(type)), &source) == RtfStatus::NotRtf) continue;
      rich = true;
      break;
    }
  }
  QString plain;
  if (!rich) {
    if (!data.hasText()) return false;
    plain = data.text();
    // Pairs go first; otherwise "a\r\nb" would end up with two breaks.
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    plain.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    plain.remove(kObjectMark);
    if (plain.isEmpty()) return false;
  }
  cursor.beginEditBlock();
  cursor.removeSelectedText();
  if (rich) insertDocument(cursor, source);
  else cursor.insertText(plain, cursor.charFormat());
  cursor.endEditBlock();
  return true;
}

void simplifyRange(QTextCursor& cursor, int from, int to, const QTextCharFormat& base) {
  QTextDocument* document = cursor.document();
  if (!document || to <= from) return;
  cursor.beginEditBlock();
  // Objects out first, from the end, so that the offsets before stay true.
  for (int k = to - 1; k >= from; --k) {
    if (document->characterAt(k) != kObjectMark) continue;
    QTextCursor mark(document);
    mark.setPosition(k);
    mark.setPosition(k + 1, QTextCursor::KeepAnchor);
    mark.removeSelectedText();
    // The range shrinks with each object: 10 to 20 with two objects ends as 10 to 18.
    --to;
  }
  // The formats are gathered first: setting one may merge fragments.
  struct Part {
    int start, end;
    QTextCharFormat format;
  };
  std::vector<Part> parts;
  for (QTextBlock block = document->findBlock(from); block.isValid() && block.position() <= to;
       block = block.next()) {
    if (QTextList* list = block.textList()) list->remove(block);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      // Clipped to the range: a fragment at 5 to 25 yields 10 to 20 for that same range.
      const int start = std::max(fragment.position(), from);
      const int end = std::min(fragment.position() + fragment.length(), to);
      if (end > start) parts.push_back({start, end, keptFormat(fragment.charFormat(), base)});
    }
  }
  for (const Part& p : parts) {
    QTextCursor part(document);
    part.setPosition(p.start);
    part.setPosition(p.end, QTextCursor::KeepAnchor);
    // Replaces the whole format instead of merging, so properties the filter dropped really go.
    // The text keeps its length, so the gathered positions stay valid.
    part.setCharFormat(p.format);
  }
  cursor.endEditBlock();
}

}  // namespace richtext
