/*
 * Carries out the commands on the objects of the shown page: switching modes, adding, selecting,
 * moving, rotating and removing, and the tip that marks text too long for its block. Commands
 * arrive from the ribbon's actions and from other window code, and the views report clicks, focus
 * and typing through the methods in the later part. Four things have to agree after each change of
 * selection: the current view in the selection, the view's selected flag, the selection frame with
 * its handles, and the state of the ribbon's commands. A change to the document first calls
 * history.prepare, which closes typing under way as a step, then makes the change and records its
 * own step.
 */
#include "shell/window/ObjectEditing.h"

#include "shell/window/PageSelection.h"

#include "document/DocumentController.h"
#include "document/EditSteps.h"
#include "shell/window/EditHistory.h"
#include "shell/window/PagePicture.h"
#include "shell/window/PageLayout.h"
#include "shell/window/Ribbon.h"
#include "shell/window/WindowActions.h"
#include "shell/window/TextFormatting.h"
#include "shell/window/WindowPrompts.h"
#include "views/PageViews.h"
#include "views/PictureView.h"
#include "views/SelectionFrame.h"
#include "views/SkinPictures.h"
#include "views/TextBlockView.h"
#include "platform/richtext/PastedText.h"

#include <QCoreApplication>
#include <QGraphicsPixmapItem>
#include <QImage>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QStandardPaths>
#include <QAction>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace window {

// Builds one filter for each kind of picture, with a filter of all patterns in front. The TIFF
// entry, for example, ends in (*.tiff *.tif *.TIFF *.TIF).
QStringList pictureFileFilters() {
  // Every format the picture library reads, by the extensions its files go
  // by; the dialog matches patterns case-sensitively, so each comes in both
  // cases.
  static const struct {
    // Kept untranslated, because the table is built once; the translation is looked up on each
    // call and so follows the language in use.
    const char* name;
    QStringList extensions;
  } kinds[] = {
      {QT_TRANSLATE_NOOP("window::ObjectEditing", "Joint Photographic Experts Group"), {"jpg", "jpeg", "jpe"}},
      {QT_TRANSLATE_NOOP("window::ObjectEditing", "Portable Network Graphic"), {"png"}},
      {QT_TRANSLATE_NOOP("window::ObjectEditing", "Graphics Interchange Format"), {"gif"}},
      {QT_TRANSLATE_NOOP("window::ObjectEditing", "Tagged Image File Format"), {"tiff", "tif"}},
      {QT_TRANSLATE_NOOP("window::ObjectEditing", "Bitmaps"), {"bmp"}},
      {QT_TRANSLATE_NOOP("window::ObjectEditing", "Truevision Targa"), {"tga"}},
      {QT_TRANSLATE_NOOP("window::ObjectEditing", "Icons"), {"ico"}},
      {QT_TRANSLATE_NOOP("window::ObjectEditing", "Enhanced Metafiles"), {"emf"}},
      {QT_TRANSLATE_NOOP("window::ObjectEditing", "Metafiles"), {"wmf"}},
  };
  const auto patterns = [](const QStringList& extensions) {
    QStringList list;
    for (const QString& extension : extensions) list << QStringLiteral("*.") + extension;
    for (const QString& extension : extensions) list << QStringLiteral("*.") + extension.toUpper();
    return list;
  };
  QStringList all;
  QStringList filters;
  for (const auto& kind : kinds) {
    const QStringList own = patterns(kind.extensions);
    all << own;
    filters << QStringLiteral("%1 (%2)").arg(QCoreApplication::translate("window::ObjectEditing", kind.name),
                                              own.join(QLatin1Char(' ')));
  }
  // Comes after the loop, since the list of all patterns is complete only then, and goes to the
  // front so that it is the first filter offered.
  filters.prepend(QCoreApplication::translate("window::ObjectEditing", "All (%1)").arg(all.join(QLatin1Char(' '))));
  return filters;
}

