/*
 * Builds the full menu page shown in place of the document: a column of commands on the left, and
 * on the right the Open page with Browse and the recent documents. bind() ties each command button
 * to a QAction, so captions, enabled states and the work itself stay with the action. The menu
 * opens and hides nothing itself; it emits dismissed(), recentRequested() or recentMissing() and
 * leaves the rest to its owner. The owner keeps it current through the three setters, whose state
 * decides which buttons show and what a click on a recent entry does.
 */
#include "shell/window/AppMenu.h"

#include "shell/window/SkinIcons.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QToolButton>

namespace window {

namespace {

// Leaves 26 pixels around the 64-pixel picture, shared between above and below.
constexpr int kItemHeight = 90;
constexpr int kPictureSide = 64;

// The # selectors match the object names set in the build functions below, so a name must be
// changed in both places.
const char* const kStyle = R"(
#appMenuColumn { background: #217346; }
#appMenuColumn QPushButton, #appMenuColumn QToolButton {
  color: white; background: transparent; border: none; text-align: left;
  padding: 9px 28px; font-size: 11pt;
}
#appMenuColumn QToolButton { padding: 14px 18px 18px 18px; }
#appMenuColumn QPushButton:hover, #appMenuColumn QToolButton:hover { background: #2F8A57; }
#appMenuColumn QPushButton:checked { background: #185C37; }
#appMenuColumn QPushButton:focus, #appMenuColumn QToolButton:focus { background: #2F8A57; }
#appMenuPage { background: white; }
#pageHeading { color: #217346; font-size: 22pt; font-weight: 300; }
#recentHeading { color: #444444; font-weight: bold; border-bottom: 1px solid #D4D4D4;
                 min-height: 20px; max-height: 20px; }
#recentEmpty { color: #767676; }
#browseButton { padding: 10px 18px 10px 12px; border: 1px solid transparent; font-size: 11pt; }
#browseButton:hover, #browseButton:focus { background: #E3F2E9; border-color: #A9D8BC; }
#recentList { border: none; background: white; }
)";

// A recent entry: the picture, the file name as title and the full path as
// caption, under the view's own item panel (hover and selection).
class RecentItemDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  // The height is the same for every entry, which setUniformItemSizes() on the list relies on.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
    return {option.rect.width(), kItemHeight};
  }

  // Draws the entry by hand on top of the style's item panel. Drawing only the panel, not the
  // whole item, keeps the style from adding its own icon and one-line text.
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    // The option passed in is const; the copy is filled with the entry's icon, font and state from
    // the model.
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);

    const QRect area = opt.rect.adjusted(12, 0, -12, 0);
    // In an entry at y = 0, the centre is 44, so the picture starts at 44 - 32 = 12 and ends at
    // 75.
    const QRect picture(area.left(), area.center().y() - kPictureSide / 2, kPictureSide, kPictureSide);
    opt.icon.paint(painter, picture);

    const bool selected = opt.state & QStyle::State_Selected;
    const QRect text = area.adjusted(kPictureSide + 16, 0, 0, 0);
    QFont titleFont = opt.font;
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.15);
    titleFont.setBold(true);
    const QFontMetrics titleMetrics(titleFont);
    const QFontMetrics captionMetrics(opt.font);
    // Centres title, 4-pixel gap and caption as one block. With heights of 20 and 16 the block is
    // 40 high and starts 20 above the centre.
    const int top = text.center().y() - (titleMetrics.height() + 4 + captionMetrics.height()) / 2;

    // The view uses the same painter for the other entries, so the font and pen changed here must
    // be put back.
    painter->save();
    painter->setFont(titleFont);
    painter->setPen(opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(QRect(text.left(), top, text.width(), titleMetrics.height()), Qt::AlignLeft,
                      titleMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight,
                                              text.width()));
    painter->setFont(opt.font);
    // The fixed grey is meant for the white list; on a selected entry the caption takes the
    // palette's highlighted text colour instead.
    painter->setPen(selected ? opt.palette.color(QPalette::HighlightedText) : QColor(0x76, 0x76, 0x76));
    // A long path is shortened in the middle, which keeps both its start and the file name at its
    // end visible.
    painter->drawText(QRect(text.left(), top + titleMetrics.height() + 4, text.width(),
                            captionMetrics.height()),
                      Qt::AlignLeft,
                      captionMetrics.elidedText(index.data(AppMenu::PathRole).toString(),
                                                Qt::ElideMiddle, text.width()));
    painter->restore();
  }
};

// The button has no parent yet; it gets one when buildColumn() adds it to the column's layout.
QPushButton* columnItem(const QString& text, const QString& objectName) {
  auto* item = new QPushButton(text);
  item->setObjectName(objectName);
  item->setCursor(Qt::PointingHandCursor);
  item->setFlat(true);
  return item;
}

