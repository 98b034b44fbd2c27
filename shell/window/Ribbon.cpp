/*
 * Builds a tab row above a stack of tab pages and moves the keyboard focus among their buttons.
 * Most buttons show an action of WindowActions and take their state from it; the font name, size
 * and colour controls have none and are switched as a set. A tab's index is also its page's index,
 * and the stack rather than the tab bar holds the tab that counts, because the bar's choice shifts
 * when its tabs are disabled. Key presses on the tabs and buttons pass through eventFilter(),
 * which finds the neighbours by position with focusableButtons().
 */
#include "shell/window/Ribbon.h"

#include "shell/window/SkinIcons.h"
#include "shell/window/WindowActions.h"

#include <QAction>
#include <QComboBox>
#include <QFontComboBox>
#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace window {

namespace {

// One height for every group, so that their captions line up and the tab pages come out equally
// tall.
constexpr int kGroupHeight = 78;

// A button showing `action`: its caption, hint, icon, state and shortcut.
// It takes the keyboard focus from the keyboard only, so that a click
// leaves the focus where it was (a text being edited keeps it).
QToolButton* makeButton(QWidget* parent, const char* name, QAction* action, bool large = true) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QLatin1String(name));
  // From here on the button follows the action: enable, check or rename the action, not the
  // button.
  button->setDefaultAction(action);
  button->setAutoRaise(true);
  button->setFocusPolicy(Qt::TabFocus);
  if (large) {
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setIconSize(QSize(32, 32));
    button->setMinimumWidth(56);
  } else {
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setIconSize(QSize(16, 16));
  }
  return button;
}

// A group of the ribbon: its controls above, its caption below.
class RibbonGroup : public QFrame {
 public:
  RibbonGroup(const QString& caption, QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("ribbonGroup"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 2, 4, 0);
    column->setSpacing(0);
    controls = new QHBoxLayout;
    controls->setSpacing(2);
    // The stretch gives the controls all the height the caption leaves, which keeps the caption at
    // the bottom edge.
    column->addLayout(controls, 1);
    auto* label = new QLabel(caption, this);
    label->setObjectName(QStringLiteral("ribbonGroupCaption"));
    label->setAlignment(Qt::AlignCenter);
    column->addWidget(label);
    setFixedHeight(kGroupHeight);
  }
  // The tab page makers add their buttons here; the group's column owns the layout.
  QHBoxLayout* controls;
};

QFrame* separator(QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setFrameShape(QFrame::VLine);
  line->setObjectName(QStringLiteral("ribbonSeparator"));
  return line;
}

// A tab page in a window narrower than its groups scrolls sideways: its
// height takes the scroll bar only while the bar shows, so that the ribbon
// looks the same whenever everything fits. The ribbon fits every page to
// its width, shown or not: the tallest page sets the ribbon's height.
class TabPageScroll : public QScrollArea {
 public:
  explicit TabPageScroll(QWidget* parent) : QScrollArea(parent) {
    setObjectName(QStringLiteral("ribbonPage"));
    setFrameShape(QFrame::NoFrame);
    // The page grows with the area but never below its minimum width; in a narrower area the
    // horizontal bar appears.
    setWidgetResizable(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  }
  // `width` is passed in because a page that is not shown may not have been laid out at the new
  // width yet. With groups needing 900 pixels, a width of 800 adds the scroll bar's height and a
  // width of 900 does not.
  void fitHeight(int width) {
    if (!widget()) return;
    const bool scrolls = widget()->minimumWidth() > width;
    setFixedHeight(widget()->sizeHint().height() + (scrolls ? horizontalScrollBar()->sizeHint().height() : 0));
  }
};

// A tab page: its groups from the left, separated by lines.
QWidget* tabPage(QWidget* parent, std::initializer_list<QWidget*> groups) {
  auto* scroll = new TabPageScroll(parent);
  auto* page = new QWidget(scroll);
  page->setObjectName(QStringLiteral("ribbonPageGroups"));
  auto* row = new QHBoxLayout(page);
  row->setContentsMargins(4, 2, 4, 2);
  row->setSpacing(4);
  bool first = true;
  for (QWidget* group : groups) {
    // A line goes before each group but the first, so none stands at either end.
    if (!first) row->addWidget(separator(page));
    row->addWidget(group);
    first = false;
  }
  row->addStretch(1);
  // Never narrower than its buttons want: a narrow window scrolls them
  // rather than cutting their captions.
  page->setMinimumWidth(page->sizeHint().width());
  scroll->setWidget(page);
  // The ribbon's width is not known yet. The largest int means that everything fits, so the page
  // starts without room for a scroll bar until resizeEvent() passes a real width: 78 for the
  // groups plus margins of 2 and 2 makes 82.
  scroll->fitHeight(std::numeric_limits<int>::max());
  return scroll;
}

}  // namespace