namespace {

// Above every view and the selection frame.
constexpr double kTipZ = 2e6;

}  // namespace

ObjectEditing::ObjectEditing(const Parts& parts, QObject* parent) : QObject(parent), parts_(parts) {
  Ribbon& ribbon = parts_.ribbon;
  const WindowActions& actions = ribbon.actions();
  connect(actions.viewMode, &QAction::triggered, this, &ObjectEditing::viewMode);
  connect(actions.editMode, &QAction::triggered, this, &ObjectEditing::editModeOn);
  connect(actions.addText, &QAction::triggered, this, &ObjectEditing::addText);
  connect(actions.addImage, &QAction::triggered, this, &ObjectEditing::addImage);
  connect(actions.rotate, &QAction::triggered, this, &ObjectEditing::rotate);
  connect(actions.remove, &QAction::triggered, this, &ObjectEditing::remove);
  // Remove and Delete are two actions with one effect, so both lead to the same slot.
  connect(actions.deleteObject, &QAction::triggered, this, &ObjectEditing::remove);
  // Rotate and Remove follow the current view when the page shown changes
  // or the view goes (after the selection has forgotten it).
  const auto follow = [this] { commandsChanged(); };
  connect(&parts_.shown, &views::PageViews::pageShowing, this, follow);
  connect(&parts_.shown, &views::PageViews::viewLeaving, this, follow);
  connect(&parts_.shown, &views::PageViews::viewsDropping, this, follow);
}

// Null when nothing is current, which callers have to check. It is read from the selection each
// time, so no second pointer here can go stale.
views::PageObjectView* ObjectEditing::currentView() const { return parts_.selection.current(); }

// Clears only the selected flag: the view stays current in the selection, and the handles are left
// to the caller. Use clearSelection to let go of the view altogether.
void ObjectEditing::deselectCurrent() {
  if (views::PageObjectView* view = currentView(); view && view->selected) views::setSelected(view, false);
  commandsChanged();
}

void ObjectEditing::commandsChanged() { parts_.ribbon.actions().refresh(); }

// Back to the starting state, with Edit mode on. As rotate advances the counter before using it,
// the next rotation takes kRotations[1]. The selection is not touched here.
void ObjectEditing::reset() {
  rotationStep_ = 0;
  hideTip();
  editMode_ = true;
}

// --- Modes ------------------------------------------------------------------

void ObjectEditing::viewMode() {
  parts_.formatting.disableAll();
  if (views::PageObjectView* view = currentView(); view && view->selected) {
    // The handles go first, while the frame's view is still the current one; then the flag, and
    // last the selection's pointer.
    parts_.selectionFrame.showHandles(false);
    views::setSelected(view, false);
    parts_.selection.setCurrent(nullptr);
  }
  // Set before commandsChanged, so that the refresh happens with the new mode in place.
  editMode_ = false;
  commandsChanged();
  // Pages the user built show their objects in their thumbnails now.
  const int current = parts_.controller.refreshBlankThumbnails();
  // The page to show is the one the thumbnail refresh returned.
  emit pageToShow(current);
}

// Entering Edit mode also drops a selected object, so both modes begin without one. Formatting is
// told after the mode is set and before the commands are refreshed.
void ObjectEditing::editModeOn() {
  if (views::PageObjectView* view = currentView(); view && view->selected) {
    parts_.selectionFrame.showHandles(false);
    views::setSelected(view, false);
    parts_.selection.setCurrent(nullptr);
  }
  editMode_ = true;
  parts_.formatting.editModeEntered();
  commandsChanged();
}

void ObjectEditing::tabChanged() { deselectCurrent(); }

// --- Objects ------------------------------------------------------------------

