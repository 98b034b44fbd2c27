/*
 * Watches the viewports of the page view and the thumbnail list for context menu events and
 * answers them with menus built anew each time. A press first settles what is current, then the
 * menu is filled from the ribbon's actions, so the commands apply to what was clicked. The
 * stacking commands work apart from the menus: stackRoom tells which moves are possible, and
 * restack carries one out and records it in the edit history.
 */
#include "shell/window/ContextMenus.h"

#include "document/DocumentController.h"
#include "document/EditSteps.h"
#include "shell/window/EditHistory.h"
#include "shell/window/ObjectEditing.h"
#include "shell/window/PageCommands.h"
#include "shell/window/PageSelection.h"
#include "shell/window/Ribbon.h"
#include "shell/window/WindowActions.h"
#include "views/PageViews.h"
#include "views/TextBlockView.h"

#include <QContextMenuEvent>
#include <QGraphicsView>
#include <QListView>
#include <QMenu>
#include <QToolButton>

#include <cmath>

namespace window {

ContextMenus::ContextMenus(const Parts& parts, QObject* parent) : QObject(parent), parts_(parts) {
  // Context menu events of a scroll area arrive at its viewport, and positions in them are
  // viewport coordinates, as mapToScene and indexAt expect.
  parts_.pageView.viewport()->installEventFilter(this);
  parts_.thumbnails.viewport()->installEventFilter(this);
}

bool ContextMenus::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::ContextMenu) return QObject::eventFilter(watched, event);
  const auto* menuEvent = static_cast<QContextMenuEvent*>(event);
  if (watched == parts_.pageView.viewport()) return pageMenu(menuEvent->pos(), menuEvent->globalPos());
  if (watched == parts_.thumbnails.viewport()) return thumbnailMenu(menuEvent->pos(), menuEvent->globalPos());
  return false;
}

bool ContextMenus::pageMenu(QPoint at, QPoint global) {
  // False lets the event go on to the view itself; true ends it here.
  if (parts_.controller.pageList().count() == 0 || !parts_.objects.editMode()) return false;
  const QPointF scene = parts_.pageView.mapToScene(at);
  // Rounded down, since a plain cast goes toward zero: -0.4 would become 0 and count as on the
  // page's edge, where floor gives -1.
  views::PageObjectView* object =
      parts_.shown.viewAt(static_cast<int>(std::floor(scene.x())), static_cast<int>(std::floor(scene.y())));
  // The block being edited has its editor's menu (its text's cut, copy
  // and paste).
  if (const views::TextBlockView* block = object ? object->asTextBlock() : nullptr;
      block && block->editing && object == parts_.selection.current())
    return false;
  // Done before the menu shows, so its commands find the clicked object as the current one. A
  // click beside the objects leaves the current one alone.
  if (object && object != parts_.selection.current()) parts_.objects.makeCurrent(object);

  auto* menu = new QMenu(&parts_.pageView);
  menu->setObjectName(QStringLiteral("objectMenu"));
  // The window's own actions: their captions, keys and enabled states.
  const WindowActions& shared = parts_.ribbon.actions();
  menu->addActions({shared.cut, shared.copy, shared.paste});
  menu->addSeparator();
  menu->addActions({shared.remove, shared.rotate});
  menu->addSeparator();
  menu->addActions({shared.bringForward, shared.sendBackward});
  show(menu, global);
  return true;
}

bool ContextMenus::thumbnailMenu(QPoint at, QPoint global) {
  const QModelIndex index = parts_.thumbnails.indexAt(at);
  if (!index.isValid()) return false;
  // Comes before the entries are made, because each copies its command's enabled state just once.
  parts_.pages.selectPage(index.row());
  auto* menu = new QMenu(&parts_.thumbnails);
  menu->setObjectName(QStringLiteral("thumbnailMenu"));
  // The ribbon's page commands under the names a page's menu gives them:
  // each entry runs its action, and is enabled as it is.
  const auto entry = [menu](const QString& text, QAction* command) {
    QAction* action = menu->addAction(command->icon(), text);
    action->setEnabled(command->isEnabled());
    connect(action, &QAction::triggered, command, &QAction::trigger);
  };
  const WindowActions& shared = parts_.ribbon.actions();
  entry(tr("Insert Page"), shared.insertPage);
  entry(tr("Delete Page"), shared.deletePage);
  menu->addSeparator();
  entry(tr("Move Up"), shared.pageUp);
  entry(tr("Move Down"), shared.pageDown);
  show(menu, global);
  return true;
}

void ContextMenus::show(QMenu* menu, QPoint global) {
  // At most one of these menus stays open.
  if (menu_) menu_->close();
  // popup returns at once, so the menu can't live on the stack. It deletes itself on closing, and
  // the QPointer menu_ then turns null by itself.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu_ = menu;
  menu->popup(global);
}

ContextMenus::StackRoom ContextMenus::stackRoom() const {
  const views::PageObjectView* current = parts_.selection.current();
  if (!current || !current->selected) return {};
  const document::DocumentController::ItemPlace place = parts_.controller.placeOf(current->id());
  const document::PageRecord* page = parts_.controller.pageList().page(place.page);
  if (!page) return {};
  // Position 0 is the lowest place. Of three items, the one at 2 can only go back (2 + 1 < 3
  // fails), and the one at 0 only forward.
  return {place.position + 1 < page->items.size(), place.position > 0};
}

void ContextMenus::restack(int by) {
  views::PageObjectView* current = parts_.selection.current();
  if (!current || !current->selected || !parts_.objects.editMode()) return;
  // Kept apart from the view, as the move replaces the view and `current` must not be used after
  // it.
  const document::ItemId id = current->id();
  const document::DocumentController::ItemPlace place = parts_.controller.placeOf(id);
  const document::PageRecord* page = parts_.controller.pageList().page(place.page);
  if (!page) return;
  // Signed, so that one below position 0 gives -1 and is refused instead of wrapping to a huge
  // number.
  const long to = static_cast<long>(place.position) + by;
  if (to < 0 || to >= static_cast<long>(page->items.size())) return;
  // prepare precedes the change and record follows it; a move the controller refuses records no
  // step.
  parts_.history.prepare();
  // The step is named as its command.
  const WindowActions& shared = parts_.ribbon.actions();
  // The item's view is made anew in its new place; it stays the one selected.
  if (!parts_.controller.restackItem(id, static_cast<size_t>(to))) return;
  // Holds both the old and the new position, so the step knows each end of the move.
  parts_.history.record(new document::StackStep(parts_.controller,
                                                (by > 0 ? shared.bringForward : shared.sendBackward)->text(),
                                                id, place.position, static_cast<size_t>(to)));
  parts_.objects.showChanged(parts_.shown.viewById(id));
}

}  // namespace window