Ribbon::Ribbon(WindowActions& actions, QWidget* parent) : QWidget(parent), actions_(actions) {
  setObjectName(QStringLiteral("ribbon"));
  // Without this attribute a QWidget subclass does not paint the background a style sheet gives
  // it.
  setAttribute(Qt::WA_StyledBackground);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  // The tab row: FILE, the quick-access buttons, the tabs, About.
  auto* tabRow = new QWidget(this);
  tabRow->setObjectName(QStringLiteral("ribbonTabRow"));
  auto* row = new QHBoxLayout(tabRow);
  row->setContentsMargins(0, 0, 6, 0);
  row->setSpacing(2);
  fileButton = new QToolButton(tabRow);
  fileButton->setObjectName(QStringLiteral("fileButton"));
  fileButton->setText(tr("FILE"));
  fileButton->setToolTip(tr("Open, save, print and close documents"));
  // 54 pixels wide, or as wide as its caption needs in the user's language.
  fileButton->setMinimumWidth(54);
  // Minimum lets the button grow with its caption but not shrink below it; the vertical policy
  // stays as it was.
  fileButton->setSizePolicy(QSizePolicy::Minimum, fileButton->sizePolicy().verticalPolicy());
  fileButton->setFocusPolicy(Qt::TabFocus);
  row->addWidget(fileButton);
  openButton = makeButton(tabRow, "openButton", actions_.open, false);
  saveButton = makeButton(tabRow, "saveButton", actions_.save, false);
  // Save As beside Save: the button's arrow opens it.
  auto* saveMenu = new QMenu(saveButton);
  saveMenu->setObjectName(QStringLiteral("saveMenu"));
  // The same action as everywhere else, not a copy, so its state needs no syncing here.
  saveAsAction = actions_.saveAs;
  saveMenu->addAction(saveAsAction);
  // setMenu() does not take ownership; the menu goes with the button because the button is its
  // parent.
  saveButton->setMenu(saveMenu);
  saveButton->setPopupMode(QToolButton::MenuButtonPopup);
  printButton = makeButton(tabRow, "printButton", actions_.print, false);
  row->addWidget(openButton);
  row->addWidget(saveButton);
  row->addWidget(printButton);
  row->addSpacing(8);
  tabs_ = new QTabBar(tabRow);
  tabs_->setObjectName(QStringLiteral("ribbonTabs"));
  tabs_->setDrawBase(false);
  tabs_->setExpanding(false);
  tabs_->setUsesScrollButtons(false);
  tabs_->addTab(tr("EDIT"));
  tabs_->addTab(tr("PAGE"));
  tabs_->addTab(tr("CONVERT"));
  // The bar takes the free width, so that no caption is ever cut; its tabs
  // stay at its left.
  row->addWidget(tabs_, 1);
  aboutButton = makeButton(tabRow, "aboutButton", actions_.about, false);
  // Small buttons show an icon only; this one gets its caption back.
  aboutButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  row->addWidget(aboutButton);
  column->addWidget(tabRow);

  pages_ = new QStackedWidget(this);
  pages_->setObjectName(QStringLiteral("ribbonPages"));
  // Added in the order of the tabs above, since the connection below hands a tab's index straight
  // to the stack. A new tab needs its page at the same place.
  pages_->addWidget(makeEditPage());
  pages_->addWidget(makePagePage());
  pages_->addWidget(makeConvertPage());
  column->addWidget(pages_);
  connect(tabs_, &QTabBar::currentChanged, pages_, &QStackedWidget::setCurrentIndex);

  // Comes after makeEditPage(), which creates these controls. They start disabled because no
  // action does it for them.
  for (QWidget* control : formattingControls()) control->setEnabled(false);

  // The keyboard moves between the tabs and the buttons.
  tabs_->setFocusPolicy(Qt::TabFocus);
  tabs_->installEventFilter(this);
  // Reaches only the buttons that exist by now, so one made later needs its own filter. The font
  // name and size boxes are not tool buttons, and their keys are left alone.
  for (QToolButton* button : findChildren<QToolButton*>()) button->installEventFilter(this);
}