QPoint ObjectEditing::visibleCentre() const {
  // The middle of the viewport in scene coordinates, cut to whole numbers: 400.9 becomes 400.
  // Whole numbers also let addingSpot compare two centres for equality.
  const QWidget* viewport = parts_.pageView.viewport();
  const QPointF centre = parts_.pageView.mapToScene(QPoint(viewport->width() / 2, viewport->height() / 2));
  return QPoint(static_cast<int>(std::trunc(centre.x())), static_cast<int>(std::trunc(centre.y())));
}

// The part of the page now in view, in scene coordinates. Without a page picture its rectangle is
// empty, and the whole viewport stands in for it.
QRect ObjectEditing::visiblePage() const {
  const QRect viewport = parts_.pageView.mapToScene(parts_.pageView.viewport()->rect()).boundingRect().toRect();
  const QRect page = parts_.picture.rect().toRect();
  return page.isEmpty() ? viewport : viewport.intersected(page);
}

// Gives the scene point for the next added object. Repeated adding makes a staircase: the first
// object goes to the centre, the second one kAddingStep from it, the third two. Scrolling, or
// moving or removing the last object, breaks one of the tests below and starts again at the
// centre.
QPoint ObjectEditing::addingSpot() const {
  const QPoint centre = visibleCentre();
  const views::PageObjectView* last = added_.id ? parts_.shown.viewById(added_.id) : nullptr;
  // The object added last still sits where it was put: the next one goes
  // down and to the right of it.
  if (last && added_.centre == centre && last->frame() == added_.frame)
    return added_.spot + QPoint(kAddingStep, kAddingStep);
  return centre;
}

// Settles where a new item sits and remembers it for addingSpot. Callers run it before they reveal
// the item's view.
void ObjectEditing::placeAdded(const document::PageItem& item, QPoint spot) {
  views::Rect frame = views::onPanel(item.frame());
  const QRect visible = visiblePage();
  // Leaving the visible page at the right or the bottom, it wraps back to
  // its left or top edge.
  int dx = 0;
  int dy = 0;
  // QRect::right() is one less than the edge, hence the + 1: in a visible page from 0 to 800 a
  // frame ending at 800 stays and one ending at 801 wraps. A frame from 750 to 850 gets dx = -750
  // and lands at 0 to 100. A frame wider than the visible page is not moved sideways; height is
  // treated the same way, on its own.
  if (frame.right > visible.right() + 1 && frame.width() <= visible.width()) dx = visible.left() - frame.left;
  if (frame.bottom > visible.bottom() + 1 && frame.height() <= visible.height()) dy = visible.top() - frame.top;
  if (dx != 0 || dy != 0) {
    frame = views::Rect{frame.left + dx, frame.top + dy, frame.right + dx, frame.bottom + dy};
    parts_.controller.placeItem(item.id(), views::offPanel(frame), item.rotation);
    // The spot wraps along with the frame, so that the next object steps on from the new place and
    // not from the old one.
    spot += QPoint(dx, dy);
  }
  // Stores the final frame, after any wrap, because addingSpot compares it with the view's frame
  // to see whether the object was moved since.
  added_ = {item.id(), visibleCentre(), spot, frame};
}

void ObjectEditing::addText() {
  if (!editMode_) return;
  // Before the item is added, so that typing in another block becomes an earlier step than this
  // one.
  parts_.history.prepare();
  deselectCurrent();
  // The spot is in scene coordinates; the controller takes page coordinates, so kPageMargin is
  // subtracted for it, while placeAdded gets the spot as it is.
  const QPoint spot = addingSpot();
  const document::PageItem* item =
      parts_.controller.addTextItem(spot.x() - document::kPageMargin, spot.y() - document::kPageMargin);
  if (item) placeAdded(*item, spot);
  views::PageObjectView* view = item ? parts_.shown.reveal(item->id()) : nullptr;
  views::TextBlockView* block = view ? view->asTextBlock() : nullptr;
  if (!block) return;
  views::setSelected(block, true);
  parts_.selectionFrame.attach(block);
  parts_.selectionFrame.showHandles(true);
  parts_.selection.setCurrent(block);
  commandsChanged();
  // Recorded before editing begins, so that adding the block and the typing that follows are
  // separate steps.
  parts_.history.record(new document::ObjectStep(parts_.controller, tr("Add Text"),
                                                 document::ObjectStep::Change::Add, block->id()));
  // The new block takes what is typed next.
  parts_.pageView.setFocus(Qt::OtherFocusReason);
  block->beginEditing();
}

