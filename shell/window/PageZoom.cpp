#include "shell/window/PageZoom.h"

#include "document/DocumentController.h"
#include "shell/window/PageCommands.h"

#include <QGraphicsView>
#include <QScrollBar>

#include <algorithm>

namespace window {

PageZoom::PageZoom(document::DocumentController& controller, QGraphicsView& pageView, PageCommands& pages,
                   QObject* parent)
    : QObject(parent), controller_(controller), pageView_(pageView), pages_(pages) {}

void PageZoom::setScale(double scale) {
  scale = std::clamp(scale, kSmallest, kLargest);
  if (qFuzzyCompare(scale, scale_)) return;
  // The point at the centre of the view stays there.
  const QPointF centre = pageView_.mapToScene(pageView_.viewport()->rect().center());
  scale_ = scale;
  controller_.setPageScale(scale_);
  pageView_.setTransform(QTransform::fromScale(scale_, scale_));
  const int page = controller_.pageList().currentPage();
  if (page >= 0) controller_.showPagePicture(page);
  pages_.centrePage();
  pageView_.centerOn(centre);
  emit scaleChanged(scale_);
}

void PageZoom::fitWidth() {
  const QRectF page = controller_.shownPageRect();
  if (page.isEmpty()) return;
  // The vertical scroll bar takes its width whenever the page is taller
  // than the area at that scale.
  const int bar = pageView_.verticalScrollBar()->sizeHint().width();
  const int width = pageView_.maximumViewportSize().width();
  double scale = width / page.width();
  if (page.height() * scale > pageView_.maximumViewportSize().height()) scale = (width - bar) / page.width();
  setScale(scale);
}

}  // namespace window
