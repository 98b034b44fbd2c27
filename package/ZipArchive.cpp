#include "package/ZipArchive.h"

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <array>

namespace package {

namespace {

constexpr int kLanguageEncodingFlag = 1 << 11;  // entry names are UTF-8
constexpr int kChunk = 64 * 1024;

QByteArray nativePath(const QString& path) { return QFile::encodeName(path); }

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

ZipWriter::~ZipWriter() {
  if (zip_) zipClose(static_cast<zipFile>(zip_), nullptr);
}

bool ZipWriter::open(const QString& path) {
  if (zip_) return false;
  failed_ = false;
  zip_ = zipOpen64(nativePath(path).constData(), APPEND_STATUS_CREATE);
  return zip_ != nullptr;
}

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

bool ZipWriter::write(const char* data, qint64 size) {
  return zipWriteInFileInZip(static_cast<zipFile>(zip_), data, static_cast<unsigned>(size)) ==
         ZIP_OK;
}

bool ZipWriter::closeEntry(bool ok) {
  if (zipCloseFileInZip(static_cast<zipFile>(zip_)) != ZIP_OK) ok = false;
  if (!ok) failed_ = true;
  return ok;
}

bool ZipWriter::addFile(const QString& entryName, const QString& filePath) {
  if (!zip_ || failed_) return false;
  QFile source(filePath);
  if (!source.open(QIODevice::ReadOnly)) {
    failed_ = true;
    return false;
  }
  if (!openEntry(entryName, QFileInfo(filePath).lastModified(), source.size() >= 0xFFFFFFFFLL))
    return false;
  std::array<char, kChunk> buffer;
  bool ok = true;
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
  for (qsizetype at = 0; ok && at < data.size(); at += kChunk)
    ok = write(data.constData() + at, std::min<qsizetype>(kChunk, data.size() - at));
  return closeEntry(ok);
}

bool ZipWriter::close() {
  if (!zip_) return false;
  const int closed = zipClose(static_cast<zipFile>(zip_), nullptr);
  zip_ = nullptr;
  return closed == ZIP_OK && !failed_;
}

QString entryTargetPath(const QString& folder, const QString& entryName) {
  if (entryName.isEmpty()) return {};
  const QChar first = entryName.front();
  if (first == QLatin1Char('\\') || first == QLatin1Char('/')) return {};  // absolute
  if (entryName.contains(QLatin1Char(':'))) return {};  // drive letters and streams
  static const QRegularExpression separators(QStringLiteral("[\\\\/]"));
  const QStringList parts = entryName.split(separators);
  QStringList kept;
  for (const QString& part : parts) {
    if (part == QLatin1String("..")) return {};
    if (part.isEmpty() || part == QLatin1String(".")) continue;
    kept << part;
  }
  if (kept.isEmpty()) return {};
  const QString base = QDir::cleanPath(folder);
  const QString target = QDir::cleanPath(base + QLatin1Char('/') + kept.join(QLatin1Char('/')));
  if (!target.startsWith(base + QLatin1Char('/'))) return {};
  const QChar last = entryName.back();
  return (last == QLatin1Char('\\') || last == QLatin1Char('/')) ? target + QLatin1Char('/') : target;
}

namespace {

// Writes the current entry to `target`; false (and no file) when it cannot
// be read whole or its CRC does not match.
bool extractCurrent(unzFile zip, const QString& target) {
  if (unzOpenCurrentFile(zip) != UNZ_OK) return false;
  QFile out(target);
  bool ok = out.open(QIODevice::WriteOnly | QIODevice::Truncate);
  std::array<char, kChunk> buffer;
  while (ok) {
    const int read = unzReadCurrentFile(zip, buffer.data(), kChunk);
    if (read < 0) ok = false;
    if (read <= 0) break;
    if (out.write(buffer.data(), read) != read) ok = false;
  }
  // Reports a CRC mismatch once the whole entry has been read.
  if (unzCloseCurrentFile(zip) != UNZ_OK) ok = false;
  out.close();
  if (!ok) QFile::remove(target);
  return ok;
}

}  // namespace

ExtractResult extractArchive(const QString& archivePath, const QString& folder) {
  ExtractResult result;
  unzFile zip = unzOpen64(nativePath(archivePath).constData());
  if (!zip) return result;
  result.opened = true;
  result.complete = true;
  QDir().mkpath(folder);

  int status = unzGoToFirstFile(zip);
  while (status == UNZ_OK) {
    unz_file_info64 info{};
    std::array<char, 1024> name{};
    if (unzGetCurrentFileInfo64(zip, &info, name.data(), name.size() - 1, nullptr, 0, nullptr, 0) !=
        UNZ_OK) {
      result.complete = false;
      break;
    }
    if (info.size_filename >= name.size() - 1) {  // a name cut short is not the entry's
      ++result.refused;
      status = unzGoToNextFile(zip);
      continue;
    }
    const QByteArray raw(name.data());
    const QString entryName =
        (info.flag & kLanguageEncodingFlag) ? QString::fromUtf8(raw) : QString::fromLatin1(raw);
    const QString target = entryTargetPath(folder, entryName);
    if (target.isEmpty()) {
      ++result.refused;
    } else if (target.endsWith(QLatin1Char('/'))) {
      QDir().mkpath(target);
    } else {
      QDir().mkpath(QFileInfo(target).absolutePath());
      if (!extractCurrent(zip, target)) {
        result.complete = false;
        break;
      }
      ++result.extracted;
    }
    status = unzGoToNextFile(zip);
  }
  if (status != UNZ_OK && status != UNZ_END_OF_LIST_OF_FILE) result.complete = false;
  unzClose(zip);
  return result;
}

}  // namespace package
