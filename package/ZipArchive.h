// The ZIP layer of the package: a writer that stores files deflated under
// backslash-separated, UTF-8 entry names (general-purpose flag bit 11 set on
// every entry), and an extractor that never writes outside its target
// folder. Built on minizip from zlib. Any thread; one archive per object.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <memory>

namespace package {

class ZipWriter {
 public:
  ZipWriter();
  ~ZipWriter();  // closes an archive still open (its result is lost)
  ZipWriter(const ZipWriter&) = delete;
  ZipWriter& operator=(const ZipWriter&) = delete;

  // Creates (or truncates) the archive at `path`.
  bool open(const QString& path);
  // Adds the file at `filePath` as entry `entryName` (method 8, flag bit 11).
  // False when the file cannot be read or the entry cannot be written.
  bool addFile(const QString& entryName, const QString& filePath);
  // Adds `data`, made in memory, as entry `entryName` (method 8, flag bit 11),
  // dated now.
  bool addData(const QString& entryName, const QByteArray& data);
  // Writes the central directory. False when anything written so far failed.
  bool close();

 private:
  // Starts entry `entryName` dated `when`; `large` asks for ZIP64 sizes.
  bool openEntry(const QString& entryName, const QDateTime& when, bool large);
  // Closes the open entry; false (and the archive marked failed) when that
  // fails or `ok`, what writing it gave, is false.
  bool closeEntry(bool ok);
  bool write(const char* data, qint64 size);

  void* zip_ = nullptr;
  bool failed_ = false;
};

// What an archive may unpack to; 0 for no bound.
struct ExtractLimits {
  qint64 entryBytes = 0;  // one entry, as declared and as inflated
  qint64 totalBytes = 0;  // all entries together
  int entries = 0;        // entries in the central directory
  // An entry larger than `ratioFloorBytes` expands at most `ratio` times
  // its compressed size.
  int ratio = 0;
  qint64 ratioFloorBytes = 0;
};

struct ExtractResult {
  bool opened = false;   // the archive could be opened as a ZIP file
  bool complete = false; // every entry was read whole with a matching CRC
  int extracted = 0;     // files written
  int refused = 0;       // entries whose names would leave the folder
  // Why the archive was refused as a whole (a bound it passes, named), or
  // empty. Nothing of it is left on disk then.
  QString overLimit;
};

// Extracts every entry of `archivePath` below `folder`, creating the
// sub-folders its backslash- (or slash-) separated names give. An entry
// whose name is absolute, has a drive letter or a ".." component is refused
// and skipped. The sizes every entry declares are checked against `limits`
// before anything is written, and the bytes inflated while writing, which
// must also stay within what the entry declared: an archive over a bound is
// refused whole, with every file it wrote removed. Otherwise extraction
// stops at the first entry that cannot be read; the file it was writing is
// removed.
ExtractResult extractArchive(const QString& archivePath, const QString& folder, const ExtractLimits& limits = {});

// The path below `folder` where the entry `entryName` belongs, or an empty
// text when the name is refused (see extractArchive). A name ending with a
// separator names a folder.
QString entryTargetPath(const QString& folder, const QString& entryName);

}  // namespace package
