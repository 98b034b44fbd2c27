// Cut, Copy and Paste of the selected object (Ctrl+X, Ctrl+C, Ctrl+V):
// a text block with its text and formats, or a picture with its picture,
// kept apart from the view, so that it can be pasted on any page of the
// same document, again and again. A paste lands where the copy was, or a
// little down and to the right while an object of the page already sits
// exactly there (the copy's original, or an earlier paste). Cut and Paste
// are steps of the edit history; the copy is forgotten with the document.
// Text in an editor keeps the editor's own cut, copy and paste (the editor
// takes those keys first). Main thread only.
#pragma once

#include "document/PageItems.h"
#include "views/PageObjectView.h"

#include <QObject>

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
    QWidget& window;  // the shortcuts' window
  };
  ObjectClipboard(const Parts& parts, QObject* parent);

  void cut();
  void copy();
  void paste();
  bool holdsObject() const { return copy_.has_value(); }
  void clear() { copy_.reset(); }

 private:
  // The selected object when the clipboard may act on it (Edit mode, not
  // in a text editor), else null.
  views::PageObjectView* selectedObject() const;

  Parts parts_;
  std::optional<document::ObjectCopy> copy_;
};

}  // namespace window