void ObjectEditing::addImage() {
  if (!editMode_) return;
  const FileQuestion question{tr("Open file"),
                              QStandardPaths::writableLocation(QStandardPaths::PicturesLocation), {},
                              pictureFileFilters()};
  // Asked before anything changes: a cancelled dialog leaves the typing session and the selection
  // as they were.
  const QString path = parts_.prompts.openFile(&parts_.window, question);
  if (path.isEmpty()) return;
  parts_.history.prepare();
  deselectCurrent();
  parts_.selectionFrame.showHandles(false);
  const QPoint spot = addingSpot();
  const document::PageItem* item = parts_.controller.addPictureItem(path, spot.x() - document::kPageMargin,
                                                                    spot.y() - document::kPageMargin);
  if (item) placeAdded(*item, spot);
  views::PageObjectView* picture = item ? parts_.shown.reveal(item->id()) : nullptr;
  // Covers both an item that could not be made and a view that could not be revealed. No step is
  // recorded, and the earlier selection has already been dropped.
  if (!picture) {
    parts_.prompts.warn(&parts_.window, tr("Add Image"),
                        tr("Cannot read a picture from %1.").arg(path));
    return;
  }
  views::setSelected(picture, true);
  parts_.selectionFrame.attach(picture);
  parts_.selectionFrame.showHandles(true);
  parts_.shown.refreshTextBlocks();
  parts_.selection.setCurrent(picture);
  commandsChanged();
  parts_.history.record(new document::ObjectStep(parts_.controller, tr("Add Image"),
                                                 document::ObjectStep::Change::Add, picture->id()));
}

// The common end of addPicture and addTextBlock: places the item, reveals and selects its view and
// records the Add step under the name given. The caller has already prepared the history and
// deselected the old view. A null item or a missing view gives false and no step.
bool ObjectEditing::selectAdded(const document::PageItem* item, QPoint spot, const QString& step) {
  if (item) placeAdded(*item, spot);
  views::PageObjectView* view = item ? parts_.shown.reveal(item->id()) : nullptr;
  if (!view) return false;
  views::setSelected(view, true);
  parts_.selectionFrame.attach(view);
  parts_.selectionFrame.showHandles(true);
  parts_.shown.refreshTextBlocks();
  parts_.selection.setCurrent(view);
  commandsChanged();
  parts_.history.record(
      new document::ObjectStep(parts_.controller, step, document::ObjectStep::Change::Add, view->id()));
  return true;
}

// False tells the caller that nothing was added, which lets ObjectClipboard::paste try the
// clipboard's text instead. The checks come before any change, so a refused picture leaves the
// selection alone.
bool ObjectEditing::addPicture(const QImage& picture, const QString& step) {
  if (!editMode_ || picture.isNull()) return false;
  parts_.history.prepare();
  deselectCurrent();
  parts_.selectionFrame.showHandles(false);
  const QPoint spot = addingSpot();
  const document::PageItem* item = parts_.controller.addPictureItem(picture, spot.x() - document::kPageMargin,
                                                                    spot.y() - document::kPageMargin);
  return selectAdded(item, spot, step);
}

