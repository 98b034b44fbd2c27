// The main window: layout, start-up, messages, the no-document state and
// the open of a document up to its first page.
#include "shell/window/MainWindow.h"

#include "engines/LibraryLoader.h"
#include "pagemodel/FontFallbacks.h"
#include "platform/AppPaths.h"
#include "shell/window/AppMenu.h"
#include "shell/window/AppSettings.h"
#include "shell/window/DialogPrompts.h"
#include "shell/window/EditHistory.h"
#include "shell/window/InputRouter.h"
#include "shell/window/ObjectClipboard.h"
#include "shell/window/ObjectEditing.h"
#include "shell/window/PageCommands.h"
#include "shell/window/PagePicture.h"
#include "shell/window/PageSelection.h"
#include "shell/window/ThumbnailList.h"
#include "shell/window/ContextMenus.h"
#include "views/PageViews.h"
#include "shell/window/PageZoom.h"
#include "shell/window/TextFormatting.h"
#include "shell/window/ProgressReport.h"
#include "shell/window/Ribbon.h"
#include "shell/window/SkinIcons.h"
#include "shell/window/StatusNavigation.h"
#include "shell/window/WindowActions.h"
#include "views/SelectionFrame.h"
#include "views/SkinPictures.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QUndoStack>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFontComboBox>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QMimeData>
#include <QSignalBlocker>
#include <QResizeEvent>
#include <QPrinter>
#include <QScreen>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QStatusBar>
#include <QTabBar>
#include <QTextStream>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <utility>

namespace window {

namespace {

// One colour serves both the page view's background and the welcome picture's palette, so the area
// keeps its shade when the stack switches between them.
const QColor kPageAreaColor(217, 217, 217);

// The first local file among dropped URLs (empty: none).
QString droppedFile(const QMimeData* data) {
  if (!data || !data->hasUrls()) return {};
  // Remote URLs are passed over: a web link followed by two local files gives the first of the
  // two. A dropped folder counts as a local file here too, since isLocalFile() looks at the URL's
  // scheme and not at the disk.
  for (const QUrl& url : data->urls())
    if (url.isLocalFile()) return url.toLocalFile();
  return {};
}

// Alt pressed and released with nothing between (no other key, no click)
// calls `released`; true there takes the release.
class AltAloneWatch : public QObject {
 public:
  AltAloneWatch(QObject* parent, std::function<bool()> released) : QObject(parent), released_(std::move(released)) {}

 protected:
  // Pressing Alt arms the watch; another key, a mouse button or the wheel disarms it, so Alt+F, or
  // Alt held while scrolling, ends in a release that does nothing here. A release the callback
  // took is stopped; other events go on to their widgets.
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Auto-repeats of a held Alt are skipped, so they neither arm nor disarm. The modifiers
        // must be Alt alone: with Ctrl already down they are Ctrl and Alt together, and the press
        // does not arm.
        if (!key->isAutoRepeat()) armed_ = key->key() == Qt::Key_Alt && key->modifiers() == Qt::AltModifier;
        break;
      }
      case QEvent::MouseButtonPress:
      case QEvent::Wheel:
        armed_ = false;
        break;
      case QEvent::KeyRelease: {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The exchange disarms before the callback is asked, whatever it answers. A release nobody
        // accepts travels on to the parent widgets and passes this filter again; by then the watch
        // is disarmed and the callback does not run twice.
        if (key->key() == Qt::Key_Alt && !key->isAutoRepeat() && std::exchange(armed_, false) && released_())
          return true;
        break;
      }
      default:
        break;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<bool()> released_;
  bool armed_ = false;
};

}  // namespace

