// Between the page objects as the page model and the package hold them
// (plain records) and the editable views on the page panel.
#pragma once

#include "package/FolxPackage.h"
#include "pagemodel/PageObject.h"
#include "views/PageObjectView.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

class QGraphicsScene;

namespace document {

// The views of `objects`, in their order, items of `panel`: a text block
// over the object's edit, or a picture view that owns the object's file.
views::ViewList makeViews(pagemodel::PageObjects&& objects, QGraphicsScene* panel);

// What a save stores of `view`: its exportRect, rotation, and its text as
// RTF or its picture file. Views of other kinds give nothing.
std::optional<package::SavedObject> savedObject(const views::PageObjectView& view);

// A copy of a view that lives apart from it (cut, copy and paste): its
// place and turn, and its content, the text as RTF or the picture file's
// bytes, so that it outlasts the view and its file.
struct ObjectCopy {
  enum class Kind { TextBlock, Picture };
  Kind kind = Kind::TextBlock;
  views::Rect frame;  // page panel, as shown (turned)
  int rotation = 0;
  QByteArray rtf;
  QByteArray picture;
  QString pictureSuffix;  // the picture file's, with its dot
};

// The copy of a text block or a picture (nullopt for other kinds, and for
// a picture whose file cannot be read).
std::optional<ObjectCopy> copyOf(const views::PageObjectView& view);

// A new view from `copy` at `frame` (page panel, turned as the copy is),
// hidden and not selected, an item of `panel`; a picture's file is written
// into `workFolder` (ending with a separator) under a name of its own.
// Null when the picture cannot be written or read back.
std::unique_ptr<views::PageObjectView> viewFromCopy(const ObjectCopy& copy, const views::Rect& frame,
                                                    QGraphicsScene* panel, const QString& workFolder);

}  // namespace document