bool ObjectEditing::addTextBlock(const QMimeData& text, const QString& step) {
  if (!editMode_ || !richtext::holdsText(text)) return false;
  parts_.history.prepare();
  deselectCurrent();
  parts_.selectionFrame.showHandles(false);
  const QPoint spot = addingSpot();
  document::PageItem* item =
      parts_.controller.addTextItem(spot.x() - document::kPageMargin, spot.y() - document::kPageMargin);
  // The text goes in before the Add step is recorded, so block and text are one step and not an
  // addition followed by an edit. The selection is collapsed so that nothing in the new block is
  // left marked. Unlike addText, this does not start editing.
  if (item) {
    QTextCursor cursor(item->text()->document());
    richtext::insertPasted(cursor, text);
    item->text()->collapseSelection();
  }
  return selectAdded(item, spot, step);
}

void ObjectEditing::rotate() {
  views::PageObjectView* view = currentView();
  if (!view) return;
  parts_.history.prepare();
  // Taken before the view turns, as the step needs the placement on both sides of the change.
  const document::Placement before = document::placementOf(view->item());
  // Runs through the four entries in turn: after 3 comes (3 + 1) % 4 = 0.
  rotationStep_ = (rotationStep_ + 1) % 4;
  view->rotate(kRotations[rotationStep_]);
  parts_.selectionFrame.layout();
  // Passing true hides the tip when the text fits; a rotation other than 0 hides it in any case.
  if (view->isTextBlock()) placeTip(*view, true);
  parts_.history.record(new document::PlacementStep(parts_.controller, tr("Rotate"), view->id(), before,
                                                    document::placementOf(view->item())));
}

void ObjectEditing::remove() {
  views::PageObjectView* view = currentView();
  if (!view) return;
  parts_.history.prepare();
  // The step takes the view off its page and keeps it for an undo.
  parts_.history.record(new document::ObjectStep(parts_.controller, tr("Remove"),
                                                 document::ObjectStep::Change::Remove, view->id()));
}

// --- Selection ------------------------------------------------------------------

void ObjectEditing::makeCurrent(views::PageObjectView* view) {
  // Hands the selection from the old view to this one. The new view becomes current before it is
  // flagged as selected, so a viewSelected call for it finds it already current. The selection
  // frame is not attached here; showChanged does that.
  if (!view) return;
  views::PageObjectView* current = currentView();
  if (current && current != view) {
    parts_.selectionFrame.showHandles(false);
    views::setSelected(current, false);
  }
  parts_.selection.setCurrent(view);
  if (!view->selected) views::setSelected(view, true);
}

void ObjectEditing::clearSelection() {
  parts_.history.prepare();  // the typing session is a step
  if (views::PageObjectView* current = currentView()) {
    // Copied while the view is still current, because the repaint below needs the area after the
    // selection has been taken down.
    const views::Rect frame = current->frame();
    parts_.selectionFrame.showHandles(false);
    views::setSelected(current, false);
    parts_.shown.repaintNeighbours(frame);
    parts_.selection.setCurrent(nullptr);
  }
  // Outside the test above, so formatting, commands and tip are brought into line even when
  // nothing was current.
  parts_.formatting.disableAll();
  commandsChanged();
  hideTip();
}

// Selects a view whose object was changed or added elsewhere, such as by
// ObjectClipboard::pasteCopy, and puts the frame around its present place. Null is ignored.
void ObjectEditing::showChanged(views::PageObjectView* view) {
  if (!view) return;
  makeCurrent(view);
  parts_.selectionFrame.attach(view);
  parts_.selectionFrame.layout();
  parts_.selectionFrame.showHandles(true);
  parts_.shown.repaintNeighbours(view);
  commandsChanged();
}

void ObjectEditing::pageClicked(QPoint point) {
  if (!editMode_) return;
  // With no current view, a click only gives the page the focus. Otherwise the object under the
  // point takes over the selection, and a click beside all objects clears it.
  if (currentView()) {
    if (views::PageObjectView* object = parts_.shown.viewAt(point.x(), point.y())) {
      deselectCurrent();
      parts_.selectionFrame.attach(object);
      parts_.selection.setCurrent(object);
      views::setSelected(object, true);
    } else {
      clearSelection();
    }
  }
  parts_.pageView.setFocus(Qt::MouseFocusReason);
}