bool isFolxPackage(const QString& path) {
  return path.endsWith(QLatin1String(".folx"), Qt::CaseInsensitive);
}

}  // namespace

// The two setters at the end use the buttons, list and hint made by the build functions, so they
// must come after them. They put the menu in its starting state: no document open and no recent
// entries.
AppMenu::AppMenu(const Commands& commands, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("appMenu"));
  setStyleSheet(QString::fromLatin1(kStyle));
  setAutoFillBackground(true);

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(buildColumn(commands));
  layout->addWidget(buildOpenPage(commands), 1);

  setDocumentOpen(false);
  setRecentDocuments({});
}

// Makes the button mirror the action and trigger it when clicked. `run` sets how the click relates
// to leaving the menu: InPlace triggers without dismissed(), AfterLeaving emits dismissed() first
// and triggers at once, and LaterAfterLeaving emits it and triggers from the event loop. The
// action must not be null, since it is read straight away.
void AppMenu::bind(QAbstractButton* button, QAction* action, Run run) {
  // Has to be decided before the first follow(), which fills an empty caption; asked afterwards,
  // every button would seem to have a caption of its own.
  const bool keepCaption = !button->text().isEmpty();
  const auto follow = [button, action, keepCaption] {
    if (!keepCaption) button->setText(action->iconText());
    button->setEnabled(action->isEnabled());
  };
  follow();
  // With the button as context, the connection ends when the button is destroyed.
  connect(action, &QAction::changed, button, follow);
  connect(button, &QAbstractButton::clicked, this, [this, action, run] {
    if (run != Run::InPlace) emit dismissed();
    // The queued call belongs to the action: should the action be destroyed before the event loop
    // gets to it, the call is dropped.
    if (run == Run::LaterAfterLeaving)
      QMetaObject::invokeMethod(action, &QAction::trigger, Qt::QueuedConnection);
    else
      action->trigger();
  });
}

QWidget* AppMenu::buildColumn(const Commands& commands) {
  auto* column = new QWidget;
  column->setObjectName(QStringLiteral("appMenuColumn"));
  // Lets this plain widget paint the background that the style sheet gives it.
  column->setAttribute(Qt::WA_StyledBackground);
  // As wide as its longest caption needs (in some languages more than 168).
  column->setMinimumWidth(168);
  column->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);

  auto* back = new QToolButton;
  back->setObjectName(QStringLiteral("backButton"));
  back->setIcon(SkinIcons::ownIcon(QStringLiteral("back")));
  back->setIconSize(QSize(32, 32));
  back->setToolTip(tr("Back"));
  back->setCursor(Qt::PointingHandCursor);
  connect(back, &QToolButton::clicked, this, &AppMenu::dismissed);

  // Open is the page this menu shows: it stays marked as the current item.
  auto* open = columnItem(tr("Open"), QStringLiteral("openItem"));
  open->setCheckable(true);
  open->setChecked(true);
  // A click on a checkable button toggles it, so clicking the marked item would clear the mark;
  // this sets it again.
  connect(open, &QPushButton::clicked, open, [open] { open->setChecked(true); });

  // The captions are the actions' own.
  saveItem_ = columnItem({}, QStringLiteral("saveItem"));
  saveAsItem_ = columnItem({}, QStringLiteral("saveAsItem"));
  printItem_ = columnItem({}, QStringLiteral("printItem"));
  closeItem_ = columnItem({}, QStringLiteral("closeItem"));
  auto* exit = columnItem({}, QStringLiteral("exitItem"));
  bind(saveItem_, commands.save, Run::AfterLeaving);
  bind(saveAsItem_, commands.saveAs, Run::AfterLeaving);
  bind(printItem_, commands.print, Run::AfterLeaving);
  // Closing may ask a question: it runs once the click is over.
  bind(closeItem_, commands.close, Run::LaterAfterLeaving);
  // Exit emits no dismissed(), so the menu is not asked to leave before the action runs.
  bind(exit, commands.exit, Run::InPlace);

  auto* items = new QVBoxLayout(column);
  items->setContentsMargins(0, 6, 0, 12);
  items->setSpacing(0);
  items->addWidget(back, 0, Qt::AlignLeft);
  items->addSpacing(8);
  // The order here is the order on screen.
  for (QPushButton* item : {open, saveItem_, saveAsItem_, printItem_, closeItem_, exit}) items->addWidget(item);
  items->addStretch(1);
  return column;
}

