// The picture of the page shown, framed by its margin, on the page panel at
// (0, 0) below every object: rendered for the page area's scale, so that it
// stays sharp, and placed at its unscaled size. Main thread only.
#pragma once

#include <QImage>
#include <QRectF>

class QGraphicsPixmapItem;
class QGraphicsScene;

namespace document {
class PageRecord;
}

namespace window {

class PagePicture {
 public:
  // `panel` must outlive the picture.
  explicit PagePicture(QGraphicsScene& panel) : panel_(panel) {}
  PagePicture(const PagePicture&) = delete;
  PagePicture& operator=(const PagePicture&) = delete;

  // The scale the page panel is shown at; the next show() renders for it.
  void setScale(double scale) { scale_ = scale; }
  double scale() const { return scale_; }

  void show(const document::PageRecord& page);
  // No page is shown (the document closed).
  void clear();

  // Where the picture lies on the page panel (empty when none is shown).
  QRectF rect() const;
  // The picture as rendered (null when none is shown).
  QImage picture() const;

 private:
  QGraphicsScene& panel_;
  QGraphicsPixmapItem* item_ = nullptr;  // owned by the panel
  double scale_ = 1.0;
};

}  // namespace window
