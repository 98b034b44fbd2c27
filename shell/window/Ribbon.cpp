#include "shell/window/Ribbon.h"

#include "shell/window/SkinIcons.h"

#include <QAction>
#include <QComboBox>
#include <QFontComboBox>
#include <QFrame>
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

#include <limits>

namespace window {

namespace {

constexpr int kGroupHeight = 78;

QToolButton* makeButton(QWidget* parent, const char* name, const QString& caption, const QString& hint,
                        const char* icon, bool large = true) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QLatin1String(name));
  button->setText(caption);
  button->setToolTip(hint);
  button->setStatusTip(hint);
  button->setIcon(SkinIcons::icon(QLatin1String(icon)));
  button->setAutoRaise(true);
  button->setFocusPolicy(Qt::NoFocus);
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
    column->addLayout(controls, 1);
    auto* label = new QLabel(caption, this);
    label->setObjectName(QStringLiteral("ribbonGroupCaption"));
    label->setAlignment(Qt::AlignCenter);
    column->addWidget(label);
    setFixedHeight(kGroupHeight);
  }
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
    setWidgetResizable(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  }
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
    if (!first) row->addWidget(separator(page));
    row->addWidget(group);
    first = false;
  }
  row->addStretch(1);
  // Never narrower than its buttons want: a narrow window scrolls them
  // rather than cutting their captions.
  page->setMinimumWidth(page->sizeHint().width());
  scroll->setWidget(page);
  scroll->fitHeight(std::numeric_limits<int>::max());
  return scroll;
}

}  // namespace

Ribbon::Ribbon(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("ribbon"));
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
  fileButton->setText(QStringLiteral("FILE"));
  fileButton->setToolTip(QStringLiteral("Open, save, print and close documents"));
  fileButton->setFixedWidth(54);
  fileButton->setFocusPolicy(Qt::NoFocus);
  row->addWidget(fileButton);
  openButton = makeButton(tabRow, "openButton", QStringLiteral("Open"), QStringLiteral("Open"),
                          "open", false);
  saveButton = makeButton(tabRow, "saveButton", QStringLiteral("Save"), QStringLiteral("Save"),
                          "save", false);
  // Save As beside Save: the button's arrow opens it.
  auto* saveMenu = new QMenu(saveButton);
  saveMenu->setObjectName(QStringLiteral("saveMenu"));
  saveAsAction = saveMenu->addAction(QStringLiteral("Save As..."));
  saveAsAction->setObjectName(QStringLiteral("saveAsAction"));
  saveAsAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  saveAsAction->setShortcutContext(Qt::WidgetShortcut);  // the window's own shortcut acts
  saveButton->setMenu(saveMenu);
  saveButton->setPopupMode(QToolButton::MenuButtonPopup);
  printButton = makeButton(tabRow, "printButton", QStringLiteral("Print"), QStringLiteral("Print"),
                           "print", false);
  row->addWidget(openButton);
  row->addWidget(saveButton);
  row->addWidget(printButton);
  row->addSpacing(8);
  tabs_ = new QTabBar(tabRow);
  tabs_->setObjectName(QStringLiteral("ribbonTabs"));
  tabs_->setDrawBase(false);
  tabs_->setExpanding(false);
  tabs_->setUsesScrollButtons(false);
  tabs_->addTab(QStringLiteral("EDIT"));
  tabs_->addTab(QStringLiteral("PAGE"));
  tabs_->addTab(QStringLiteral("CONVERT"));
  // The bar takes the free width, so that no caption is ever cut; its tabs
  // stay at its left.
  row->addWidget(tabs_, 1);
  aboutButton = makeButton(tabRow, "aboutButton", QStringLiteral("About"), QStringLiteral("About Quillmark"),
                           "about", false);
  aboutButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  row->addWidget(aboutButton);
  column->addWidget(tabRow);

  pages_ = new QStackedWidget(this);
  pages_->setObjectName(QStringLiteral("ribbonPages"));
  pages_->addWidget(makeEditPage());
  pages_->addWidget(makePagePage());
  pages_->addWidget(makeConvertPage());
  column->addWidget(pages_);
  connect(tabs_, &QTabBar::currentChanged, pages_, &QStackedWidget::setCurrentIndex);

  undoButton->setEnabled(false);
  redoButton->setEnabled(false);
  rotateButton->setEnabled(false);
  removeButton->setEnabled(false);
  for (QWidget* control : formattingControls()) control->setEnabled(false);
}

