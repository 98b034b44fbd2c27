// The objects of the shown page as the user works with them: which view is
// current, the View and Edit modes, Add Text, Add Image, Rotate and Remove,
// the selection frame and the more-text tip. The views tell it what happens
// (views::ViewObserver); the input router and the ribbon ask it to act.
//
// The current view is the controller's; the selection frame is the window's.
// Main thread only.
#pragma once

#include "document/PageItem.h"
#include "views/PageObjectView.h"
#include "views/ViewObserver.h"

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QStringList>

class QGraphicsPixmapItem;
class QImage;
class QMimeData;
class QGraphicsView;
class QWidget;

namespace document {
class DocumentController;
}

namespace views {
class PageObjectView;
class PageViews;
class SelectionFrame;
}

namespace window {

class EditHistory;
class PagePicture;
class PageSelection;
class Ribbon;
class TextFormatting;
class WindowPrompts;

class ObjectEditing : public QObject, public views::ViewObserver {
  Q_OBJECT
 public:
  struct Parts {
    document::DocumentController& controller;
    views::PageViews& shown;  // the views of the page shown
    Ribbon& ribbon;
    views::SelectionFrame& selectionFrame;
    PageSelection& selection;
    QGraphicsView& pageView;
    WindowPrompts& prompts;
    TextFormatting& formatting;
    QWidget& window;  // parent of the picture dialog
    EditHistory& history;
    PagePicture& picture;  // where the page lies on the page panel
  };
  // The rotation angles Rotate steps through, shared by all objects.
  static constexpr int kRotations[4] = {0, 90, 180, 270};
  // How far apart, right and down, objects added one after the other land.
  static constexpr int kAddingStep = 20;

  ObjectEditing(const Parts& parts, QObject* parent);

  bool editMode() const { return editMode_; }
  views::PageObjectView* currentView() const;

  // --- Ribbon commands (Add Text, Add Image, Rotate and Remove are steps
  // of the edit history)
  void viewMode();
  void editModeOn();
  // A new text block, or the picture chosen in the picture dialog, at the
  // centre of the visible page area, or kAddingStep down and to the right of
  // the object added last while that one still sits where it was put
  // (wrapping back to the visible page's left or top edge where it would
  // leave it); it becomes the current view, selected. A new text block is
  // being edited, with the keyboard focus: typing goes into it.
  void addText();
  void addImage();
  // A picture from the clipboard (kept as a PNG file), or a text block
  // holding the clipboard's text (see richtext::insertPasted), placed as
  // Add Image places its picture and selected; a step of the edit history
  // named `step`. False when nothing could be added.
  bool addPicture(const QImage& picture, const QString& step);
  bool addTextBlock(const QMimeData& text, const QString& step);
  void rotate();
  void remove();
  void tabChanged();
  // After every reset: Edit mode, the first rotation next, no tip.
  void reset();

  // --- What the input router asks
  // `view` becomes the current view and is selected; the previous one is
  // deselected.
  void makeCurrent(views::PageObjectView* view);
  // A release of the mouse on the page picture at page point `point`: the
  // object there is selected, or with none there nothing stays selected.
  void pageClicked(QPoint point);
  // Nothing selected: the frame hidden, the formatting controls off, no
  // current view, Rotate and Remove off.
  void clearSelection();
  // `view`, just changed by an undo or a redo, current and selected with
  // the selection frame laid out around it.
  void showChanged(views::PageObjectView* view);
  // The view after the current one in the page's stacking order (the first
  // after the last) becomes current.
  void selectNextObject();
  // The current view moved by (dx, dy), its size kept: a step of the edit
  // history, or part of the last one when the move `continues` it (a run
  // of nudges).
  void moveCurrentBy(int dx, int dy, bool continues = false);
  // An arrow key's nudge of the current view by (dx, dy): a run of nudges
  // of one object is one step of the edit history (see EditHistory).
  void nudgeCurrentBy(int dx, int dy);
  // The current text block stops taking text input; it stays selected.
  // False when no text block was being edited.
  bool endTextEditing();

  // The centre of the visible page area in page panel coordinates.
  QPoint visibleCentre() const;
  // The more-text tip (null until first needed).
  QGraphicsPixmapItem* moreTextTip() const { return tip_; }

  // views::ViewObserver
  void viewSelected(views::PageObjectView& view) override;
  void firstResponderChanged(views::TextBlockView& block) override;
  void positionChanging(views::PageObjectView& view) override;
  void moreTextTipNeeded(views::TextBlockView& block, bool needed) override;
  void textInputArriving(views::TextBlockView& block) override;
  void textEdited(views::TextBlockView& block) override;
  void textSelectionChanged(views::TextBlockView& block, int first, int last) override;
  void caretMoved(views::TextBlockView& block) override;

 signals:
  // View asks for page `index` to be shown again, with its thumbnail.
  void pageToShow(int index);

 private:
  void deselectCurrent();
  // The part of the page the page area shows, in page panel coordinates.
  QRect visiblePage() const;
  // Where the centre of the next added object goes.
  QPoint addingSpot() const;
  // `item`, just added at `spot`, kept inside the visible page and noted as
  // the object added last.
  void placeAdded(const document::PageItem& item, QPoint spot);
  // The actions' enabled states follow the selection again.
  void commandsChanged();
  // `item`, just added at `spot` (or null), placed, shown, selected and
  // recorded as the step `step`; false without a view of it.
  bool selectAdded(const document::PageItem* item, QPoint spot, const QString& step);
  void placeTip(views::PageObjectView& view, bool hideIfFits);
  // The more-text tip under `block` when it is current and its text does
  // not fit, else none.
  void showFit(views::TextBlockView& block);
  void hideTip();

  Parts parts_;
  bool editMode_ = true;
  int rotationStep_ = 0;
  QGraphicsPixmapItem* tip_ = nullptr;  // owned by the page panel
  // The object added last: where the visible centre was, the spot it was
  // put at, and its frame then (page panel coordinates).
  struct Added {
    document::ItemId id = 0;
    QPoint centre;
    QPoint spot;
    views::Rect frame;
  } added_;
};

// The picture dialog's filters: all pictures first, then each format the
// picture library reads.
QStringList pictureFileFilters();

}  // namespace window
