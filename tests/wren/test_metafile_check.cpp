// libwren's metafile checks on their own: sound WMF and EMF files pass;
// files whose records reach past their end, whose header claims more than
// the file holds, whose bitmaps or points reach past their record or would
// take more memory than a picture may are refused before libwmf or
// libemf2svg sees them, each with its reason; a canvas beyond the limits is
// refused with its reason too.
#include "libraries/wren/Metafile.h"
#include "libraries/wren/MetafileCheck.h"
#include "libraries/wren/PictureLimits.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

using wren::Metafile;

// A missing fixture is reported through EXPECT_TRUE, since gtest's ASSERT macros return without a
// value and can't stand in a function that returns one. The caller then gets an empty array.
QByteArray readFixture(const char* name) {
  QFile file(QStringLiteral(QUILLMARK_TEST_DATA "/") + name);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
  return file.readAll();
}

// Overwrites the four bytes at `at`, which must lie wholly inside `bytes`. The array comes in by
// value and data() detaches it, so a fixture shared by many cases keeps its own bytes and calls
// can be nested to damage two fields.
QByteArray with32(QByteArray bytes, qsizetype at, quint32 value) {
  qToLittleEndian<quint32>(value, bytes.data() + at);
  return bytes;
}

// `count` words of `fill` after a first word `first`.
QList<quint16> words(quint16 first, qsizetype count, quint16 fill) {
  QList<quint16> list(count, fill);
  list.prepend(first);
  return list;
}

// A WMF record gives its length in 16-bit words, counting its own 3-word head: two parameters make
// a record of 10 bytes whose length field says 5. Callers of wmf() need that number for
// `largestWords`.
QByteArray wmfRecord(quint16 function, const QList<quint16>& words) {
  QByteArray record(6 + 2 * words.size(), '\0');
  qToLittleEndian<quint32>(quint32(3 + words.size()), record.data());
  qToLittleEndian<quint16>(function, record.data() + 4);
  for (qsizetype i = 0; i < words.size(); ++i)
    qToLittleEndian<quint16>(words[i], record.data() + 6 + 2 * i);
  return record;
}

// A WMF without the placeable header: `records`, then the end record.
QByteArray wmf(const QByteArray& records, quint32 largestWords) {
  // The 18 bytes are the 9 words named at offset 2. The file length at offset 6 is in words too,
  // and its extra 6 bytes are the end record appended below. `largestWords` goes in as given, so
  // it must cover the longest record, or a case would be refused for that instead of for its own
  // damage.
  QByteArray header(18, '\0');
  qToLittleEndian<quint16>(1, header.data());
  qToLittleEndian<quint16>(9, header.data() + 2);
  qToLittleEndian<quint16>(0x0300, header.data() + 4);
  qToLittleEndian<quint32>(quint32((18 + records.size() + 6) / 2), header.data() + 6);
  qToLittleEndian<quint32>(largestWords, header.data() + 12);
  return header + records + wmfRecord(0, {});
}

// bitmap.emf with its STRETCHDIBITS record holding `info` and `bits` instead.
QByteArray emfWithBitmap(const QByteArray& info, const QByteArray& bits) {
  const QByteArray fixture = readFixture("bitmap.emf");
  constexpr int kRecord = 88, kFields = 80;
  QByteArray out = fixture.left(kRecord + kFields) + info + bits;
  while (out.size() % 4) out.append('\0');
  // The length is taken after padding to a multiple of 4 and before the end record is added, so it
  // covers this record alone. With 1064 bytes of info and 2 of bits, 1234 bytes are padded to 1236
  // and the record is 1148 long. The bits then start at 80 + 1064 = 1144 within it, and their
  // count stays 2, without the padding.
  out = with32(out, kRecord + 4, quint32(out.size() - kRecord));
  out = with32(out, kRecord + 52, quint32(info.size()));
  out = with32(out, kRecord + 56, quint32(kFields + info.size()));
  out = with32(out, kRecord + 60, quint32(bits.size()));
  out += fixture.right(20);  // EMR_EOF
  // Offset 48 of the EMF header holds the length of the whole file, so it can be set only once the
  // end record is in place.
  return with32(out, 48, quint32(out.size()));
}

