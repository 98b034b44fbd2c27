// The objects.dat byte format: what the writer lays down, what the reader
// takes back, and how the reader copes with files that end early or lie
// about their lengths.
#include "ObjectsBytes.h"

#include "package/ObjectsFile.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using package::decodeObjects;
using package::encodeObjects;
using package::ObjectRecord;
using package_test::ObjectsBytes;

// Sets only what every record has. The story, cell and pixel notes keep their defaults, so a file
// encoded from these records holds nothing beyond the records themselves unless a test fills them
// in.
ObjectRecord record(ObjectRecord::Kind kind, package::PointRect rect, int16_t rotation, QByteArray content) {
  ObjectRecord r;
  r.kind = kind;
  r.rect = rect;
  r.rotation = rotation;
  r.content = std::move(content);
  return r;
}

// The 84 bytes are 6 for the magic, 2 for the header length, 68 of header text, 2 for the object
// count and 6 for the closing magic.
TEST(ObjectsFile, APageWithoutObjectsIs84BytesOfMagicHeaderZeroCountAndTrailer) {
  const QByteArray file = encodeObjects({});
  ASSERT_EQ(file.size(), 84);
  EXPECT_TRUE(file.startsWith("zefolx"));
  EXPECT_TRUE(file.endsWith("zefolx"));
  // 0x44 is 68. The explicit length 2 is needed here and in similar lines: without it QByteArray
  // would end the literal at its first zero byte.
  EXPECT_EQ(file.mid(6, 2), QByteArray("\x44\x00", 2));  // 68, little-endian
  EXPECT_EQ(file.mid(8, 68), QByteArray(package::kObjectsHeaderText));
  EXPECT_EQ(file.mid(76, 2), QByteArray("\x00\x00", 2));
  const auto decoded = decodeObjects(file);
  EXPECT_TRUE(decoded.magicOk);
  EXPECT_TRUE(decoded.records.empty());
  EXPECT_FALSE(decoded.damaged);
}

TEST(ObjectsFile, RecordsComeBackAsWrittenWithTheirLayout) {
  // The content is opaque to this layer: the picture bytes are no real image and must still come
  // back unchanged. A negative coordinate is kept, and the empty block is a full record with a
  // content size of 0.
  const std::vector<ObjectRecord> written = {
      record(ObjectRecord::Kind::Image, {72, 36, 150, 75}, 90, QByteArray("\x89PNG-bytes", 10)),
      record(ObjectRecord::Kind::TextBlock, {-5, 0, 10, 20}, 0, QByteArray()),  // empty block
      record(ObjectRecord::Kind::TextBlock, {1, 2, 3, 4}, 270, "{\\rtf1 Hello}"),
  };
  const QByteArray file = encodeObjects(written);
  // Header 78, image 2+6+16+2+4+10, empty text 2+10+16+2+4, text 2+10+16+2+4+13, trailer 6.
  EXPECT_EQ(file.size(), 78 + 40 + 34 + 47 + 6);
  // A record opens with a 16-bit length and the kind name. The first one starts at 78, right
  // behind the count, so its rectangle starts at 78 + 2 + 6 = 86.
  EXPECT_EQ(file.mid(78, 8), QByteArray("\x06\x00ImageX", 8));
  EXPECT_EQ(file.mid(86, 4), QByteArray("\x48\x00\x00\x00", 4));  // x = 72

  const auto decoded = decodeObjects(file);
  ASSERT_EQ(decoded.records.size(), written.size());
  EXPECT_FALSE(decoded.damaged);
  for (size_t i = 0; i < written.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(decoded.records[i].kind, written[i].kind);
    EXPECT_EQ(decoded.records[i].rect, written[i].rect);
    EXPECT_EQ(decoded.records[i].rotation, written[i].rotation);
    EXPECT_EQ(decoded.records[i].content, written[i].content);
  }
}

