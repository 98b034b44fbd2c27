// The thumbnail list beside the page area: a column of page thumbnails in
// icon mode, each captioned with its page number. The thumbnails fill the
// pane's width as it is widened (up to three times their size, scaled
// smoothly), and keep their colours when selected. Main thread only.
#pragma once

#include <QListView>

namespace window {

class ThumbnailList : public QListView {
  Q_OBJECT
 public:
  // The size a thumbnail is made at, and the most it is shown at.
  static constexpr QSize kThumbnailSize{72, 96};
  static constexpr int kMostScale = 3;
  // The pane's narrowest and widest.
  static constexpr int kMinimumWidth = 174;
  static constexpr int kMaximumWidth = 420;

  explicit ThumbnailList(QWidget* parent);

  // The thumbnail box for a viewport `width` pixels wide.
  static QSize thumbnailBox(int width);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void fitThumbnails();
};

}  // namespace window