// The order of the steps matters. The scene comes before buildLayout, which gives it to the page
// view; makePageParts takes references to the controls, the controller and the selection;
// connectCommands connects to the parts; and resetToNoDocument then works on the finished set.
MainWindow::MainWindow(const WindowOptions& options, QWidget* parent)
    : QMainWindow(parent), options_(options) {
  setObjectName(QStringLiteral("mainWindow"));
  // Prompts passed in stay the caller's and must outlive the window; ownPrompts_ is filled only
  // when none were given. prompts_ has to be set before runStartup, which may already warn through
  // it.
  if (options_.prompts) {
    prompts_ = options_.prompts;
  } else {
    ownPrompts_ = std::make_unique<DialogPrompts>();
    prompts_ = ownPrompts_.get();
  }
  settings_ = std::make_unique<AppSettings>(options_.settingsFile.isEmpty() ? AppSettings::defaultFile()
                                                                            : options_.settingsFile);
  pagePanel_ = new QGraphicsScene(this);
  printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);

  runStartup(options_);
  buildLayout();
  progress_ = std::make_unique<ProgressReport>(this);

  // The controller on the page panel, the selection frame with it.
  controller_ = std::make_unique<document::DocumentController>();
  controller_->setOpenStage(document::DocumentController::OpenStage::Pages);
  controller_->setPrinter(printer_.get());
  selectionFrame_ = std::make_unique<views::SelectionFrame>(pagePanel_);
  pageViews_ = new views::PageViews(*controller_, pagePanel_, this);
  selection_ = new PageSelection(*pageViews_, *selectionFrame_, this);
  pagePicture_ = std::make_unique<PagePicture>(*pagePanel_);
  connect(controller_.get(), &document::DocumentController::closed, this, [this] { pagePicture_->clear(); });
  connect(controller_.get(), &document::DocumentController::modifiedChanged, this, [this] { updateTitle(); });
  thumbnails_->setModel(&controller_->pageList().thumbnails());
  makePageParts();

  connectCommands();
  followController();

  resetToNoDocument();
  rebuildRecentList();
  updateTitle();

  // Centred on the screen and within it, whatever its size and scale: the
  // ribbon's pages scroll sideways in a narrow window.
  setMinimumSize(kMinimumSize);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect available = screen->availableGeometry();
    // Room for the title bar and the borders the desktop adds around it.
    const QSize room = (available.size() - QSize(40, 40)).expandedTo(kMinimumSize);
    // With 1920 x 1040 available the room is 1880 x 1000 and the window gets 1200 x 780. With 1024
    // x 728 the room is 984 x 688, and the outer min brings the 1019 back down to 984, giving 984
    // x 688.
    resize(std::min(std::max(1019, std::min(1200, room.width())), room.width()),
           std::min(std::max(620, std::min(780, room.height())), room.height()));
    // This has to follow resize(): rect() already holds the new size, although the window has not
    // been shown yet.
    move(available.center() - rect().center());
  } else {
    resize(1019, 620);
  }
}

// Child objects are deleted in the base class destructor, after the members held by unique_ptr
// have gone. What could still reach the controller or the selection frame in between is therefore
// cut off here by hand, in order.
MainWindow::~MainWindow() {
  // The parts the actions' state comes from go before the actions.
  actions_->setStateSource({});
  // Another window may observe the views by now.
  if (views::viewObserver() == objects_) views::setViewObserver(nullptr);
  // The router was given references to the selection frame and the page picture, which are members
  // and go before the child objects do. Left to the base destructor, it would outlive both.
  delete input_;
  input_ = nullptr;
  history_->reset();
  if (trial_) trial_->closeDocument();
  if (controller_) controller_->closeDocument();
  controller_.reset();
  selectionFrame_.reset();
  // The page model holds a plain pointer into this window's fonts_, so it is withdrawn before that
  // member dies. If another answerer has been set since, it is left in place.
  if (fonts_ && pagemodel::fontQuestion() == &*fonts_) pagemodel::setFontQuestion(nullptr);
}

void MainWindow::runStartup(const WindowOptions& options) {
  // The work path, the outside libraries, the screen resolution.
  startup_ = shell::startApplication(options.libraryFolder);
  for (const QString& library : startup_.missingLibraries)
    prompts_->warn(this, QStringLiteral("Quillmark"), library);
  const QString skinFolder = options.skinFolder.isEmpty() ? platform::dataFolder() : options.skinFolder;
  // The folder is passed on with a closing slash, added only when it lacks one: "/opt/app" and
  // "/opt/app/" both arrive as "/opt/app/".
  views::loadSkinPictures(skinFolder.endsWith(QLatin1Char('/')) ? skinFolder : skinFolder + QLatin1Char('/'));
}

