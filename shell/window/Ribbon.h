// The ribbon: the "FILE" button that opens the application menu, the
// quick-access buttons (Open, Save, Print), the tabs EDIT, PAGE and CONVERT
// over their groups of buttons, and "About" at the right of the tab row.
// Every button shows its action (WindowActions): caption, hint as tool
// tip and status tip, icon and state. Every control has an objectName that
// says what it is. The keyboard reaches it by F10 or Alt alone.
#pragma once

#include <QWidget>

class QAction;
class QComboBox;
class QFontComboBox;
class QStackedWidget;
class QTabBar;
class QToolButton;

namespace window {
class WindowActions;
}

namespace window {

class Ribbon : public QWidget {
  Q_OBJECT
 public:
  enum Tab { EditTab = 0, PageTab = 1, ConvertTab = 2 };

  // Its buttons show `actions` (which outlive it).
  explicit Ribbon(WindowActions& actions, QWidget* parent = nullptr);
  WindowActions& actions() const { return actions_; }

  // The keyboard focus to the tab bar (F10, Alt alone).
  void focusTabs();

  // The tabs EDIT, PAGE and CONVERT with their groups: usable or not.
  void setTabsEnabled(bool enabled);
  bool tabsEnabled() const;
  void setCurrentTab(Tab tab);
  Tab currentTab() const;
  QTabBar* tabBar() const { return tabs_; }

  // Buttons, by role.
  QToolButton* fileButton = nullptr;
  QToolButton* openButton = nullptr;   // quick access
  QToolButton* saveButton = nullptr;  // its menu: Save As
  QAction* saveAsAction = nullptr;
  QToolButton* printButton = nullptr;
  QToolButton* aboutButton = nullptr;
  // EDIT
  QToolButton* undoButton = nullptr;  // enabled by the edit history
  QToolButton* redoButton = nullptr;
  QToolButton* cutButton = nullptr;
  QToolButton* copyButton = nullptr;
  QToolButton* pasteButton = nullptr;
  QToolButton* deleteButton = nullptr;  // the selected object, as Remove
  QToolButton* viewButton = nullptr;
  QToolButton* editButton = nullptr;
  QToolButton* addTextButton = nullptr;
  QToolButton* addImageButton = nullptr;
  QToolButton* rotateButton = nullptr;
  QToolButton* removeButton = nullptr;
  QFontComboBox* fontNameBox = nullptr;
  QComboBox* fontSizeBox = nullptr;
  QToolButton* boldButton = nullptr;
  QToolButton* italicButton = nullptr;
  QToolButton* underlineButton = nullptr;
  QToolButton* colorButton = nullptr;
  QToolButton* alignLeftButton = nullptr;
  QToolButton* alignCenterButton = nullptr;
  QToolButton* alignRightButton = nullptr;
  QToolButton* growFontButton = nullptr;
  QToolButton* shrinkFontButton = nullptr;
  // PAGE
  QToolButton* insertPageButton = nullptr;
  QToolButton* deletePageButton = nullptr;
  QToolButton* pageDownButton = nullptr;
  QToolButton* pageUpButton = nullptr;
  QToolButton* thumbnailsButton = nullptr;  // checked while the thumbnail pane shows
  // CONVERT
  QToolButton* toPdfButton = nullptr;
  QToolButton* toWordButton = nullptr;
  QToolButton* toPowerPointButton = nullptr;
  QToolButton* toImageButton = nullptr;

  // The formatting controls that are no action (font name and size,
  // colour), which start disabled.
  QList<QWidget*> formattingControls() const;

 protected:
  // Each tab page takes the room of a scroll bar only while it needs one.
  void resizeEvent(QResizeEvent* event) override;
  // The keys between the tabs and the buttons: Left and Right along, Down
  // from the tabs into the buttons, Up back; Enter runs the button;
  // Escape gives the focus back (focusLeaving).
  bool eventFilter(QObject* watched, QEvent* event) override;

 signals:
  // Escape in the ribbon: the focus goes back to the page.
  void focusLeaving();

 private:
  QWidget* makeEditPage();
  QWidget* makePagePage();
  QWidget* makeConvertPage();
  // The buttons of the tab page shown (or of the tab row) that take the
  // focus, left to right.
  QList<QToolButton*> focusableButtons(bool tabRow) const;

  WindowActions& actions_;

  QTabBar* tabs_ = nullptr;
  QStackedWidget* pages_ = nullptr;
};

}  // namespace window
