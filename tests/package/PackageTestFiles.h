// Small file and archive helpers the package tests share.
#pragma once

#include <minizip/unzip.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace package_test {

// One entry of a ZIP archive as its central directory lists it.
struct Entry {
  std::string name;
  unsigned long flag = 0;
  unsigned long method = 0;
};

// An archive that cannot be opened gives an empty list, just as one without entries does.
inline std::vector<Entry> archiveEntries(const QString& archive) {
  std::vector<Entry> entries;
  unzFile zip = unzOpen64(QFile::encodeName(archive).constData());
  if (!zip) return entries;
  for (int status = unzGoToFirstFile(zip); status == UNZ_OK; status = unzGoToNextFile(zip)) {
    unz_file_info64 info{};
    // The zeroed buffer is offered one byte short, so the name ends in a null even when 511 bytes
    // fill it.
    char name[512] = {};
    unzGetCurrentFileInfo64(zip, &info, name, sizeof name - 1, nullptr, 0, nullptr, 0);
    entries.push_back({name, info.flag, info.compression_method});
  }
  unzClose(zip);
  return entries;
}

// A failed ASSERT leaves only this function; the calling test runs on.
inline void writeFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// A file that cannot be opened and an empty file both give an empty array.
inline QByteArray readFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace package_test
