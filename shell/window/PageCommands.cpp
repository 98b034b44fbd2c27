/*
 * Turns the navigation row, the page ribbon commands and clicks on the thumbnail list into changes
 * of the page shown. Selections made here go through selectPage, which sets the list's current
 * item and then calls thumbnailSelected; a click in the list arrives there through currentChanged.
 * The flag selecting_ keeps the two routes apart, so that a selection or page change made by the
 * code does not show a page from the signal as well. Commands that alter the pages first call the
 * history's prepare, then change the pages with the flag set and record a step. Page indexes count
 * from 0 here, while the navigation row counts from 1.
 */
#include "shell/window/PageCommands.h"

#include "document/DocumentController.h"
#include "document/EditSteps.h"
#include "shell/window/EditHistory.h"
#include "shell/window/PageLayout.h"
#include "shell/window/PagePicture.h"
#include "shell/window/Ribbon.h"
#include "shell/window/WindowActions.h"
#include "shell/window/StatusNavigation.h"
#include "shell/window/WindowPrompts.h"
#include "views/PageViews.h"

#include <QEvent>
#include <QGraphicsView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QListView>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSpinBox>
#include <QAction>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace window {

PageCommands::PageCommands(const Parts& parts, QObject* parent) : QObject(parent), parts_(parts) {
  StatusNavigation& nav = parts_.navigation;
  connect(parts_.ribbon.actions().firstPage, &QAction::triggered, this, &PageCommands::firstPage);
  connect(parts_.ribbon.actions().previousPage, &QAction::triggered, this, &PageCommands::previousPage);
  connect(parts_.ribbon.actions().nextPage, &QAction::triggered, this, &PageCommands::nextPage);
  connect(parts_.ribbon.actions().lastPage, &QAction::triggered, this, &PageCommands::lastPage);
  pageField_ = nav.pageNumberField;
  pageField_->installEventFilter(this);
  // Left without Enter: the field shows the page shown again.
  connect(nav.pageNumberField, &QAbstractSpinBox::editingFinished, this, [this] {
    // Without a selected page selectedPage gives -1, and the field is left as it is.
    if (const int shown = selectedPage(); shown >= 0)
      parts_.navigation.showPage(shown + 1, parts_.controller.pageList().count());
  });

  Ribbon& ribbon = parts_.ribbon;
  connect(ribbon.actions().insertPage, &QAction::triggered, this, &PageCommands::insertPage);
  connect(ribbon.actions().deletePage, &QAction::triggered, this, &PageCommands::deletePage);
  connect(ribbon.actions().pageDown, &QAction::triggered, this, &PageCommands::movePageDown);
  connect(ribbon.actions().pageUp, &QAction::triggered, this, &PageCommands::movePageUp);

  // Mouse events of a scroll area arrive at its viewport, so the filter sits there and not on the
  // list itself.
  thumbnailViewport_ = parts_.thumbnails.viewport();
  thumbnailViewport_->installEventFilter(this);
  connect(parts_.thumbnails.selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) {
            if (!selecting_ && current.isValid()) thumbnailSelected(current.row());
          });
  // The count follows the pages, whatever changed them.
  const QAbstractItemModel* model = parts_.thumbnails.model();
  // The count is read afresh from the controller and not worked out from the signal's row range,
  // so one handler serves all three signals.
  const auto countChanged = [this] { parts_.navigation.setPageCount(parts_.controller.pageList().count()); };
  connect(model, &QAbstractItemModel::rowsInserted, this, countChanged);
  connect(model, &QAbstractItemModel::rowsRemoved, this, countChanged);
  connect(model, &QAbstractItemModel::modelReset, this, countChanged);
}

// The row of the current thumbnail, or -1. A list can have a current index that is not selected,
// so both are checked; callers take -1 as no page.
int PageCommands::selectedPage() const {
  const QModelIndex current = parts_.thumbnails.currentIndex();
  return current.isValid() && parts_.thumbnails.selectionModel()->isSelected(current) ? current.row() : -1;
}

