/*
 * Gives views their ids and checked casts, and passes selection changes to the view and to one
 * shared observer. The observer is not owned here, so it must be cleared with null before it is
 * destroyed.
 */
#include "views/PageObjectView.h"

#include "views/PictureView.h"
#include "views/TextBlockView.h"
#include "views/ViewObserver.h"

#include <atomic>

namespace views {

namespace {
ViewObserver* observer = nullptr;  // told what the views do; null: nobody
}  // namespace

namespace {
std::atomic<ObjectId> nextId{1};
}  // namespace

PageObjectView::PageObjectView(ViewKind kind)
    : kind_(kind), id_(nextId.fetch_add(1, std::memory_order_relaxed)) {}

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

// {0, 0, 200, 100} gives shift 100 - 50 = 50 and so {50, -50, 150, 150}: the centre stays at (100,
// 50).
Rect turnedAboutCentre(const Rect& f) {
  const int shift = f.width() / 2 - f.height() / 2;
  const int left = f.left + shift;
  const int top = f.top - shift;
  return Rect{left, top, left + f.height(), top + f.width()};
}

void setSelected(PageObjectView* view, bool flag) {
  if (!view) return;
  if (view->selected == flag) return;
  // Set before the callbacks, so a nested call with the same flag returns at once.
  view->selected = flag;
  if (flag && observer) observer->viewSelected(*view);
  view->selectionChanged(flag);
  if (flag && observer) observer->viewSelectionEnded(*view);
}

void setViewObserver(ViewObserver* o) { observer = o; }

ViewObserver* viewObserver() { return observer; }

}  // namespace views
