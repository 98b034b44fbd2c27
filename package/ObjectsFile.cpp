/*
 * Converts object records to and from the little-endian bytes of objects.dat: a magic, a counted
 * header text, a record count, the records, an optional extension and the magic again.
 * encodeObjects writes the extension as tagged chunks holding pixel frames, stories and table
 * cells, with one entry per written record, matched to the records by position alone.
 * decodeObjects reads through a Cursor that refuses to pass the end, keeps the records before any
 * damage, and returns none when a limit is exceeded. headerText reads just the header from the
 * start of a file.
 */
#include "package/ObjectsFile.h"

#include <QCoreApplication>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace package {

namespace {

constexpr int kMaxKindLength = 31;
constexpr char kExtensionMagic[] = "qmext1";
constexpr int kExtensionMagicLength = 6;
constexpr char kFramesTag[] = "FRMS";
constexpr char kStoriesTag[] = "STRY";
constexpr char kCellsTag[] = "CELL";
constexpr int kTagLength = 4;
constexpr int kFrameBytes = 4 * 4 + 2 * 2;  // read into a zero-filled 32-byte buffer
// A table length beyond this is not a length a page can have.
constexpr float kMaxTableLength = 1.0e6f;

template <typename T>
void append(QByteArray& out, T value) {
  char bytes[sizeof(T)];
  qToLittleEndian(value, bytes);
  out.append(bytes, sizeof(T));
}

// The length is a signed 16-bit number, so this suits only short texts; record contents are
// written with a 32-bit length instead.
void appendCounted16(QByteArray& out, const QByteArray& text) {
  append<int16_t>(out, static_cast<int16_t>(text.size()));
  out.append(text);
}

void appendRectAndRotation(QByteArray& out, const ObjectRecord& record) {
  append<int32_t>(out, record.rect.x);
  append<int32_t>(out, record.rect.y);
  append<int32_t>(out, record.rect.width);
  append<int32_t>(out, record.rect.height);
  append<int16_t>(out, record.rotation);
}

// Reads little-endian values from a byte array, never past its end: a read
// that does not fit fails and leaves the position where it was.
class Cursor {
 public:
  explicit Cursor(const QByteArray& bytes) : bytes_(bytes) {}

  qsizetype left() const { return bytes_.size() - pos_; }

  template <typename T>
  bool read(T* value) {
    if (left() < static_cast<qsizetype>(sizeof(T))) return false;
    *value = qFromLittleEndian<T>(bytes_.constData() + pos_);
    pos_ += static_cast<qsizetype>(sizeof(T));
    return true;
  }

  // The count is 64 bits wide, so a 32-bit length from the file arrives without turning negative.
  // A refused count leaves the position and `out` unchanged.
  bool readBytes(qint64 count, QByteArray* out) {
    if (count < 0 || count > left()) return false;
    *out = bytes_.mid(pos_, static_cast<qsizetype>(count));
    pos_ += static_cast<qsizetype>(count);
    return true;
  }

  bool skip(qint64 count) {
    if (count < 0 || count > left()) return false;
    pos_ += static_cast<qsizetype>(count);
    return true;
  }

