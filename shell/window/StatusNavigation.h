// The status bar's content: the status panel at the left and the navigation
// row (first, previous, the page number field, the page count label, next,
// last). Hidden while no document is open; the page commands drive it.
#pragma once

#include <QObject>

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

  QLabel* statusPanel = nullptr;
  QToolButton* firstButton = nullptr;
  QToolButton* previousButton = nullptr;
  QSpinBox* pageNumberField = nullptr;
  QLabel* pageCountLabel = nullptr;
  QToolButton* nextButton = nullptr;
  QToolButton* lastButton = nullptr;

 private:
  QWidget* row_ = nullptr;
};

}  // namespace window