// Parts take references to parts made before them, so the lines cannot be reordered freely:
// PageCommands needs the history, ObjectEditing the formatting, ObjectClipboard the objects,
// PageZoom the pages, and InputRouter nearly the whole set. A pointer dereferenced before its part
// is made would be null.
void MainWindow::makePageParts() {
  history_ = new EditHistory(*controller_, *pageViews_, *ribbon_, this);
  navigation_->showActions(actions_->firstPage, actions_->previousPage, actions_->nextPage, actions_->lastPage);
  pages_ = new PageCommands({*controller_, *pageViews_, *ribbon_, *navigation_, *thumbnails_, *pageView_,
                             *pagePicture_, *prompts_, *this, *history_},
                            this);
  formatting_ = new TextFormatting(*controller_, *selection_, *ribbon_, *prompts_, *history_, *this, this);
  objects_ = new ObjectEditing({*controller_, *pageViews_, *ribbon_, *selectionFrame_, *selection_, *pageView_,
                                 *prompts_, *formatting_, *this, *history_, *pagePicture_},
                                this);
  // The history is made first because the page and object parts take it in their constructors, yet
  // it needs those two as well. This call closes the circle once both exist.
  history_->setShowingParts(*pages_, *objects_);
  clipboard_ = new ObjectClipboard({*controller_, *pageViews_, *history_, *objects_, *actions_}, this);
  zoom_ = new PageZoom(*controller_, *pageView_, *pagePicture_, *pages_, this);
  contextMenus_ = new ContextMenus({*controller_, *pageViews_, *pageView_, *thumbnails_, *selection_, *objects_,
                                    *pages_, *history_, *ribbon_},
                                   this);
  input_ = new InputRouter({*this, *pageView_, *pageViews_, *selectionFrame_, *selection_, *objects_, *pages_,
                            *zoom_, *history_, *pagePicture_},
                           this);
  // The observer is set through a free function and not per window, so a window made later
  // replaces this one's. That is why the destructor compares before it clears.
  views::setViewObserver(objects_);
  connect(objects_, &ObjectEditing::pageToShow, pages_, &PageCommands::selectPage);
  connect(ribbon_->tabBar(), &QTabBar::currentChanged, objects_, &ObjectEditing::tabChanged);
  connect(zoom_, &PageZoom::scaleChanged, this, [this](double scale) { navigation_->showScale(scale); });
  connect(navigation_->fitWidthButton, &QToolButton::clicked, zoom_, &PageZoom::fitWidth);

  // The page model asks which family stands in for a missing one: the
  // answer comes from the families the font-name control offers.
  QStringList families;
  // The families are copied once, row by row from the first column of the control's model. Names
  // the control gains later do not reach this list.
  const QAbstractItemModel* offered = ribbon_->fontNameBox->model();
  for (int row = 0; row < offered->rowCount(); ++row) families << offered->index(row, 0).data().toString();
  // The page model is given the address of the value inside the optional, so fonts_ must not be
  // reset or emplaced again while that pointer is registered.
  fonts_.emplace(families);
  pagemodel::setFontQuestion(&*fonts_);
}

