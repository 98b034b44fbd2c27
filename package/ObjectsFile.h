// The byte format of a page's "objects.dat": magic "zefolx", a 16-bit header
// text length and the header text, a 16-bit record count, the records, and
// the magic again. Numbers are little-endian. Each record is its kind name
// ("ImageX", "TextBlockX", "TableViewX") with a 16-bit length, a rectangle
// in points (x, y, width, height as 32-bit values), then by kind: rotation
// (16-bit) and a 32-bit counted picture file or RTF text; or, for a table,
// rows and columns (16-bit), row heights and column widths (32-bit floats)
// and the cells' counted RTF texts row by row.
//
// After the records and before the closing magic this application writes an
// extension: the magic "qmext1", then chunks of a 4-character tag, a 32-bit
// length and that many bytes. Readers of older packages stop at the record
// count and never look there; this reader skips chunks it does not know.
// Chunk "FRMS": per record, in record order, its rectangle in page pixels
// (left, top, right, bottom, 32-bit) and the resolution they were written
// at (x and y dots per inch, 16-bit), so that frames survive a save exactly
// where points would round them. Chunk "STRY": per record, the connected
// story its text belongs to (32-bit, 0 for none), so that text typed into a
// story still flows through its frames after a reopen. Chunk "CELL": per
// record, the table cell it is (the page's table index, row, column, rows
// and columns, 16-bit; a table index of -1 for none), so that a table stays
// a table. Each chunk is written only when some record has what it holds.
//
// Encoding and decoding only: no views, no files. Any thread.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace package {

inline constexpr char kObjectsMagic[] = "zefolx";
inline constexpr int kObjectsMagicLength = 6;
inline constexpr char kObjectsHeaderText[] =
    "Quillmark for Win - Saved FOLX Document by Vorlune Software Co., Ltd";

// A rectangle in points, relative to the page's top-left corner.
struct PointRect {
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
  friend bool operator==(const PointRect&, const PointRect&) = default;
};

// A rectangle in page pixels at the resolution it was written at.
struct PixelFrame {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  int16_t dpiX = 0;
  int16_t dpiY = 0;
  friend bool operator==(const PixelFrame&, const PixelFrame&) = default;
};

// The table cell a text block is: the page's `table`th table, with `rows`
// x `columns` cells.
struct CellNote {
  int16_t table = 0;
  int16_t row = 0;
  int16_t column = 0;
  int16_t rows = 0;
  int16_t columns = 0;
  friend bool operator==(const CellNote&, const CellNote&) = default;
};

struct ObjectRecord {
  enum class Kind { Image, TextBlock, Table };
  Kind kind = Kind::TextBlock;
  PointRect rect;
  int16_t rotation = 0;  // images and text blocks
  QByteArray content;    // the picture file or the RTF; empty for an empty text block
  // Tables only: lengths in pixels, cells row by row.
  std::vector<float> rowHeights;
  std::vector<float> columnWidths;
  std::vector<QByteArray> cells;
  // The exact rectangle, when the writer gave it (images and text blocks).
  std::optional<PixelFrame> pixels;
  // Text blocks: the connected story (0 for none) and the table cell.
  int32_t storyId = 0;
  std::optional<CellNote> cell;
};

// The whole file for `records` (images and text blocks; tables are never
// written, nor counted), with the header text of this application. A file
// without records is 84 bytes. At most 32767 records fit the count.
QByteArray encodeObjects(const std::vector<ObjectRecord>& records);

// What a file may ask for; 0 for no bound.
struct ObjectLimits {
  int objects = 0;     // records
  int tableCells = 0;  // cells of one table
};

struct DecodedObjects {
  // Why the file asks for more than `ObjectLimits` allow (no records then).
  QString overLimit;
  bool magicOk = false;  // the file starts with "zefolx"
  // Every record read whole, in file order, up to the first damaged or
  // unknown one (where reading stops: records carry no length to skip by).
  std::vector<ObjectRecord> records;
  bool damaged = false;  // reading stopped before the record count was reached
};

// Reads `bytes` without ever leaving them: every length and count is checked
// against what is left, kind names longer than 31 bytes and table lengths
// that are not finite numbers of reasonable size count as damage.
DecodedObjects decodeObjects(const QByteArray& bytes, const ObjectLimits& limits = {});

// The header text of a file that starts with the magic and a header length
// above 0: at most `limit` bytes of it (fewer when the file is shorter).
std::optional<QByteArray> headerText(const QByteArray& start, int limit = 259);

}  // namespace package