// An index out of range is ignored. Choosing the page already current still shows it again:
// currentChanged would stay silent then, but thumbnailSelected is called directly.
void PageCommands::selectPage(int index) {
  if (index < 0 || index >= parts_.controller.pageList().count()) return;
  {
    // The rollback puts back the earlier value, not plain false, so a caller that has already set
    // the flag keeps it set after this block.
    const QScopedValueRollback quiet(selecting_, true);
    const QModelIndex item = parts_.thumbnails.model()->index(index, 0);
    parts_.thumbnails.selectionModel()->setCurrentIndex(item, QItemSelectionModel::ClearAndSelect);
    parts_.thumbnails.scrollTo(item);
  }
  thumbnailSelected(index);
}

// Shows page `index` whichever way it was chosen. The picture must be set before centrePage, which
// measures it, and pageShown comes last, when the views and the navigation row already match the
// page.
void PageCommands::thumbnailSelected(int index) {
  document::DocumentController& controller = parts_.controller;
  if (index < 0 || index >= controller.pageList().count()) return;
  parts_.history.prepare();  // typing on the page left is a step
  QGraphicsView& view = parts_.pageView;
  parts_.picture.show(*controller.pageList().page(index));
  view.horizontalScrollBar()->setValue(view.horizontalScrollBar()->minimum());
  view.verticalScrollBar()->setValue(view.verticalScrollBar()->minimum());
  parts_.shown.showPage(index);
  centrePage();
  const int last = controller.pageList().count() - 1;
  parts_.navigation.showPage(index + 1, last + 1);
  emit pageShown(index);
}

// --- The navigation row ---------------------------------------------------

void PageCommands::firstPage() {
  if (parts_.controller.pageList().count() == 0) return;
  selectPage(0);
}

void PageCommands::previousPage() {
  const int selected = selectedPage();
  // Covers both no selection (-1) and the first page (0).
  if (selected < 1) return;
  selectPage(selected - 1);
}

void PageCommands::nextPage() {
  const int selected = selectedPage();
  if (selected < 0 || selected >= parts_.controller.pageList().count() - 1) return;
  selectPage(selected + 1);
}

void PageCommands::lastPage() {
  const int count = parts_.controller.pageList().count();
  if (count == 0) return;
  selectPage(count - 1);
}

// Takes a whole number from 1 to the page count: with 5 pages, 3 selects index 2, while 0, 6 or
// text that is no number is refused, provided a page is selected.
void PageCommands::pageNumberEntered() {
  StatusNavigation& nav = parts_.navigation;
  const int count = parts_.controller.pageList().count();
  const QString entry = nav.pageEntry();
  bool number = false;
  const int value = entry.toInt(&number);
  if (number && value >= 1 && value <= count) {
    selectPage(value - 1);
    return;
  }
  const int shown = selectedPage();
  if (count > 0 && shown >= 0) nav.refuseEntry(entry, shown + 1, count);
}

// --- The PAGE tab -----------------------------------------------------------

void PageCommands::insertPage() {
  document::DocumentController& controller = parts_.controller;
  if (controller.pageList().count() == 0) return;
  parts_.history.prepare();
  // Comparing the counts shows whether a page really came in; if not, no step is recorded and the
  // returned index is still shown.
  const int before = controller.pageList().count();
  int index;
  {
    const QScopedValueRollback quiet(selecting_, true);
    index = controller.insertPage();
  }
  if (controller.pageList().count() > before)
    parts_.history.record(new document::PageStep(parts_.controller, document::PageStep::Change::Insert, index));
  showChangedPages(index);
}

void PageCommands::deletePage() {
  const int current = parts_.controller.pageList().currentPage();
  // The only page left cannot be deleted.
  if (parts_.controller.pageList().count() < 2 || current < 0) return;
  // The prompt is modal: the window takes no input while it shows.
  if (!parts_.prompts.deletePage(&parts_.window, current + 1)) return;
  // Comes after the prompt, so a declined deletion leaves the history untouched.
  parts_.history.prepare();
  // Stays set to the end of the method, so it also covers whatever recording the step does to the
  // list.
  const QScopedValueRollback quiet(selecting_, true);
  parts_.history.record(new document::PageStep(parts_.controller, document::PageStep::Change::Delete, current));
}