// Two stacks are nested here: screens_ switches between the work area and the application menu,
// and pageArea_, inside the work area, between the welcome picture and the page view. The controls
// made here are what makePageParts later takes references to.
void MainWindow::buildLayout() {
  setWindowIcon(SkinIcons::icon(QStringLiteral("quillmark")));
  screens_ = new QStackedWidget(this);
  screens_->setObjectName(QStringLiteral("screens"));
  setCentralWidget(screens_);

  workArea_ = new QWidget(screens_);
  workArea_->setObjectName(QStringLiteral("workArea"));
  auto* column = new QVBoxLayout(workArea_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  // The actions come before the ribbon and the application menu, since both are built from them.
  actions_ = new WindowActions(*this);
  ribbon_ = new Ribbon(*actions_, workArea_);
  column->addWidget(ribbon_);

  body_ = new QSplitter(Qt::Horizontal, workArea_);
  QSplitter* body = body_;
  body->setObjectName(QStringLiteral("body"));
  thumbnails_ = new ThumbnailList(body);

  pageArea_ = new QStackedWidget(body);
  pageArea_->setObjectName(QStringLiteral("pageArea"));
  pageArea_->setAcceptDrops(true);
  pageArea_->installEventFilter(this);
  welcome_ = new QLabel(pageArea_);
  welcome_->setObjectName(QStringLiteral("welcomePicture"));
  welcome_->setAlignment(Qt::AlignCenter);
  welcome_->setAutoFillBackground(true);
  welcome_->setAcceptDrops(true);
  welcome_->installEventFilter(this);
  pageView_ = new QGraphicsView(pagePanel_, pageArea_);
  pageView_->setObjectName(QStringLiteral("pageView"));
  pageView_->setAlignment(Qt::AlignLeft | Qt::AlignTop);  // the page commands centre the page
  pageView_->setFrameShape(QFrame::NoFrame);
  pageView_->setBackgroundBrush(kPageAreaColor);
  pageView_->setAcceptDrops(true);
  // A scroll area gets its paint, resize and drop events on the viewport, so the filter goes there
  // and not on the view. eventFilter compares against this same viewport.
  pageView_->viewport()->installEventFilter(this);
  pageArea_->addWidget(welcome_);
  pageArea_->addWidget(pageView_);
  body->addWidget(thumbnails_);
  body->addWidget(pageArea_);
  // Only the page area has a stretch factor, so a wider window gives it the extra width and the
  // thumbnail pane keeps its own.
  body->setStretchFactor(1, 1);
  // The thumbnail pane can be dragged wider, or closed against the edge;
  // the page area never.
  body->setCollapsible(0, true);
  body->setCollapsible(1, false);
  body->setSizes({ThumbnailList::kMinimumWidth, 830});
  connect(body, &QSplitter::splitterMoved, this, [this] {
    // A pane dragged shut has width 0 but is not hidden. Without the blocker, setChecked would
    // emit toggled and run showThumbnails, which would hide or resize the pane while the user is
    // still dragging the handle.
    const QSignalBlocker quiet(actions_->thumbnails);
    actions_->thumbnails->setChecked(body_->sizes().value(0) > 0);
  });
  column->addWidget(body, 1);
  screens_->addWidget(workArea_);

  appMenu_ = new AppMenu({actions_->open, actions_->save, actions_->saveAs, actions_->print, actions_->close,
                          actions_->exit},
                         screens_);
  appMenu_->setObjectName(QStringLiteral("appMenu"));
  screens_->addWidget(appMenu_);
  screens_->setCurrentWidget(workArea_);

  QPalette area = welcome_->palette();
  area.setColor(QPalette::Window, kPageAreaColor);
  welcome_->setPalette(area);

  // Named first: the look of its controls is chosen by its name.
  statusBar()->setObjectName(QStringLiteral("statusBar"));
  navigation_ = new StatusNavigation(statusBar());
  // The confirmations ("Saved NAME") show at the right, before the zoom,
  // clear of the navigation centred in the bar.
  statusMessage_ = new QLabel(statusBar());
  statusMessage_->setObjectName(QStringLiteral("statusMessage"));
  statusMessage_->setMaximumWidth(280);
  statusBar()->insertPermanentWidget(1, statusMessage_);  // after the status panel
  statusMessageTimer_ = new QTimer(this);
  statusMessageTimer_->setSingleShot(true);
  statusMessageTimer_->setInterval(5000);
  connect(statusMessageTimer_, &QTimer::timeout, statusMessage_, &QLabel::clear);
  statusBar()->setSizeGripEnabled(true);
}

// Hiding leaves the splitter's sizes alone, so a pane that had a width comes back with it. The
// sizes are read after setVisible, because a hidden pane reports 0.
void MainWindow::showThumbnails(bool shown) {
  thumbnails_->setVisible(shown);
  if (!shown || body_->sizes().value(0) > 0) return;
  const int total = body_->width();
  // This is reached when the pane is shown but was dragged shut: it gets its minimum width and the
  // page area the rest. The max keeps the second size from going negative when the body is
  // narrower than the pane's minimum, and QSplitter spreads any difference over both.
  body_->setSizes({ThumbnailList::kMinimumWidth, std::max(0, total - ThumbnailList::kMinimumWidth)});
}

// Runs after makePageParts, because contextMenus_ and pages_ are connected here by pointer, and
// after the controller exists, because its undo stack is observed.
void MainWindow::connectCommands() {
  WindowActions& a = *actions_;
  connect(ribbon_->fileButton, &QToolButton::clicked, this, &MainWindow::showAppMenu);
  connect(a.thumbnails, &QAction::toggled, this, &MainWindow::showThumbnails);
  connect(a.open, &QAction::triggered, this, &MainWindow::openCommand);
  connect(a.save, &QAction::triggered, this, &MainWindow::saveCommand);
  connect(a.saveAs, &QAction::triggered, this, &MainWindow::saveAsCommand);
  connect(a.print, &QAction::triggered, this, &MainWindow::printCommand);
  connect(a.close, &QAction::triggered, this, &MainWindow::closeCommand);
  connect(a.exit, &QAction::triggered, this, &QWidget::close);
  connect(a.about, &QAction::triggered, this, &MainWindow::aboutCommand);
  connect(a.bringForward, &QAction::triggered, contextMenus_, &ContextMenus::bringForward);
  connect(a.sendBackward, &QAction::triggered, contextMenus_, &ContextMenus::sendBackward);
  connect(a.toPdf, &QAction::triggered, this, [this] { exportCommand(Export::Pdf); });
  connect(a.toWord, &QAction::triggered, this, [this] { exportCommand(Export::Word); });
  connect(a.toPowerPoint, &QAction::triggered, this, [this] { exportCommand(Export::PowerPoint); });
  connect(a.toImage, &QAction::triggered, this, [this] { exportCommand(Export::Image); });
  // The three zoom commands check documentOpen_ themselves, so a trigger with no document leaves
  // the scale as resetToNoDocument set it.
  connect(a.zoomIn, &QAction::triggered, this, [this] { if (documentOpen_) zoom_->zoomIn(); });
  connect(a.zoomOut, &QAction::triggered, this, [this] { if (documentOpen_) zoom_->zoomOut(); });
  connect(a.actualSize, &QAction::triggered, this, [this] { if (documentOpen_) zoom_->actualSize(); });
  // The ribbon lies inside the work area, so the menu must make way first; while the menu is the
  // current screen the tabs are hidden and cannot take the focus.
  connect(a.ribbonFocus, &QAction::triggered, this, [this] {
    hideAppMenu();
    ribbon_->focusTabs();
  });
  connect(ribbon_, &Ribbon::focusLeaving, this, [this] {
    // The page view is hidden behind the welcome picture or the menu at times. Then the focus is
    // simply dropped, so that keys stop going to the ribbon.
    if (pageView_->isVisible()) pageView_->setFocus(Qt::ShortcutFocusReason);
    else if (QWidget* focused = focusWidget()) focused->clearFocus();
  });
  // Alt pressed and released alone does as F10.
  qApp->installEventFilter(new AltAloneWatch(this, [this] {
    // The application-wide filter also sees Alt in dialogs, popups and other windows. Returning
    // false in those cases, and during an open or export, lets the release take its usual way.
    if (QApplication::activeWindow() != this || QApplication::activePopupWidget() ||
        QApplication::activeModalWidget() || busy())
      return false;
    hideAppMenu();
    ribbon_->focusTabs();
    return true;
  }));

  // The state the actions' enabled states follow.
  a.setStateSource([this] { return actionState(); });
  // Every step done or undone (Undo and Redo follow, and a stacking step
  // moves what Bring Forward and Send Backward offer).
  connect(&controller_->history(), &QUndoStack::indexChanged, this, &MainWindow::updateActions);
  // Whether Paste is offered depends on the clipboard, which other programs change too, so its
  // signal triggers a refresh.
  connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &MainWindow::updateActions);
  connect(pages_, &PageCommands::pageShown, this, [this] {
    upAtOpen_ = false;
    updateActions();
  });
  connect(controller_.get(), &document::DocumentController::modifiedChanged, this, &MainWindow::updateActions);

  // The menu has already left out the open document's own entry.
  const auto recent = [this](const QString& path) {
    hideAppMenu();
    openRecent(path);
  };
  connect(appMenu_, &AppMenu::recentRequested, this, recent);
  connect(appMenu_, &AppMenu::recentMissing, this, recent);
  connect(appMenu_, &AppMenu::dismissed, this, &MainWindow::hideAppMenu);

}