void Ribbon::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  for (int k = 0; k < pages_->count(); ++k)
    if (auto* page = dynamic_cast<TabPageScroll*>(pages_->widget(k))) page->fitHeight(event->size().width());
}

QWidget* Ribbon::makeEditPage() {
  auto* history = new RibbonGroup(QStringLiteral("Undo"), this);
  undoButton = makeButton(history, "undoButton", QStringLiteral("Undo"),
                          QStringLiteral("Undo the last change (Ctrl+Z)"), "undo");
  redoButton = makeButton(history, "redoButton", QStringLiteral("Redo"),
                          QStringLiteral("Redo the last change undone (Ctrl+Y)"), "redo");
  history->controls->addWidget(undoButton);
  history->controls->addWidget(redoButton);

  auto* mode = new RibbonGroup(QStringLiteral("Mode"), this);
  viewButton = makeButton(mode, "viewButton", QStringLiteral("View"), QStringLiteral("View document"), "view");
  editButton = makeButton(mode, "editButton", QStringLiteral("Edit"), QStringLiteral("Edit document"), "edit");
  mode->controls->addWidget(viewButton);
  mode->controls->addWidget(editButton);

  auto* objects = new RibbonGroup(QStringLiteral("Objects"), this);
  addTextButton = makeButton(objects, "addTextButton", QStringLiteral("Add Text"),
                             QStringLiteral("Insert new text to the document"), "add-text");
  addImageButton = makeButton(objects, "addImageButton", QStringLiteral("Add Image"),
                              QStringLiteral("Insert picture to the document"), "add-image");
  rotateButton = makeButton(objects, "rotateButton", QStringLiteral("Rotate"),
                            QStringLiteral("Click here to rotate object"), "rotate");
  removeButton = makeButton(objects, "removeButton", QStringLiteral("Remove"),
                            QStringLiteral("Remove the selected object"), "remove");
  for (QToolButton* b : {addTextButton, addImageButton, rotateButton, removeButton}) objects->controls->addWidget(b);

  // Font: name and size over the style, colour, alignment and size steps.
  auto* font = new RibbonGroup(QStringLiteral("Font"), this);
  auto* rows = new QVBoxLayout;
  rows->setSpacing(4);
  auto* top = new QHBoxLayout;
  fontNameBox = new QFontComboBox(font);
  fontNameBox->setObjectName(QStringLiteral("fontNameBox"));
  fontNameBox->setFixedWidth(192);
  fontNameBox->setCurrentFont(QFont(QStringLiteral("Arial")));
  fontSizeBox = new QComboBox(font);
  fontSizeBox->setObjectName(QStringLiteral("fontSizeBox"));
  fontSizeBox->setEditable(true);
  fontSizeBox->setFixedWidth(60);
  for (int size : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
    fontSizeBox->addItem(QString::number(size));
  fontSizeBox->setCurrentText(QStringLiteral("8"));
  growFontButton = makeButton(font, "growFontButton", QString(), QStringLiteral("Increase the font size"),
                              "font-grow", false);
  shrinkFontButton = makeButton(font, "shrinkFontButton", QString(), QStringLiteral("Decrease the font size"),
                                "font-shrink", false);
  top->addWidget(fontNameBox);
  top->addWidget(fontSizeBox);
  top->addWidget(growFontButton);
  top->addWidget(shrinkFontButton);
  auto* bottom = new QHBoxLayout;
  boldButton = makeButton(font, "boldButton", QString(), QStringLiteral("Make the selected text bold"),
                          "bold", false);
  italicButton = makeButton(font, "italicButton", QString(), QStringLiteral("Italicize the selected text"),
                            "italic", false);
  underlineButton = makeButton(font, "underlineButton", QString(),
                               QStringLiteral("Underline the selected text"), "underline", false);
  colorButton = makeButton(font, "colorButton", QStringLiteral("A"), QStringLiteral("Font color"),
                           "font-color", false);
  colorButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
  colorButton->setPopupMode(QToolButton::MenuButtonPopup);
  auto* colors = new QMenu(colorButton);
  colors->addAction(QStringLiteral("Automatic"))->setObjectName(QStringLiteral("automaticColorAction"));
  colors->addAction(QStringLiteral("More colors..."))->setObjectName(QStringLiteral("moreColorsAction"));
  colorButton->setMenu(colors);
  alignLeftButton = makeButton(font, "alignLeftButton", QString(), QStringLiteral("Align the selected text left"),
                               "align-left", false);
  alignCenterButton = makeButton(font, "alignCenterButton", QString(),
                                 QStringLiteral("Align the selected text center"), "align-center", false);
  alignRightButton = makeButton(font, "alignRightButton", QString(),
                                QStringLiteral("Align the selected text right"), "align-right", false);
  for (QToolButton* b : {boldButton, italicButton, underlineButton, colorButton, alignLeftButton,
                         alignCenterButton, alignRightButton})
    bottom->addWidget(b);
  // They show the formats of the text at the caret: checked where it has them.
  for (QToolButton* b : {boldButton, italicButton, underlineButton, alignLeftButton, alignCenterButton,
                         alignRightButton})
    b->setCheckable(true);
  bottom->addStretch(1);
  rows->addLayout(top);
  rows->addLayout(bottom);
  font->controls->addLayout(rows);

  return tabPage(this, {mode, objects, font, history});
}

QWidget* Ribbon::makePagePage() {
  auto* pages = new RibbonGroup(QStringLiteral("Pages"), this);
  insertPageButton = makeButton(pages, "insertPageButton", QStringLiteral("Insert"),
                                QStringLiteral("Insert a new page"), "insert-page");
  deletePageButton = makeButton(pages, "deletePageButton", QStringLiteral("Delete"),
                                QStringLiteral("Delete the current page"), "delete-page");
  pageDownButton = makeButton(pages, "pageDownButton", QStringLiteral("Down"),
                              QStringLiteral("Move the current page down"), "page-down");
  pageUpButton = makeButton(pages, "pageUpButton", QStringLiteral("Up"),
                            QStringLiteral("Move the current page up"), "page-up");
  for (QToolButton* b : {insertPageButton, deletePageButton, pageDownButton, pageUpButton})
    pages->controls->addWidget(b);
  auto* show = new RibbonGroup(QStringLiteral("Show"), this);
  thumbnailsButton = makeButton(show, "thumbnailsButton", QStringLiteral("Thumbnails"),
                                QStringLiteral("Show or hide the page thumbnails"), "thumbnails");
  thumbnailsButton->setCheckable(true);
  thumbnailsButton->setChecked(true);
  show->controls->addWidget(thumbnailsButton);
  return tabPage(this, {pages, show});
}

QWidget* Ribbon::makeConvertPage() {
  auto* convert = new RibbonGroup(QStringLiteral("Convert"), this);
  toPdfButton = makeButton(convert, "toPdfButton", QStringLiteral("To PDF"),
                           QStringLiteral("Convert your Publisher file to Adobe PDF file"), "pdf");
  toWordButton = makeButton(convert, "toWordButton", QStringLiteral("To Word"),
                            QStringLiteral("Convert your Publisher file to Microsoft Word file"),
                            "word");
  toPowerPointButton = makeButton(convert, "toPowerPointButton", QStringLiteral("To PowerPoint"),
                                  QStringLiteral("Convert your Publisher file to Microsoft PowerPoint file"),
                                  "powerpoint");
  toImageButton = makeButton(convert, "toImageButton", QStringLiteral("To Image"),
                             QStringLiteral("Convert your Publisher file to image file"), "image");
  for (QToolButton* b : {toPdfButton, toWordButton, toPowerPointButton, toImageButton})
    convert->controls->addWidget(b);
  return tabPage(this, {convert});
}

QList<QWidget*> Ribbon::formattingControls() const {
  return {fontNameBox,     fontSizeBox,      boldButton,        italicButton,
          underlineButton, colorButton,      alignLeftButton,   alignCenterButton,
          alignRightButton, growFontButton,  shrinkFontButton};
}

void Ribbon::setTabsEnabled(bool enabled) {
  // Disabling the current tab makes the bar pick another: the groups shown
  // stay those of the tab that was current.
  const int shown = pages_->currentIndex();
  const QSignalBlocker quiet(tabs_);
  for (int i = 0; i < tabs_->count(); ++i) tabs_->setTabEnabled(i, enabled);
  tabs_->setCurrentIndex(shown);
  pages_->setEnabled(enabled);
}

bool Ribbon::tabsEnabled() const { return pages_->isEnabled(); }

void Ribbon::setCurrentTab(Tab tab) {
  // A disabled tab cannot be made current through the bar: switch the pages
  // too, so that the EDIT groups show while nothing is open.
  tabs_->setCurrentIndex(tab);
  pages_->setCurrentIndex(tab);
}

Ribbon::Tab Ribbon::currentTab() const { return static_cast<Tab>(pages_->currentIndex()); }

}  // namespace window
