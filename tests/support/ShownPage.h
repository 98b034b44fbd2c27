// A page panel with the views of the page shown, as the window has them,
// for tests that show pages of a controller without a window: the views,
// and a picture of what the panel shows of a page.
#pragma once

#include "document/DocumentController.h"
#include "document/PageRecord.h"
#include "views/PageViews.h"

#include <QGraphicsScene>
#include <QImage>
#include <QPainter>

namespace test_support {

struct ShownPage {
  explicit ShownPage(document::DocumentController& controller) : views(controller, &panel) {}

  // What the page panel shows of page `index`: its picture and its views,
  // without the frame.
  QImage screen(int index) {
    views.showPage(index);
    const document::PageRecord* page = views.document().pageList().page(index);
    QImage image(page->pageWidth, page->pageHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // The page's picture beneath its views, as the window shows it.
    const int m = document::kPageMargin;
    painter.drawImage(QPoint(0, 0), page->pagePicture(), QRect(m, m, page->pageWidth, page->pageHeight));
    panel.render(&painter, QRectF(image.rect()), QRectF(m, m, page->pageWidth, page->pageHeight));
    return image;
  }

  QGraphicsScene panel;  // outlives the views
  views::PageViews views;
};

}  // namespace test_support
