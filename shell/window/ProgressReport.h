// The window's one progress dialog: window-modal, without Cancel, from 0 to
// 100. Opens and exports move it through the steps below; reaching the
// maximum closes it, so a step never lands there on its own.
#pragma once

#include <QCoreApplication>

#include <QString>

class QProgressDialog;
class QWidget;

namespace window {

class ProgressReport {
  Q_DECLARE_TR_FUNCTIONS(window::ProgressReport)

 public:
  static constexpr int kMinimum = 0;
  static constexpr int kMaximum = 100;

  explicit ProgressReport(QWidget* window);
  ~ProgressReport();

  // Caption and "Please wait ...", the value at the minimum, shown.
  void begin(const QString& caption);
  // Step `done` of `total`: trunc(done / total of the bar), one below the
  // maximum at the end; a total of 0 gives the minimum.
  void step(int done, int total);
  // The same over the first half of the bar.
  void firstHalfStep(int done, int total);
  // The second half, never reaching the maximum: half + trunc(done / total
  // of (half - 4)); the caption becomes `caption`.
  void secondHalfStep(int done, int total, const QString& caption);
  // One more, below the maximum.
  void bump();
  // The maximum: the dialog closes.
  void finish();

  int value() const;
  bool visible() const;
  QString caption() const;
  QString label() const;
  QProgressDialog* dialog() const { return dialog_; }

  // trunc(done / total * span); 0 when total is 0.
  static int share(int done, int total, int span);

 private:
  void setValue(int value);
  QProgressDialog* dialog_;  // owned by the window
};

}  // namespace window
