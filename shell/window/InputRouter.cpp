#include "shell/window/InputRouter.h"

#include "shell/window/EditHistory.h"
#include "shell/window/ObjectEditing.h"
#include "shell/window/PageCommands.h"
#include "shell/window/PagePicture.h"
#include "shell/window/PageSelection.h"
#include "shell/window/PageZoom.h"
#include "views/PageViews.h"
#include "views/SelectionFrame.h"
#include "views/TextBlockView.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextEdit>
#include <QWheelEvent>

#include <cmath>
#include <cstdlib>

namespace window {

namespace {

// A widget that takes typed text keeps every key.
bool takesText(const QObject* object) {
  return qobject_cast<const QLineEdit*>(object) || qobject_cast<const QAbstractSpinBox*>(object) ||
         qobject_cast<const QTextEdit*>(object) ||
         (qobject_cast<const QComboBox*>(object) && static_cast<const QComboBox*>(object)->isEditable());
}

}  // namespace

InputRouter::InputRouter(const Parts& parts, QObject* parent) : QObject(parent), parts_(parts) {
  qApp->installEventFilter(this);
}

InputRouter::~InputRouter() {
  if (qApp) qApp->removeEventFilter(this);
}

bool InputRouter::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
      if (watched == parts_.pageView.viewport()) return routeMouse(static_cast<QMouseEvent*>(event));
      break;
    case QEvent::Wheel:
      if (watched == parts_.pageView.viewport()) return routeWheel(static_cast<QWheelEvent*>(event));
      break;
    case QEvent::KeyPress:
      return routeKey(watched, static_cast<QKeyEvent*>(event));
    case QEvent::ShortcutOverride:
      return leavesHistoryKeyToWindow(static_cast<QKeyEvent*>(event));
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

bool InputRouter::pagePoint(const QPointF& position, QPoint* point) const {
  const QPointF scene = parts_.pageView.mapToScene(position.toPoint());
  if (!parts_.picture.rect().contains(scene)) return false;
  *point = QPoint(static_cast<int>(std::floor(scene.x())), static_cast<int>(std::floor(scene.y())));
  return true;
}

bool InputRouter::textBeingEdited() const {
  const views::PageObjectView* current = parts_.selection.current();
  const views::TextBlockView* block = current ? current->asTextBlock() : nullptr;
  return block && block->editing;
}

bool InputRouter::routeMouse(QMouseEvent* event) {
  if (!documentOpen_) return false;
  const QEvent::Type type = event->type();
  const bool left = event->button() == Qt::LeftButton;
  if (type != QEvent::MouseMove && !left) return false;
  if (type == QEvent::MouseButtonPress) parts_.history.gestureStarts();
  // The release changes no frame: what the gesture changed is known now.
  if (type == QEvent::MouseButtonRelease) parts_.history.gestureEnds();
  views::PageObjectView* current = parts_.selection.current();
  views::SelectionFrame& frame = parts_.selectionFrame;

  QPoint point;
  const bool onPage = pagePoint(event->position(), &point);
  views::PageObjectView* object = onPage ? parts_.shown.viewAt(point.x(), point.y()) : nullptr;
  const bool onHandle = current && current->selected && onPage && frame.hitHandle(point.x(), point.y());

  // A press on a handle, and everything up to its release, is the
  // handle's: the pointer may leave the handle's old place over the block.
  if (type == QEvent::MouseButtonPress) {
    pressedOnHandle_ = onHandle;
    draggedBlock_ = nullptr;
  }
  if (pressedOnHandle_) {
    if (type == QEvent::MouseButtonRelease) pressedOnHandle_ = false;
    return false;
  }

  // A release on the page picture after a press that met no object.
  if (type == QEvent::MouseButtonPress) pressedOnPicture_ = onPage && !object && !onHandle;
  if (type == QEvent::MouseButtonRelease && std::exchange(pressedOnPicture_, false)) {
    if (onPage) parts_.editing.pageClicked(point);
    return false;
  }

  // The block being edited gets the presses on it and what follows them;
  // a press elsewhere ends its editing through the selection below.
  if (type == QEvent::MouseButtonPress)
    pressedInEditor_ = textBeingEdited() && object == current;
  if (pressedInEditor_) {
    if (type == QEvent::MouseButtonRelease) pressedInEditor_ = false;
    return false;
  }

  if (type == QEvent::MouseMove && (!current || current->isPicture())) return false;
  if (!parts_.window.isEnabled() || (current && current->resizing)) return false;
  if (type == QEvent::MouseMove && textBeingEdited()) return false;
  if (!object || onHandle) return false;
  if (!object->isTextBlock() && !object->isPicture()) return false;
  if (!parts_.editing.editMode()) return true;

  if (object->isPicture()) {
    if (type == QEvent::MouseButtonPress) parts_.editing.makeCurrent(object);
    return false;
  }

  views::TextBlockView* block = object->asTextBlock();
  if (current && current != block) {
    if (type == QEvent::MouseMove && !block->selected) return false;
    parts_.selectionFrame.showHandles(false);
    views::setSelected(current, false);
  }
  parts_.selection.setCurrent(block);
  const views::Rect f = block->frame();
  const QPoint p(point.x() - f.left, point.y() - f.top);
  const views::Rect content = block->contentRect();
  if (p.x() < content.left || p.x() >= content.right || p.y() < content.top || p.y() >= content.bottom)
    return false;

  switch (type) {
    case QEvent::MouseButtonPress:
      dragging_ = false;
      lastPoint_ = p;
      parts_.pageView.setFocus(Qt::MouseFocusReason);
      if (block->selected) {
        // Editing starts; the press goes on to the edit, which puts the
        // caret where the press was, and so do the moves and the release
        // that end it: an edit that saw a press without its release would
        // go on selecting text as the pointer or the page moves.
        block->mouseDownWhenSelected(p.x(), p.y());
        pressedInEditor_ = true;
        return false;
      }
      views::setSelected(block, true);
      draggedBlock_ = block;
      break;
    case QEvent::MouseButtonDblClick:
      // Starts editing, with the caret at the end; on a block the first
      // click of this double click began editing, the caret stays where
      // that click put it. Never a word selected that typing would replace.
      if (!block->editing) block->beginEditing();
      break;
    case QEvent::MouseMove:
      // Only the block this gesture's press selected follows the pointer,
      // from the point that press grabbed.
      if ((event->buttons() & Qt::LeftButton) && draggedBlock_ == block) {
        dragging_ = true;
        const int dx = p.x() - lastPoint_.x();
        const int dy = p.y() - lastPoint_.y();
        if (dx != 0 || dy != 0) {
          // The last point stays: p is measured from the moved frame, so the
          // grabbed point stays under the pointer.
          if (block->resizer) block->resizer->showHandles(false);
          block->setFrame(views::Rect{f.left + dx, f.top + dy, f.right + dx, f.bottom + dy}, nullptr);
        }
      }
      break;
    case QEvent::MouseButtonRelease:
      if (dragging_ && block->resizer) {
        block->resizer->layout();
        block->resizer->showHandles(true);
        block->refresh();
      }
      dragging_ = false;
      draggedBlock_ = nullptr;
      break;
    default:
      break;
  }
  return true;
}

bool InputRouter::leavesHistoryKeyToWindow(const QKeyEvent* event) const {
  if (!documentOpen_ || !textBeingEdited() || parts_.history.typingChangedText()) return false;
  const QKeyCombination keys = event->keyCombination();
  // Not taken by the editor, the key reaches the window's shortcut.
  return keys == QKeyCombination(Qt::ControlModifier, Qt::Key_Z) ||
         keys == QKeyCombination(Qt::ControlModifier, Qt::Key_Y) ||
         keys == QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z);
}

