// Every command of the window as one QAction: its caption, hint (tool tip
// and status tip), icon, shortcut and enabled state. The ribbon's buttons
// show these actions (QToolButton::setDefaultAction) and the window carries
// their shortcuts, so a button, its keys and its state are one thing.
//
// The enabled states are computed in one place, update(), from a State the
// window gathers (stateSource); refresh() asks for it again and is called
// whenever something it holds changes.
//
// Main thread only.
#pragma once

#include <QList>
#include <QObject>

#include <functional>

class QAction;
class QWidget;

namespace window {

class WindowActions : public QObject {
  Q_OBJECT
 public:
  // What the enabled states follow.
  struct State {
    bool documentOpen = false;
    bool busy = false;          // an open or an export runs
    bool editMode = false;      // Edit mode (else View mode)
    bool objectCurrent = false;  // the selection has a current object
    bool objectRotates = false;  // ... that is a text block or a picture
    bool objectSelected = false;  // a selected object the clipboard may take (not being edited)
    bool canBringForward = false;  // the selected object has one above it on its page
    bool canSendBackward = false;  // ... one below it
    bool formatsEnabled = false;  // a text block's text is being edited
    bool canGrowFont = false;
    bool canShrinkFont = false;
    bool canUndo = false;  // the history or the typing session
    bool canRedo = false;
    bool canPaste = false;
    int page = -1;  // the page shown, from 0
    int pages = 0;
    bool upAtOpen = false;  // a Publisher file just opened offers Up on its first page
  };

  // The actions are children of `window`, added to it so that their
  // shortcuts act wherever its focus is.
  explicit WindowActions(QWidget& window);

  // Application
  QAction* open = nullptr;
  QAction* save = nullptr;
  QAction* saveAs = nullptr;
  QAction* print = nullptr;
  QAction* close = nullptr;
  QAction* exit = nullptr;
  QAction* about = nullptr;
  QAction* ribbonFocus = nullptr;  // F10: the keyboard to the ribbon's tabs
  // EDIT
  QAction* undo = nullptr;
  QAction* redo = nullptr;
  QAction* cut = nullptr;
  QAction* copy = nullptr;
  QAction* paste = nullptr;
  QAction* deleteObject = nullptr;
  QAction* viewMode = nullptr;
  QAction* editMode = nullptr;
  QAction* addText = nullptr;
  QAction* addImage = nullptr;
  QAction* rotate = nullptr;
  QAction* remove = nullptr;
  QAction* bringForward = nullptr;  // the object menu's stacking steps
  QAction* sendBackward = nullptr;
  QAction* bold = nullptr;
  QAction* italic = nullptr;
  QAction* underline = nullptr;
  QAction* alignLeft = nullptr;
  QAction* alignCenter = nullptr;
  QAction* alignRight = nullptr;
  QAction* growFont = nullptr;
  QAction* shrinkFont = nullptr;
  // PAGE
  QAction* insertPage = nullptr;
  QAction* deletePage = nullptr;
  QAction* pageDown = nullptr;
  QAction* pageUp = nullptr;
  QAction* thumbnails = nullptr;  // checked while the thumbnail pane shows
  // CONVERT
  QAction* toPdf = nullptr;
  QAction* toWord = nullptr;
  QAction* toPowerPoint = nullptr;
  QAction* toImage = nullptr;
  // View
  QAction* zoomIn = nullptr;
  QAction* zoomOut = nullptr;
  QAction* actualSize = nullptr;
  // The status bar's navigation (the page area takes Home, Page Up, Page
  // Down and End itself)
  QAction* firstPage = nullptr;
  QAction* previousPage = nullptr;
  QAction* nextPage = nullptr;
  QAction* lastPage = nullptr;

  QList<QAction*> all() const;

  // The enabled state of every action for `state`.
  void update(const State& state);
  void setStateSource(std::function<State()> source) { source_ = std::move(source); }
  // update() with the state the source gives now (nothing before it is set).
  void refresh();

 private:
  std::function<State()> source_;
};

}  // namespace window
