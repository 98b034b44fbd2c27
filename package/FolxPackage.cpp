/*
 * Unpacks a .folx archive into page folders, checks them, turns their object records into page
 * objects, and on a save stages new page folders and packs them. Opening starts with openPackage,
 * which sets packageFolder_ and pageCount_; loadPageObjects then reads from that folder. A save
 * runs preparePackage, then the writers for each page, then packPackage, which needs all four
 * files of every page. The path methods build on packageFolder_, so they point into whichever
 * package was unpacked or staged last. The helpers at the top convert rectangles between points
 * and pixels and carry picture bytes between files and records.
 */
#include "package/FolxPackage.h"

#include "engines/LibraryLoader.h"
#include "engines/PictureFiles.h"
#include "engines/records.h"
#include "package/ObjectsFile.h"
#include "package/ZipArchive.h"
#include "platform/Folders.h"
#include "platform/ScreenDpi.h"
#include "platform/Text.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSaveFile>
#include <QTextDocument>
#include <QVariant>

#include <array>
#include <cmath>
#include <limits>
#include <map>

namespace package {

namespace {

constexpr int kPointsPerInch = 72;
// The order matters twice: the path methods pick their name by index, and packPackage adds a
// page's files to the archive in this order.
const char* const kPageFiles[] = {"thumbnail.png", "background.pdf", "background.jpg", "objects.dat"};

bool isFile(const QString& path) { return QFileInfo(path).isFile(); }

ObjectLimits objectLimits() { return {QM_MAX_PAGE_OBJECTS, QM_MAX_TABLE_CELLS}; }

// Limits first and casts second, because casting a double outside the int32 range is undefined in
// C++.
int32_t clampToInt32(double value) {
  if (value >= static_cast<double>(std::numeric_limits<int32_t>::max()))
    return std::numeric_limits<int32_t>::max();
  if (value <= static_cast<double>(std::numeric_limits<int32_t>::min()))
    return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);  // truncates toward zero
}

// Pixels to points: trunc(value * 72 / dpi); unchanged at 72 dpi.
int32_t toPoints(int32_t pixels, int dpi) {
  // The second test keeps an unknown resolution from dividing by zero. Truncation loses pixels: 67
  // pixels at 96 dpi are 50.25 points and become 50, which toPixels turns into 66. This is why
  // records carry a pixel frame as well.
  if (dpi == kPointsPerInch || dpi <= 0) return pixels;
  return clampToInt32(static_cast<double>(pixels) * kPointsPerInch / dpi);
}

// Points to pixels: trunc(value * dpi * (1 / 72)); unchanged at 72 dpi.
int32_t toPixels(int32_t points, int dpi) {
  if (dpi == kPointsPerInch || dpi <= 0) return points;
  // Multiplied in 64 bits, since a large point value times the resolution can pass the int32
  // range.
  const long long product = static_cast<long long>(points) * dpi;
  return clampToInt32(static_cast<double>(product) * (1.0 / kPointsPerInch));
}

// Position and size are converted separately and then added, so a box has the same size wherever
// it stands. At 96 dpi, x 2 and width 2 give left 2 and right 4, while converting the right edge
// itself (4 points) would give 5. The sums are made in double so that they cannot wrap before the
// clamp.
platform::Rect readRect(const PointRect& r) {
  const int dpiX = platform::screenDpiX();
  const int dpiY = platform::screenDpiY();
  const int32_t left = toPixels(r.x, dpiX);
  const int32_t top = toPixels(r.y, dpiY);
  return {left, top, clampToInt32(static_cast<double>(left) + toPixels(r.width, dpiX)),
          clampToInt32(static_cast<double>(top) + toPixels(r.height, dpiY))};
}

// The exact rectangle when the record has one: as written at this
// resolution, else scaled to it and rounded; otherwise from the points.
platform::Rect readRect(const ObjectRecord& record) {
  if (!record.pixels) return readRect(record.rect);
  const PixelFrame& f = *record.pixels;
  const int dpiX = platform::screenDpiX();
  const int dpiY = platform::screenDpiY();
  if (f.dpiX == dpiX && f.dpiY == dpiY) return {f.left, f.top, f.right, f.bottom};
  // An edge of 101 stored at 96 dpi and shown at 144 dpi is 151.5 and becomes 152. Each edge is
  // scaled by itself, and the division relies on readFrames having refused resolutions that are
  // not positive.
  const auto scaled = [](int32_t value, int to, int from) {
    return clampToInt32(std::round(static_cast<double>(value) * to / from));
  };
  return {scaled(f.left, dpiX, f.dpiX), scaled(f.top, dpiY, f.dpiY), scaled(f.right, dpiX, f.dpiX),
          scaled(f.bottom, dpiY, f.dpiY)};
}

// The resolution is stored with the edges because readRect needs it to tell whether they can be
// used unchanged.
PixelFrame pixelFrame(const platform::Rect& r) {
  return {r.left, r.top, r.right, r.bottom, static_cast<int16_t>(platform::screenDpiX()),
          static_cast<int16_t>(platform::screenDpiY())};
}

// Stores a width and height taken from the pixel edges before conversion, the counterpart of
// readRect adding the converted size to the converted position.
PointRect writeRect(const platform::Rect& r) {
  const int dpiX = platform::screenDpiX();
  const int dpiY = platform::screenDpiY();
  return {toPoints(r.left, dpiX), toPoints(r.top, dpiY), toPoints(r.right - r.left, dpiX),
          toPoints(r.bottom - r.top, dpiY)};
}

// A file that cannot be opened and an empty file both give an empty array; storedPicture and
// writePageObjects take that as having no picture.
QByteArray readWhole(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeWhole(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  const bool written = file.write(bytes) == bytes.size();
  // Closed before the error is asked for, because closing writes out what is still buffered and a
  // full disk may show only then.
  file.close();
  return written && file.error() == QFileDevice::NoError;
}

// The target is removed first because QFile::rename does not overwrite. After a failed rename the
// source is deleted even if the copy failed too, so the scratch file does not stay behind in
// either case.
bool moveFile(const QString& from, const QString& to) {
  QFile::remove(to);
  if (QFile::rename(from, to)) return true;
  const bool copied = QFile::copy(from, to);
  QFile::remove(from);
  return copied;
}

// A picture as stored, with its own pixels: a PNG, JPEG or GIF file as it
// is (no second compression, no scaling), any other picture (BMP, TIFF,
// metafiles, kept pictures of other kinds) as the PNG of its own size. The
// file itself when it cannot be converted.
QByteArray storedPicture(const SavedObject& object) {
  const QString source = object.picturePath;
  if (source.isEmpty()) return {};
  // Judged from the file's content, so a PNG with a wrong extension is still stored unchanged.
  const QByteArray format = QImageReader::imageFormat(source);
  if (format == "png" || format == "jpeg" || format == "gif") return readWhole(source);

  const QString target = source + QStringLiteral(".png");
  // An older result is removed first, so that finding the file after the conversion shows that
  // this conversion made it.
  QFile::remove(target);
  engines::PictureLibrary* pictures = engines::pictureLibrary();
  QByteArray bytes;
  if (pictures && pictures->toPng(source, target) && isFile(target)) bytes = readWhole(target);
  QFile::remove(target);
  if (bytes.isEmpty()) bytes = readWhole(source);
  return bytes;
}

// A picture record's object: the bytes go to a scratch file beside the
// package folder, then to the work folder under a token of their own and the
// extension of their content. False when the bytes are not a picture Qt can
// show (nothing is left behind then).
bool loadPicture(const ObjectRecord& record, const QString& packageFolder, const QString& workFolder,
                 pagemodel::PageObject& object) {
  const QString token = pagemodel::newObjectFileToken();
  // The package folder has no trailing separator, so the scratch file lands next to it:
  // "folx/Report" and token "abc" give "folx/Reportabc.pic". The real extension can be chosen only
  // once the bytes are on disk to be examined.
  const QString scratch = packageFolder + token + QStringLiteral(".pic");
  if (!writeWhole(scratch, record.content)) {
    QFile::remove(scratch);
    return false;
  }
  engines::PictureLibrary* pictures = engines::pictureLibrary();
  // Without the picture library the extension stays empty, and the picture is refused just as
  // unrecognised bytes are.
  const QString extension = pictures ? pictures->formatExtension(scratch) : QString();
  if (extension.isEmpty()) {
    QFile::remove(scratch);
    return false;
  }
  const QString own = workFolder + token + extension;
  if (!moveFile(scratch, own)) return false;
  // Tested under the final name, and the object is filled in only afterwards, so a refused picture
  // leaves the caller's object unchanged.
  if (!QImageReader(own).canRead()) {
    QFile::remove(own);
    return false;
  }
  object.kind = pagemodel::PageObject::Kind::Picture;
  object.frame = readRect(record);
  object.rotation = record.rotation;
  object.picturePath = own;
  return true;
}

// A text block at `rect` holding the RTF text `rtf` (none when empty).
pagemodel::PageObject textBlock(const platform::Rect& rect, const QByteArray& rtf) {
  pagemodel::PageObject block = pagemodel::newTextBlock(rect);
  if (!rtf.isEmpty()) block.text->loadRtf(rtf);
  return block;
}

}  // namespace

bool resetFolder(const QString& path) {
  // An empty path is refused before anything is deleted; packageFolder_ is empty until a package
  // has been opened or prepared.
  if (path.isEmpty()) return false;
  if (!platform::removeFolder(path)) return false;
  return platform::ensureFolder(path) && QDir(path).isEmpty();
}

FolxPackage::FolxPackage(const QString& workFolder) : workFolder_(platform::withTrailingSlash(workFolder)) {}

QString FolxPackage::documentName(const QString& path) {
  const QString file = QFileInfo(path).fileName();
  // "Report.folx" has 11 characters and gives "Report". A file name of five characters or fewer
  // gives an empty name, which the test below turns down.
  const QString name = file.left(std::max<qsizetype>(file.size() - 5, 0));
  // The name becomes a folder of the work folder and the top of the
  // archive's entry names.
  if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ||
      name.contains(QLatin1Char('\\')))
    return {};
  return name;
}

