/*
 * Stores the layout of a page's text blocks in the page's own dictionary and reads it back.
 * write() turns each block into a dictionary of number arrays; read() follows the same keys and
 * hands each entry to blockOf(), which checks the arrays through numbersOf(). The two sides agree
 * only by the order of the numbers, so a change to an array has to be made in both. Reading is all
 * or nothing: one malformed entry gives an empty list for the page.
 */
#include "libraries/common/TextBlockMarks.h"

#include <QDateTime>

#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <cmath>
#include <optional>
#include <string>

namespace textmarks {

namespace {

// /PieceInfo << /Quillmark << /LastModified date /Private << /TextBlocks [
//   << /Box [x y w h] /Turn degrees
//      /Paragraphs [[align rule spacing before after] ...]
//      /Lines [[paragraph x y w h flags] ...]
//      /Cell [table row column rows columns] (table cells only) >> ... ] >> >> >>
constexpr char kApplication[] = "/Quillmark";
constexpr char kBlocks[] = "/TextBlocks";
// Bits of the number that ends each line's array: a shown line with a break after it stores 3.
constexpr int kShown = 1;
constexpr int kBreakAfter = 2;

// Generous bounds on what a page may hold, so that damaged data cannot make
// the reader allocate without end.
constexpr size_t kMaxBlocks = 100000;
// Applied to the lines of one block, not to those of the whole page.
constexpr size_t kMaxLines = 1000000;

QPDFObjectHandle numbers(std::initializer_list<double> values) {
  QPDFObjectHandle array = QPDFObjectHandle::newArray();
  for (double v : values) {
    // Whole values are stored as integers, others rounded to three decimals: 1.23456 becomes
    // 1.235. The bound keeps the cast within range.
    if (std::nearbyint(v) == v && std::abs(v) < 1e9)
      array.appendItem(QPDFObjectHandle::newInteger(static_cast<long long>(v)));
    else
      array.appendItem(QPDFObjectHandle::newReal(v, 3));
  }
  return array;
}

// One flat array of `before`, the four box numbers and `after`: a shown line of paragraph 2 gives
// [2 x y w h 1], the six numbers blockOf() expects. Fractions in `after` are cut off.
QPDFObjectHandle rectangle(const QRectF& r, std::initializer_list<double> before = {},
                           std::initializer_list<double> after = {}) {
  QPDFObjectHandle array = numbers(before);
  for (double v : {r.x(), r.y(), r.width(), r.height()}) array.appendItem(QPDFObjectHandle::newReal(v, 3));
  for (double v : after) array.appendItem(QPDFObjectHandle::newInteger(static_cast<long long>(v)));
  return array;
}

// The numbers of `array`, when it is an array of exactly `count` numbers.
std::optional<std::vector<double>> numbersOf(QPDFObjectHandle array, size_t count) {
  // The exact count lets callers index the result without checking. A missing key yields a null
  // object, which is no array and is refused here too.
  if (!array.isArray() || size_t(array.getArrayNItems()) != count) return std::nullopt;
  std::vector<double> values;
  for (int i = 0; i < int(count); ++i) {
    QPDFObjectHandle item = array.getArrayItem(i);
    if (!item.isNumber()) return std::nullopt;
    const double v = item.getNumericValue();
    // The bound also keeps the callers' casts to int from overflowing.
    if (!std::isfinite(v) || std::abs(v) > 1e7) return std::nullopt;
    values.push_back(v);
  }
  return values;
}

std::string pdfDateNow() {
  // The quoted parts of the pattern are literal text; the closing Z marks the time as UTC.
  return QDateTime::currentDateTimeUtc().toString(QStringLiteral("'D:'yyyyMMddHHmmss'Z'")).toStdString();
}

std::optional<MarkedBlock> blockOf(QPDFObjectHandle dict) {
  if (!dict.isDictionary()) return std::nullopt;
  MarkedBlock block;
  const auto box = numbersOf(dict.getKey("/Box"), 4);
  QPDFObjectHandle turn = dict.getKey("/Turn");
  QPDFObjectHandle paragraphs = dict.getKey("/Paragraphs");
  QPDFObjectHandle lines = dict.getKey("/Lines");
  if (!box || !turn.isInteger() || !paragraphs.isArray() || !lines.isArray()) return std::nullopt;
  block.box = QRectF((*box)[0], (*box)[1], (*box)[2], (*box)[3]);
  // Brings any angle into 0 to 359. The remainder keeps its sign, hence the second step: -90
  // becomes 270, and 450 becomes 90.
  block.degrees = int(((turn.getIntValue() % 360) + 360) % 360);
  for (QPDFObjectHandle item : paragraphs.aitems()) {
    const auto v = numbersOf(item, 5);
    // Checked before the casts, so that no number outside 0 to 3 becomes an Align or a LineRule.
    if (!v || (*v)[0] < 0 || (*v)[0] > 3 || (*v)[1] < 0 || (*v)[1] > 3) return std::nullopt;
    block.paragraphs.push_back({Align(int((*v)[0])), LineRule(int((*v)[1])), (*v)[2], (*v)[3], (*v)[4]});
  }
  if (size_t(lines.getArrayNItems()) > kMaxLines) return std::nullopt;
  for (QPDFObjectHandle item : lines.aitems()) {
    const auto v = numbersOf(item, 6);
    // Paragraphs are read first because a line refers to one by index: with three paragraphs, 0 to
    // 2 pass, and with none every line is refused.
    if (!v || (*v)[0] < 0 || (*v)[0] >= double(block.paragraphs.size())) return std::nullopt;
    const int flags = int((*v)[5]);
    block.lines.push_back({int((*v)[0]), QRectF((*v)[1], (*v)[2], (*v)[3], (*v)[4]),
                           (flags & kShown) != 0, (flags & kBreakAfter) != 0});
  }
  // The key may be absent, but a malformed one rejects the block instead of letting it pass as
  // text outside a table.
  if (dict.hasKey("/Cell")) {
    const auto v = numbersOf(dict.getKey("/Cell"), 5);
    if (!v) return std::nullopt;
    const MarkedCell cell{int((*v)[0]), int((*v)[1]), int((*v)[2]), int((*v)[3]), int((*v)[4])};
    if (!cell.valid()) return std::nullopt;
    block.cell = cell;
  }
  return block;
}

}  // namespace

void write(QPDFPageObjectHelper& page, const std::vector<MarkedBlock>& blocks) {
  QPDFObjectHandle list = QPDFObjectHandle::newArray();
  for (const MarkedBlock& block : blocks) {
    QPDFObjectHandle paragraphs = QPDFObjectHandle::newArray();
    for (const MarkedParagraph& p : block.paragraphs)
      paragraphs.appendItem(numbers({double(p.align), double(p.rule), p.spacing, p.spaceBefore, p.spaceAfter}));
    QPDFObjectHandle lines = QPDFObjectHandle::newArray();
    for (const MarkedLine& line : block.lines)
      lines.appendItem(rectangle(line.box, {double(line.paragraph)},
                                 {double((line.shown ? kShown : 0) | (line.breakAfter ? kBreakAfter : 0))}));
    QPDFObjectHandle entry = QPDFObjectHandle::newDictionary();
    entry.replaceKey("/Box", rectangle(block.box));
    entry.replaceKey("/Turn", QPDFObjectHandle::newInteger(block.degrees));
    entry.replaceKey("/Paragraphs", paragraphs);
    entry.replaceKey("/Lines", lines);
    // Left out unless valid, since blockOf() refuses an invalid cell and the whole page's list
    // would be lost with it.
    if (block.cell.valid()) {
      const MarkedCell& c = block.cell;
      entry.replaceKey("/Cell", numbers({double(c.table), double(c.row), double(c.column), double(c.rows),
                                         double(c.columns)}));
    }
    list.appendItem(entry);
  }
  QPDFObjectHandle privateData = QPDFObjectHandle::newDictionary();
  privateData.replaceKey(kBlocks, list);
  const QPDFObjectHandle date = QPDFObjectHandle::newString(pdfDateNow());
  QPDFObjectHandle data = QPDFObjectHandle::newDictionary();
  data.replaceKey("/LastModified", date);
  data.replaceKey("/Private", privateData);
  QPDFObjectHandle pageDict = page.getObjectHandle();
  QPDFObjectHandle pieces = pageDict.getKey("/PieceInfo");
  if (!pieces.isDictionary()) pieces = QPDFObjectHandle::newDictionary();
  // Replaces this one key, so entries of other applications stay, and a second write() supersedes
  // the earlier list instead of adding to it.
  pieces.replaceKey(kApplication, data);
  pageDict.replaceKey("/PieceInfo", pieces);
  // The same date as in the data, so that a reader comparing the two finds the data current with
  // the page.
  pageDict.replaceKey("/LastModified", date);
}

std::vector<MarkedBlock> read(QPDFPageObjectHelper& page) {
  try {
    QPDFObjectHandle list = page.getObjectHandle()
                                .getKey("/PieceInfo")
                                .getKey(kApplication)
                                .getKey("/Private")
                                .getKey(kBlocks);
    // A page without the data ends here with an empty list, the same answer as for a page whose
    // list holds no blocks.
    if (!list.isArray() || size_t(list.getArrayNItems()) > kMaxBlocks) return {};
    std::vector<MarkedBlock> blocks;
    for (QPDFObjectHandle item : list.aitems()) {
      std::optional<MarkedBlock> block = blockOf(item);
      if (!block) return {};
      blocks.push_back(std::move(*block));
    }
    return blocks;
  } catch (...) {
    return {};
  }
}

}  // namespace textmarks
