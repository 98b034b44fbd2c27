// The application menu: a page over the whole work area, as office suites
// show their File menu. A green column at the left holds a back button and the
// items Open, Save, Save As, Print, Close and Exit; Save, Save As, Print and
// Close show only while a document is open. Open's page beside it has a
// "Browse" button and the "Recent Documents" list: one item per document, in
// the order given (the settings keep the newest first), with the file
// name as title, the full path as caption and a Publisher or a FOLX package
// picture. Its items are the window's own actions (their captions and
// enabled states); choosing one leaves the menu (dismissed) and runs the
// action. A recent entry is only reported; the window opens it.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

class QAction;
class QLabel;
class QAbstractButton;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace window {

class AppMenu : public QWidget {
  Q_OBJECT

 public:
  // Data roles of the recent list's items besides the title (DisplayRole) and
  // the picture (DecorationRole).
  enum RecentRole {
    PathRole = Qt::UserRole,  // the full path, shown as the caption
    PictureRole,              // 1 for a FOLX package, 0 for any other file
  };

  // The window's actions the items run; Browse runs `open`.
  struct Commands {
    QAction* open = nullptr;
    QAction* save = nullptr;
    QAction* saveAs = nullptr;
    QAction* print = nullptr;
    QAction* close = nullptr;
    QAction* exit = nullptr;
  };

  explicit AppMenu(const Commands& commands, QWidget* parent = nullptr);

  void setDocumentOpen(bool open);
  bool isDocumentOpen() const { return documentOpen_; }

  // Rebuilds the recent list from `paths` (oldest first; empty ones skipped).
  void setRecentDocuments(const QStringList& paths);

  // The path of the open document: clicking its entry does nothing.
  void setCurrentDocument(const QString& path);

 signals:
  // A recent entry naming an existing file other than the open document.
  void recentRequested(const QString& path);
  // A recent entry whose file has gone: the window removes it and rebuilds.
  void recentMissing(const QString& path);
  // Escape, the back button, or an item chosen (before its action runs).
  void dismissed();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* buildColumn(const Commands& commands);
  QWidget* buildOpenPage(const Commands& commands);
  // How a click on an item runs its action.
  enum class Run {
    AfterLeaving,       // the menu leaves, then the action runs
    LaterAfterLeaving,  // ... once the click's own handling is over
    InPlace,            // the menu stays (Exit: cancelled, the menu is still there)
  };
  // `button` shows `action`'s caption (without a trailing ellipsis; a
  // button with a caption keeps it) and enabled state; a click runs it.
  void bind(QAbstractButton* button, QAction* action, Run run);
  void openRecent(const QListWidgetItem* item);

  bool documentOpen_ = false;
  QString currentDocument_;
  QPushButton* saveItem_ = nullptr;
  QPushButton* saveAsItem_ = nullptr;
  QPushButton* printItem_ = nullptr;
  QPushButton* closeItem_ = nullptr;
  QListWidget* recentList_ = nullptr;
  QLabel* emptyHint_ = nullptr;
};

}  // namespace window
