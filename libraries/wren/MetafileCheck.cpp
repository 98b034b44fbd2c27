#include "libraries/wren/MetafileCheck.h"

#include "libraries/wren/PictureLimits.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>

#include <algorithm>

namespace wren {
namespace {

constexpr quint32 kPlaceableKey = 0x9AC6CDD7;
constexpr int kPlaceableBytes = 22;
constexpr int kWmfHeaderBytes = 18;
constexpr quint32 kEmfSignature = 0x464D4520;  // " EMF"
constexpr int kEmfHeaderBytes = 88;
constexpr quint32 kEmfEof = 14;

// Reads within `data`; callers check the range first.
quint16 u16(const QByteArray& data, qint64 at) {
  return qFromLittleEndian<quint16>(data.constData() + at);
}
quint32 u32(const QByteArray& data, qint64 at) {
  return qFromLittleEndian<quint32>(data.constData() + at);
}
qint32 i32(const QByteArray& data, qint64 at) {
  return qFromLittleEndian<qint32>(data.constData() + at);
}

// What the records of one picture have the converters make altogether.
class Budget {
 public:
  // Each gives empty while the picture keeps to its limits, else why not.
  QString bitmap(qint64 width, qint64 height) {
    pixels_ += width * height;
    if (pixels_ <= kMaxMetafileBitmapPixels) return {};
    return QStringLiteral("its bitmaps hold more than %1 pixels").arg(kMaxMetafileBitmapPixels);
  }
  QString points(qint64 count) {
    points_ += count;
    if (points_ <= kMaxMetafilePoints) return {};
    return QStringLiteral("its lines and shapes have more than %1 points").arg(kMaxMetafilePoints);
  }
  QString characters(qint64 count) {
    characters_ += count;
    if (characters_ <= kMaxMetafileCharacters) return {};
    return QStringLiteral("its texts have more than %1 characters").arg(kMaxMetafileCharacters);
  }