// Ends with a slash so that the file names can be appended directly; index 0 gives ".../Page 1/".
QString FolxPackage::pageFolder(int pageIndex) const {
  return packageFolder_ + QStringLiteral("/Page ") + QString::number(pageIndex + 1) + QLatin1Char('/');
}
QString FolxPackage::thumbnailPath(int i) const { return pageFolder(i) + QLatin1String(kPageFiles[0]); }
QString FolxPackage::backgroundPdfPath(int i) const { return pageFolder(i) + QLatin1String(kPageFiles[1]); }
QString FolxPackage::backgroundJpegPath(int i) const { return pageFolder(i) + QLatin1String(kPageFiles[2]); }
QString FolxPackage::objectsPath(int i) const { return pageFolder(i) + QLatin1String(kPageFiles[3]); }

int FolxPackage::openPackage(const QString& path, bool& madeOnWindows, QString* why) {
  // Returning 0 is how openPackage reports failure, so each refusal is written as a return of this
  // call.
  const auto refuse = [why](const QString& reason) {
    if (why) *why = reason;
    return 0;
  };
  const QString incomplete = QCoreApplication::translate("FolxPackage", "it is not a complete Quillmark package");
  const QString root = workFolder_ + QStringLiteral("folx/");
  // Holds the root until the top folder's name is known, so a refusal before that point still
  // leaves clearPackageFolder a folder to empty.
  packageFolder_ = root;
  pageCount_ = 0;
  if (!platform::ensureFolder(root)) return refuse(incomplete);

  const QString copy = workFolder_ + QStringLiteral("package.zip");
  QFile::remove(copy);
  QFile::copy(path, copy);
  if (isFile(copy)) {
    const ExtractLimits limits{QM_MAX_PACKAGE_ENTRY_BYTES, QM_MAX_PACKAGE_BYTES, QM_MAX_PACKAGE_ENTRIES,
                               QM_MAX_PACKAGE_RATIO, QM_PACKAGE_RATIO_FLOOR_BYTES};
    const ExtractResult extracted = extractArchive(copy, root, limits);
    QFile::remove(copy);
    // Asked before completeness, so that the caller gets the particular bound that was passed and
    // not the general message.
    if (!extracted.overLimit.isEmpty()) return refuse(extracted.overLimit);
    // An archive that cannot be read whole is not opened.
    if (!extracted.opened || !extracted.complete) return refuse(incomplete);
    documentPath_ = path;
  }

  // The archive's one top folder, whatever the file is called now: a renamed
  // package opens, and its next save writes the name it has then.
  const QStringList tops = QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  if (tops.size() > 1)
    return refuse(
        QCoreApplication::translate("FolxPackage", "it holds %1 top folders where a package has one").arg(tops.size()));
  if (tops.isEmpty()) return refuse(incomplete);
  packageFolder_ = root + tops.front();

  // Counting stops at the first gap: with "Page 1", "Page 2" and "Page 4" the package has two
  // pages.
  int count = 0;
  while (QFileInfo(pageFolder(count)).isDir()) ++count;
  pageCount_ = count;
  for (int i = 0; i < count; ++i)
    if (!isFile(thumbnailPath(i)) || !isFile(backgroundPdfPath(i)) || !isFile(backgroundJpegPath(i)))
      return refuse(incomplete);
  if (count == 0) return refuse(incomplete);
  // What the pages' objects ask for, before any view is made of them.
  for (int i = 0; i < count; ++i) {
    QFile objects(objectsPath(i));
    // A page may lack this file, unlike the three checked above, and then simply has no objects.
    if (!objects.open(QIODevice::ReadOnly)) continue;
    // Only the bound is looked at here and the records are dropped. Damage does not refuse the
    // package, because loadPageObjects can still show the records before it.
    const DecodedObjects decoded = decodeObjects(objects.readAll(), objectLimits());
    if (!decoded.overLimit.isEmpty())
      return refuse(QCoreApplication::translate("FolxPackage", "page %1 %2").arg(i + 1).arg(decoded.overLimit));
  }

  if (count > 0) {
    QFile objects(objectsPath(0));
    if (objects.open(QIODevice::ReadOnly)) {
      // Reads just the start of the file: the magic, the two bytes of the header length and up to
      // 259 bytes of header text.
      const auto header = headerText(objects.read(kObjectsMagicLength + 2 + 259));
      if (header && header->contains("Win")) madeOnWindows = true;
    }
  }
  return count;
}