QWidget* AppMenu::buildOpenPage(const Commands& commands) {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("appMenuPage"));
  page->setAttribute(Qt::WA_StyledBackground);

  auto* heading = new QLabel(tr("Open"));
  heading->setObjectName(QStringLiteral("pageHeading"));

  auto* browse = new QToolButton;
  browse->setObjectName(QStringLiteral("browseButton"));
  browse->setText(tr("Browse"));
  browse->setIcon(SkinIcons::ownIcon(QStringLiteral("open")));
  browse->setIconSize(QSize(32, 32));
  browse->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  browse->setAutoRaise(true);
  browse->setCursor(Qt::PointingHandCursor);
  // Browse keeps its caption and runs Open, with its dialog, once the menu has gone.
  bind(browse, commands.open, Run::LaterAfterLeaving);

  auto* recentHeading = new QLabel(tr("Recent Documents"));
  recentHeading->setObjectName(QStringLiteral("recentHeading"));

  recentList_ = new QListWidget;
  recentList_->setObjectName(QStringLiteral("recentList"));
  // The view does not take ownership of a delegate, so the list is made its parent to have it
  // deleted with the list.
  recentList_->setItemDelegate(new RecentItemDelegate(recentList_));
  recentList_->setIconSize(QSize(kPictureSide, kPictureSide));
  recentList_->setUniformItemSizes(true);
  recentList_->setMouseTracking(true);
  recentList_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Lets eventFilter() see Enter and Escape before the list handles them itself.
  recentList_->installEventFilter(this);
  // Covers the mouse only; Enter reaches openRecent() through eventFilter().
  connect(recentList_, &QListWidget::itemClicked, this, &AppMenu::openRecent);

  emptyHint_ = new QLabel(tr("Documents you open are listed here."));
  emptyHint_->setObjectName(QStringLiteral("recentEmpty"));

  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(36, 24, 36, 12);
  layout->setSpacing(10);
  layout->addWidget(heading);
  layout->addWidget(browse, 0, Qt::AlignLeft);
  layout->addSpacing(12);
  layout->addWidget(recentHeading);
  layout->addWidget(emptyHint_);
  layout->addWidget(recentList_, 1);
  return page;
}

// Hides the commands that need a document. Open, Browse and Exit stay, and openRecent() uses the
// stored flag to recognise the current document.
void AppMenu::setDocumentOpen(bool open) {
  documentOpen_ = open;
  for (QPushButton* item : {saveItem_, saveAsItem_, printItem_, closeItem_}) item->setVisible(open);
}

// openRecent() compares this as plain text with the recent entries, so the path must be spelled as
// it is in that list.
void AppMenu::setCurrentDocument(const QString& path) {
  currentDocument_ = path;
}

// Rebuilds the whole list in the order given. Empty paths are skipped and duplicates are kept.
void AppMenu::setRecentDocuments(const QStringList& paths) {
  recentList_->clear();
  for (const QString& path : paths) {
    if (path.isEmpty()) continue;
    const bool folx = isFolxPackage(path);
    // Creating the item with the list as its parent also appends it; the list owns it, and clear()
    // deletes it on the next call.
    auto* item = new QListWidgetItem(QFileInfo(path).fileName(), recentList_);
    item->setData(PathRole, path);
    item->setData(PictureRole, folx ? 1 : 0);
    item->setIcon(SkinIcons::ownIcon(folx ? QStringLiteral("folx-document")
                                          : QStringLiteral("publisher-document")));
    item->setToolTip(path);
  }
  // Counts the rows rather than the paths: a list of empty strings adds no row and must still show
  // the hint.
  emptyHint_->setVisible(recentList_->count() == 0);
}

// Reached by a click or by Enter; with Enter the item is null when the list has no current entry.
void AppMenu::openRecent(const QListWidgetItem* item) {
  if (!item) return;
  const QString path = item->data(PathRole).toString();
  // Choosing the document that is already open does nothing, and the menu stays.
  if (documentOpen_ && path == currentDocument_) return;
  // Checked at the moment of choice, because the file may have been moved or deleted since the
  // list was filled.
  if (QFileInfo(path).isFile())
    emit recentRequested(path);
  else
    emit recentMissing(path);
}

// Sets the focus anew each time the menu appears, as the list may have been filled or emptied
// since. Browse is found by its object name and used without a null check, so the name must match
// the one in buildOpenPage().
void AppMenu::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Keys go to the list (arrows, Enter, Escape), or to Browse while it is empty.
  if (recentList_->count() > 0)
    recentList_->setFocus();
  else
    findChild<QToolButton*>(QStringLiteral("browseButton"))->setFocus();
}

// Takes Escape when the focused child has passed it on, such as a button in the column; the list's
// own Escape is handled in eventFilter().
void AppMenu::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    emit dismissed();
    return;
  }
  QWidget::keyPressEvent(event);
}

// Returning true consumes the key, so the list does not act on Enter or Escape a second time.
// Other keys, such as the arrows, go on to the list.
bool AppMenu::eventFilter(QObject* watched, QEvent* event) {
  if (watched == recentList_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      openRecent(recentList_->currentItem());
      return true;
    }
    if (key == Qt::Key_Escape) {
      emit dismissed();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace window