// Stories and table cells ride after the records, where readers of older
// packages never look: the records themselves are the same bytes.
TEST(ObjectsFile, StoriesAndCellsComeBackAfterTheRecordsThatOlderReadersRead) {
  std::vector<ObjectRecord> written = {
      record(ObjectRecord::Kind::TextBlock, {0, 0, 10, 10}, 0, "{\\rtf1 a}"),
      record(ObjectRecord::Kind::Image, {0, 0, 10, 10}, 0, QByteArray("png", 3)),
      record(ObjectRecord::Kind::TextBlock, {0, 0, 10, 10}, 0, "{\\rtf1 b}"),
      record(ObjectRecord::Kind::TextBlock, {0, 0, 10, 10}, 0, QByteArray()),
  };
  // Encoded before the notes are set, so the two files differ only by them.
  const QByteArray plain = encodeObjects(written);
  written[0].storyId = 7;
  written[3].storyId = 7;
  // Table 1, row 2, column 0 of 3 rows and 2 columns: the last row, counted from 0.
  written[2].cell = package::CellNote{1, 2, 0, 3, 2};
  const QByteArray noted = encodeObjects(written);
  // Takes off the closing magic, which is the one part of the plain file where the two may differ.
  // The equal bytes before it include the count, so the notes are not counted as objects, and a
  // reader that stops after the counted records is not disturbed.
  const qsizetype records = plain.size() - package::kObjectsMagicLength;
  EXPECT_EQ(noted.left(records), plain.left(records));

  const auto decoded = decodeObjects(noted);
  ASSERT_EQ(decoded.records.size(), 4u);
  // Records 1 and 2 were given no story and read as 0, the value that means none.
  const int32_t stories[] = {7, 0, 0, 7};
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(decoded.records[i].storyId, stories[i]) << i;
  EXPECT_FALSE(decoded.records[0].cell.has_value());
  ASSERT_TRUE(decoded.records[2].cell.has_value());
  EXPECT_EQ(*decoded.records[2].cell, (package::CellNote{1, 2, 0, 3, 2}));
  EXPECT_EQ(decoded.records[2].content, written[2].content);
  // No pixel frame was given, and the presence of the other notes must not make one up.
  EXPECT_FALSE(decoded.records[2].pixels.has_value());

  // A file without them gives none.
  for (const ObjectRecord& r : decodeObjects(plain).records) {
    EXPECT_EQ(r.storyId, 0);
    EXPECT_FALSE(r.cell.has_value());
  }
}

// A cell outside its table, or of a table over the bound, is no cell.
TEST(ObjectsFile, CellsThatDoNotLieInTheirTableAreDropped) {
  // The numbers are table, row, column, rows and columns. In order: row 3 of 3, column 2 of 2, a
  // negative table, a table without rows, a negative row, and 200 x 200 = 40,000 cells, more than
  // the 10,000 passed to decodeObjects below.
  const package::CellNote cases[] = {{0, 3, 0, 3, 2}, {0, 0, 2, 3, 2}, {-1, 0, 0, 3, 2},
                                     {0, 0, 0, 0, 2}, {0, -1, 0, 3, 2}, {0, 0, 0, 200, 200}};
  for (const package::CellNote& cell : cases) {
    std::vector<ObjectRecord> written = {record(ObjectRecord::Kind::TextBlock, {0, 0, 1, 1}, 0, "x")};
    written[0].cell = cell;
    const auto decoded = decodeObjects(encodeObjects(written), {0, 10000});
    // Only the note is refused. The record it belongs to is read as an ordinary text block.
    ASSERT_EQ(decoded.records.size(), 1u);
    EXPECT_FALSE(decoded.records[0].cell.has_value()) << cell.row << "," << cell.column << " of " << cell.rows;
  }
}

TEST(ObjectsFile, TablesGivenToTheWriterAreLeftOutAndNotCounted) {
  // The table is complete, with one row, one column and one cell, so it is left out for its kind
  // and not for lacking anything.
  ObjectRecord table = record(ObjectRecord::Kind::Table, {0, 0, 10, 10}, 0, QByteArray());
  table.rowHeights = {5};
  table.columnWidths = {5};
  table.cells = {"{\\rtf1 cell}"};
  const auto decoded = decodeObjects(encodeObjects(
      {table, record(ObjectRecord::Kind::TextBlock, {1, 2, 3, 4}, 0, "{\\rtf1 after}")}));
  // A table that was skipped but still counted would leave the reader looking for a second record,
  // and the file would be reported as damaged.
  EXPECT_FALSE(decoded.damaged);
  ASSERT_EQ(decoded.records.size(), 1u);
  EXPECT_EQ(decoded.records[0].content, "{\\rtf1 after}");
}