void FolxPackage::loadPageObjects(int pageIndex, pagemodel::PageObjects& objects) const {
  QFile file(objectsPath(pageIndex));
  if (!file.open(QIODevice::ReadOnly)) return;
  // Uses the same limits as openPackage. A page over a limit comes back with no records, so
  // nothing would be appended for it.
  const DecodedObjects decoded = decodeObjects(file.readAll(), objectLimits());

  // Stories with more than one frame here: their empty frames are kept.
  std::map<int32_t, int> frames;
  for (const ObjectRecord& record : decoded.records)
    if (record.kind == ObjectRecord::Kind::TextBlock && record.storyId != 0) ++frames[record.storyId];

  for (size_t r = 0; r < decoded.records.size(); ++r) {
    const ObjectRecord& record = decoded.records[r];
    // The index is the record's place in the file, not in `objects`. If record 0 is a picture that
    // is left out, record 1 still gets index 1, and all cells of one table share their table's
    // index.
    const auto stamped = [&](pagemodel::PageObject object) {
      object.pageNumber = pageIndex + 1;
      object.objectIndex = static_cast<int64_t>(r);
      objects.push_back(std::move(object));
    };
    switch (record.kind) {
      case ObjectRecord::Kind::Image: {
        pagemodel::PageObject picture;
        if (!loadPicture(record, packageFolder_, workFolder_, picture)) continue;  // that picture only
        stamped(std::move(picture));
        break;
      }
      case ObjectRecord::Kind::TextBlock: {
        // An empty block of story 7 stays when the page has another frame of story 7, since text
        // may flow into it; alone on the page it is dropped.
        const bool storyFrame = record.storyId != 0 && frames[record.storyId] > 1;
        if (record.content.isEmpty() && !storyFrame) continue;  // an empty block alone is not kept
        pagemodel::PageObject block = textBlock(readRect(record), record.content);
        block.rotation = record.rotation;
        block.textId = record.storyId;
        if (const std::optional<CellNote>& c = record.cell)
          block.text->document()->setProperty(
              QM_TABLE_CELL_PROPERTY, QVariant::fromValue(QList<int>{c->table, c->row, c->column, c->rows, c->columns}));
        stamped(std::move(block));
        break;
      }
      case ObjectRecord::Kind::Table: {
        // Only the table's own rectangle is converted from points. Row heights and column widths
        // are added to it as stored, and each cell becomes a separate text block.
        const platform::Rect table = readRect(record.rect);
        int vertical = 0;
        size_t cell = 0;
        for (float rowHeight : record.rowHeights) {
          int horizontal = 0;
          for (float columnWidth : record.columnWidths) {
            const int left = table.left + horizontal;
            const int top = table.top + vertical;
            const platform::Rect box{left, top, left + static_cast<int>(columnWidth),
                                     top + static_cast<int>(rowHeight)};
            // Cells lie row by row, and readTable has made exactly rows times columns of them, so
            // the running index stays in range.
            stamped(textBlock(box, record.cells[cell++]));  // empty cells too
            // The running position is cut to whole pixels at each step, as the box width is, so
            // neighbours meet: two columns of 50.5 start at 0 and 50, each 50 wide.
            horizontal = static_cast<int>(horizontal + columnWidth);
          }
          vertical = static_cast<int>(vertical + rowHeight);
        }
        break;
      }
    }
  }
}

