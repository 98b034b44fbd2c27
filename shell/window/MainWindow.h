// The main window: the ribbon, the thumbnail list, the page area and the
// status bar around the one document controller. It receives the main
// window's messages (open and export statuses, the engine's events, the
// posted commands), runs the start-up steps, and carries the document
// commands (MainWindowCommands.cpp): Open, Save, Close, Print and the
// conversions, each asking the user through WindowPrompts.
//
// Main thread only.
#pragma once

#include "document/DocumentController.h"
#include "engines/records.h"
#include "shell/FontLookup.h"
#include "shell/Startup.h"
#include "shell/window/WindowActions.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

class QGraphicsScene;
class QGraphicsView;
class QLabel;
class QListView;
class QPrinter;
class QSplitter;
class QStackedWidget;
class QTimer;

namespace views {
class PageViews;
class SelectionFrame;
}  // namespace views

namespace window {

class AppMenu;
class AppSettings;
class EditHistory;
class InputRouter;
class ObjectClipboard;
class ObjectEditing;
class PageCommands;
class PageZoom;
class PagePicture;
class PageSelection;
class ContextMenus;
class TextFormatting;
class ProgressReport;
class Ribbon;
class StatusNavigation;
class WindowActions;
class WindowPrompts;

struct WindowOptions {
  QString libraryFolder;      // the outside libraries (empty: platform::libraryFolder())
  QString skinFolder;         // holds Skin/ (empty: platform::dataFolder())
  QString settingsFile;       // Config.ini (empty: AppSettings::defaultFile())
  QString commandLineFile;    // opened after the first show when it is a file
  WindowPrompts* prompts = nullptr;  // null: the real dialogs
  bool quitAfterFirstPage = false;   // ends the program once page 1 is painted
};

class MainWindow : public QMainWindow {
  Q_OBJECT
 public:
  // The smallest the window can be made: the ribbon scrolls, the page area
  // shrinks.
  static constexpr QSize kMinimumSize{480, 360};

  // Runs the start-up steps; a library that does not load is named in one
  // warning each, and the window is still made.
  explicit MainWindow(const WindowOptions& options = {}, QWidget* parent = nullptr);
  ~MainWindow() override;

  // --- Commands (MainWindowCommands.cpp) -----------------------------
  void openCommand();                 // the open dialog
  void openRecent(const QString& path);  // a click on a recent document
  void openDropped(const QString& path);
  // Writes the package the document came from or was last saved to; a
  // document not yet saved as a package is saved as by Save As.
  void saveCommand();
  void saveAsCommand();               // reminder, then the save dialog
  void closeCommand();                // the close prompt
  void printCommand();
  enum class Export { Pdf, Word, PowerPoint, Image };
  void exportCommand(Export kind);
  void aboutCommand();
  // A new text block at the centre of the visible page area, made current.
  void addTextCommand();
  // Closes the open document, asking first when it has unsaved changes.
  // False when the user kept it (Cancel, or a save that failed).
  bool closePrompt();
  // The package Save writes without asking; empty until the document was
  // opened from or saved to one.
  QString saveTarget() const { return saveTarget_; }
  // The folder the file dialogs start in: the open document's, else the one
  // last chosen in a dialog, else the Documents folder when there is one,
  // else the home folder.
  QString dialogFolder() const;

  // --- State ---------------------------------------------------------
  bool documentOpen() const { return documentOpen_; }
  QString documentPath() const { return documentPath_; }
  bool editMode() const;
  // An open or an export is under way.
  bool busy() const;
  const shell::StartupResult& startup() const { return startup_; }

  document::DocumentController& controller() { return *controller_; }
  AppSettings& settings() { return *settings_; }
  Ribbon* ribbon() const { return ribbon_; }
  // Every command as an action, its enabled state following the window's.
  WindowActions& actions() const { return *actions_; }
  // The enabled states of the actions computed again (WindowActions::update).
  void updateActions();
  StatusNavigation* navigation() const { return navigation_; }
  AppMenu* appMenu() const { return appMenu_; }
  QListView* thumbnailList() const { return thumbnails_; }
  QGraphicsView* pageView() const { return pageView_; }
  QLabel* welcomePicture() const { return welcome_; }
  ProgressReport& progress() { return *progress_; }
  QPrinter& printer() { return *printer_; }
  views::SelectionFrame& selectionFrame() { return *selectionFrame_; }
  // The picture of the page shown.
  PagePicture& pagePicture() { return *pagePicture_; }
  // The object the user works on, and the selection frame.
  PageSelection& selection() { return *selection_; }
  views::PageViews& pageViews() { return *pageViews_; }
  ContextMenus& contextMenus() { return *contextMenus_; }

  // The parts that work on the shown page.
  PageCommands& pages() { return *pages_; }
  ObjectEditing& objects() { return *objects_; }
  TextFormatting& formatting() { return *formatting_; }
  PageZoom& zoom() { return *zoom_; }
  EditHistory& history() { return *history_; }
  ObjectClipboard& clipboard() { return *clipboard_; }

 signals:
  // An open ended: built (true) or failed (false).
  void documentOpened(bool built);
  // An export or print ended; `written` says whether its output was made.
  void exportEnded(bool written);
  void firstPagePainted();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  enum class Built { Publisher, Package };

