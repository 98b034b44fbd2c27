/*
 * Writes ZIP archives through minizip and unpacks them under bounds. On the writing side an entry
 * is opened, fed in chunks and closed, and one failure sticks until the archive is closed, so the
 * result of close() covers the whole run. Extraction walks the central directory twice:
 * listEntries first turns names into target paths and checks the declared sizes, then
 * extractArchive inflates entry by entry in the same order. Both passes must see the same
 * sequence, because entries are matched by position. A bound passed during the second pass undoes
 * what was written.
 */
#include "package/ZipArchive.h"

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

namespace package {

namespace {

constexpr int kLanguageEncodingFlag = 1 << 11;  // entry names are UTF-8
// Size of the stack buffers and of the pieces handed to minizip, whose calls take 32-bit lengths;
// it has to stay well within an int.
constexpr int kChunk = 64 * 1024;

QByteArray nativePath(const QString& path) { return QFile::encodeName(path); }

// minizip counts months from 0 while QDate counts from 1, so March is passed as 2. dosDate stays 0
// from the initialisation, which makes minizip use the tmz_date fields.
zip_fileinfo entryInfo(const QDateTime& when) {
  zip_fileinfo info{};
  const QDate day = when.date();
  const QTime time = when.time();
  info.tmz_date.tm_year = static_cast<uInt>(day.year());
  info.tmz_date.tm_mon = static_cast<uInt>(day.month() - 1);
  info.tmz_date.tm_mday = static_cast<uInt>(day.day());
  info.tmz_date.tm_hour = static_cast<uInt>(time.hour());
  info.tmz_date.tm_min = static_cast<uInt>(time.minute());
  info.tmz_date.tm_sec = static_cast<uInt>(time.second());
  return info;
}

}  // namespace

ZipWriter::ZipWriter() = default;

// Acts when close() was not called; close() clears zip_, so the handle is not closed twice.
ZipWriter::~ZipWriter() {
  if (zip_) zipClose(static_cast<zipFile>(zip_), nullptr);
}

// Refuses while an archive is still open, since overwriting zip_ would lose its handle. Clearing
// failed_ lets the same object write another archive after close().
bool ZipWriter::open(const QString& path) {
  if (zip_) return false;
  failed_ = false;
  zip_ = zipOpen64(nativePath(path).constData(), APPEND_STATUS_CREATE);
  return zip_ != nullptr;
}

// The negative window bits ask for raw deflate without a zlib header, which is what ZIP entries
// hold. On failure no entry is open, so callers return without calling closeEntry.
bool ZipWriter::openEntry(const QString& entryName, const QDateTime& when, bool large) {
  const QByteArray name = entryName.toUtf8();
  const zip_fileinfo info = entryInfo(when);
  // Made by MS-DOS (version 2.0), so that Windows tools read the names as
  // their own; bit 11 says they are UTF-8.
  if (zipOpenNewFileInZip4_64(static_cast<zipFile>(zip_), name.constData(), &info, nullptr, 0,
                              nullptr, 0, nullptr, Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0,
                              -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, 0,
                              kLanguageEncodingFlag, large ? 1 : 0) != ZIP_OK) {
    failed_ = true;
    return false;
  }
  return true;
}

// The cast to unsigned loses nothing because both callers pass at most kChunk bytes.
bool ZipWriter::write(const char* data, qint64 size) {
  return zipWriteInFileInZip(static_cast<zipFile>(zip_), data, static_cast<unsigned>(size)) ==
         ZIP_OK;
}

// Closes the entry even after a failed write, so that minizip is not left with an entry open. The
// failure is remembered, and later additions are turned down.
bool ZipWriter::closeEntry(bool ok) {
  if (zipCloseFileInZip(static_cast<zipFile>(zip_)) != ZIP_OK) ok = false;
  if (!ok) failed_ = true;
  return ok;
}

// The source is opened before the entry is started, so an unreadable file adds no entry, yet it
// still makes close() return false.
bool ZipWriter::addFile(const QString& entryName, const QString& filePath) {
  if (!zip_ || failed_) return false;
  QFile source(filePath);
  if (!source.open(QIODevice::ReadOnly)) {
    failed_ = true;
    return false;
  }
  // The plain ZIP size fields have 32 bits, and their top value 0xFFFFFFFF is reserved as the
  // ZIP64 marker, so a file of exactly that size already needs the large form.
  if (!openEntry(entryName, QFileInfo(filePath).lastModified(), source.size() >= 0xFFFFFFFFLL))
    return false;
  std::array<char, kChunk> buffer;
  bool ok = true;
  // A read of 0 is the end of the file and a negative one an error. A file of 150000 bytes goes
  // out as 65536, 65536 and 18928.
  for (;;) {
    const qint64 read = source.read(buffer.data(), kChunk);
    if (read < 0) {
      ok = false;
      break;
    }
    if (read == 0) break;
    if (!write(buffer.data(), read)) {
      ok = false;
      break;
    }
  }
  return closeEntry(ok);
}

bool ZipWriter::addData(const QString& entryName, const QByteArray& data) {
  if (!zip_ || failed_) return false;
  if (!openEntry(entryName, QDateTime::currentDateTime(), false)) return false;
  bool ok = true;
  // Empty data skips the loop and gives an entry of zero bytes.
  for (qsizetype at = 0; ok && at < data.size(); at += kChunk)
    ok = write(data.constData() + at, std::min<qsizetype>(kChunk, data.size() - at));
  return closeEntry(ok);
}

// The handle is given up even when zipClose fails, because minizip frees it either way.
bool ZipWriter::close() {
  if (!zip_) return false;
  const int closed = zipClose(static_cast<zipFile>(zip_), nullptr);
  zip_ = nullptr;
  return closed == ZIP_OK && !failed_;
}

// With folder "/tmp/w", the name "a\.\b.txt" gives "/tmp/w/a/b.txt" and "a\" gives "/tmp/w/a/".
QString entryTargetPath(const QString& folder, const QString& entryName) {
  if (entryName.isEmpty()) return {};
  const QChar first = entryName.front();
  if (first == QLatin1Char('\\') || first == QLatin1Char('/')) return {};  // absolute
  if (entryName.contains(QLatin1Char(':'))) return {};  // drive letters and streams
  static const QRegularExpression separators(QStringLiteral("[\\\\/]"));
  const QStringList parts = entryName.split(separators);
  QStringList kept;
  for (const QString& part : parts) {
    // Refused wherever it stands, even in "a/../b", which would stay inside the folder.
    if (part == QLatin1String("..")) return {};
    if (part.isEmpty() || part == QLatin1String(".")) continue;
    kept << part;
  }
  if (kept.isEmpty()) return {};
  const QString base = QDir::cleanPath(folder);
  const QString target = QDir::cleanPath(base + QLatin1Char('/') + kept.join(QLatin1Char('/')));
  // The slash after the base matters: without it "/tmp/work2" would pass as lying below
  // "/tmp/work".
  if (!target.startsWith(base + QLatin1Char('/'))) return {};
  // cleanPath drops a trailing separator. It is put back because callers tell folders from files
  // by it.
  const QChar last = entryName.back();
  return (last == QLatin1Char('\\') || last == QLatin1Char('/')) ? target + QLatin1Char('/') : target;
}

namespace {

QString megabytes(qint64 bytes) { return QString::number(double(bytes) / (1024.0 * 1024.0), 'f', 1) + QStringLiteral(" MB"); }

// Refused names are listed too, with an empty target, so that an index here stays in step with the
// archive's own order.
struct EntryInfo {
  QString name;        // empty for a name too long to be the entry's
  QString target;      // empty when the name is refused
  qint64 size = 0;     // declared, inflated
  qint64 compressed = 0;
};

// The entries of the central directory, or a reason why the archive is
// over `limits` or cannot be read (`*readable` false then).
std::vector<EntryInfo> listEntries(unzFile zip, const QString& folder, const ExtractLimits& limits,
                                   QString* overLimit, bool* readable) {
  std::vector<EntryInfo> entries;
  qint64 total = 0;
  *readable = true;
  int status = unzGoToFirstFile(zip);
  while (status == UNZ_OK) {
    if (limits.entries > 0 && int(entries.size()) >= limits.entries) {
      *overLimit = QCoreApplication::translate("FolxPackage", "it holds more than %1 files").arg(limits.entries);
      return {};
    }
    unz_file_info64 info{};
    // One byte less than the buffer is offered to minizip, so the zeroed last byte ends the text.
    // Names of up to 1022 bytes are accepted.
    std::array<char, 1024> name{};
    if (unzGetCurrentFileInfo64(zip, &info, name.data(), name.size() - 1, nullptr, 0, nullptr, 0) != UNZ_OK) {
      *readable = false;
      return entries;
    }
    EntryInfo entry;
    // The declared sizes are unsigned 64-bit values; capping them keeps a huge one from turning
    // negative and slipping under the bounds.
    entry.size = qint64(std::min<ZPOS64_T>(info.uncompressed_size, ZPOS64_T(std::numeric_limits<qint64>::max())));
    entry.compressed = qint64(std::min<ZPOS64_T>(info.compressed_size, ZPOS64_T(std::numeric_limits<qint64>::max())));
    if (info.size_filename < name.size() - 1) {  // a name cut short is not the entry's
      const QByteArray raw(name.data());
      entry.name = (info.flag & kLanguageEncodingFlag) ? QString::fromUtf8(raw) : QString::fromLatin1(raw);
      entry.target = entryTargetPath(folder, entry.name);
    }
    // Folders and refused names are left out of the size checks, as no file is written for them.
    if (!entry.target.isEmpty() && !entry.target.endsWith(QLatin1Char('/'))) {
      if (limits.entryBytes > 0 && entry.size > limits.entryBytes) {
        *overLimit = QCoreApplication::translate(
                         "FolxPackage", "its file %1 expands to %2, more than the %3 a file of a package may hold")
                         .arg(entry.name, megabytes(entry.size), megabytes(limits.entryBytes));
        return {};
      }
      // The division drops the remainder: with a ratio of 100 and 1000 compressed bytes, 100999
      // declared bytes pass and 101000 do not. The floor of 1 avoids dividing by zero.
      if (limits.ratio > 0 && entry.size > limits.ratioFloorBytes && entry.size / std::max<qint64>(entry.compressed, 1) > limits.ratio) {
        *overLimit = QCoreApplication::translate(
                         "FolxPackage", "its file %1 expands %2 times, more than the %3 times a file of a package may")
                         .arg(entry.name)
                         .arg(entry.size / std::max<qint64>(entry.compressed, 1))
                         .arg(limits.ratio);
        return {};
      }
      total += entry.size;
      if (limits.totalBytes > 0 && total > limits.totalBytes) {
        *overLimit =
            QCoreApplication::translate("FolxPackage", "its files expand to more than the %1 a package may hold")
                .arg(megabytes(limits.totalBytes));
        return {};
      }
    }
    entries.push_back(std::move(entry));
    status = unzGoToNextFile(zip);
  }
  // Any status other than the end of the list means the directory broke off early; the entries
  // found so far are still returned.
  if (status != UNZ_END_OF_LIST_OF_FILE) *readable = false;
  return entries;
}

// OverLimit makes extractArchive undo everything, while Unreadable stops it and keeps the files
// already finished.
enum class Written { Whole, Unreadable, OverLimit };

// Writes the current entry to `target`, at most `bound` bytes; anything
// else (and no file) when it cannot be read whole, its CRC does not match,
// or it inflates past the bound.
Written extractCurrent(unzFile zip, const QString& target, qint64 bound) {
  if (unzOpenCurrentFile(zip) != UNZ_OK) return Written::Unreadable;
  QFile out(target);
  Written result = out.open(QIODevice::WriteOnly | QIODevice::Truncate) ? Written::Whole : Written::Unreadable;
  std::array<char, kChunk> buffer;
  qint64 inflated = 0;
  while (result == Written::Whole) {
    const int read = unzReadCurrentFile(zip, buffer.data(), kChunk);
    if (read < 0) result = Written::Unreadable;
    if (read <= 0) break;
    inflated += read;
    // Checked before writing, so bytes past the bound do not reach the file. With a bound of
    // 100000 the first 65536 bytes are written, and a second full chunk brings the count to 131072
    // and ends the entry.
    if (inflated > bound) result = Written::OverLimit;
    else if (out.write(buffer.data(), read) != read) result = Written::Unreadable;
  }
  // Reports a CRC mismatch once the whole entry has been read.
  if (unzCloseCurrentFile(zip) != UNZ_OK && result == Written::Whole) result = Written::Unreadable;
  out.close();
  if (result != Written::Whole) QFile::remove(target);
  return result;
}

}  // namespace

ExtractResult extractArchive(const QString& archivePath, const QString& folder, const ExtractLimits& limits) {
  ExtractResult result;
  unzFile zip = unzOpen64(nativePath(archivePath).constData());
  if (!zip) return result;
  result.opened = true;

  bool readable = true;
  const std::vector<EntryInfo> entries = listEntries(zip, folder, limits, &result.overLimit, &readable);
  if (!result.overLimit.isEmpty()) {
    unzClose(zip);
    return result;
  }
  // From here on complete can only be lowered, so a damaged directory keeps it false even if all
  // the listed entries unpack.
  result.complete = readable;
  QDir().mkpath(folder);

  // What was written, to be taken back when the archive turns out over a bound.
  QStringList written;
  QStringList made;
  // Collects the missing folders from the deepest up, prepending each so that parents come before
  // children: for "/w/a/b" with "/w" present, "/w/a" and then "/w/a/b". The list must be taken
  // before mkpath creates them.
  const auto makeFolder = [&](const QString& path) {
    QStringList missing;
    for (QString at = QDir::cleanPath(path); !QFileInfo::exists(at) && at.startsWith(QDir::cleanPath(folder));
         at = QFileInfo(at).path())
      missing.prepend(at);
    QDir().mkpath(path);
    made += missing;
  };
  qint64 left = limits.totalBytes > 0 ? limits.totalBytes : std::numeric_limits<qint64>::max();
  int status = unzGoToFirstFile(zip);
  // The list index and minizip's current entry advance together in the loop header, so that a
  // continue moves both.
  for (size_t k = 0; k < entries.size() && status == UNZ_OK; ++k, status = unzGoToNextFile(zip)) {
    const EntryInfo& entry = entries[k];
    if (entry.target.isEmpty()) {
      ++result.refused;
      continue;
    }
    if (entry.target.endsWith(QLatin1Char('/'))) {
      makeFolder(entry.target);
      continue;
    }
    // An archive may hold files without separate entries for their folders.
    makeFolder(QFileInfo(entry.target).absolutePath());
    // An entry never inflates past what it declared: a header that lies is a bomb.
    const qint64 bound = std::min(entry.size, left);
    const Written outcome = extractCurrent(zip, entry.target, bound);
    if (outcome == Written::OverLimit) {
      result.overLimit = QCoreApplication::translate("FolxPackage", "its file %1 expands past the %2 it declares")
                             .arg(entry.name, megabytes(entry.size));
      break;
    }
    if (outcome == Written::Unreadable) {
      result.complete = false;
      break;
    }
    written << entry.target;
    // Takes off the declared size, which the entry could not exceed. The first pass has checked
    // the sum of these sizes, so the remainder does not fall below zero.
    left -= entry.size;
    ++result.extracted;
  }
  unzClose(zip);
  if (!result.overLimit.isEmpty()) {
    for (const QString& file : written) QFile::remove(file);
    // Runs backwards so that children go before their parents. rmdir removes only empty folders,
    // so one that holds other files stays.
    for (auto it = made.crbegin(); it != made.crend(); ++it) QDir().rmdir(*it);
    result.complete = false;
    result.extracted = 0;
  }
  return result;
}

}  // namespace package
