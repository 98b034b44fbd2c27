#include "shell/window/PageZoom.h"

#include "document/DocumentController.h"
#include "shell/window/PageCommands.h"
#include "shell/window/PagePicture.h"

#include <QGraphicsView>
#include <QScrollBar>

#include <algorithm>

namespace window {

PageZoom::PageZoom(document::DocumentController& controller, QGraphicsView& pageView, PagePicture& picture,
                   PageCommands& pages, QObject* parent)
    : QObject(parent), controller_(controller), pageView_(pageView), picture_(picture), pages_(pages) {}

void PageZoom::setScale(double scale) {
  scale = std::clamp(scale, kSmallest, kLargest);
  if (qFuzzyCompare(scale, scale_)) return;
  // The point at the centre of the view stays there.
  const QPointF centre = pageView_.mapToScene(pageView_.viewport()->rect().center());
  scale_ = scale;
  picture_.setScale(scale_);
  pageView_.setTransform(QTransform::fromScale(scale_, scale_));
  if (const document::PageRecord* page = controller_.pageList().current()) picture_.show(*page);
  pages_.centrePage();
  pageView_.centerOn(centre);
  emit scaleChanged(scale_);
}

void PageZoom::fitWidth() {
  const QRectF page = picture_.rect();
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