void ObjectEditing::selectNextObject() {
  const views::ViewList& list = parts_.shown.views();
  if (list.empty()) return;
  auto at = std::find_if(list.begin(), list.end(), [this](const auto& v) { return v.get() == currentView(); });
  // Steps through the views in list order and wraps: with three views, index 2 leads to (2 + 1) %
  // 3 = 0. With no current view, or one not in the list, it starts at the first.
  const size_t next = at == list.end() ? 0 : (static_cast<size_t>(at - list.begin()) + 1) % list.size();
  makeCurrent(list[next].get());
}

// Shifts all four edges alike, so the size stays the same. `continues` is handed on to the step,
// and nudgeCurrentBy sets it for a run of nudges.
void ObjectEditing::moveCurrentBy(int dx, int dy, bool continues) {
  views::PageObjectView* view = currentView();
  if (!view) return;
  parts_.history.prepare();
  const document::Placement before = document::placementOf(view->item());
  views::Rect f = view->frame();
  f.left += dx;
  f.right += dx;
  f.top += dy;
  f.bottom += dy;
  view->setFrame(f, nullptr);
  parts_.history.record(new document::PlacementStep(parts_.controller, tr("Move"), view->id(), before,
                                                    document::placementOf(view->item()), continues));
}

void ObjectEditing::nudgeCurrentBy(int dx, int dy) {
  views::PageObjectView* view = currentView();
  if (!view) return;
  const document::ItemId id = view->id();
  parts_.history.prepare();  // typing under way is a step of its own first
  // nudgeContinues is asked before moveCurrentBy runs its own prepare, which is why typing has to
  // be closed above already. The nudge is noted only after its step is recorded, ready for the
  // next question.
  moveCurrentBy(dx, dy, parts_.history.nudgeContinues(id));
  parts_.history.nudgeRecorded(id);
}

// Tells whether there was an editing session to end, so false means that nothing was done. The
// block stays current and selected, and with `editing` off the object clipboard can act on it as a
// whole again.
bool ObjectEditing::endTextEditing() {
  views::PageObjectView* view = currentView();
  views::TextBlockView* block = view ? view->asTextBlock() : nullptr;
  if (!block || !block->editing) return false;
  // Has to run while the block is still being edited, before its editor is switched off below.
  parts_.history.prepare();  // the typing session is a step; its story flows on
  block->edit->collapseSelection();
  block->edit->setEditable(false);
  block->editing = false;
  showFit(*block);
  parts_.formatting.disableAll();
  commandsChanged();
  parts_.pageView.setFocus(Qt::OtherFocusReason);
  return true;
}

// --- What the views tell --------------------------------------------------------

void ObjectEditing::viewSelected(views::PageObjectView& view) {
  // Brings the selection into line with a view that reports itself selected. Another current view
  // is first closed as a typing step and then deselected; a view that is already current only has
  // its frame and tip renewed.
  views::PageObjectView* current = currentView();
  if (current != &view) {
    parts_.history.prepare();  // typing in another block is a step
    if (current) {
      parts_.selectionFrame.showHandles(false);
      views::setSelected(current, false);
    }
    parts_.selection.setCurrent(&view);
  }
  if (views::TextBlockView* block = view.asTextBlock()) {
    block->refresh();
    parts_.shown.repaintNeighbours(block);
  }
  // Attached first, then laid out, and shown last, so that the handles appear around this view and
  // not around the previous one.
  parts_.selectionFrame.attach(&view);
  parts_.selectionFrame.layout();
  parts_.selectionFrame.showHandles(true);

  commandsChanged();
  // Runs after setCurrent, because placeTip ignores a view that is not current.
  if (views::TextBlockView* block = view.asTextBlock(); block && block->selected) {
    if (block->edit->textFits()) hideTip();
    else placeTip(*block, false);
  }
}

