// The window's one progress dialog: window-modal, without Cancel, from 0 to
// 100. Opens and exports move it through the steps below; reaching the
// maximum closes it, so a step never lands there on its own.
#pragma once

#include <QString>

#include <cstdint>

class QProgressDialog;
class QWidget;

namespace window {

class ProgressReport {
 public:
  static constexpr int kMinimum = 0;
  static constexpr int kMaximum = 100;

  explicit ProgressReport(QWidget* window);
  ~ProgressReport();

  // Caption and "Please wait ...", the value at the minimum, shown.
  void begin(const QString& caption);
  // `packed` is i << 16 | n: trunc(i / n of the bar), one below the maximum
  // at the end; n = 0 gives the minimum.
  void step(intptr_t packed);
  // The same over the first half of the bar.
  void firstHalfStep(intptr_t packed);
  // The second half, never reaching the maximum: half + trunc(i / n of
  // (half - 4)); the caption becomes `caption`.
  void secondHalfStep(intptr_t packed, const QString& caption);
  // One more, below the maximum.
  void bump();
  // The maximum: the dialog closes.
  void finish();

  int value() const;
  bool visible() const;
  QString caption() const;
  QString label() const;
  QProgressDialog* dialog() const { return dialog_; }

  // trunc(i / n * span) for packed = i << 16 | n; 0 when n is 0.
  static int share(intptr_t packed, int span);

 private:
  void setValue(int value);
  QProgressDialog* dialog_;  // owned by the window
};

}  // namespace window
