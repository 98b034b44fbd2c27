// Cut, Copy and Paste of the selected object (Ctrl+X, Ctrl+C, Ctrl+V)
// through the system clipboard: a text block with its text and formats, or
// a picture with its picture, in the program's own form (kept apart from
// the view, so that it can be pasted on any page of the same document,
// again and again), together with what other programs take - a picture as
// an image, a text block as HTML, RTF and plain text. A paste of the own
// form lands where the copy was, or a little down and to the right while an
// object of the page already sits exactly there (the copy's original, or an
// earlier paste); an image from elsewhere becomes a picture and text a text
// block, placed as Add Image places its picture. Cut and Paste are steps of
// the edit history; the own form is taken off the clipboard with the
// document (what other programs take stays). Text in an editor keeps the
// editor's own cut, copy and paste, on the same clipboard (the editor takes
// those keys first). Main thread only.
#pragma once

#include "document/PageItems.h"
#include "views/PageObjectView.h"

#include <QMimeData>
#include <QObject>
#include <QPointer>

#include <optional>


class QWidget;

namespace document {
class DocumentController;
}

namespace views {
class PageViews;
}

namespace window {

class EditHistory;
class ObjectEditing;
class WindowActions;

class ObjectClipboard : public QObject {
  Q_OBJECT
 public:
  // How far down and to the right a paste moves off an occupied place.
  static constexpr int kPasteOffset = 10;

  struct Parts {
    document::DocumentController& controller;
    views::PageViews& shown;  // the views of the page shown
    EditHistory& history;
    ObjectEditing& objects;
    WindowActions& actions;  // Cut, Copy and Paste
  };
  ObjectClipboard(const Parts& parts, QObject* parent);

  void cut();
  void copy();
  void paste();
  // The clipboard holds an object in the program's own form.
  bool holdsObject() const;
  // The clipboard holds something Paste takes: the own form, an image or text.
  bool canPaste() const;
  // A selected object Cut and Copy take (Edit mode, not being edited).
  bool hasSelectedObject() const;
  // The own form, if this program put it on the clipboard, taken off it.
  void clear();

 private:
  // The selected object when the clipboard may act on it (Edit mode, not
  // in a text editor), else null.
  views::PageObjectView* selectedObject() const;

  // `copy` of the object `view` shows onto the system clipboard.
  void putOnClipboard(const document::ObjectCopy& copy, const views::PageObjectView& view);
  // The copy in the clipboard's own form, if any.
  std::optional<document::ObjectCopy> clipboardCopy() const;
  void pasteCopy(const document::ObjectCopy& copy);

  Parts parts_;
  // What this program last put on the clipboard (null once replaced).
  QPointer<QMimeData> ours_;
};

}  // namespace window