bool InputRouter::startsTyping(const QKeyEvent* event) {
  const QString text = event->text();
  if (text.isEmpty() || !text.at(0).isPrint()) return false;
  views::PageObjectView* current = parts_.selection.current();
  views::TextBlockView* block = current ? current->asTextBlock() : nullptr;
  if (!block || !block->selected || block->editing) return false;
  block->beginEditing();
  return block->editing;
}

bool InputRouter::routeWheel(QWheelEvent* event) {
  if (!documentOpen_) return false;
  const int delta = event->angleDelta().y();
  if (delta == 0) return false;
  if (event->modifiers() & Qt::ControlModifier) {
    if (delta > 0) parts_.zoom.zoomIn();
    else parts_.zoom.zoomOut();
    return true;
  }
  // The view scrolls itself, by the desktop's step. Turned on at the end of
  // the page, a further notch shows the next page from its top; at the top,
  // the previous page from its bottom. Small steps (a touchpad) add up to
  // one notch first.
  QScrollBar* bar = parts_.pageView.verticalScrollBar();
  const bool down = delta < 0;
  const bool atEnd = down ? bar->value() >= bar->maximum() : bar->value() <= bar->minimum();
  if (!atEnd) {
    overscroll_ = 0;
    return false;
  }
  if ((overscroll_ < 0) != down) overscroll_ = 0;
  overscroll_ += delta;
  if (std::abs(overscroll_) < QWheelEvent::DefaultDeltasPerStep) return true;
  overscroll_ = 0;
  const int before = parts_.pages.selectedPage();
  if (down) {
    parts_.pages.nextPage();
  } else {
    parts_.pages.previousPage();
    if (parts_.pages.selectedPage() != before) bar->setValue(bar->maximum());
  }
  return true;
}