TEST(ObjectsFile, TablesAreReadWithTheirLengthsAndEveryCellEmptyOrNot) {
  // After the rectangle come the 16-bit row and column counts, the row heights, the column widths,
  // and then the cells row by row, each with a 32-bit size. An empty cell is a size of 0 and still
  // holds its place; without it the last cell would not be at index 3.
  const QByteArray file = ObjectsBytes()
                              .header(1)
                              .counted16("TableViewX")
                              .rect(10, 20, 200, 100)
                              .put<int16_t>(2)
                              .put<int16_t>(2)
                              .put(30.5f).put(40.0f)   // row heights
                              .put(60.25f).put(70.0f)  // column widths
                              .counted32("{\\rtf1 a}").counted32("").counted32("").counted32("{\\rtf1 d}")
                              .trailer()
                              .bytes();
  const auto decoded = decodeObjects(file);
  ASSERT_EQ(decoded.records.size(), 1u);
  const ObjectRecord& table = decoded.records[0];
  EXPECT_EQ(table.kind, ObjectRecord::Kind::Table);
  EXPECT_EQ(table.rect, (package::PointRect{10, 20, 200, 100}));
  EXPECT_EQ(table.rowHeights, (std::vector<float>{30.5f, 40.0f}));
  EXPECT_EQ(table.columnWidths, (std::vector<float>{60.25f, 70.0f}));
  ASSERT_EQ(table.cells.size(), 4u);
  EXPECT_EQ(table.cells[0], "{\\rtf1 a}");
  EXPECT_TRUE(table.cells[1].isEmpty());
  EXPECT_EQ(table.cells[3], "{\\rtf1 d}");
}

TEST(ObjectsFile, EveryCutOfAFileGivesTheRecordsBeforeTheCutAndNothingMore) {
  // The table sits in the middle so that the cuts also fall inside its counts, lengths and cells,
  // not only inside text records.
  const QByteArray file = ObjectsBytes()
                              .header(3)
                              .text(1, 1, 1, 1, "{\\rtf1 one}")
                              .counted16("TableViewX").rect(0, 0, 9, 9).put<int16_t>(1).put<int16_t>(1)
                              .put(5.0f).put(6.0f).counted32("{\\rtf1 cell}")
                              .text(2, 2, 2, 2, "{\\rtf1 three}")
                              .trailer()
                              .bytes();
  const auto whole = decodeObjects(file);
  ASSERT_EQ(whole.records.size(), 3u);
  // Header and count take 78 bytes; the first record has 2 + 10 for its kind, 16 for the
  // rectangle, 2 for the rotation, 4 for the size and 11 of text. From byte 123 on, that record
  // has to be there.
  const int firstEnd = 78 + 2 + 10 + 16 + 2 + 4 + 11;
  for (int size = 0; size < file.size(); ++size) {
    SCOPED_TRACE(size);
    const auto cut = decodeObjects(file.left(size));
    EXPECT_LE(cut.records.size(), 3u);
    if (size >= 6) EXPECT_TRUE(cut.magicOk);
    // A cut that takes only bytes of the closing magic loses no record, so damage is demanded only
    // for shorter files. Below 6 bytes the opening magic itself is incomplete and the flag is left
    // open.
    if (size < file.size() - 6) EXPECT_TRUE(cut.damaged || size < 6);
    if (size >= firstEnd) ASSERT_GE(cut.records.size(), 1u);
    // Contents are compared with the whole file's, so a text record that was cut short may not
    // turn up with part of its text.
    for (size_t i = 0; i < cut.records.size(); ++i) EXPECT_EQ(cut.records[i].content, whole.records[i].content);
  }
}