// A BITMAPINFOHEADER, with a colour table of grey levels at 8 bits a pixel.
QByteArray bitmapInfo(qint32 width, qint32 height, quint16 bitCount, quint32 compression) {
  // A negative height means rows stored from the top. Compression is 0 for plain rows, 1 for 8-bit
  // run-length and 4 for an embedded JPEG. The colour count at offset 32 stays 0, which at 8 bits
  // a pixel stands for all 256 entries, hence a table of 1024 bytes.
  QByteArray info(40, '\0');
  qToLittleEndian<quint32>(40, info.data());
  qToLittleEndian<qint32>(width, info.data() + 4);
  qToLittleEndian<qint32>(height, info.data() + 8);
  qToLittleEndian<quint16>(1, info.data() + 12);
  qToLittleEndian<quint16>(bitCount, info.data() + 14);
  qToLittleEndian<quint32>(compression, info.data() + 16);
  if (bitCount == 8)
    for (int i = 0; i < 256; ++i) info += QByteArray(3, char(i)) + '\0';
  return info;
}

// A small JPEG whose frame header claims width x height.
QByteArray jpegClaiming(quint16 width, quint16 height) {
  QImage image(8, 8, QImage::Format_RGB32);
  image.fill(Qt::red);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(image.save(&buffer, "JPEG"));
  // FF C0 marks a baseline frame header: two bytes of marker, two of length and one of precision,
  // then height and width, both big-endian. Only these claims change; the compressed data is still
  // that of 8 x 8 pixels.
  const qsizetype frame = bytes.indexOf("\xFF\xC0");
  EXPECT_GT(frame, 0);
  qToBigEndian<quint16>(height, bytes.data() + frame + 5);
  qToBigEndian<quint16>(width, bytes.data() + frame + 7);
  return bytes;
}

// An empty string is the checks' answer for a sound file. The last case describes 16,777,216
// pixels with two bytes of data, which passes because run-length rows have no fixed size that the
// record would have to hold.
TEST(MetafileCheck, SoundMetafilesPass) {
  for (const char* name : {"rectangles.wmf", "framed.wmf"}) EXPECT_EQ(wren::checkWmf(readFixture(name)), "") << name;
  for (const char* name : {"rectangles.emf", "bitmap.emf"}) EXPECT_EQ(wren::checkEmf(readFixture(name)), "") << name;
  // A bitmap of the size the limit allows.
  EXPECT_EQ(wren::checkEmf(emfWithBitmap(bitmapInfo(4096, 4096, 8, 1), QByteArray(2, '\0'))), "");
}

// `kind` picks the check that reads `bytes`; `name` serves only to tell the cases apart when one
// fails.
struct Damaged {
  const char* name;
  Metafile::Kind kind;
  QByteArray bytes;
  const char* reason;  // a part of the reason given
};

