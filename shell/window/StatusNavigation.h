// The status bar's content: the status panel at the left and the navigation
// row (first, previous, the page number field, the page count label, next,
// last), centred in the bar by layOut() whenever the bar changes size.
// At the right, the zoom of the page view. Hidden while no document is
// open; the page commands drive it.
#pragma once

#include <QObject>

#include <array>

class QLabel;
class QSpinBox;
class QStatusBar;
class QToolButton;
class QWidget;

namespace window {

class StatusNavigation : public QObject {
  Q_OBJECT
 public:
  // Adds its controls to `bar`, which owns them.
  explicit StatusNavigation(QStatusBar* bar);

  // The status panel and the six navigation controls.
  void setShown(bool shown);
  bool shown() const;
  // "/ n" in the page count label.
  void setPageCount(int count);
  // Places the six controls as one row centred in the bar (navigationRow),
  // each at its own width and height, centred vertically.
  void layOut();

  QLabel* statusPanel = nullptr;
  QToolButton* firstButton = nullptr;
  QToolButton* previousButton = nullptr;
  QSpinBox* pageNumberField = nullptr;
  QLabel* pageCountLabel = nullptr;
  QToolButton* nextButton = nullptr;
  QToolButton* lastButton = nullptr;
  // At the right: the page view's scale and the "Fit width" choice.
  QLabel* zoomLabel = nullptr;
  QToolButton* fitWidthButton = nullptr;
  void showScale(double scale);  // "100%"

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The six controls of the row, from the left.
  std::array<QWidget*, 6> controls() const;

  QStatusBar* bar_ = nullptr;
};

}  // namespace window
