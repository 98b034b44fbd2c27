// Page items as they come and go: what a save stores of an item, the copy of
// an item that cut, copy and paste carry, and the items the add commands
// make.
#pragma once

#include "document/PageItem.h"
#include "package/FolxPackage.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <memory>
#include <optional>

namespace document {

// What a save stores of `item`: its frame (unturned for a quarter turn),
// rotation, and its text as RTF or its picture file.
package::SavedObject savedObject(const PageItem& item);

// A copy of an item that lives apart from it (cut, copy and paste): its
// place and turn, and its content, the text as RTF or the picture file's
// bytes, so that it outlasts the item and its file.
struct ObjectCopy {
  enum class Kind { TextBlock, Picture };
  Kind kind = Kind::TextBlock;
  Rect frame;  // page pixels, as shown (turned)
  int rotation = 0;
  QByteArray rtf;
  QByteArray picture;
  QString pictureSuffix;  // the picture file's, with its dot
};

// The clipboard's type for a copy in the program's own form.
inline constexpr char kObjectMimeType[] = "application/x-quillmark-object";

// `copy` as the bytes the clipboard carries, and back (nullopt for bytes
// that are not a copy).
QByteArray encodeCopy(const ObjectCopy& copy);
std::optional<ObjectCopy> decodeCopy(const QByteArray& bytes);

// The copy of `item` (nullopt for a picture whose file cannot be read).
std::optional<ObjectCopy> copyOf(const PageItem& item);

// A new item from `copy` at `frame` (page pixels, turned as the copy is); a
// picture's file is written into `workFolder` (ending with a separator)
// under a name of its own. Null when the picture cannot be written or read
// back.
std::unique_ptr<PageItem> itemFromCopy(const ObjectCopy& copy, const Rect& frame, const QString& workFolder);

// The size a new picture of width x height pixels is shown at: at most 200
// wide, and 150 high when it is at least as high as wide.
QSize newPictureSize(int width, int height);

// A new picture item as the add-picture command makes it, centred on
// (x, y) of the page. WMF and EMF files (".wmf", ".emf", exact case) are
// converted to PNG first. The item's own copy of the picture goes to
// `workFolder` (ending with a separator) under a name of its own and the
// extension of the file used. Null when the picture cannot be loaded.
std::unique_ptr<PageItem> newPictureItem(const QString& file, int x, int y, const QString& workFolder);
// The same from a picture in memory (a pasted one), kept as a PNG file.
std::unique_ptr<PageItem> newPictureItem(const QImage& picture, int x, int y, const QString& workFolder);

}  // namespace document
