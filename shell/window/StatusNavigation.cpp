/*
 * Builds the status bar's controls and keeps the page number row centred in the bar. The status
 * panel, zoom label and fit button belong to the bar's layout, while the row is moved by hand
 * whenever an event filter sees the bar resized. Callers push the page number, page count, scale
 * and actions in; nothing here turns a page. A typed number passes through the field's validator,
 * is read with pageEntry(), and can be turned down with refuseEntry(), which puts the valid page
 * back.
 */
#include "shell/window/StatusNavigation.h"

#include "shell/window/PageLayout.h"
#include "shell/window/SkinIcons.h"

#include <QEvent>
#include <QLabel>
#include <QSpinBox>
#include <QLineEdit>
#include <QStatusBar>
#include <QTimer>
#include <QAction>
#include <QToolButton>

#include <algorithm>

namespace window {

namespace {

// The button takes no focus, so clicking it leaves the keyboard where it was. Hint and icon given
// here last until showActions() sets a default action, which replaces them.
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

// The page number field: any number can be typed, so that one naming no
// page is refused where the user sees it (refuseEntry) rather than its keys
// dropped silently; only a number within the range is a value.
class PageNumberField : public QSpinBox {
 public:
  using QSpinBox::QSpinBox;
  QString entry() const { return lineEdit()->text().trimmed(); }