void Ribbon::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The column has no side margins, so the ribbon's new width is also each page's. The cast is
  // dynamic_cast because TabPageScroll has no Q_OBJECT for qobject_cast to go by.
  for (int k = 0; k < pages_->count(); ++k)
    if (auto* page = dynamic_cast<TabPageScroll*>(pages_->widget(k))) page->fitHeight(event->size().width());
}

QWidget* Ribbon::makeEditPage() {
  auto* history = new RibbonGroup(tr("Undo"), this);
  undoButton = makeButton(history, "undoButton", actions_.undo);
  redoButton = makeButton(history, "redoButton", actions_.redo);
  // The clipboard's commands beside them.
  cutButton = makeButton(history, "cutButton", actions_.cut);
  copyButton = makeButton(history, "copyButton", actions_.copy);
  pasteButton = makeButton(history, "pasteButton", actions_.paste);
  deleteButton = makeButton(history, "deleteButton", actions_.deleteObject);
  for (QToolButton* b : {undoButton, redoButton, cutButton, copyButton, pasteButton, deleteButton})
    history->controls->addWidget(b);

  auto* mode = new RibbonGroup(tr("Mode"), this);
  viewButton = makeButton(mode, "viewButton", actions_.viewMode);
  editButton = makeButton(mode, "editButton", actions_.editMode);
  mode->controls->addWidget(viewButton);
  mode->controls->addWidget(editButton);

  auto* objects = new RibbonGroup(tr("Objects"), this);
  addTextButton = makeButton(objects, "addTextButton", actions_.addText);
  addImageButton = makeButton(objects, "addImageButton", actions_.addImage);
  rotateButton = makeButton(objects, "rotateButton", actions_.rotate);
  removeButton = makeButton(objects, "removeButton", actions_.remove);
  for (QToolButton* b : {addTextButton, addImageButton, rotateButton, removeButton}) objects->controls->addWidget(b);

  // Font: name and size over the style, colour, alignment and size steps.
  auto* font = new RibbonGroup(tr("Font"), this);
  auto* rows = new QVBoxLayout;
  rows->setSpacing(4);
  auto* top = new QHBoxLayout;
  fontNameBox = new QFontComboBox(font);
  fontNameBox->setObjectName(QStringLiteral("fontNameBox"));
  fontNameBox->setFixedWidth(192);
  fontNameBox->setCurrentFont(QFont(QStringLiteral("Arial")));
  fontSizeBox = new QComboBox(font);
  fontSizeBox->setObjectName(QStringLiteral("fontSizeBox"));
  // Editable, so that a size between the listed ones can be typed. No validator is set here, so
  // whoever reads the box must expect text that is not a number.
  fontSizeBox->setEditable(true);
  fontSizeBox->setFixedWidth(60);
  for (int size : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
    fontSizeBox->addItem(QString::number(size));
  fontSizeBox->setCurrentText(QStringLiteral("8"));
  growFontButton = makeButton(font, "growFontButton", actions_.growFont, false);
  shrinkFontButton = makeButton(font, "shrinkFontButton", actions_.shrinkFont, false);
  top->addWidget(fontNameBox);
  top->addWidget(fontSizeBox);
  top->addWidget(growFontButton);
  top->addWidget(shrinkFontButton);
  auto* bottom = new QHBoxLayout;
  boldButton = makeButton(font, "boldButton", actions_.bold, false);
  italicButton = makeButton(font, "italicButton", actions_.italic, false);
  underlineButton = makeButton(font, "underlineButton", actions_.underline, false);
  // Its own button: its icon shows the colour it applies, its menu the others.
  colorButton = new QToolButton(font);
  colorButton->setObjectName(QStringLiteral("colorButton"));
  colorButton->setText(tr("A"));
  colorButton->setToolTip(tr("Font color"));
  colorButton->setStatusTip(tr("Font color"));
  colorButton->setIcon(SkinIcons::icon(QStringLiteral("font-color")));
  colorButton->setAutoRaise(true);
  colorButton->setFocusPolicy(Qt::TabFocus);
  colorButton->setIconSize(QSize(16, 16));
  colorButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
  colorButton->setPopupMode(QToolButton::MenuButtonPopup);
  auto* colors = new QMenu(colorButton);
  // This method neither stores nor connects the two menu actions; their object names are the way
  // to find them.
  colors->addAction(tr("Automatic"))->setObjectName(QStringLiteral("automaticColorAction"));
  colors->addAction(tr("More colors..."))->setObjectName(QStringLiteral("moreColorsAction"));
  colorButton->setMenu(colors);
  alignLeftButton = makeButton(font, "alignLeftButton", actions_.alignLeft, false);
  alignCenterButton = makeButton(font, "alignCenterButton", actions_.alignCenter, false);
  alignRightButton = makeButton(font, "alignRightButton", actions_.alignRight, false);
  for (QToolButton* b : {boldButton, italicButton, underlineButton, colorButton, alignLeftButton,
                         alignCenterButton, alignRightButton})
    bottom->addWidget(b);
  bottom->addStretch(1);
  rows->addLayout(top);
  rows->addLayout(bottom);
  font->controls->addLayout(rows);

  // This list sets the order on screen: the Undo group, made first, stands last.
  return tabPage(this, {mode, objects, font, history});
}

QWidget* Ribbon::makePagePage() {
  auto* pages = new RibbonGroup(tr("Pages"), this);
  insertPageButton = makeButton(pages, "insertPageButton", actions_.insertPage);
  deletePageButton = makeButton(pages, "deletePageButton", actions_.deletePage);
  pageDownButton = makeButton(pages, "pageDownButton", actions_.pageDown);
  pageUpButton = makeButton(pages, "pageUpButton", actions_.pageUp);
  for (QToolButton* b : {insertPageButton, deletePageButton, pageDownButton, pageUpButton})
    pages->controls->addWidget(b);
  auto* show = new RibbonGroup(tr("Show"), this);
  thumbnailsButton = makeButton(show, "thumbnailsButton", actions_.thumbnails);
  thumbnailsButton->setCheckable(true);
  thumbnailsButton->setChecked(true);
  show->controls->addWidget(thumbnailsButton);
  return tabPage(this, {pages, show});
}

QWidget* Ribbon::makeConvertPage() {
  auto* convert = new RibbonGroup(tr("Convert"), this);
  toPdfButton = makeButton(convert, "toPdfButton", actions_.toPdf);
  toWordButton = makeButton(convert, "toWordButton", actions_.toWord);
  toPowerPointButton = makeButton(convert, "toPowerPointButton", actions_.toPowerPoint);
  toImageButton = makeButton(convert, "toImageButton", actions_.toImage);
  for (QToolButton* b : {toPdfButton, toWordButton, toPowerPointButton, toImageButton})
    convert->controls->addWidget(b);
  return tabPage(this, {convert});
}

// The controls of the Font group that show no window action. The others there follow their
// actions, so only these need enabling by hand.
QList<QWidget*> Ribbon::formattingControls() const {
  return {fontNameBox, fontSizeBox, colorButton};
}

void Ribbon::setTabsEnabled(bool enabled) {
  // Disabling the current tab makes the bar pick another: the groups shown
  // stay those of the tab that was current.
  const int shown = pages_->currentIndex();
  // Without the blocker, currentChanged would switch the stack while the tabs go off one by one:
  // with EDIT current, disabling it would bring up PAGE.
  const QSignalBlocker quiet(tabs_);
  for (int i = 0; i < tabs_->count(); ++i) tabs_->setTabEnabled(i, enabled);
  tabs_->setCurrentIndex(shown);
  // Disabling the stack greys everything in it but keeps each button's own state, which counts
  // again once the stack is enabled.
  pages_->setEnabled(enabled);
}

// The stack stands for the tabs, as setTabsEnabled() sets both. This is also false while a parent
// of the ribbon is disabled.
bool Ribbon::tabsEnabled() const { return pages_->isEnabled(); }

void Ribbon::setCurrentTab(Tab tab) {
  // A disabled tab cannot be made current through the bar: switch the pages
  // too, so that the EDIT groups show while nothing is open.
  tabs_->setCurrentIndex(tab);
  pages_->setCurrentIndex(tab);
}

// Asks the stack, not the bar, which may have no usable current tab while its tabs are disabled.
Ribbon::Tab Ribbon::currentTab() const { return static_cast<Tab>(pages_->currentIndex()); }

}  // namespace window