 private:
  qint64 pixels_ = 0;
  qint64 points_ = 0;
  qint64 characters_ = 0;
};

// A device-independent bitmap's header: a BITMAPCOREHEADER (12 bytes) or a
// BITMAPINFOHEADER and its later forms (40 bytes and more).
struct DibHeader {
  qint64 headerBytes = 0;
  qint64 width = 0;
  qint64 height = 0;  // negative: stored top row first
  int bitCount = 0;
  quint32 compression = 0;
  qint64 colours = 0;  // colour table entries
  int colourBytes = 4;
};

enum Compression : quint32 { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kJpeg = 4, kPng = 5 };

QString readDibHeader(const QByteArray& data, qint64 at, qint64 bytes, DibHeader* dib) {
  if (bytes < 4) return QStringLiteral("its bitmap header is cut short");
  dib->headerBytes = u32(data, at);
  if (dib->headerBytes == 12 && bytes >= 12) {
    dib->width = u16(data, at + 4);
    dib->height = u16(data, at + 6);
    dib->bitCount = u16(data, at + 10);
    dib->colourBytes = 3;
    dib->colours = dib->bitCount <= 8 ? qint64(1) << dib->bitCount : 0;
  } else if (dib->headerBytes >= 40 && dib->headerBytes <= bytes) {
    dib->width = i32(data, at + 4);
    dib->height = i32(data, at + 8);
    dib->bitCount = u16(data, at + 14);
    dib->compression = u32(data, at + 16);
    const quint32 used = u32(data, at + 32);
    dib->colours = used != 0 ? qint64(used) : dib->bitCount <= 8 ? qint64(1) << dib->bitCount : 0;
  } else {
    return QStringLiteral("its bitmap header of %1 bytes is not one of a bitmap").arg(dib->headerBytes);
  }
  if (dib->colours > 256) return QStringLiteral("its bitmap has %1 colours").arg(dib->colours);
  return {};
}

// The size, depth and compression of an uncompressed or run-length bitmap,
// and the budget it takes.
QString checkDibPixels(const DibHeader& dib, Budget& budget) {
  const qint64 height = dib.height < 0 ? -dib.height : dib.height;
  if (dib.width <= 0 || dib.width > 65535 || height == 0 || height > 65535)
    return QStringLiteral("its bitmap is %1 x %2 pixels").arg(dib.width).arg(dib.height);
  switch (dib.bitCount) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default: return QStringLiteral("its bitmap has %1 bits a pixel").arg(dib.bitCount);
  }
  const bool fits = dib.compression == kRgb || (dib.compression == kRle8 && dib.bitCount == 8) ||
                    (dib.compression == kRle4 && dib.bitCount == 4) ||
                    (dib.compression == kBitFields && (dib.bitCount == 16 || dib.bitCount == 32));
  if (!fits)
    return QStringLiteral("its bitmap has compression %1 at %2 bits a pixel")
        .arg(dib.compression)
        .arg(dib.bitCount);
  // Run-length bitmaps are stored bottom row first, always.
  if ((dib.compression == kRle8 || dib.compression == kRle4) && dib.height < 0)
    return QStringLiteral("its run-length bitmap claims to start at the top");
  return budget.bitmap(dib.width, height);
}

// Bytes of the rows of an uncompressed bitmap, each row a multiple of 4.
qint64 rowBytes(const DibHeader& dib) {
  const qint64 height = dib.height < 0 ? -dib.height : dib.height;
  return (dib.width * dib.bitCount + 31) / 32 * 4 * height;
}

// ---- WMF

// Records that hold a bitmap, and where it starts among their 16-bit
// parameters (as libwmf reads them).
int wmfBitmapWord(quint16 function, qint64 parameterWords) {
  switch (function) {
    case 0x0D33: return 9;   // SETDIBTODEV
    case 0x0F43: return 11;  // STRETCHDIB
    case 0x0B41: return 10;  // DIBSTRETCHBLT
    case 0x0940: return parameterWords == 9 ? -1 : 8;  // DIBBITBLT, 9 words: no bitmap
    case 0x0142: return 2;   // DIBCREATEPATTERNBRUSH
    default: return -1;
  }
}

QString checkWmfBitmap(const QByteArray& data, quint16 function, qint64 parameters,
                       qint64 parameterBytes, Budget& budget) {
  const int word = wmfBitmapWord(function, parameterBytes / 2);
  if (word < 0 || parameterBytes <= word * 2) return {};
  DibHeader dib;
  const qint64 at = parameters + word * 2, bytes = parameterBytes - word * 2;
  QString why = readDibHeader(data, at, bytes, &dib);
  if (!why.isEmpty()) return why;
  // SETDIBTODEV gives the bitmap's size itself; libwmf takes it over the header's.
  if (function == 0x0D33) {
    if (const quint16 width = u16(data, parameters + 4)) dib.width = width;
    if (const quint16 height = u16(data, parameters + 2)) dib.height = dib.height < 0 ? -height : height;
  }
  why = checkDibPixels(dib, budget);
  if (!why.isEmpty()) return why;
  if (dib.compression == kRgb || dib.compression == kBitFields) {
    const qint64 needed = dib.headerBytes + dib.colours * dib.colourBytes + rowBytes(dib);
    if (needed > bytes)
      return QStringLiteral("its bitmap needs %1 bytes and the record holds %2").arg(needed).arg(bytes);
  }
  return {};
}

// Polygons and lines: their point counts must lie within their record
// (libwmf allocates for the counts before it reads the points) and within
// the budget.
QString checkWmfPoints(const QByteArray& data, quint16 function, qint64 parameters,
                       qint64 parameterBytes, Budget& budget) {
  if (parameterBytes < 2) return {};
  qint64 points = 0, needed = 0;
  if (function == 0x0324 || function == 0x0325) {  // POLYGON, POLYLINE
    points = u16(data, parameters);
    needed = 2 + 4 * points;
  } else if (function == 0x0538) {  // POLYPOLYGON
    const qint64 polygons = u16(data, parameters);
    needed = 2 + 2 * polygons;
    if (needed > parameterBytes) return QStringLiteral("its polygon counts lie beyond the record");
    for (qint64 i = 0; i < polygons; ++i) points += u16(data, parameters + 2 + 2 * i);
    needed += 4 * points;
  } else {
    return {};
  }
  if (needed > parameterBytes) return QStringLiteral("its points lie beyond the record");
  return budget.points(points);
}

// TEXTOUT and EXTTEXTOUT: the string's length, in the budget.
QString checkWmfText(const QByteArray& data, quint16 function, qint64 parameters,
                     qint64 parameterBytes, Budget& budget) {
  if (function == 0x0521 && parameterBytes >= 2) return budget.characters(u16(data, parameters));
  if (function == 0x0A32 && parameterBytes >= 6) return budget.characters(u16(data, parameters + 4));
  return {};
}

// ---- EMF

// Records that hold a bitmap, and where the offsets and sizes of its header
// and bits are (offBmi, cbBmi, offBits, cbBits, 32 bits each).
qint64 emfBitmapFields(quint32 type) {
  switch (type) {
    case 76:   // BITBLT
    case 77:   // STRETCHBLT
    case 78:   // MASKBLT
    case 114:  // ALPHABLEND
    case 116:  // TRANSPARENTBLT
      return 84;
    case 79:   // PLGBLT
      return 96;
    case 80:   // SETDIBITSTODEVICE
    case 81:   // STRETCHDIBITS
      return 48;
    case 93:   // CREATEMONOBRUSH
    case 94:   // CREATEDIBPATTERNBRUSHPT
      return 16;
    default:
      return -1;
  }
}

// The size a JPEG or PNG held in a bitmap record declares, from its header.
QSize embeddedPictureSize(const QByteArray& data, qint64 at, qint64 bytes, quint32 compression) {
  QByteArray picture = QByteArray::fromRawData(data.constData() + at, bytes);
  QBuffer buffer(&picture);
  if (!buffer.open(QIODevice::ReadOnly)) return {};
  QImageReader reader(&buffer, compression == kJpeg ? "jpeg" : "png");
  return reader.size();
}

QString checkEmfBitmap(const QByteArray& data, quint32 type, qint64 record, qint64 recordBytes,
                       Budget& budget) {
  const qint64 fields = emfBitmapFields(type);
  if (fields < 0) return {};
  if (recordBytes < fields + 16) return QStringLiteral("it is too short for a bitmap record");
  const qint64 headerAt = u32(data, record + fields), headerBytes = u32(data, record + fields + 4);
  const qint64 bitsAt = u32(data, record + fields + 8), bitsBytes = u32(data, record + fields + 12);
  if (headerBytes == 0 && bitsBytes == 0) return {};  // no bitmap: a pattern or a fill
  if (headerAt + headerBytes > recordBytes || bitsAt + bitsBytes > recordBytes)
    return QStringLiteral("its bitmap lies outside the record");
  if (headerBytes < 40) return QStringLiteral("its bitmap header of %1 bytes is cut short").arg(headerBytes);
  DibHeader dib;
  QString why = readDibHeader(data, record + headerAt, headerBytes, &dib);
  if (!why.isEmpty()) return why;
  if (dib.headerBytes < 40) return QStringLiteral("its bitmap has a header of another kind");
  if (dib.compression == kJpeg || dib.compression == kPng) {
    const QSize size = embeddedPictureSize(data, record + bitsAt, bitsBytes, dib.compression);
    if (!size.isValid()) return QStringLiteral("its bitmap holds no readable JPEG or PNG");
    return budget.bitmap(size.width(), size.height());
  }
  if (dib.headerBytes + dib.colours * dib.colourBytes > headerBytes)
    return QStringLiteral("its bitmap's colours lie outside the bitmap header");
  why = checkDibPixels(dib, budget);
  if (!why.isEmpty()) return why;
  if ((dib.compression == kRgb || dib.compression == kBitFields) && rowBytes(dib) > bitsBytes)
    return QStringLiteral("its bitmap needs %1 bytes and holds %2").arg(rowBytes(dib)).arg(bitsBytes);
  return {};
}

// EXTTEXTOUTA and EXTTEXTOUTW: the characters must lie within the record
// and the budget.
QString checkEmfText(const QByteArray& data, quint32 type, qint64 record, qint64 recordBytes,
                     Budget& budget) {
  if (type != 83 && type != 84) return {};
  if (recordBytes < 52) return QStringLiteral("it is too short for a text record");
  const qint64 characters = u32(data, record + 44), at = u32(data, record + 48);
  if (at + characters * (type == 84 ? 2 : 1) > recordBytes)
    return QStringLiteral("its text lies outside the record");
  return budget.characters(characters);
}

// Lines, curves and shapes of points, 32 or 16 bits a coordinate: the
// points must lie within the record and the budget.
QString checkEmfPoints(const QByteArray& data, quint32 type, qint64 record, qint64 recordBytes,
                       Budget& budget) {
  qint64 pointBytes = 0, counts = 0;
  switch (type) {
    case 2: case 3: case 4: case 5: case 6:  // POLYBEZIER ... POLYLINETO
      pointBytes = 8;
      break;
    case 85: case 86: case 87: case 88: case 89:  // the same with 16-bit coordinates
      pointBytes = 4;
      break;
    case 7: case 8:  // POLYPOLYLINE, POLYPOLYGON
      pointBytes = 8, counts = 1;
      break;
    case 90: case 91:
      pointBytes = 4, counts = 1;
      break;
    default:
      return {};
  }
  const qint64 fields = counts ? 32 : 28;  // header, bounds, [polygon count,] point count
  if (recordBytes < fields) return QStringLiteral("it is too short for its points");
  const qint64 polygons = counts ? u32(data, record + 24) : 0;
  const qint64 points = u32(data, record + fields - 4);
  if (fields + 4 * polygons + pointBytes * points > recordBytes)
    return QStringLiteral("its points lie beyond the record");
  qint64 counted = 0;
  for (qint64 i = 0; i < polygons; ++i) counted += u32(data, record + fields + 4 * i);
  if (counted > points) return QStringLiteral("its polygons have more points than the record");
  return budget.points(points);
}

}  // namespace

