// The scale of the page view: Ctrl + wheel, Ctrl++ / Ctrl+- / Ctrl+0 and
// "Fit width". The page picture is rendered again for each scale, so that
// it stays sharp; the objects scale with the view and stay editable, since
// page panel coordinates do not change. Main thread only.
#pragma once

#include <QObject>

class QGraphicsView;

namespace document {
class DocumentController;
}

namespace window {

class PageCommands;
class PagePicture;

class PageZoom : public QObject {
  Q_OBJECT
 public:
  static constexpr double kSmallest = 0.25;
  static constexpr double kLargest = 4.0;
  static constexpr double kStep = 1.25;

  PageZoom(document::DocumentController& controller, QGraphicsView& pageView, PagePicture& picture,
           PageCommands& pages, QObject* parent);

  double scale() const { return scale_; }
  // The scale, kept within kSmallest..kLargest; the shown page is rendered
  // for it and centred again.
  void setScale(double scale);
  void zoomIn() { setScale(scale_ * kStep); }
  void zoomOut() { setScale(scale_ / kStep); }
  void actualSize() { setScale(1.0); }
  // The page's width fills the page area.
  void fitWidth();

 signals:
  void scaleChanged(double scale);

 private:
  document::DocumentController& controller_;
  QGraphicsView& pageView_;
  PagePicture& picture_;
  PageCommands& pages_;
  double scale_ = 1.0;
};

}  // namespace window
