/*
 * Converts page items to and from the forms in which they leave a page, and makes new picture
 * items. savedObject() describes an item for a save and still refers to its picture file, while
 * copyOf() reads the content itself into an ObjectCopy. encodeCopy() and decodeCopy() carry that
 * copy as bytes, and itemFromCopy() makes a new item of it. A picture item made here gets a file
 * of its own in the work folder, because the item deletes its file when it is destroyed.
 */
#include "document/PageItems.h"

#include "engines/LibraryLoader.h"
#include "engines/PictureFiles.h"
#include "engines/records.h"
#include "pagemodel/PageObject.h"

#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTextDocument>

#include <algorithm>
#include <limits>

namespace document {

namespace {

// The table cell a text item's text notes (QM_TABLE_CELL_PROPERTY), if any.
std::optional<package::CellNote> cellNote(const PageItem& item) {
  if (!item.text()) return std::nullopt;
  // A document without the property gives an empty list, which the size check then turns into no
  // note.
  const QList<int> cell = item.text()->document()->property(QM_TABLE_CELL_PROPERTY).value<QList<int>>();
  if (cell.size() != 5) return std::nullopt;
  // Values are limited before they are narrowed to 16 bits, so that a large one cannot wrap: 40000
  // becomes 32767 and -7 becomes -1.
  const auto narrow = [](int v) { return static_cast<int16_t>(std::clamp(v, -1, 32767)); };
  return package::CellNote{narrow(cell[0]), narrow(cell[1]), narrow(cell[2]), narrow(cell[3]), narrow(cell[4])};
}

// Takes what follows the last dot, so "a.tar.gz" gives ".gz"; a name without a suffix gives an
// empty string, not a lone dot.
QString suffixOf(const QString& path) {
  const QString suffix = QFileInfo(path).suffix();
  return suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix;
}

}  // namespace

package::SavedObject savedObject(const PageItem& item) {
  package::SavedObject saved;
  Rect frame = item.frame();
  // A quarter turn is shown with width and height swapped, and a second swap about the centre
  // undoes it: 100 x 200 shown at 90 degrees is saved as 200 x 100. At 180 degrees the frame is
  // saved as shown.
  if (item.rotation == 90 || item.rotation == 270) frame = turnedAboutCentre(frame);
  saved.rect = frame;
  saved.rotation = item.rotation;
  if (item.isPicture()) {
    saved.kind = package::SavedObject::Kind::Picture;
    saved.picturePath = item.picturePath();
  } else {
    saved.kind = package::SavedObject::Kind::TextBlock;
    if (item.textLength() > 0) saved.rtf = item.text()->saveRtf();
    // A negative id becomes 0, which stands for no story, and one past the 32-bit range becomes
    // the largest value.
    saved.storyId = static_cast<int32_t>(std::clamp<int64_t>(item.textId, 0, std::numeric_limits<int32_t>::max()));
    saved.cell = cellNote(item);
  }
  return saved;
}

namespace {

// Marks the start of an encoded copy, with the form's version.
constexpr quint32 kCopyMagic = 0x514d4f31;  // "QMO1"

}  // namespace

QByteArray encodeCopy(const ObjectCopy& copy) {
  QByteArray bytes;
  QDataStream out(&bytes, QIODevice::WriteOnly);
  // The fixed stream version keeps the encoding the same under later Qt releases. decodeCopy()
  // sets the same version and must read the fields in the order they are written here.
  out.setVersion(QDataStream::Qt_6_0);
  out << kCopyMagic << static_cast<qint32>(copy.kind == ObjectCopy::Kind::Picture ? 1 : 0)
      << static_cast<qint32>(copy.frame.left) << static_cast<qint32>(copy.frame.top)
      << static_cast<qint32>(copy.frame.right) << static_cast<qint32>(copy.frame.bottom)
      << static_cast<qint32>(copy.rotation) << copy.rtf << copy.picture << copy.pictureSuffix;
  return bytes;
}

std::optional<ObjectCopy> decodeCopy(const QByteArray& bytes) {
  QDataStream in(bytes);
  in.setVersion(QDataStream::Qt_6_0);
  quint32 magic = 0;
  qint32 kind = 0, left = 0, top = 0, right = 0, bottom = 0, rotation = 0;
  ObjectCopy copy;
  in >> magic;
  if (magic != kCopyMagic) return std::nullopt;
  in >> kind >> left >> top >> right >> bottom >> rotation >> copy.rtf >> copy.picture >> copy.pictureSuffix;
  // Bytes that end too early set the stream's status, so a cut-off copy is refused here before its
  // numbers are used.
  if (in.status() != QDataStream::Ok || (kind != 0 && kind != 1)) return std::nullopt;
  if (rotation != 0 && rotation != 90 && rotation != 180 && rotation != 270) return std::nullopt;
  copy.kind = kind == 1 ? ObjectCopy::Kind::Picture : ObjectCopy::Kind::TextBlock;
  copy.frame = Rect{left, top, right, bottom};
  copy.rotation = rotation;
  // Only a plain file suffix names the picture's file.
  const bool plainSuffix = copy.pictureSuffix.isEmpty() ||
                           (copy.pictureSuffix.size() <= 8 && copy.pictureSuffix.startsWith(QLatin1Char('.')) &&
                            std::all_of(copy.pictureSuffix.begin() + 1, copy.pictureSuffix.end(),
                                        [](QChar c) { return c.isLetterOrNumber() && c.unicode() < 128; }));
  // The suffix becomes part of a file name in itemFromCopy(), so it must not carry a path: ".png"
  // passes and "./x" does not. A text may be empty, but a picture without bytes is refused.
  if (!plainSuffix || (copy.kind == ObjectCopy::Kind::Picture && copy.picture.isEmpty())) return std::nullopt;
  return copy;
}

std::optional<ObjectCopy> copyOf(const PageItem& item) {
  ObjectCopy copy;
  copy.frame = item.frame();
  copy.rotation = item.rotation;
  if (item.isTextBlock()) {
    copy.kind = ObjectCopy::Kind::TextBlock;
    copy.rtf = item.text()->saveRtf();
  } else {
    copy.kind = ObjectCopy::Kind::Picture;
    QFile file(item.picturePath());
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    copy.picture = file.readAll();
    copy.pictureSuffix = suffixOf(item.picturePath());
  }
  return copy;
}

std::unique_ptr<PageItem> itemFromCopy(const ObjectCopy& copy, const Rect& frame, const QString& workFolder) {
  std::unique_ptr<PageItem> item;
  if (copy.kind == ObjectCopy::Kind::TextBlock) {
    item = newTextItem(frame);
    if (!copy.rtf.isEmpty()) item->text()->loadRtf(copy.rtf);
  } else {
    const QString path = workFolder + pagemodel::newObjectFileToken() + copy.pictureSuffix;
    QFile file(path);
    const bool written = file.open(QIODevice::WriteOnly) && file.write(copy.picture) == copy.picture.size();
    // Closing writes out what is still buffered, so that the check after it reads the complete
    // file.
    file.close();
    if (!written || !engines::canReadPictureFile(path)) {
      // No item owns the file yet, so nothing else would delete it.
      QFile::remove(path);
      return nullptr;
    }
    item = std::make_unique<PageItem>(path, frame);
  }
  // Turning turns the frame too: it is put back where it belongs.
  if (copy.rotation != 0) item->turnTo(copy.rotation);
  item->setFrame(frame);
  return item;
}

// The longer side decides. 800 x 400 has ratio 2 and gives 200 x 100; 300 x 600 has ratio 0.5 and
// gives 75 x 150. A wide picture under 200 pixels keeps its width, while a small high one is
// enlarged to 150. The height must not be 0, which both newPictureItem() functions check first.
QSize newPictureSize(int width, int height) {
  int w = 200;
  int h = 150;
  if (width < 200) w = width;
  const float ratio = static_cast<float>(width) / static_cast<float>(height);
  if (width > height)
    h = static_cast<int>(static_cast<float>(w) / ratio);
  else
    w = static_cast<int>(150.0f * ratio);
  return QSize(w, h);
}

std::unique_ptr<PageItem> newPictureItem(const QString& file, int x, int y, const QString& workFolder) {
  QString used = file;
  QString temporaryPng;
  if (file.endsWith(QStringLiteral(".wmf")) || file.endsWith(QStringLiteral(".emf"))) {
    const QString png = file + QStringLiteral(".png");
    engines::PictureLibrary* pictures = engines::pictureLibrary();
    // Without the library, or when the conversion fails, `used` stays the original file and QImage
    // tries that one.
    if (pictures && pictures->toPng(file, png)) used = temporaryPng = png;
  }

  const QImage picture(used);
  if (picture.isNull() || picture.height() == 0) {
    if (!temporaryPng.isEmpty()) QFile::remove(temporaryPng);
    return nullptr;
  }
  const QSize size = newPictureSize(picture.width(), picture.height());
  const int left = x - size.width() / 2;
  const int top = y - size.height() / 2;

  // The suffix comes from the file used, so a converted WMF is kept as ".png".
  const QString own = workFolder + pagemodel::newObjectFileToken() + suffixOf(used);
  // QFile::copy() does not overwrite, so a leftover file of this name would make it fail.
  QFile::remove(own);
  const bool copied = QFile::copy(used, own);
  if (!temporaryPng.isEmpty()) QFile::remove(temporaryPng);
  if (!copied) return nullptr;
  return std::make_unique<PageItem>(own, Rect{left, top, left + size.width(), top + size.height()});
}

std::unique_ptr<PageItem> newPictureItem(const QImage& picture, int x, int y, const QString& workFolder) {
  if (picture.isNull() || picture.height() == 0) return nullptr;
  const QSize size = newPictureSize(picture.width(), picture.height());
  const int left = x - size.width() / 2;
  const int top = y - size.height() / 2;
  const QString own = workFolder + pagemodel::newObjectFileToken() + QStringLiteral(".png");
  // The picture is stored at its full size; the computed size goes into the item's frame alone.
  if (!picture.save(own, "PNG")) {
    QFile::remove(own);
    return nullptr;
  }
  return std::make_unique<PageItem>(own, Rect{left, top, left + size.width(), top + size.height()});
}

}  // namespace document
