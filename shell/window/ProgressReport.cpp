#include "shell/window/ProgressReport.h"

#include <QProgressDialog>

#include <algorithm>

namespace window {

ProgressReport::ProgressReport(QWidget* window) : dialog_(new QProgressDialog(window)) {
  dialog_->setObjectName(QStringLiteral("progressDialog"));
  dialog_->setWindowTitle(QStringLiteral("Process"));
  dialog_->setLabelText(QStringLiteral("Name of process:"));
  dialog_->setCancelButton(nullptr);
  dialog_->setRange(kMinimum, kMaximum);
  dialog_->setWindowModality(Qt::WindowModal);
  dialog_->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  dialog_->setMinimumDuration(0);
  dialog_->setAutoClose(true);
  dialog_->setAutoReset(true);
  dialog_->setMinimumWidth(360);
  dialog_->reset();
  dialog_->hide();
}

ProgressReport::~ProgressReport() = default;

int ProgressReport::share(intptr_t packed, int span) {
  const auto done = static_cast<int>((packed >> 16) & 0xFFFF);
  const auto total = static_cast<int>(packed & 0xFFFF);
  if (total == 0) return 0;
  return static_cast<int>(static_cast<long long>(done) * span / total);
}

void ProgressReport::begin(const QString& caption) {
  dialog_->setWindowTitle(caption);
  dialog_->setLabelText(QStringLiteral("Please wait ..."));
  dialog_->show();
  setValue(kMinimum);
}

void ProgressReport::step(intptr_t packed) {
  setValue(std::min(kMinimum + share(packed, kMaximum - kMinimum), kMaximum - 1));
}

void ProgressReport::firstHalfStep(intptr_t packed) {
  setValue(kMinimum + share(packed, (kMaximum - kMinimum) / 2));
}

void ProgressReport::secondHalfStep(intptr_t packed, const QString& caption) {
  dialog_->setWindowTitle(caption);
  const int half = (kMaximum - kMinimum) / 2;
  setValue(std::min(half + share(packed, half - 4), kMaximum - 1));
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