bool InputRouter::routeKey(QObject* watched, QKeyEvent* event) {
  // Once per key press: the first time the filter sees it, for the widget
  // it is sent to (Qt then offers it to the parents as well).
  auto* widget = qobject_cast<QWidget*>(watched);
  const QWidget* focus = QApplication::focusWidget();
  if (!documentOpen_ || !widget || widget->window() != &parts_.window || widget != (focus ? focus : &parts_.window))
    return false;
  if (!parts_.window.isEnabled() || QApplication::activeModalWidget() || takesText(widget)) return false;
  if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  const bool editing = textBeingEdited();
  ObjectEditing& objects = parts_.editing;

  switch (event->key()) {
    case Qt::Key_PageDown:
    case Qt::Key_PageUp:
    case Qt::Key_Home:
    case Qt::Key_End:
      if (editing) return false;
      switch (event->key()) {
        case Qt::Key_PageDown: parts_.pages.nextPage(); break;
        case Qt::Key_PageUp: parts_.pages.previousPage(); break;
        case Qt::Key_Home: parts_.pages.firstPage(); break;
        default: parts_.pages.lastPage(); break;
      }
      return true;
    default:
      break;
  }

  if (!objects.editMode()) return false;
  if (event->key() == Qt::Key_Escape) {
    if (objects.endTextEditing()) return true;
    views::PageObjectView* current = parts_.selection.current();
    if (!current || !current->selected) return false;
    objects.clearSelection();
    return true;
  }
  if (editing) return false;
  if (startsTyping(event)) return false;  // the key goes on to the block now being edited
  if (event->key() == Qt::Key_Tab) {
    objects.selectNextObject();
    return true;
  }
  views::PageObjectView* current = parts_.selection.current();
  if (!current || !current->selected) return false;
  int dx = 0;
  int dy = 0;
  switch (event->key()) {
    case Qt::Key_Delete:
      objects.remove();
      return true;
    case Qt::Key_Left: dx = -1; break;
    case Qt::Key_Right: dx = 1; break;
    case Qt::Key_Up: dy = -1; break;
    case Qt::Key_Down: dy = 1; break;
    default:
      return false;
  }
  objects.nudgeCurrentBy(dx, dy);
  parts_.selectionFrame.layout();
  return true;
}

}  // namespace window