TEST(MetafileCheck, DamagedOrOversizedMetafilesAreRefusedWithAReason) {
  const QByteArray framed = readFixture("framed.wmf");
  // framed.wmf's 2 x 1 bitmap: its BITMAPINFOHEADER.
  const qsizetype dib = framed.indexOf(bitmapInfo(2, 1, 24, 0).left(12));
  // The cases below write at offsets from `dib`: width at 4, height at 8, colour count at 32.
  // Without a match those offsets would be meaningless, so the test stops here.
  ASSERT_GT(dib, 0);
  const QByteArray tooManyRecords = [] {
    QByteArray records;
    const QByteArray moveTo = wmfRecord(0x0214, {0, 0});
    // `<=` makes one record more than the limit, before the end record is counted.
    for (qint64 i = 0; i <= wren::kMaxMetafileRecords; ++i) records += moveTo;
    return wmf(records, 5);
  }();
  const QByteArray emf = readFixture("rectangles.emf");
  // WMF lengths are in words and EMF lengths in bytes, so 5000 written at offset 18 is reported as
  // 10000 bytes, while 4096 in an EMF record stays 4096. A 100 x 100 bitmap at 24 bits has rows of
  // 300 bytes, already a multiple of 4, and so needs 30000.
  const Damaged cases[] = {
      {"found by the fuzzer: a header claiming a 3.5 GB record", Metafile::Kind::Wmf,
       readFixture("wmf-3.5-gb-allocation.wmf"), "claims a record of 3537693200 bytes"},
      {"found by the fuzzer: a description outside the EMF header", Metafile::Kind::Emf,
       readFixture("emf-description-outside-header.emf"), "description lies outside the header"},
      {"a pixel format outside the EMF header", Metafile::Kind::Emf,
       with32(with32(emf, 4, 100), 88, 200), "pixel format lies outside the header"},
      {"a record reaching past the end", Metafile::Kind::Wmf, with32(framed, 18, 5000),
       "the record at byte 18 claims 10000 bytes"},
      {"a record larger than the header allows", Metafile::Kind::Wmf, with32(framed, 12, 10),
       "larger than the header allows"},
      {"polygon counts beyond the record", Metafile::Kind::Wmf,
       wmf(wmfRecord(0x0538, {3000, 3}), 5), "polygon counts lie beyond the record"},
      {"points beyond the record", Metafile::Kind::Wmf,
       wmf(wmfRecord(0x0538, {1, 60000, 0, 0}), 7), "points lie beyond the record"},
      {"a polyline claiming 60000 points", Metafile::Kind::Wmf,
       wmf(wmfRecord(0x0325, {60000, 1, 1}), 6), "points lie beyond the record"},
      {"a bitmap of 60000 x 60000 pixels", Metafile::Kind::Wmf,
       with32(with32(framed, dib + 4, 60000), dib + 8, 60000), "bitmaps hold more than"},
      {"a bitmap header of 2 GB", Metafile::Kind::Wmf, with32(framed, dib, 0x7fffffff),
       "is not one of a bitmap"},
      {"a bitmap whose rows are not in its record", Metafile::Kind::Wmf,
       with32(framed, dib + 8, 40), "its bitmap needs"},
      {"a bitmap of 16 million colours", Metafile::Kind::Wmf, with32(framed, dib + 32, 1 << 24),
       "colours"},
      {"more records than a picture may have", Metafile::Kind::Wmf, tooManyRecords,
       "more than 50000 records"},
      {"more points than a picture may have", Metafile::Kind::Wmf,
       [] {
         // The first word is the point count, followed by an x and a y for each point. Twenty such
         // records would hold exactly 1000000 points; the twenty-first goes over, though each
         // record is sound by itself.
         const QByteArray polyline = wmfRecord(0x0325, words(50000, 2 * 50000, 1));
         QByteArray records;
         for (int i = 0; i < 21; ++i) records += polyline;
         return wmf(records, 1 + 2 * 50000 + 3);
       }(),
       "more than 1000000 points"},
      {"more text than a picture may have", Metafile::Kind::Wmf,
       [] {
         // 10000 characters fill 5000 words, and two more hold the position. Ten records would
         // reach exactly 100000 characters, so the eleventh is the one too many.
         const QByteArray text = wmfRecord(0x0521, words(10000, 5000 + 2, 0x6161));
         QByteArray records;
         for (int i = 0; i < 11; ++i) records += text;
         return wmf(records, 1 + 5000 + 2 + 3);
       }(),
       "more than 100000 characters"},
      {"an EMF record reaching past the end", Metafile::Kind::Emf, with32(emf, 88 + 4, 4096),
       "the record at byte 88 claims 4096 bytes"},
      {"an EMF record of 4 bytes", Metafile::Kind::Emf, with32(emf, 88 + 4, 4),
       "the record at byte 88 claims 4 bytes"},
      {"an EMF bitmap outside its record", Metafile::Kind::Emf,
       with32(readFixture("bitmap.emf"), 88 + 56, 4000), "bitmap lies outside the record"},
      {"an EMF bitmap of 5000 x 5000 pixels", Metafile::Kind::Emf,
       emfWithBitmap(bitmapInfo(5000, 5000, 8, 1), QByteArray(2, '\0')), "bitmaps hold more than"},
      {"an EMF bitmap with fewer bytes than rows", Metafile::Kind::Emf,
       emfWithBitmap(bitmapInfo(100, 100, 24, 0), QByteArray(64, '\0')), "its bitmap needs 30000 bytes"},
      {"an EMF run-length bitmap stored top row first", Metafile::Kind::Emf,
       emfWithBitmap(bitmapInfo(4, -4, 8, 1), QByteArray(4, '\0')), "claims to start at the top"},
      {"an EMF JPEG claiming 60000 x 60000 pixels", Metafile::Kind::Emf,
       emfWithBitmap(bitmapInfo(0, 0, 0, 4), jpegClaiming(60000, 60000)), "bitmaps hold more than"},
      {"an EMF JPEG that is none", Metafile::Kind::Emf,
       emfWithBitmap(bitmapInfo(0, 0, 0, 4), "not a picture"), "no readable JPEG or PNG"},
      {"EMF polygons with more points than the record", Metafile::Kind::Emf,
       [&] {
         // POLYPOLYGON16: bounds, 1 polygon of 9 points where the record holds 3.
         QByteArray record(8 + 16 + 8 + 4 + 3 * 4, '\0');
         // The total of 3 points at offset 28 agrees with the room in the record; only the
         // polygon's own count of 9 at offset 32 does not. The case therefore fails unless the
         // counts of single polygons are checked as well.
         qToLittleEndian<quint32>(91, record.data());
         qToLittleEndian<quint32>(quint32(record.size()), record.data() + 4);
         qToLittleEndian<quint32>(1, record.data() + 24);
         qToLittleEndian<quint32>(3, record.data() + 28);
         qToLittleEndian<quint32>(9, record.data() + 32);
         QByteArray out = emf.left(88) + record + emf.right(20);
         return with32(out, 48, quint32(out.size()));
       }(),
       "more points than the record"},
      {"an EMF header claiming more bytes than there are", Metafile::Kind::Emf,
       with32(emf, 48, 1u << 30), "claims 1073741824 bytes"},
  };
  for (const Damaged& c : cases) {
    SCOPED_TRACE(c.name);
    const QString why =
        c.kind == Metafile::Kind::Wmf ? wren::checkWmf(c.bytes) : wren::checkEmf(c.bytes);
    EXPECT_TRUE(why.contains(QLatin1String(c.reason))) << why.toStdString();
    // The renderer refuses it with the same reason, before any converter runs.
    QString rendered;
    EXPECT_TRUE(Metafile::render(c.kind, c.bytes, QSize(), &rendered).isNull());
    // Equality, not just a shared part, shows that render() hands on the check's own text.
    EXPECT_EQ(rendered, why);
  }
}