// The folder itself remains, empty, which is the state removePackageFolder needs; call this one
// first.
void FolxPackage::clearPackageFolder() { resetFolder(packageFolder_); }

void FolxPackage::removePackageFolder() {
  if (!packageFolder_.isEmpty()) QDir().rmdir(packageFolder_);
}

bool FolxPackage::preparePackage(const QString& path, int pageCount) {
  documentPath_ = path;
  pageCount_ = pageCount;
  QString folder = workFolder_ + QStringLiteral("folx");
  // The whole staging root is emptied, not just this document's folder, so a package staged under
  // another name does not remain.
  if (QFileInfo::exists(folder) && !resetFolder(folder)) return false;
  platform::ensureFolder(folder);
  const QString name = documentName(path);
  if (name.isEmpty()) return false;
  folder += QLatin1Char('/') + name;
  // Set before the loop below, because pageFolder builds its paths from it.
  packageFolder_ = folder;
  if (QFileInfo::exists(folder) && !resetFolder(folder)) return false;
  platform::ensureFolder(folder);
  // The folder is looked for on disk because the result of creating it was not used; the page
  // folders below are checked the same way.
  if (!QFileInfo(folder).isDir()) return false;
  for (int i = 0; i < pageCount; ++i) {
    QDir().mkpath(pageFolder(i));
    if (!QFileInfo(pageFolder(i)).isDir()) return false;
  }
  return true;
}