QString checkWmf(const QByteArray& data) {
  const qint64 size = data.size();
  if (size > kMaxMetafileBytes)
    return QStringLiteral("the metafile is larger than %1 bytes").arg(kMaxMetafileBytes);
  qint64 at = size >= 4 && u32(data, 0) == kPlaceableKey ? kPlaceableBytes : 0;
  if (size - at < kWmfHeaderBytes) return QStringLiteral("the WMF header is cut short");
  const quint16 type = u16(data, at), headerWords = u16(data, at + 2);
  if ((type != 1 && type != 2) || headerWords != 9) return QStringLiteral("the WMF header is damaged");
  // libwmf allocates a buffer of the largest record's size before it reads one.
  const qint64 largest = qint64(u32(data, at + 12)) * 2;
  at += kWmfHeaderBytes;
  if (largest > size - at)
    return QStringLiteral("the header claims a record of %1 bytes in a file of %2").arg(largest).arg(size);
  Budget budget;
  for (qint64 records = 0; size - at >= 6; ++records) {
    const qint64 words = u32(data, at);
    const quint16 function = u16(data, at + 4);
    if (words == 3 && function == 0) break;  // the end record
    if (words < 3 || words * 2 > size - at)
      return QStringLiteral("the record at byte %1 claims %2 bytes, of %3 left in the file")
          .arg(at)
          .arg(words * 2)
          .arg(size - at);
    if (words * 2 - 6 > largest)
      return QStringLiteral("the record at byte %1 is larger than the header allows").arg(at);
    if (records >= kMaxMetafileRecords)
      return QStringLiteral("the metafile has more than %1 records").arg(kMaxMetafileRecords);
    const qint64 parameters = at + 6, parameterBytes = words * 2 - 6;
    QString why = checkWmfBitmap(data, function, parameters, parameterBytes, budget);
    if (why.isEmpty()) why = checkWmfPoints(data, function, parameters, parameterBytes, budget);
    if (why.isEmpty()) why = checkWmfText(data, function, parameters, parameterBytes, budget);
    if (!why.isEmpty()) return QStringLiteral("the record at byte %1: %2").arg(at).arg(why);
    at += words * 2;
  }
  return {};
}