 protected:
  // Decides what may stand in the field while typing. An empty text is Intermediate so that the
  // field can be cleared, and a non-digit is Invalid so that its key is dropped. With a range of 1
  // to 5, "12" is Invalid to QSpinBox but becomes Intermediate here, so it stays visible without
  // becoming the value.
  QValidator::State validate(QString& input, int& pos) const override {
    const QString text = input.trimmed();
    if (text.isEmpty()) return QValidator::Intermediate;
    for (const QChar c : text)
      if (!c.isDigit()) return QValidator::Invalid;
    // Nine digits are at most 999999999, which still fits in an int.
    if (text.size() > 9) return QValidator::Invalid;
    const QValidator::State state = QSpinBox::validate(input, pos);
    return state == QValidator::Acceptable ? state : QValidator::Intermediate;
  }
};

// The red ends after 1.5 seconds, while the message stays for 5 so that it can be read.
constexpr int kRefusalMs = 1500;
constexpr int kRefusalMessageMs = 5000;

}  // namespace

StatusNavigation::StatusNavigation(QStatusBar* bar) : QObject(bar), bar_(bar) {
  statusPanel = new QLabel(bar);
  statusPanel->setObjectName(QStringLiteral("statusPanel"));
  statusPanel->setMinimumWidth(321);
  bar->addWidget(statusPanel);

  // The row is placed by hand on the bar, not by the bar's layout: it is
  // centred in the whole bar, whatever the status panel takes.
  firstButton = navigationButton(bar, "firstPageButton", tr("First page"), "first-page");
  previousButton = navigationButton(bar, "previousPageButton", tr("Previous page"), "previous-page");
  pageNumberField = new PageNumberField(bar);
  pageNumberField->setObjectName(QStringLiteral("pageNumberField"));
  // One page until setPageCount() gives the real range.
  pageNumberField->setRange(1, 1);
  // Leaving the field with an unfinished entry shows the page shown again.
  pageNumberField->setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
  pageNumberField->setAlignment(Qt::AlignCenter);
  pageNumberField->setButtonSymbols(QAbstractSpinBox::NoButtons);
  pageNumberField->setFixedWidth(44);
  pageCountLabel = new QLabel(QStringLiteral("/ 1"), bar);
  pageCountLabel->setObjectName(QStringLiteral("pageCountLabel"));
  nextButton = navigationButton(bar, "nextPageButton", tr("Next page"), "next-page");
  lastButton = navigationButton(bar, "lastPageButton", tr("Last page"), "last-page");
  pageCountLabel->setFixedWidth(40);
  for (QToolButton* b : {firstButton, previousButton, nextButton, lastButton}) b->setFixedSize(22, 22);
  pageNumberField->setFixedHeight(22);
  pageCountLabel->setFixedHeight(22);
  zoomLabel = new QLabel(bar);
  zoomLabel->setObjectName(QStringLiteral("zoomLabel"));
  zoomLabel->setToolTip(tr("Zoom (Ctrl + wheel, Ctrl++, Ctrl+-, Ctrl+0)"));
  zoomLabel->setMinimumWidth(44);
  zoomLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  fitWidthButton = new QToolButton(bar);
  fitWidthButton->setObjectName(QStringLiteral("fitWidthButton"));
  fitWidthButton->setText(tr("Fit width"));
  fitWidthButton->setToolTip(tr("Scale the page to the width of the page area"));
  fitWidthButton->setAutoRaise(true);
  fitWidthButton->setFocusPolicy(Qt::NoFocus);
  bar->addPermanentWidget(zoomLabel);
  bar->addPermanentWidget(fitWidthButton);
  showScale(1.0);
  // Installed after the controls exist, because a resize leads to layOut(), which uses all six of
  // them.
  bar->installEventFilter(this);
  // Clears the field's style sheet once, a fixed time after the latest refusal.
  refusal_ = new QTimer(this);
  refusal_->setSingleShot(true);
  refusal_->setInterval(kRefusalMs);
  connect(refusal_, &QTimer::timeout, this, [this] { pageNumberField->setStyleSheet(QString()); });
  layOut();
}

// Reads each control's present width, so it must run after the fixed sizes are set, and again if a
// width changes. In a bar 30 high, a control 22 high is placed at y = 4.
void StatusNavigation::layOut() {
  const std::array<QWidget*, 6> controls = this->controls();
  std::array<int, 6> widths{};
  for (size_t i = 0; i < controls.size(); ++i) widths[i] = controls[i]->width();
  const std::array<int, 6> lefts = navigationRow(bar_->width(), widths);
  for (size_t i = 0; i < controls.size(); ++i) {
    controls[i]->move(lefts[i], (bar_->height() - controls[i]->height()) / 2);
    // The bar's layout does not know about the row, so the status panel may reach under it;
    // raising keeps the row on top.
    controls[i]->raise();
  }
}

void StatusNavigation::showScale(double scale) {
  // 1.25 shows as "125%". The second % is followed by no digit, so arg() leaves it as it is.
  zoomLabel->setText(QStringLiteral("%1%").arg(qRound(scale * 100)));
}

bool StatusNavigation::eventFilter(QObject* watched, QEvent* event) {
  // Only notices the resize; the event still goes on to the bar.
  if (watched == bar_ && event->type() == QEvent::Resize) layOut();
  return QObject::eventFilter(watched, event);
}

void StatusNavigation::setShown(bool shown) {
  statusPanel->setVisible(shown);
  zoomLabel->setVisible(shown);
  fitWidthButton->setVisible(shown);
  for (QWidget* w : controls()) w->setVisible(shown);
}

// Asks isHidden() and not isVisible(), which would be false as long as the window itself is not on
// screen, even after setShown(true).
bool StatusNavigation::shown() const { return !firstButton->isHidden(); }

std::array<QWidget*, 6> StatusNavigation::controls() const {
  return {firstButton, previousButton, pageNumberField, pageCountLabel, nextButton, lastButton};
}

void StatusNavigation::setPageCount(int count) {
  pageCountLabel->setText(QStringLiteral("/ %1").arg(count));
  // A count of 0 keeps the range at 1 to 1, since the upper end must not fall below the lower. A
  // value above the new range is pulled down to its end.
  pageNumberField->setRange(1, std::max(1, count));
}

void StatusNavigation::showPage(int number, int count) {
  // The range comes first: with the old range still 1 to 1, setValue(12) would be cut to 1.
  setPageCount(count);
  // Also when the value stays: the text, whatever was typed, is the
  // value's again.
  pageNumberField->setValue(number);
}

void StatusNavigation::showActions(QAction* first, QAction* previous, QAction* next, QAction* last) {
  const std::pair<QToolButton*, QAction*> shown[] = {
      {firstButton, first}, {previousButton, previous}, {nextButton, next}, {lastButton, last}};
  // From here on a click triggers the action, and the button follows its later changes of icon,
  // hint and enabled state.
  for (const auto& [button, action] : shown) button->setDefaultAction(action);
}

// The cast holds only because the constructor makes the field a PageNumberField; the public
// pointer must not be set to another kind of spin box.
QString StatusNavigation::pageEntry() const { return static_cast<PageNumberField*>(pageNumberField)->entry(); }

void StatusNavigation::refuseEntry(const QString& entry, int shown, int count) {
  // A style sheet of its own, since the window's look is one too.
  pageNumberField->setStyleSheet(QStringLiteral("QSpinBox { background: #f4c7c3; color: #9c0006; }"));
  // A second refusal while the field is red starts the full time again.
  refusal_->start();
  const QString why = count == 1 ? tr("There is no page %1; the document has 1 page.").arg(entry)
                                 : tr("There is no page %1; the document has %2 pages.").arg(entry).arg(count);
  // An empty entry has no number to name, so the message gives the range instead.
  bar_->showMessage(entry.isEmpty() ? tr("Type a page number from 1 to %1.").arg(count) : why,
                    kRefusalMessageMs);
  showPage(shown, count);
  // With the text selected, the next digit typed replaces the number put back.
  pageNumberField->selectAll();
}

}  // namespace window
