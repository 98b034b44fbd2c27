// The status bar's content: the status panel at the left and the navigation
// row (first, previous, the page number field, the page count label, next,
// last), centred in the bar by layOut() whenever the bar changes size.
// At the right, the zoom of the page view. Hidden while no document is
// open; the page commands drive it.
#pragma once

#include <QObject>

#include <array>

class QAction;
class QLabel;
class QSpinBox;
class QStatusBar;
class QTimer;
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
  // "/ n" in the page count label, and 1..n the page number field's range.
  void setPageCount(int count);
  // The page number field shows page `number` (1-based) of `count`; first
  // and previous are off on the first page, next and last on the last.
  void showPage(int number, int count);
  // The page buttons show these actions (their hints, icons and states).
  void showActions(QAction* first, QAction* previous, QAction* next, QAction* last);
  // An entry that names no page of the document: the field turns red for a
  // moment, the bar says why, and the field shows page `shown` again.
  void refuseEntry(const QString& entry, int shown, int count);
  // The page number field's text as the user left it (digits only).
  QString pageEntry() const;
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
  QTimer* refusal_ = nullptr;  // ends the field's red
};

}  // namespace window