QString checkEmf(const QByteArray& data) {
  const qint64 size = data.size();
  if (size > kMaxMetafileBytes)
    return QStringLiteral("the metafile is larger than %1 bytes").arg(kMaxMetafileBytes);
  if (size < kEmfHeaderBytes || u32(data, 0) != 1 || u32(data, 40) != kEmfSignature)
    return QStringLiteral("the EMF header is cut short or damaged");
  const qint64 headerBytes = u32(data, 4), declaredBytes = u32(data, 48);
  if (headerBytes < kEmfHeaderBytes || headerBytes > size)
    return QStringLiteral("the EMF header claims %1 bytes").arg(headerBytes);
  if (declaredBytes > size)
    return QStringLiteral("the header claims %1 bytes in a file of %2").arg(declaredBytes).arg(size);
  // The description (UTF-16 characters) and the pixel format lie within the
  // header record: the converter reads them where the header says.
  // A description without a length is read up to its terminating zero.
  const qint64 descriptionCharacters = u32(data, 60), descriptionAt = u32(data, 64);
  if (descriptionAt != 0) {
    bool inside = descriptionAt + 2 * std::max<qint64>(descriptionCharacters, 1) <= headerBytes;
    if (inside && descriptionCharacters == 0) {
      inside = false;
      for (qint64 at = descriptionAt; !inside && at + 2 <= headerBytes; at += 2) inside = u16(data, at) == 0;
    }
    if (!inside) return QStringLiteral("the EMF header's description lies outside the header");
  }
  if (headerBytes >= 100) {
    const qint64 formatBytes = u32(data, 88), formatAt = u32(data, 92);
    if (formatBytes > 0 && formatAt + formatBytes > headerBytes)
      return QStringLiteral("the EMF header's pixel format lies outside the header");
  }
  Budget budget;
  qint64 at = 0;
  for (qint64 records = 0; size - at >= 8; ++records) {
    const quint32 type = u32(data, at);
    const qint64 bytes = u32(data, at + 4);
    if (bytes < 8 || bytes % 4 != 0 || bytes > size - at)
      return QStringLiteral("the record at byte %1 claims %2 bytes, of %3 left in the file")
          .arg(at)
          .arg(bytes)
          .arg(size - at);
    if (records >= kMaxMetafileRecords)
      return QStringLiteral("the metafile has more than %1 records").arg(kMaxMetafileRecords);
    QString why = checkEmfBitmap(data, type, at, bytes, budget);
    if (why.isEmpty()) why = checkEmfPoints(data, type, at, bytes, budget);
    if (why.isEmpty()) why = checkEmfText(data, type, at, bytes, budget);
    if (!why.isEmpty()) return QStringLiteral("the record at byte %1: %2").arg(at).arg(why);
    if (type == kEmfEof) break;
    at += bytes;
  }
  return {};
}

QByteArray emfEndingWithEndRecord(const QByteArray& data) {
  qint64 at = 0;
  while (data.size() - at >= 8) {
    if (u32(data, at) == kEmfEof) return data;
    at += u32(data, at + 4);  // checkEmf: at least 8, within the file
  }
  // EMR_EOF without palette entries: type, size, nPalEntries, offPalEntries,
  // nSizeLast.
  QByteArray ended = data.left(at);
  for (const quint32 value : {kEmfEof, 20u, 0u, 16u, 20u}) {
    char bytes[4];
    qToLittleEndian(value, bytes);
    ended.append(bytes, 4);
  }
  return ended;
}

}  // namespace wren