 private:
  // Held by reference: the array must outlive the cursor and must not change while it is being
  // read.
  const QByteArray& bytes_;
  qsizetype pos_ = 0;
};

bool readRect(Cursor& in, PointRect* rect) {
  return in.read(&rect->x) && in.read(&rect->y) && in.read(&rect->width) && in.read(&rect->height);
}

// A stated size of 4294967295 stays positive when widened and fails against the bytes left, before
// anything is copied.
bool readCounted32(Cursor& in, QByteArray* out) {
  uint32_t size = 0;
  return in.read(&size) && in.readBytes(size, out);
}

bool readLengths(Cursor& in, int count, std::vector<float>* out) {
  // Checked before the resize, so memory is taken only for values that can be there: 1000 lengths
  // need 4000 bytes.
  if (static_cast<qint64>(count) * 4 > in.left()) return false;
  out->resize(static_cast<size_t>(count));
  for (float& value : *out) {
    if (!in.read(&value)) return false;
    // loadPageObjects casts these lengths to int, which is undefined for values that are not
    // finite or lie far out of range.
    if (!std::isfinite(value) || std::fabs(value) > kMaxTableLength) return false;
  }
  return true;
}

bool readTable(Cursor& in, ObjectRecord* record, const ObjectLimits& limits, QString* overLimit) {
  int16_t rows = 0;
  int16_t columns = 0;
  if (!in.read(&rows) || !in.read(&columns) || rows < 0 || columns < 0) return false;
  // A limit of zero or less means no limit. The product is made in 64 bits, and `overLimit` is
  // filled so that decodeObjects reports a bound and not damage.
  if (limits.tableCells > 0 && qint64(rows) * columns > limits.tableCells) {
    *overLimit =
        QCoreApplication::translate("FolxPackage", "asks for a table of %1 cells, more than the %2 a table may have")
            .arg(qint64(rows) * columns)
            .arg(limits.tableCells);
    return false;
  }
  if (!readLengths(in, rows, &record->rowHeights)) return false;
  if (!readLengths(in, columns, &record->columnWidths)) return false;
  const qint64 cellCount = static_cast<qint64>(rows) * columns;
  // Keeps the cell vector in proportion to the file: a table of 10 by 10 needs at least 400 more
  // bytes before its 100 cells are made.
  if (cellCount * 4 > in.left()) return false;  // every cell has at least its size
  record->cells.resize(static_cast<size_t>(cellCount));
  for (QByteArray& cell : record->cells)
    if (!readCounted32(in, &cell)) return false;
  return true;
}

// The length in front lets readExtension step over a chunk whose tag it does not know.
void appendChunk(QByteArray& out, const char* tag, const QByteArray& chunk) {
  out.append(tag, kTagLength);
  append<uint32_t>(out, static_cast<uint32_t>(chunk.size()));
  out.append(chunk);
}

// A record without a frame still gets its 20 bytes, because leaving it out would shift the entries
// of all later records.
QByteArray framesChunk(const std::vector<const ObjectRecord*>& written) {
  QByteArray frames;
  for (const ObjectRecord* record : written) {
    const PixelFrame f = record->pixels.value_or(PixelFrame{});
    append<int32_t>(frames, f.left);
    append<int32_t>(frames, f.top);
    append<int32_t>(frames, f.right);
    append<int32_t>(frames, f.bottom);
    append<int16_t>(frames, f.dpiX);
    append<int16_t>(frames, f.dpiY);
  }
  return frames;
}

QByteArray storiesChunk(const std::vector<const ObjectRecord*>& written) {
  QByteArray chunk;
  for (const ObjectRecord* record : written) append<int32_t>(chunk, record->storyId);
  return chunk;
}

QByteArray cellsChunk(const std::vector<const ObjectRecord*>& written) {
  QByteArray chunk;
  for (const ObjectRecord* record : written) {
    // Table -1 fills the place of a record that is no cell; readCells accepts only tables from 0
    // up.
    const CellNote c = record->cell.value_or(CellNote{-1, 0, 0, 0, 0});
    for (int16_t v : {c.table, c.row, c.column, c.rows, c.columns}) append<int16_t>(chunk, v);
  }
  return chunk;
}

// A chunk that is too short ends the reading, and the remaining records keep the story they had.
void readStories(const QByteArray& chunk, std::vector<ObjectRecord>& records) {
  Cursor in(chunk);
  for (ObjectRecord& record : records)
    if (!in.read(&record.storyId)) return;
}

// A cell that does not lie in its table, or a table over the cell bound,
// is no cell.
void readCells(const QByteArray& chunk, std::vector<ObjectRecord>& records, const ObjectLimits& limits) {
  Cursor in(chunk);
  for (ObjectRecord& record : records) {
    CellNote c;
    if (!in.read(&c.table) || !in.read(&c.row) || !in.read(&c.column) || !in.read(&c.rows) || !in.read(&c.columns))
      return;
    // Rows and columns count from 0: in a table of 2 rows and 3 columns the last cell is row 1,
    // column 2.
    const bool inTable = c.table >= 0 && c.rows > 0 && c.columns > 0 && c.row >= 0 && c.row < c.rows &&
                         c.column >= 0 && c.column < c.columns;
    const bool bounded = limits.tableCells <= 0 || qint64(c.rows) * c.columns <= limits.tableCells;
    if (inTable && bounded) record.cell = c;
  }
}

// The frames chunk into the records it describes; an entry without a
// resolution stands for a record written without one.
void readFrames(const QByteArray& chunk, std::vector<ObjectRecord>& records) {
  Cursor in(chunk);
  for (ObjectRecord& record : records) {
    PixelFrame f;
    if (!in.read(&f.left) || !in.read(&f.top) || !in.read(&f.right) || !in.read(&f.bottom) ||
        !in.read(&f.dpiX) || !in.read(&f.dpiY))
      return;
    // Both resolutions must be positive because the package's readRect divides by them. A rejected
    // frame leaves the record to its rectangle in points.
    if (f.dpiX > 0 && f.dpiY > 0 && f.right >= f.left && f.bottom >= f.top) record.pixels = f;
  }
}

// Failures here are not reported as damage: the records stand, with whatever the chunks before the
// failure gave them. A file without an extension has the closing magic at this place and returns
// at the first test.
void readExtension(Cursor& in, std::vector<ObjectRecord>& records, const ObjectLimits& limits) {
  QByteArray magic;
  if (!in.readBytes(kExtensionMagicLength, &magic) || magic != QByteArray(kExtensionMagic)) return;
  for (;;) {
    QByteArray tag;
    QByteArray chunk;
    // The closing magic follows the last chunk, so its first four bytes read as a tag mark the
    // end.
    if (!in.readBytes(kTagLength, &tag) || tag == QByteArray(kObjectsMagic).left(kTagLength)) return;
    if (!readCounted32(in, &chunk)) return;
    if (tag == kFramesTag) readFrames(chunk, records);
    else if (tag == kStoriesTag) readStories(chunk, records);
    else if (tag == kCellsTag) readCells(chunk, records, limits);
  }
}

}  // namespace