bool FolxPackage::saveThumbnail(int pageIndex, const QImage& thumbnail) {
  const QString path = thumbnailPath(pageIndex);
  // Removed first, so a failed save or a null image cannot leave an older thumbnail to be packed
  // as the new one.
  QFile::remove(path);
  return !thumbnail.isNull() && thumbnail.save(path, "PNG") && isFile(path);
}

bool FolxPackage::copyBackgroundPdf(int pageIndex, const QString& source) {
  const QString path = backgroundPdfPath(pageIndex);
  // QFile::copy fails when the target exists, so the old file has to go first.
  QFile::remove(path);
  return QFile::copy(source, path) && isFile(path);
}

bool FolxPackage::copyBackgroundJpeg(int pageIndex, const QString& source) {
  const QString path = backgroundJpegPath(pageIndex);
  QFile::remove(path);
  return QFile::copy(source, path) && isFile(path);
}

bool FolxPackage::writePageObjects(int pageIndex, const std::vector<SavedObject>& objects) {
  std::vector<ObjectRecord> records;
  for (const SavedObject& object : objects) {
    ObjectRecord record;
    record.rect = writeRect(object.rect);
    // Both forms are kept: the points for a record read without its frame, the pixels so that
    // reading at the same resolution returns the exact edges.
    record.pixels = pixelFrame(object.rect);
    record.rotation = static_cast<int16_t>(object.rotation);
    if (object.kind == SavedObject::Kind::Picture) {
      record.kind = ObjectRecord::Kind::Image;
      record.content = storedPicture(object);
      // Only this picture is skipped; the others are still written and the result can still be
      // true.
      if (record.content.isEmpty()) continue;  // no picture to store
    } else {
      record.kind = ObjectRecord::Kind::TextBlock;
      record.content = object.rtf;
      record.storyId = object.storyId;
      record.cell = object.cell;
    }
    records.push_back(std::move(record));
  }
  const QString path = objectsPath(pageIndex);
  QFile::remove(path);
  // A page without objects still gets a file, because packPackage fails when one of the four is
  // absent.
  return writeWhole(path, encodeObjects(records));
}

