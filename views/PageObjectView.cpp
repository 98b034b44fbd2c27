#include "views/PageObjectView.h"

#include "platform/MessagePort.h"
#include "views/PictureView.h"
#include "views/TextBlockView.h"
#include "platform/Messages.h"

namespace views {

PageObjectView::~PageObjectView() = default;

TextBlockView* PageObjectView::asTextBlock() {
  return isTextBlock() ? static_cast<TextBlockView*>(this) : nullptr;
}

const TextBlockView* PageObjectView::asTextBlock() const {
  return isTextBlock() ? static_cast<const TextBlockView*>(this) : nullptr;
}

PictureView* PageObjectView::asPicture() { return isPicture() ? static_cast<PictureView*>(this) : nullptr; }

const PictureView* PageObjectView::asPicture() const {
  return isPicture() ? static_cast<const PictureView*>(this) : nullptr;
}

Rect turnedAboutCentre(const Rect& f) {
  const int shift = f.width() / 2 - f.height() / 2;
  const int left = f.left + shift;
  const int top = f.top - shift;
  return Rect{left, top, left + f.height(), top + f.width()};
}

void setSelected(PageObjectView* view, bool flag) {
  if (!view) return;
  if (view->selected == flag) return;
  view->selected = flag;
  if (flag) notifyMainWindow(notification::kViewSelected, view);
  view->selectionChanged(flag);
  if (flag) notifyMainWindow(notification::kViewSelectedEnd, view);
}

void notifyMainWindow(const char* name, PageObjectView* view) {
  platform::MessagePort* port = platform::MessagePort::mainWindow();
  if (!port) return;
  port->send(platform::WM_VIEWX_NOTIFY, reinterpret_cast<uintptr_t>(name),
             reinterpret_cast<intptr_t>(view));
}

}  // namespace views