QByteArray encodeObjects(const std::vector<ObjectRecord>& records) {
  QByteArray out;
  out.append(kObjectsMagic, kObjectsMagicLength);
  appendCounted16(out, QByteArray(kObjectsHeaderText));
  // The count goes in as 0 and is overwritten at this position later, since tables are skipped and
  // the number is not known yet.
  const qsizetype countAt = out.size();
  append<int16_t>(out, 0);
  int16_t count = 0;
  std::vector<const ObjectRecord*> written;
  for (const ObjectRecord& record : records) {
    // The count field is a signed 16-bit number, so writing stops at 32767 records.
    if (count == std::numeric_limits<int16_t>::max()) break;
    switch (record.kind) {
      case ObjectRecord::Kind::Image:
        appendCounted16(out, QByteArrayLiteral("ImageX"));
        break;
      case ObjectRecord::Kind::TextBlock:
        appendCounted16(out, QByteArrayLiteral("TextBlockX"));
        break;
      case ObjectRecord::Kind::Table:
        continue;  // not a kind this application writes, nor counted
    }
    appendRectAndRotation(out, record);
    append<uint32_t>(out, static_cast<uint32_t>(record.content.size()));
    out.append(record.content);
    // Points into the caller's vector and lists just what was written. For an image, a table and a
    // text block the count is 2 and each chunk has two entries, which keeps them in step with the
    // records.
    written.push_back(&record);
    ++count;
  }
  qToLittleEndian(count, out.data() + countAt);
  const auto any = [&](auto has) { return std::any_of(written.begin(), written.end(), has); };
  const bool anyFrame = any([](const ObjectRecord* r) { return r->pixels.has_value(); });
  const bool anyStory = any([](const ObjectRecord* r) { return r->storyId != 0; });
  const bool anyCell = any([](const ObjectRecord* r) { return r->cell.has_value(); });
  // Without any of the three extras the extension is left out and the closing magic follows the
  // last record directly.
  if (anyFrame || anyStory || anyCell) {
    out.append(kExtensionMagic, kExtensionMagicLength);
    if (anyFrame) appendChunk(out, kFramesTag, framesChunk(written));
    if (anyStory) appendChunk(out, kStoriesTag, storiesChunk(written));
    if (anyCell) appendChunk(out, kCellsTag, cellsChunk(written));
  }
  out.append(kObjectsMagic, kObjectsMagicLength);
  return out;
}