// Gathers one snapshot from the parts without checking their pointers, so it may run only once
// they exist; updateActions tests for that.
WindowActions::State MainWindow::actionState() const {
  WindowActions::State state;
  state.documentOpen = documentOpen_;
  state.busy = busy();
  state.editMode = objects_->editMode();
  if (const views::PageObjectView* view = selection_->current()) {
    state.objectCurrent = true;
    // Rotation is offered for text blocks and pictures; another kind of object can be current, but
    // its objectRotates stays false.
    state.objectRotates = view->isTextBlock() || view->isPicture();
  }
  state.objectSelected = clipboard_->hasSelectedObject();
  const ContextMenus::StackRoom room = contextMenus_->stackRoom();
  state.canBringForward = room.forward;
  state.canSendBackward = room.backward;
  state.formatsEnabled = formatting_->formatsEnabled();
  state.canGrowFont = formatting_->canGrowFont();
  state.canShrinkFont = formatting_->canShrinkFont();
  state.canUndo = history_->canUndo();
  state.canRedo = history_->canRedo();
  state.canPaste = clipboard_->canPaste();
  state.page = controller_->pageList().currentPage();
  state.pages = controller_->pageList().count();
  state.upAtOpen = upAtOpen_;
  return state;
}

void MainWindow::updateActions() {
  // Calls can come while the window is still being built. With a part missing there is no full
  // state to read, so the refresh is skipped.
  if (actions_ && objects_ && clipboard_ && formatting_ && history_) actions_->refresh();
}

// Connects the main controller for the window's whole life. A trial open has a controller with
// connections of its own, made in beginOpen, so its end does not arrive here.
void MainWindow::followController() {
  using document::DocumentController;
  using document::ExportKind;
  const DocumentController* c = controller_.get();
  connect(c, &DocumentController::openStarted, this, [this] { progress_->begin(tr("Analysing")); });
  connect(c, &DocumentController::openProgress, this, [this](int page, int pages) { progress_->step(page, pages); });
  connect(c, &DocumentController::opened, this, [this] {
    // startOpen sets opening_, and the end of the open clears it. An opened signal outside that
    // span is passed over, so documentBuilt does not run on a path that no open has set.
    if (!opening_) return;
    // The extension alone decides, in either case: "Plan.FOLX" is a package, and any other name is
    // treated as a Publisher file. The choice settles the save target and the Up offer in
    // documentBuilt.
    const bool package = documentPath_.endsWith(QStringLiteral(".folx"), Qt::CaseInsensitive);
    documentBuilt(package ? Built::Package : Built::Publisher);
  });
  connect(c, &DocumentController::openFailed, this, [this](const platform::Result& failure) {
    if (opening_) openFailed(failure.text());
  });

  connect(c, &DocumentController::exportStarted, this, [this](ExportKind kind) {
    // Kept because exportProgress carries only counts; the kind tells its handler whether they
    // fill half of the bar or the whole.
    exportStage_ = kind;
    progress_->begin(kind == ExportKind::Print ? tr("Printing") : tr("Building"));
    setInputEnabled(false);
  });
  // An Office export's PDF is the first half of its bar.
  connect(c, &DocumentController::exportProgress, this, [this](int done, int total) {
    if (exportStage_ == ExportKind::Office)
      progress_->firstHalfStep(done, total);
    else
      progress_->step(done, total);
  });
  connect(c, &DocumentController::conversionStep, this, [this] { progress_->bump(); });
  connect(c, &DocumentController::conversionProgress, this, [this](int done, int total) {
    progress_->secondHalfStep(done, total, tr("Converting"));
  });
  connect(c, &DocumentController::exportFinished, this, &MainWindow::finishExport);
}