TEST(ObjectsFile, DamagedRecordsStopTheReadingAndKeepWhatCameBefore) {
  const QByteArray good = ObjectsBytes().text(0, 0, 5, 5, "{\\rtf1 kept}").bytes();
  // Each case is a single record with one fault, placed between two good ones.
  struct Case {
    const char* what;
    QByteArray damaged;
  };
  // The sizes are picked for the limits they strain. 32767 x 32767 is over a billion cells, which
  // must be refused for want of data. A NaN has no whole-number value, and 3.0e9 is above
  // 2,147,483,647, the largest 32-bit integer, so neither length could be turned into pixels.
  const Case cases[] = {
      {"a content size beyond the file", ObjectsBytes().counted16("ImageX").rect(0, 0, 1, 1).put<int16_t>(0)
                                             .put<uint32_t>(0xFFFFFFFFu).raw("abc").bytes()},
      {"a kind name longer than 31 bytes", ObjectsBytes().counted16(QByteArray(40, 'K')).rect(0, 0, 1, 1).bytes()},
      {"a negative kind length", ObjectsBytes().put<int16_t>(-3).raw("ImageX").bytes()},
      {"an unknown kind", ObjectsBytes().counted16("ShapeX").rect(0, 0, 1, 1).bytes()},
      {"a negative row count", ObjectsBytes().counted16("TableViewX").rect(0, 0, 1, 1).put<int16_t>(-1)
                                   .put<int16_t>(1).bytes()},
      {"a huge table without its cells", ObjectsBytes().counted16("TableViewX").rect(0, 0, 1, 1)
                                             .put<int16_t>(32767).put<int16_t>(32767).bytes()},
      {"a row height that is not a number", ObjectsBytes().counted16("TableViewX").rect(0, 0, 1, 1)
                                                .put<int16_t>(1).put<int16_t>(1)
                                                .put(std::numeric_limits<float>::quiet_NaN()).put(1.0f)
                                                .counted32("").bytes()},
      {"a column width out of range", ObjectsBytes().counted16("TableViewX").rect(0, 0, 1, 1)
                                          .put<int16_t>(1).put<int16_t>(1).put(1.0f).put(3.0e9f)
                                          .counted32("").bytes()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The header announces three records and the third is good. It must still not be read: after a
    // fault the start of the next record is unknown, so the reader does not search for it.
    const QByteArray file =
        ObjectsBytes().header(3).raw(good).raw(c.damaged).raw(good).trailer().bytes();
    const auto decoded = decodeObjects(file);
    EXPECT_TRUE(decoded.damaged);
    ASSERT_EQ(decoded.records.size(), 1u);
    EXPECT_EQ(decoded.records[0].content, "{\\rtf1 kept}");
  }
}

TEST(ObjectsFile, CountsAndMagicDecideWhatIsRead) {
  // A valid record that could be read in each case, so an empty result comes from the count or the
  // magic and not from the record.
  const QByteArray one = ObjectsBytes().text(0, 0, 5, 5, "{\\rtf1 x}").bytes();
  // A huge count with one record: one record, the rest is missing.
  EXPECT_EQ(decodeObjects(ObjectsBytes().header(32767).raw(one).trailer().bytes()).records.size(), 1u);
  // Zero or a negative count: nothing, whatever follows.
  EXPECT_TRUE(decodeObjects(ObjectsBytes().header(0).raw(one).bytes()).records.empty());
  EXPECT_TRUE(decodeObjects(ObjectsBytes().header(-2).raw(one).bytes()).records.empty());
  // A header length beyond the file.
  EXPECT_TRUE(decodeObjects(ObjectsBytes().raw("zefolx").put<int16_t>(500).raw("short").bytes()).damaged);
  // Another magic: not an objects file at all.
  const auto other = decodeObjects(ObjectsBytes().raw("ZEFOLX").counted16("Win").put<int16_t>(1).raw(one).bytes());
  EXPECT_FALSE(other.magicOk);
  EXPECT_TRUE(other.records.empty());
}

// headerText gives no value when the magic is wrong or the length is 0 or less, which differs from
// an empty text. It is more lenient than decodeObjects about a length beyond the file: that one
// reports damage, this one returns the bytes that are there.
TEST(ObjectsFile, HeaderTextIsReadUpTo259BytesWhenItsLengthIsPositive) {
  EXPECT_EQ(package::headerText(encodeObjects({})), QByteArray(package::kObjectsHeaderText));
  EXPECT_EQ(package::headerText(ObjectsBytes().header(0, "Darwinian").bytes()), QByteArray("Darwinian"));
  const QByteArray longText = QByteArray(300, 'a') + "Win";
  // The text has 303 bytes, so the cut at 259 falls among the letters before "Win".
  EXPECT_EQ(package::headerText(ObjectsBytes().header(0, longText).bytes())->size(), 259);
  EXPECT_FALSE(package::headerText(ObjectsBytes().raw("zefolx").put<int16_t>(0).bytes()));
  EXPECT_FALSE(package::headerText(ObjectsBytes().raw("zefolx").put<int16_t>(-4).raw("Wins").bytes()));
  EXPECT_FALSE(package::headerText("ZEFOLX\x03\x00Win"));
  // A length beyond the file gives what there is.
  EXPECT_EQ(package::headerText(ObjectsBytes().raw("zefolx").put<int16_t>(100).raw("Win").bytes()), "Win");
}

}  // namespace
