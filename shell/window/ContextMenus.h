// The context menus of the page area and of the thumbnail list. A right
// click (or the menu key) on an object selects it and offers Cut, Copy,
// Paste, Remove, Rotate, Bring Forward and Send Backward; on the page
// without an object, Paste; on a thumbnail, which it selects, Insert Page,
// Delete Page, Move Up and Move Down. Each entry runs the window's own
// command and is enabled as that command is. A text block being edited
// keeps its editor's own menu. Main thread only.
#pragma once

#include <QMenu>
#include <QObject>
#include <QPoint>
#include <QPointer>

class QGraphicsView;
class QListView;

namespace document {
class DocumentController;
}

namespace views {
class PageViews;
}

namespace window {

class EditHistory;
class ObjectEditing;
class PageCommands;
class PageSelection;
class Ribbon;

class ContextMenus : public QObject {
  Q_OBJECT
 public:
  struct Parts {
    document::DocumentController& controller;
    views::PageViews& shown;
    QGraphicsView& pageView;
    QListView& thumbnails;
    PageSelection& selection;
    ObjectEditing& objects;
    PageCommands& pages;
    EditHistory& history;
    Ribbon& ribbon;
  };
  ContextMenus(const Parts& parts, QObject* parent);

  // The menu shown last, while it shows (null otherwise).
  QMenu* shownMenu() const { return menu_; }
  // The current object one place up (Bring Forward) or down (Send
  // Backward) its page's stacking order: a step of the edit history.
  void bringForward() { restack(+1); }
  void sendBackward() { restack(-1); }
  // Where the current object can go: up and down its page's stacking order
  // (both false without a selected object).
  struct StackRoom {
    bool forward = false;
    bool backward = false;
  };
  StackRoom stackRoom() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The menus at `global`, for a press at viewport position `at`.
  bool pageMenu(QPoint at, QPoint global);
  bool thumbnailMenu(QPoint at, QPoint global);
  void restack(int by);
  void show(QMenu* menu, QPoint global);

  Parts parts_;
  QPointer<QMenu> menu_;
};

}  // namespace window