// Leaves documentPath_, saveTarget_ and the title alone; openFailed and closeDocument clear those
// themselves afterwards. It is also the last step in putting the controls of a new window into
// their first state.
void MainWindow::resetToNoDocument() {
  thumbnails_->clearSelection();
  selection_->setCurrent(nullptr);
  objects_->reset();
  formatting_->disableAll();
  formatting_->setDocumentOpen(false);
  input_->setDocumentOpen(false);
  zoom_->actualSize();
  ribbon_->setCurrentTab(Ribbon::EditTab);
  ribbon_->setTabsEnabled(false);
  ribbon_->fontSizeBox->setCurrentText(QStringLiteral("8"));
  navigation_->setShown(false);
  // Both flags must change before updateActions at the end, since actionState reads them.
  documentOpen_ = false;
  upAtOpen_ = false;
  pageArea_->setCurrentWidget(welcome_);
  updateActions();
}

void MainWindow::updateTitle() {
  // The test is on documentOpen_ and not on the path, because startOpen sets the path before the
  // file has opened. Once open, "/home/docs/Plan.folx" shows as "Plan.folx", or "*Plan.folx" with
  // unsaved changes.
  if (!documentOpen_) {
    setWindowTitle(QStringLiteral("Quillmark"));
    return;
  }
  const QString name = QFileInfo(documentPath_).fileName();
  setWindowTitle(controller_->hasUnsavedChanges() ? QLatin1Char('*') + name : name);
}

void MainWindow::showAppMenu() {
  if (busy()) return;
  // The menu is told the state on each showing, before it comes up. With no document the path is
  // empty, as closeDocument and openFailed clear it.
  appMenu_->setDocumentOpen(documentOpen_);
  appMenu_->setCurrentDocument(documentPath_);
  screens_->setCurrentWidget(appMenu_);
  appMenu_->setFocus();
}

void MainWindow::hideAppMenu() { screens_->setCurrentWidget(workArea_); }

void MainWindow::rebuildRecentList() { appMenu_->setRecentDocuments(settings_->recentDocuments()); }

// The refresh at the end asks busy(), so callers change opening_ or trial_ first. Re-enabling
// before that would leave the actions in their busy state.
void MainWindow::setInputEnabled(bool enabled) {
  ribbon_->setEnabled(enabled);
  screens_->setEnabled(enabled);
  navigation_->statusPanel->parentWidget()->setEnabled(enabled);
  updateActions();
}

// The flags cover the stretches around the controller's own work: opening_ is set before the
// controller is called, and trial_ stands for a second controller that controller_ knows nothing
// about. Opening, dropping, closing the window and the application menu are refused while this is
// true.
bool MainWindow::busy() const {
  return opening_ || trial_ || export_.has_value() || controller_->opening() || controller_->exporting();
}

// --- Opening --------------------------------------------------------------

void MainWindow::beginOpen(const QString& path) {
  if (path.isEmpty() || busy()) return;
  // Made absolute once, so the trial and the real open name the same file even if the working
  // folder changes between them. reasonOnly also relies on this spelling when it matches the path
  // in a failure text.
  const QString absolute = QFileInfo(path).absoluteFilePath();
  if (!documentOpen_) {
    startOpen(absolute);
    return;
  }
  // The open document stays until the new file has opened on its own: its
  // engine run (a package: its pages) in a controller of its own.
  using document::DocumentController;
  // From here on busy() is true, which keeps a second open from starting over this one.
  trial_ = new DocumentController(this);
  trial_->setOpenStage(DocumentController::OpenStage::PageDocuments);
  connect(trial_, &DocumentController::openStarted, this, [this] { progress_->begin(tr("Analysing")); });
  connect(trial_, &DocumentController::openProgress, this, [this](int page, int pages) { progress_->step(page, pages); });
  // A successful trial is thrown away and the file is opened a second time in controller_. The
  // trial ends first, then the old document closes and frees the window for startOpen; the path is
  // captured by value because closeDocument clears documentPath_.
  connect(trial_, &DocumentController::opened, this, [this, absolute] {
    endTrial();
    closeDocument();
    startOpen(absolute);
  });
  // The open document has not been touched, so giving back the input is enough to go on working
  // with it. The warning comes last, when the window is usable again.
  connect(trial_, &DocumentController::openFailed, this, [this, absolute](const platform::Result& failure) {
    endTrial();
    progress_->finish();
    setInputEnabled(true);
    emit documentOpened(false);
    reportOpenFailure(absolute, failure.text());
  });
  const platform::Result start = trial_->openDocument(absolute);
  // A refusal at once returns before the input is switched off, so unlike the failure handler
  // above this branch does not switch it on.
  if (!start) {
    endTrial();
    emit documentOpened(false);
    reportOpenFailure(absolute, start.text());
    return;
  }
  setInputEnabled(false);
}