void ObjectEditing::firstResponderChanged(views::TextBlockView& block) {
  views::PageObjectView* current = currentView();
  if (current && current != &block) {
    views::setSelected(current, false);
    parts_.selection.setCurrent(&block);
    current = &block;
  }
  // Skipped when the frame is already on this view. With no current view neither the selection nor
  // the frame changes.
  if (current && parts_.selectionFrame.target != current) {
    parts_.selectionFrame.attach(current);
    parts_.selectionFrame.layout();
    parts_.selectionFrame.showHandles(true);
  }
  // A new block's edit takes the focus while still disabled: that is not
  // editing, and would leave the block deaf to the mouse.
  if (block.edit->isEditable()) block.editing = true;
  commandsChanged();
}

void ObjectEditing::positionChanging(views::PageObjectView& view) {
  if (views::TextBlockView* block = view.asTextBlock()) parts_.shown.repaintNeighbours(block);
  else if (view.isPicture()) parts_.shown.repaintNeighbours(view.frame());
}

void ObjectEditing::moreTextTipNeeded(views::TextBlockView& block, bool needed) {
  if (needed) placeTip(block, false);
  else hideTip();
}

void ObjectEditing::textInputArriving(views::TextBlockView& block) { parts_.history.typingStarts(block); }

// Marks the document as changed with each edit and does not wait for the typing session to become
// a step. The fit is checked last, on the text as it now stands.
void ObjectEditing::textEdited(views::TextBlockView& block) {
  parts_.controller.markChanged();
  parts_.history.typingEdited(block);
  showFit(block);
}

// There is a single tip and it belongs to the current view, so a report from another block must
// not move or hide it.
void ObjectEditing::showFit(views::TextBlockView& block) {
  if (&block != currentView()) return;
  if (block.edit->textFits()) hideTip();
  else placeTip(block, false);
}

void ObjectEditing::textSelectionChanged(views::TextBlockView& block, int, int) {
  parts_.formatting.selectionReported(block);
}

void ObjectEditing::caretMoved(views::TextBlockView& block) { parts_.formatting.caretReported(block); }

// --- The more-text tip ------------------------------------------------------------

void ObjectEditing::placeTip(views::PageObjectView& view, bool hideIfFits) {
  // Puts the tip at the view's frame. With hideIfFits false it shows even if the text fits, for
  // callers that have decided this already.
  if (&view != currentView()) return;
  const QRect bounds = moreTextTipBounds(view.frame(), parts_.selectionFrame.outerMargin());
  if (!tip_) {
    // The tip is made on first use and then kept; the scene owns it. While there is no scene
    // nothing is made, and the next call tries again.
    QGraphicsScene* panel = parts_.pageView.scene();
    if (!panel) return;
    tip_ = panel->addPixmap(QPixmap::fromImage(views::moreTextPicture()));
    tip_->setZValue(kTipZ);
  }
  // The scale is worked out from the picture's size: one of 60 x 24 would get 0.5 both ways. A
  // null picture has width 0, so it gets the identity transform instead of a division by zero.
  const QPixmap& picture = tip_->pixmap();
  tip_->setPos(bounds.topLeft());
  // The picture stretched to the tip's 30 x 12.
  tip_->setTransform(picture.isNull() ? QTransform()
                                      : QTransform::fromScale(double(bounds.width()) / picture.width(),
                                                              double(bounds.height()) / picture.height()));
  const views::TextBlockView* block = view.asTextBlock();
  const bool fits = block && block->edit->textFits();
  // A rotated view never shows the tip. At rotation 0 it is hidden only when hideIfFits is set and
  // the text fits; a view without a text block counts as not fitting.
  tip_->setVisible(!(view.rotation() != 0 || (hideIfFits && fits)));
}

// Only hides the tip, so placeTip can use the same item again. Before first use there is no tip
// and nothing happens.
void ObjectEditing::hideTip() {
  if (tip_ && tip_->isVisible()) tip_->hide();
}

}  // namespace window
