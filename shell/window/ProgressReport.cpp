/*
 * Drives one QProgressDialog over a bar of 0 to 100. A run goes from begin() through any of the
 * step methods to finish(); share() does their arithmetic, and the dialog itself holds the value
 * and the caption, so no second copy can drift.
 */
#include "shell/window/ProgressReport.h"

#include <QProgressDialog>

#include <algorithm>

namespace window {

ProgressReport::ProgressReport(QWidget* window) : dialog_(new QProgressDialog(window)) {
  dialog_->setObjectName(QStringLiteral("progressDialog"));
  dialog_->setWindowTitle(tr("Process"));
  dialog_->setLabelText(tr("Name of process:"));
  dialog_->setCancelButton(nullptr);
  dialog_->setRange(kMinimum, kMaximum);
  dialog_->setWindowModality(Qt::WindowModal);
  dialog_->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  dialog_->setMinimumDuration(0);
  dialog_->setAutoClose(true);
  dialog_->setAutoReset(true);
  dialog_->setMinimumWidth(360);
  // Stops the timer with which a new QProgressDialog would show itself unasked.
  dialog_->reset();
  dialog_->hide();
}

ProgressReport::~ProgressReport() = default;

int ProgressReport::share(int done, int total, int span) {
  if (total <= 0) return 0;
  // Widened before multiplying, so that a large `done` times `span` does not overflow. 1 of 3 over
  // 100 gives 33.
  return static_cast<int>(static_cast<long long>(done) * span / total);
}

void ProgressReport::begin(const QString& caption) {
  dialog_->setWindowTitle(caption);
  dialog_->setLabelText(tr("Please wait ..."));
  dialog_->show();
  setValue(kMinimum);
}

void ProgressReport::step(int done, int total) {
  // The last step, 3 of 3, comes to 100 and is cut to 99, as auto-close would end the dialog at
  // 100.
  setValue(std::min(kMinimum + share(done, total, kMaximum - kMinimum), kMaximum - 1));
}

void ProgressReport::firstHalfStep(int done, int total) {
  setValue(kMinimum + share(done, total, (kMaximum - kMinimum) / 2));
}

void ProgressReport::secondHalfStep(int done, int total, const QString& caption) {
  dialog_->setWindowTitle(caption);
  const int half = (kMaximum - kMinimum) / 2;
  // Half is 50 and the span 46: 1 of 2 gives 73, and the last step 96, which leaves bump() some
  // room.
  setValue(std::min(half + share(done, total, half - 4), kMaximum - 1));
}

void ProgressReport::bump() { setValue(std::min(dialog_->value() + 1, kMaximum - 1)); }

void ProgressReport::finish() {
  if (dialog_->isVisible()) dialog_->setValue(kMaximum);
  dialog_->reset();
  dialog_->hide();
}

void ProgressReport::setValue(int value) {
  dialog_->setValue(value);
}

int ProgressReport::value() const { return dialog_->value(); }
bool ProgressReport::visible() const { return dialog_->isVisible(); }
QString ProgressReport::caption() const { return dialog_->windowTitle(); }
QString ProgressReport::label() const { return dialog_->labelText(); }

}  // namespace window