void MainWindow::endTrial() {
  if (!trial_) return;
  // trial_ is emptied before the controller is closed, so busy() no longer counts it and a nested
  // call returns at the null check.
  document::DocumentController* trial = std::exchange(trial_, nullptr);
  // Disconnecting first keeps signals sent during the close from reaching the window.
  trial->disconnect(this);
  trial->closeDocument();  // its work folder goes
  // Deletion is put off to the event loop, because this can run inside a slot called by the
  // trial's own signal.
  trial->deleteLater();
}

void MainWindow::startOpen(const QString& absolutePath) {
  // Path and flag are set before the controller is called: openFailed reads the path for its
  // message, and the signal handlers act only when opening_ is true.
  documentPath_ = absolutePath;
  opening_ = true;
  const platform::Result start = controller_->openDocument(absolutePath);
  if (!start) {
    openFailed(start.text());
    return;
  }
  setInputEnabled(false);
}

void MainWindow::documentBuilt(Built variant) {
  // Cleared first, so that busy() is already false when setInputEnabled refreshes the actions.
  opening_ = false;
  const document::PageList& pages = controller_->pageList();
  // A file that opened but gave no pages ends as a failed open, which closes it in the controller
  // again. The text is a bare reason, and reasonOnly passes it through unchanged.
  if (pages.count() == 0) {
    openFailed(tr("it has no pages"));
    return;
  }
  setInputEnabled(true);
  pageArea_->setCurrentWidget(pageView_);
  documentOpen_ = true;
  formatting_->setDocumentOpen(true);
  input_->setDocumentOpen(true);
  // Pages are counted from 0 in the code and from 1 in the navigation field, so page index 0 goes
  // with the value 1 on the next line.
  pages_->selectPage(0);
  navigation_->pageNumberField->setValue(1);
  navigation_->setPageCount(pages.count());
  ribbon_->setTabsEnabled(true);
  navigation_->setShown(true);
  progress_->finish();
  // A package is saved back where it came from; a Publisher file asks where.
  saveTarget_ = variant == Built::Package ? documentPath_ : QString();

  if (QFileInfo(documentPath_).isFile()) {
    settings_->addRecent(documentPath_);
    rebuildRecentList();
  }
  // Set after selectPage(0) on purpose: the pageShown handler clears this flag, so setting it
  // earlier would lose the Up offer with the showing of the first page.
  upAtOpen_ = variant == Built::Publisher;
  objects_->editModeOn();
  updateTitle();
  updateActions();

  if (options_.quitAfterFirstPage) {
    // Closing the progress dialog may already have painted the page: paint
    // it once more, now that the paint is watched for.
    waitingForPaint_ = true;
    pageView_->viewport()->update();
  }
  emit documentOpened(true);
}

namespace {

// The controller's failures already read "Cannot open <path>: <reason>."
// (in the user's language); the window's message names the file alone, so
// only the reason is kept.
QString reasonOnly(const QString& text, const QString& path) {
  // The pattern is looked up in the DocumentController context, so it comes in the same language
  // as the text it is matched against.
  const QString pattern = QCoreApplication::translate("DocumentController", "Cannot open %1: %2.");
  // The split point is found before the path is filled in, so a file name that contains "%2"
  // cannot move it. A translation without the placeholder cannot be split, and the text is
  // returned whole.
  const qsizetype reasonAt = pattern.indexOf(QStringLiteral("%2"));
  if (reasonAt < 0) return text;
  const QString prefix = pattern.left(reasonAt).arg(path);
  const QString suffix = pattern.mid(reasonAt + 2);
  // The length test keeps prefix and suffix from overlapping in a short text. One that does not
  // fit the pattern, such as "it has no pages", is already a plain reason.
  if (text.size() < prefix.size() + suffix.size() || !text.startsWith(prefix) || !text.endsWith(suffix))
    return text;
  // For "/a/b.pub" the prefix "Cannot open /a/b.pub: " has 22 characters and the suffix "." has 1.
  // A text of 36 characters ending in "it is damaged." thus keeps 36 - 22 - 1 = 13, which is "it
  // is damaged".
  return text.mid(prefix.size(), text.size() - prefix.size() - suffix.size());
}

}  // namespace

