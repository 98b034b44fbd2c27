#include "shell/window/StatusNavigation.h"

#include "shell/window/SkinIcons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolButton>

namespace window {

namespace {

QToolButton* navigationButton(QWidget* parent, const char* name, const QString& hint, const char* icon) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QLatin1String(name));
  button->setToolTip(hint);
  button->setStatusTip(hint);
  button->setIcon(SkinIcons::icon(QLatin1String(icon)));
  button->setIconSize(QSize(16, 16));
  button->setAutoRaise(true);
  button->setFocusPolicy(Qt::NoFocus);
  return button;
}

}  // namespace

StatusNavigation::StatusNavigation(QStatusBar* bar) : QObject(bar) {
  statusPanel = new QLabel(bar);
  statusPanel->setObjectName(QStringLiteral("statusPanel"));
  statusPanel->setMinimumWidth(321);
  bar->addWidget(statusPanel);

  row_ = new QWidget(bar);
  row_->setObjectName(QStringLiteral("navigationRow"));
  auto* row = new QHBoxLayout(row_);
  row->setContentsMargins(0, 0, 8, 0);
  row->setSpacing(2);
  firstButton = navigationButton(row_, "firstPageButton", QStringLiteral("First page"), "first-page");
  previousButton = navigationButton(row_, "previousPageButton", QStringLiteral("Previous page"), "previous-page");
  pageNumberField = new QSpinBox(row_);
  pageNumberField->setObjectName(QStringLiteral("pageNumberField"));
  pageNumberField->setRange(1, 100);
  pageNumberField->setAlignment(Qt::AlignCenter);
  pageNumberField->setButtonSymbols(QAbstractSpinBox::NoButtons);
  pageNumberField->setFixedWidth(44);
  pageCountLabel = new QLabel(QStringLiteral("/ 100"), row_);
  pageCountLabel->setObjectName(QStringLiteral("pageCountLabel"));
  pageCountLabel->setMinimumWidth(40);
  nextButton = navigationButton(row_, "nextPageButton", QStringLiteral("Next page"), "next-page");
  lastButton = navigationButton(row_, "lastPageButton", QStringLiteral("Last page"), "last-page");
  for (QWidget* w : std::initializer_list<QWidget*>{firstButton, previousButton, pageNumberField, pageCountLabel,
                                                    nextButton, lastButton})
    row->addWidget(w);
  bar->addPermanentWidget(row_);
}

void StatusNavigation::setShown(bool shown) {
  statusPanel->setVisible(shown);
  row_->setVisible(shown);
}

bool StatusNavigation::shown() const { return !row_->isHidden(); }

void StatusNavigation::setPageCount(int count) {
  pageCountLabel->setText(QStringLiteral("/ %1").arg(count));
}

}  // namespace window