// The same sound file is used at both sizes, so only the canvas can decide between refusal and a
// picture.
TEST(MetafileCheck, CanvasBeyondTheLimitsIsRefusedWithAReason) {
  QString why;
  const QImage image =
      Metafile::render(Metafile::Kind::Wmf, readFixture("rectangles.wmf"), QSize(8000, 8000), &why);
  EXPECT_TRUE(image.isNull());
  EXPECT_TRUE(why.contains(QLatin1String("8000 x 8000"))) << why.toStdString();
  EXPECT_FALSE(Metafile::render(Metafile::Kind::Wmf, readFixture("rectangles.wmf"), QSize(4000, 4000))
                   .isNull());
}

// Found by the fuzzer: libemf2svg reads records until an end record, past
// the end of its buffer when the file has none.
TEST(MetafileCheck, AnEmfWithoutItsEndRecordGetsOneBeforeTheConverter) {
  const QByteArray sound = readFixture("rectangles.emf");
  const QByteArray endRecord = sound.right(20);
  const QByteArray records = sound.left(sound.size() - 20);
  // Shortening the file leaves its header claiming more bytes than there are, which checkEmf
  // refuses. Setting the length anew leaves the missing end record as the only damage.
  const auto sized = [](const QByteArray& bytes) { return with32(bytes, 48, quint32(bytes.size())); };
  // The three stray bytes begin like an end record, type 14, but are too few for one and are
  // dropped. The type 0x2000000e shares that low byte yet heads a complete record, so it is kept
  // and a real end record follows it.
  const struct {
    const char* name;
    QByteArray bytes;
    qsizetype kept;  // bytes before the end record the converter gets
  } cases[] = {
      {"a sound file", sound, records.size()},
      {"cut after its last drawing record", sized(records), records.size()},
      {"a last record cut short", sized(records + QByteArray("\x0e\0\0", 3)), records.size()},
      {"a last record of an unknown type", sized(records + with32(endRecord, 0, 0x2000000e)), sound.size()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // These files pass the check, so it is emfEndingWithEndRecord() and not a refusal that has to
    // keep the converter within its buffer.
    ASSERT_EQ(wren::checkEmf(c.bytes), "");
    const QByteArray ended = wren::emfEndingWithEndRecord(c.bytes);
    EXPECT_EQ(ended.size(), c.kept + 20);
    // The header lies in this part, so its length field must stay as given, even where the added
    // end record makes the result 20 bytes longer than the input.
    EXPECT_EQ(ended.left(c.kept), c.bytes.left(c.kept));
    EXPECT_EQ(ended.right(20), endRecord);
    QString why;
    EXPECT_FALSE(Metafile::render(Metafile::Kind::Emf, c.bytes, QSize(), &why).isNull()) << why.toStdString();
  }
}

}  // namespace