DecodedObjects decodeObjects(const QByteArray& bytes, const ObjectLimits& limits) {
  DecodedObjects decoded;
  // Other files return here with no records; the flag set below tells them apart from a page that
  // has none.
  if (!bytes.startsWith(QByteArray(kObjectsMagic, kObjectsMagicLength))) return decoded;
  decoded.magicOk = true;
  Cursor in(bytes);
  int16_t headerLength = 0;
  int16_t count = 0;
  // A negative header length is refused by skip, so it counts as damage and cannot move the
  // position back.
  if (!in.skip(kObjectsMagicLength) || !in.read(&headerLength) || !in.skip(headerLength) ||
      !in.read(&count)) {
    decoded.damaged = true;
    return decoded;
  }

  for (int16_t r = 0; r < count; ++r) {
    // Each object becomes a view: a count is only believed as far as the
    // records that follow it.
    if (limits.objects > 0 && r >= limits.objects) {
      decoded.overLimit = QCoreApplication::translate("FolxPackage", "holds more than the %1 objects a page may have")
                              .arg(limits.objects);
      // Over a limit nothing is kept, unlike damage. The test runs only when a record is reached,
      // so a file that claims 30000 records but holds 3 is damaged, not over the limit.
      decoded.records.clear();
      return decoded;
    }
    int16_t kindLength = 0;
    QByteArray kind;
    if (!in.read(&kindLength) || kindLength < 0 || kindLength > kMaxKindLength ||
        !in.readBytes(kindLength, &kind)) {
      decoded.damaged = true;
      break;
    }
    // Compared as zero-terminated text, as the kind buffer is.
    kind = QByteArray(kind.constData(), static_cast<qsizetype>(qstrnlen(kind.constData(), kind.size())));

    ObjectRecord record;
    bool ok = false;
    // A kind that is not known leaves `ok` false and ends the reading, because the length of its
    // record is unknown and the next one cannot be found.
    if (kind == "ImageX" || kind == "TextBlockX") {
      record.kind = kind == "ImageX" ? ObjectRecord::Kind::Image : ObjectRecord::Kind::TextBlock;
      ok = readRect(in, &record.rect) && in.read(&record.rotation) && readCounted32(in, &record.content);
    } else if (kind == "TableViewX") {
      record.kind = ObjectRecord::Kind::Table;
      ok = readRect(in, &record.rect) && readTable(in, &record, limits, &decoded.overLimit);
    }
    // Asked before `ok`, as readTable returns false for a table over the limit too.
    if (!decoded.overLimit.isEmpty()) {
      decoded.records.clear();
      return decoded;
    }
    if (!ok) {
      decoded.damaged = true;
      break;
    }
    decoded.records.push_back(std::move(record));
  }
  // After damage the position is somewhere inside a record, not at the extension, so the extension
  // is not tried.
  if (!decoded.damaged) readExtension(in, decoded.records, limits);
  return decoded;
}

std::optional<QByteArray> headerText(const QByteArray& start, int limit) {
  if (!start.startsWith(QByteArray(kObjectsMagic, kObjectsMagicLength))) return std::nullopt;
  Cursor in(start);
  int16_t length = 0;
  if (!in.skip(kObjectsMagicLength) || !in.read(&length) || length <= 0) return std::nullopt;
  // Takes the smallest of the stated length, the limit and the bytes present, as callers may pass
  // just the start of a file: a stated 40 with 25 bytes left gives 25.
  return start.mid(kObjectsMagicLength + 2, std::min<int>(std::min<int>(length, limit),
                                                          static_cast<int>(in.left())));
}

}  // namespace package