  void buildLayout();
  void connectCommands();
  // What the actions' enabled states follow, gathered from the parts.
  WindowActions::State actionState() const;
  void runStartup(const WindowOptions& options);
  // The no-document state: no thumbnails, EDIT shown but the tabs
  // disabled, the navigation hidden, the welcome picture shown.
  void resetToNoDocument();
  void updateTitle();
  void showAppMenu();
  void hideAppMenu();
  // The thumbnail pane shown (at its narrowest when it was closed against
  // the edge) or hidden.
  void showThumbnails(bool shown);
  void rebuildRecentList();
  // The ribbon, the work area and the status bar accept input or not
  // (while an open or an export runs).
  void setInputEnabled(bool enabled);

  // Opening. With no document open the controller starts at once; with
  // one, the new file is first read on its own (trial_), and the open
  // document is closed and the file opened only once that succeeded, so a
  // file that does not open leaves the open document as it was.
  void beginOpen(const QString& path);
  void startOpen(const QString& absolutePath);
  void endTrial();
  // The warning for a file that did not open.
  void reportOpenFailure(const QString& path, const QString& failure);
  // The close prompt's question and save; true to go on (the document is
  // left open: the caller closes or replaces it).
  bool confirmClose();
  // The controller's signals: the progress dialog, the ends of opens and exports.
  void followController();
  void documentBuilt(Built variant);
  void openFailed(const QString& failure);  // a reason, or a failure that names the document
  // The page commands, object editing, formatting, zoom and input routing
  // over the controller and the controls.
  void makePageParts();
  // The document's unsaved changes, if any, are dropped.
  void closeDocument();
  // Save dialog (always with `ask`, else only without a save target) and
  // package.
  enum class SaveResult { Saved, Cancelled, Failed };
  SaveResult saveStep(bool ask);
  // Writes the package to `path`; on success it is the document's file,
  // its save target and the newest recent document.
  SaveResult writePackage(const QString& path);
  // A short message in the status bar, cleared after a few seconds.
  void showStatusMessage(const QString& text);
  // Remembers the folder of a file chosen in a file dialog.
  void rememberFolder(const QString& chosenFile);

  // Exports.
  void finishExport(const platform::Result& result);

  WindowOptions options_;
  std::unique_ptr<WindowPrompts> ownPrompts_;
  WindowPrompts* prompts_ = nullptr;
  std::unique_ptr<AppSettings> settings_;
  shell::StartupResult startup_;
  std::optional<shell::FontLookup> fonts_;

  QSplitter* body_ = nullptr;  // the thumbnail pane beside the page area
  QGraphicsScene* pagePanel_ = nullptr;  // child of the window; outlives the controller
  std::unique_ptr<views::SelectionFrame> selectionFrame_;
  std::unique_ptr<PagePicture> pagePicture_;
  PageSelection* selection_ = nullptr;  // the current view; a child of the window
  views::PageViews* pageViews_ = nullptr;  // the views of the page shown; a child of the window
  ContextMenus* contextMenus_ = nullptr;
  std::unique_ptr<document::DocumentController> controller_;
  std::unique_ptr<QPrinter> printer_;
  std::unique_ptr<ProgressReport> progress_;

  // Controls (owned by the window).
  QStackedWidget* screens_ = nullptr;   // the work area, or the application menu
  QWidget* workArea_ = nullptr;
  Ribbon* ribbon_ = nullptr;
  WindowActions* actions_ = nullptr;
  bool upAtOpen_ = false;  // a Publisher file just opened: Up is offered on its first page
  AppMenu* appMenu_ = nullptr;
  QListView* thumbnails_ = nullptr;
  QStackedWidget* pageArea_ = nullptr;  // the welcome picture, or the page
  QLabel* welcome_ = nullptr;
  QGraphicsView* pageView_ = nullptr;
  StatusNavigation* navigation_ = nullptr;
  QLabel* statusMessage_ = nullptr;
  QTimer* statusMessageTimer_ = nullptr;
  PageCommands* pages_ = nullptr;
  TextFormatting* formatting_ = nullptr;
  ObjectEditing* objects_ = nullptr;
  PageZoom* zoom_ = nullptr;
  EditHistory* history_ = nullptr;
  ObjectClipboard* clipboard_ = nullptr;
  InputRouter* input_ = nullptr;
  bool centring_ = false;  // the page area's resize is being answered

  // State.
  bool documentOpen_ = false;
  bool shownOnce_ = false;
  QString documentPath_;
  QString saveTarget_;
  document::DocumentController* trial_ = nullptr;  // a file read before it replaces the document
  bool opening_ = false;
  bool waitingForPaint_ = false;

  // The export under way: its kind, the file the user chose and the one
  // the pipeline writes (in the work folder, moved on success).
  struct ExportJob {
    Export kind = Export::Pdf;
    bool print = false;
    QString target;
    QString output;
    int pages = 0;    // pages asked for
  };
  std::optional<ExportJob> export_;
  document::ExportKind exportStage_ = document::ExportKind::Pdf;  // what the progress dialog follows
};

}  // namespace window