namespace window {

void Ribbon::focusTabs() {
  // A disabled bar (no document) cannot take the focus: the tab row's
  // buttons can.
  if (tabs_->isEnabled() && tabs_->isTabEnabled(tabs_->currentIndex())) {
    tabs_->setFocus(Qt::ShortcutFocusReason);
    return;
  }
  // The list is sorted from the left, so this is the leftmost enabled button of the row. If there
  // is none, the focus stays where it is.
  const QList<QToolButton*> row = focusableButtons(true);
  if (!row.isEmpty()) row.first()->setFocus(Qt::ShortcutFocusReason);
}

QList<QToolButton*> Ribbon::focusableButtons(bool tabRow) const {
  QWidget* area = tabRow ? tabs_->parentWidget() : pages_->currentWidget();
  QList<QToolButton*> found;
  // isVisibleTo() asks whether the button would show if `area` did, so the result does not depend
  // on the window being on screen.
  for (QToolButton* button : area->findChildren<QToolButton*>())
    if (button->isVisibleTo(area) && button->isEnabled() && button->focusPolicy() != Qt::NoFocus &&
        button->parentWidget() && !qobject_cast<QScrollBar*>(button->parentWidget()))
      found << button;
  // Positions are mapped to `area` because the buttons sit in different groups and their own x
  // counts from the group. Sorting goes by x first, then y, so the two rows of the Font group
  // interleave: buttons at (10, 5), (40, 30) and (70, 5) come in that order. The order
  // findChildren() gives has nothing to do with the layout.
  std::sort(found.begin(), found.end(), [area](QToolButton* a, QToolButton* b) {
    const QPoint pa = a->mapTo(area, QPoint(0, 0));
    const QPoint pb = b->mapTo(area, QPoint(0, 0));
    return pa.x() != pb.x() ? pa.x() < pb.x() : pa.y() < pb.y();
  });
  return found;
}

// Returning true swallows the key; everything not handled here goes on to the watched widget.
bool Ribbon::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  // Shift and the keypad flag are let through, as the keypad's Enter and arrows carry the latter.
  // Combinations with Ctrl, Alt or Meta are left for shortcuts.
  if (key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) return QWidget::eventFilter(watched, event);
  if (key->key() == Qt::Key_Escape) {
    // Only announces the wish to leave; the receiver of the signal decides where the focus goes.
    emit focusLeaving();
    return true;
  }
  if (watched == tabs_) {
    if (key->key() == Qt::Key_Down) {
      const QList<QToolButton*> buttons = focusableButtons(false);
      if (!buttons.isEmpty()) buttons.first()->setFocus(Qt::TabFocusReason);
      // Swallowed even when the page has no button to take the focus.
      return true;
    }
    return QWidget::eventFilter(watched, event);  // Left and Right change the tab
  }
  auto* button = qobject_cast<QToolButton*>(watched);
  if (!button) return QWidget::eventFilter(watched, event);
  // Buttons of the tab row are direct children of the row widget, as the bar is; the others have
  // their group as parent.
  const bool inRow = button->parentWidget() == tabs_->parentWidget();
  switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Works like a mouse click, so the action runs. Space is not handled here and reaches the
      // button itself.
      button->click();
      return true;
    case Qt::Key_Up:
      // Nothing lies above the tab row. The key is still swallowed, because a button left to
      // itself moves the focus on arrow keys.
      if (inRow) return true;
      // Goes to the tabs, or to the tab row's first button while the tabs are disabled.
      focusTabs();
      return true;
    case Qt::Key_Down:
      if (inRow) {
        const QList<QToolButton*> buttons = focusableButtons(false);
        if (!buttons.isEmpty() && pages_->isEnabled()) buttons.first()->setFocus(Qt::TabFocusReason);
      }
      return true;
    case Qt::Key_Left:
    case Qt::Key_Right: {
      const QList<QToolButton*> buttons = focusableButtons(inRow);
      const int at = buttons.indexOf(button);
      const int next = at + (key->key() == Qt::Key_Right ? 1 : -1);
      // The focus stops at either end instead of wrapping: from the last of 4 buttons, Right gives
      // 4, which is out of range. A button not in the list has `at` -1, and the first test keeps
      // Right from jumping to button 0.
      if (at >= 0 && next >= 0 && next < buttons.size()) buttons[next]->setFocus(Qt::TabFocusReason);
      return true;
    }
    default:
      return QWidget::eventFilter(watched, event);
  }
}

}  // namespace window