void PageCommands::movePageDown() { movePage(true); }

void PageCommands::movePageUp() { movePage(false); }

// A move that leaves the page where it was, with `to` equal to `from`, adds no step to the
// history.
void PageCommands::movePage(bool down) {
  document::DocumentController& controller = parts_.controller;
  parts_.history.prepare();
  const int from = controller.pageList().currentPage();
  int to;
  {
    const QScopedValueRollback quiet(selecting_, true);
    to = down ? controller.movePageDown() : controller.movePageUp();
  }
  if (to != from) parts_.history.record(new document::PageMoveStep(parts_.controller, from, to));
  showChangedPages(to);
}

// For changes to the pages made from outside these commands. The list's currentChanged is ignored
// meanwhile, so the page area does not follow until a page is shown afterwards, as
// showChangedPages does.
void PageCommands::changeQuietly(const std::function<void()>& change) {
  const QScopedValueRollback quiet(selecting_, true);
  change();
}

void PageCommands::showChangedPages(int index) {
  selectPage(index);
  parts_.ribbon.actions().refresh();
}

// --- Layout -------------------------------------------------------------------

void PageCommands::centrePage() {
  if (selectedPage() < 0) return;
  QGraphicsView& view = parts_.pageView;
  const QSize picture = parts_.picture.rect().size().toSize();
  if (picture.isEmpty()) return;
  // The horizontal factor serves for both directions, which relies on the view being scaled evenly
  // and not rotated.
  const double scale = view.transform().m11();
  // First the picture alone, so that the scroll bars it needs are settled;
  // then the scene grows to the visible area where the page is smaller, so
  // that the page sits at the centred place.
  view.setSceneRect(QRectF(QPointF(0, 0), QSizeF(picture)));
  // Read only after the scene rectangle is set, as scroll bars that appear take room from the
  // viewport.
  const QSize area = view.viewport()->size();
  const QSize shown(static_cast<int>(std::lround(picture.width() * scale)),
                    static_cast<int>(std::lround(picture.height() * scale)));
  const QRect panel = centredPanel(area, shown);
  // Pixels are divided by the scale to give scene units. At scale 2, with an area 800 wide, a page
  // shown 600 wide and panel.left() at 100, the scene starts at -50 and is 400 wide: it fills the
  // area, and the page's edge at 0 lies 100 pixels in.
  view.setSceneRect(QRectF(-panel.left() / scale, -panel.top() / scale,
                           std::max(area.width(), shown.width()) / scale,
                           std::max(area.height(), shown.height()) / scale));
}

void PageCommands::pageAreaResized() {
  if (selectedPage() < 0) return;
  QGraphicsView& view = parts_.pageView;
  view.horizontalScrollBar()->setValue(view.horizontalScrollBar()->minimum());
  view.verticalScrollBar()->setValue(view.verticalScrollBar()->minimum());
  centrePage();
}

// Returning true ends the event here. For Enter this keeps the spin box from emitting
// editingFinished, whose handler would write the shown page's number over the outcome of the
// entry.
bool PageCommands::eventFilter(QObject* watched, QEvent* event) {
  if (watched == pageField_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      pageNumberEntered();
      return true;
    }
  }
  // A press where the list has no item leaves the current page selected.
  if (watched == thumbnailViewport_ &&
      (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (!parts_.thumbnails.indexAt(mouse->position().toPoint()).isValid()) {
      // The list never gets this press, so the focus is given to it by hand. Were the selection
      // lost instead, selectedPage would give -1 and the previous and next commands would do
      // nothing.
      parts_.thumbnails.setFocus(Qt::MouseFocusReason);
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace window
