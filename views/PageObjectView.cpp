/*
 * Implements the shared base of the page views: casts checked by kind, shifts between page and
 * panel pixels, and the selection change, which calls the one registered observer before and after
 * the view's own handler.
 */
#include "views/PageObjectView.h"

#include "views/PictureView.h"
#include "views/TextBlockView.h"
#include "views/ViewObserver.h"


namespace views {

namespace {
ViewObserver* observer = nullptr;  // told what the views do; null: nobody
}  // namespace

PageObjectView::PageObjectView(ViewKind kind, document::PageItem& item) : kind_(kind), item_(item) {}

PageObjectView::~PageObjectView() = default;

TextBlockView* PageObjectView::asTextBlock() {
  // static_cast checks nothing at run time, so the kind given to the constructor must match the
  // derived class.
  return isTextBlock() ? static_cast<TextBlockView*>(this) : nullptr;
}

const TextBlockView* PageObjectView::asTextBlock() const {
  return isTextBlock() ? static_cast<const TextBlockView*>(this) : nullptr;
}

PictureView* PageObjectView::asPicture() { return isPicture() ? static_cast<PictureView*>(this) : nullptr; }

const PictureView* PageObjectView::asPicture() const {
  return isPicture() ? static_cast<const PictureView*>(this) : nullptr;
}

Rect onPanel(const Rect& r) {
  const int m = document::kPageMargin;
  // All edges shift equally, so width and height are kept and offPanel() undoes this exactly.
  return {r.left + m, r.top + m, r.right + m, r.bottom + m};
}

Rect offPanel(const Rect& r) {
  const int m = document::kPageMargin;
  return {r.left - m, r.top - m, r.right - m, r.bottom - m};
}

void setSelected(PageObjectView* view, bool flag) {
  if (!view) return;
  if (view->selected == flag) return;
  // Set before the calls below, so a nested call with the same flag returns early.
  view->selected = flag;
  if (flag && observer) observer->viewSelected(*view);
  view->selectionChanged(flag);
  // The observer is tested again because selectionChanged() could have replaced or cleared it; the
  // view must still exist here.
  if (flag && observer) observer->viewSelectionEnded(*view);
}

// Not owned: the observer must outlive its registration, which passing null ends.
void setViewObserver(ViewObserver* o) { observer = o; }

ViewObserver* viewObserver() { return observer; }

}  // namespace views