bool FolxPackage::packPackage(QString* why) {
  // Lies beside the package folder, not inside it: "folx/Report" is packed into "folx/Report.zip".
  const QString archive = packageFolder_ + QStringLiteral(".zip");
  const QString name = QFileInfo(packageFolder_).fileName();
  QFile::remove(archive);

  bool packed = !name.isEmpty() && pageCount_ > 0;
  ZipWriter writer;
  packed = packed && writer.open(archive);
  for (int i = 0; packed && i < pageCount_; ++i)
    for (const char* file : kPageFiles) {
      // Entry names use backslashes while the path on disk uses slashes, for example "Report\Page
      // 1\thumbnail.png".
      const QString entry = name + QStringLiteral("\\Page ") + QString::number(i + 1) +
                            QLatin1Char('\\') + QLatin1String(file);
      if (!writer.addFile(entry, pageFolder(i) + QLatin1String(file))) {
        // The break leaves only the inner loop; clearing this flag is what stops the loop over the
        // pages.
        packed = false;
        break;
      }
    }
  // The close stands first so that it runs even after a failure; the other way round, a false flag
  // would skip it.
  packed = writer.close() && packed;

  // Written beside the destination and renamed over it in one step: the
  // older file stays whole until the new one is complete.
  bool saved = false;
  QString reason;
  if (packed && isFile(archive)) {
    QFile in(archive);
    QSaveFile out(documentPath_);
    if (!in.open(QIODevice::ReadOnly)) {
      reason = in.errorString();
    } else if (!out.open(QIODevice::WriteOnly)) {
      reason = out.errorString();
    } else {
      std::array<char, 64 * 1024> buffer;
      bool copied = true;
      for (;;) {
        const qint64 read = in.read(buffer.data(), buffer.size());
        if (read < 0) {
          copied = false;
          reason = in.errorString();
        }
        // Zero is the end of the file and a negative value an error; both leave the loop, and
        // `copied` tells them apart.
        if (read <= 0) break;
        if (out.write(buffer.data(), read) != read) {
          copied = false;
          reason = out.errorString();
          break;
        }
      }
      if (copied) {
        saved = out.commit();
        if (!saved) reason = out.errorString();
      } else {
        // Drops the temporary file, so the destination is not replaced by a partial copy.
        out.cancelWriting();
      }
    }
  } else {
    reason = QCoreApplication::translate("FolxPackage", "the pages could not be packed");
  }
  QFile::remove(archive);
  // Done after success and failure alike, so the staged pages are gone and a further save has to
  // begin with preparePackage.
  resetFolder(packageFolder_);
  saved = saved && isFile(documentPath_);
  if (!saved && why)
    *why = reason.isEmpty() ? QCoreApplication::translate("FolxPackage", "the package could not be written") : reason;
  return saved;
}

}  // namespace package