void MainWindow::openFailed(const QString& failure) {
  opening_ = false;
  progress_->finish();
  controller_->closeDocument();
  resetToNoDocument();
  setInputEnabled(true);
  // Copied because the member is cleared next, while the report still needs the path. The report
  // stays last, when the window is back in its no-document state.
  const QString path = documentPath_;
  documentPath_.clear();
  saveTarget_.clear();
  updateTitle();
  emit documentOpened(false);
  reportOpenFailure(path, failure);
}

void MainWindow::reportOpenFailure(const QString& path, const QString& failure) {
  const QString reason = reasonOnly(failure, path);
  // In this mode nobody may be there to answer a dialog, so the failure goes to stderr with the
  // full path and the program ends with code 1; a painted first page ends it with 0.
  if (options_.quitAfterFirstPage) {
    QTextStream(stderr) << tr("Cannot open %1: %2.").arg(path, reason) << Qt::endl;
    QApplication::exit(1);
    return;
  }
  prompts_->warn(this, tr("Open file"),
                 tr("Cannot open %1: %2.").arg(QFileInfo(path).fileName(), reason));
}

bool MainWindow::editMode() const { return objects_->editMode(); }

void MainWindow::closeDocument() {
  // The selection, the history and the clipboard part let go of the document's objects while the
  // controller still has it open; closing it first would leave them holding on to a closed
  // document.
  if (views::PageObjectView* view = selection_->current(); view && view->selected)
    views::setSelected(view, false);
  if (selectionFrame_) selectionFrame_->showHandles(false);
  history_->reset();
  clipboard_->clear();
  controller_->closeDocument();
  resetToNoDocument();
  documentPath_.clear();
  saveTarget_.clear();
  updateTitle();
}

// --- Events ---------------------------------------------------------------

void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Show events come again when the window is hidden and shown, and the file from the command line
  // must not open a second time.
  if (shownOnce_) return;
  shownOnce_ = true;
  // A document named on the command line opens once the window shows; a
  // folder or a missing file is ignored.
  if (!options_.commandLineFile.isEmpty() && QFileInfo(options_.commandLineFile).isFile())
    QMetaObject::invokeMethod(this, [this] { beginOpen(options_.commandLineFile); }, Qt::QueuedConnection);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // Busy is tested first, so the user is not asked about saving during an open or export; the
  // close is refused outright.
  if (busy() || !closePrompt()) {
    event->ignore();
    return;
  }
  event->accept();
}

// Watches the page area, the welcome picture and the page view's viewport. Events it does not take
// go on to the widget as usual; only an accepted drag or drop ends here.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      // QDragEnterEvent derives from QDragMoveEvent, so one cast fits both cases. Moves are
      // answered too, so the drag stays accepted while it crosses the area.
      auto* drag = static_cast<QDragMoveEvent*>(event);
      if (!busy() && !droppedFile(drag->mimeData()).isEmpty()) {
        drag->acceptProposedAction();
        return true;
      }
      break;
    }
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      // The file and busy() are checked again at the drop, since an open may have begun after the
      // drag entered.
      const QString path = droppedFile(drop->mimeData());
      if (!busy() && !path.isEmpty()) {
        drop->acceptProposedAction();
        openDropped(path);
        return true;
      }
      break;
    }
    case QEvent::Resize:
      // The page stays centred in the page area; centring may show or hide
      // a scroll bar, which resizes the area once more.
      if (watched == pageView_->viewport() && !centring_) {
        // The flag makes the inner resize skip this branch; without it, a scroll bar that comes
        // and goes could call pageAreaResized from within itself.
        centring_ = true;
        pages_->pageAreaResized();
        centring_ = false;
      }
      // The welcome picture at most 60% of the page area, proportions kept.
      if (watched == welcome_)
        welcome_->setPixmap(SkinIcons::welcomePicture(static_cast<QResizeEvent*>(event)->size() * 0.6));
      break;
    case QEvent::Paint:
      if (watched == pageView_->viewport() && waitingForPaint_) {
        // Cleared at once, so further paints before the program ends do not schedule a second
        // exit. The filter runs before the viewport draws, which is why the signal waits for the
        // event loop.
        waitingForPaint_ = false;
        // After this paint has reached the screen.
        QTimer::singleShot(0, this, [this] {
          emit firstPagePainted();
          QApplication::exit(0);
        });
      }
      break;
    default:
      break;
  }
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace window
