/*
 * Drives a shown AppMenu with simulated mouse and key input, then checks the signals it emits and
 * which of its actions run. The fixture builds a new menu for each test and waits until it is
 * exposed, because the tests read visibility, row rectangles and widths. Child widgets are looked
 * up by object name, so those names are part of what is tested. Signals are counted with spies
 * made just before the input, so each count starts from zero.
 */
#include "shell/window/AppMenu.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

class AppMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    menu_.resize(900, 600);
    menu_.show();
    // A fatal failure here keeps the test body from running, so no test clicks on a menu that
    // never appeared.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu_));
  }

  // Creates an empty file, closed again when `file` goes out of scope, and returns its path. The
  // check is an EXPECT because an ASSERT cannot be used in a function that returns a value.
  QString existing(const QString& name) {
    const QString path = dir_.path() + "/" + name;
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    return path;
  }

  QListWidget* list() { return menu_.findChild<QListWidget*>("recentList"); }

  // Clicks the middle of a row, which must exist. The click goes to the viewport because
  // visualItemRect() gives viewport coordinates.
  void clickEntry(int row) {
    QListWidget* recent = list();
    const QRect rect = recent->visualItemRect(recent->item(row));
    QTest::mouseClick(recent->viewport(), Qt::LeftButton, {}, rect.center());
  }

  // Stand-ins for the window's actions.
  QAction open_{"Open"}, save_{"Save"}, saveAs_{"Save As..."}, print_{"Print"}, close_{"Close"}, exit_{"Exit"};
  QTemporaryDir dir_;
  // Declared after the actions whose addresses it takes, so it is built after them and destroyed
  // before them.
  window::AppMenu menu_{{&open_, &save_, &saveAs_, &print_, &close_, &exit_}};
};

TEST_F(AppMenuTest, ItemsByDocumentState) {
  const char* always[] = {"openItem", "exitItem", "backButton", "browseButton"};
  const char* withDocument[] = {"saveItem", "saveAsItem", "printItem", "closeItem"};
  // The second false checks that closing a document hides again what opening it showed, not just
  // that the items start hidden.
  for (const bool open : {false, true, false}) {
    menu_.setDocumentOpen(open);
    for (const char* name : always)
      EXPECT_TRUE(menu_.findChild<QWidget*>(name)->isVisible()) << name << " open=" << open;
    for (const char* name : withDocument)
      EXPECT_EQ(menu_.findChild<QWidget*>(name)->isVisible(), open) << name << " open=" << open;
  }
}

TEST_F(AppMenuTest, RecentEntriesShowNamePathAndPicture) {
  menu_.setRecentDocuments({"/docs/Flyer.pub", "", "/docs/Saved.FOLX", "/docs/menu.folx.pub"});
  QListWidget* recent = list();
  // Fatal, because the loop below uses the row to index three expected entries and a longer list
  // would read past them.
  ASSERT_EQ(recent->count(), 3);  // the empty entry is skipped
  // The last number is the picture: 1 for a name ending in .folx in either case, otherwise 0.
  // "menu.folx.pub" gets 0, so only the final suffix counts.
  const std::tuple<const char*, const char*, int> expected[] = {
      {"Flyer.pub", "/docs/Flyer.pub", 0},
      {"Saved.FOLX", "/docs/Saved.FOLX", 1},
      {"menu.folx.pub", "/docs/menu.folx.pub", 0},
  };
  for (int row = 0; row < recent->count(); ++row) {
    const auto& [title, path, picture] = expected[row];
    const QListWidgetItem* item = recent->item(row);
    EXPECT_EQ(item->text(), title);
    EXPECT_EQ(item->data(window::AppMenu::PathRole).toString(), path);
    EXPECT_EQ(item->data(window::AppMenu::PictureRole).toInt(), picture) << title;
    EXPECT_FALSE(item->icon().isNull());
    EXPECT_EQ(recent->visualItemRect(item).height(), 90);
  }
  // Rows 0 and 1 have different picture numbers, so their icons must differ in pixels too. They
  // are compared as images because QPixmap has no comparison by content.
  EXPECT_NE(recent->item(0)->icon().pixmap(64).toImage(), recent->item(1)->icon().pixmap(64).toImage());
  // Setting a list replaces the old one, so an empty list clears the rows.
  menu_.setRecentDocuments({});
  EXPECT_EQ(recent->count(), 0);
}

TEST_F(AppMenuTest, RecentClicks) {
  const QString open = existing("open.pub");
  const QString other = existing("other.folx");
  const QString missing = dir_.path() + "/gone.pub";
  // A folder with a document's name: the path exists, yet the click must report it as missing.
  const QString folder = dir_.path() + "/folder.pub";
  ASSERT_TRUE(QDir().mkdir(folder));
  struct Case {
    bool documentOpen;
    QString clicked;
    const char* expected;  // "requested", "missing" or "none"
  };
  // The first two cases click the same path, which is also the current document; only the open
  // flag differs. With no document open, the remembered path must not block the request.
  const Case cases[] = {
      {true, open, "none"},  // the open document itself
      {false, open, "requested"},
      {true, other, "requested"},
      {true, missing, "missing"},
      {false, folder, "missing"},
  };
  for (const Case& c : cases) {
    menu_.setDocumentOpen(c.documentOpen);
    menu_.setCurrentDocument(open);
    // The clicked path is in row 1, behind another entry, so a handler that took the first row
    // would report the wrong path in the cases where the two differ.
    menu_.setRecentDocuments({other, c.clicked});
    QSignalSpy requested(&menu_, &window::AppMenu::recentRequested);
    QSignalSpy gone(&menu_, &window::AppMenu::recentMissing);
    clickEntry(1);
    // Turned into a QString so that == compares the text; two const char pointers would be
    // compared by address.
    const QString expected = c.expected;
    EXPECT_EQ(requested.size(), expected == "requested" ? 1 : 0) << qPrintable(c.clicked);
    EXPECT_EQ(gone.size(), expected == "missing" ? 1 : 0) << qPrintable(c.clicked);
    // For "none" this picks `requested`, which should be empty; the check below keeps first() from
    // being called on an empty spy.
    QSignalSpy& fired = expected == "missing" ? gone : requested;
    if (!fired.isEmpty()) {
      EXPECT_EQ(fired.first().first().toString(), c.clicked);
    }
  }
}

TEST_F(AppMenuTest, ReturnOnAnEntryActsAsAClick) {
  const QString other = existing("other.pub");
  menu_.setRecentDocuments({other});
  QSignalSpy requested(&menu_, &window::AppMenu::recentRequested);
  // Return acts on the current row, so one has to be chosen before the key is sent.
  list()->setCurrentRow(0);
  QTest::keyClick(list(), Qt::Key_Return);
  ASSERT_EQ(requested.size(), 1);
  EXPECT_EQ(requested.first().first().toString(), other);
}

TEST_F(AppMenuTest, ItemsRunTheWindowsActions) {
  menu_.setDocumentOpen(true);
  const struct {
    const char* button;
    QAction* action;
    const char* caption;  // the action's, without its ellipsis; Browse keeps its own
    bool leaves;
    bool later;  // the action runs once the click is over
  } cases[] = {
      {"browseButton", &open_, "Browse", true, true}, {"saveItem", &save_, "Save", true, false},
      {"saveAsItem", &saveAs_, "Save As", true, false}, {"printItem", &print_, "Print", true, false},
      {"closeItem", &close_, "Close", true, true},     {"exitItem", &exit_, "Exit", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    auto* button = menu_.findChild<QAbstractButton*>(c.button);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), c.caption);
    QSignalSpy ran(c.action, &QAction::triggered);
    QSignalSpy left(&menu_, &window::AppMenu::dismissed);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(left.size(), c.leaves ? 1 : 0);
    // Read straight after the click, before events are processed: Browse and Close must still be
    // at 0, the others already at 1.
    EXPECT_EQ(ran.size(), c.later ? 0 : 1);
    QCoreApplication::processEvents();
    // By now both kinds must have run exactly once, so an action that ran at the click and again
    // from the event loop would give 2.
    EXPECT_EQ(ran.size(), 1);

    // The item follows its action's enabled state (off while busy).
    c.action->setEnabled(false);
    EXPECT_FALSE(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    QCoreApplication::processEvents();
    // The same spy is still counting, so staying at 1 means the disabled item started nothing,
    // neither at once nor later.
    EXPECT_EQ(ran.size(), 1);
    c.action->setEnabled(true);
    EXPECT_TRUE(button->isEnabled());
  }
  // A caption that changes (another language) is the item's too, whole
  // however long.
  save_.setText("Speichern");
  // Read without processing events, so the item has to take over the new caption as soon as the
  // action changes.
  EXPECT_EQ(menu_.findChild<QAbstractButton*>("saveItem")->text(), "Speichern");
  saveAs_.setText("Enregistrer sous une autre forme...");
  auto* saveAs = menu_.findChild<QAbstractButton*>("saveAsItem");
  QCoreApplication::processEvents();
  // The longer caption changes the size hint, but widths follow only once the layout has run;
  // without this the old width could be measured.
  menu_.layout()->activate();
  EXPECT_GE(saveAs->width(), saveAs->sizeHint().width());
  EXPECT_GT(saveAs->width(), 168);
}

TEST_F(AppMenuTest, BackAndEscapeLeaveTheMenu) {
  {
    QSignalSpy dismissed(&menu_, &window::AppMenu::dismissed);
    QTest::mouseClick(menu_.findChild<QAbstractButton*>("backButton"), Qt::LeftButton);
    EXPECT_EQ(dismissed.size(), 1);
  }
  // Escape has to work with the key sent to the menu itself and to the list, which receives keys
  // first when it has the focus. Each target must give exactly one signal.
  for (QWidget* target : {static_cast<QWidget*>(&menu_), static_cast<QWidget*>(list())}) {
    QSignalSpy dismissed(&menu_, &window::AppMenu::dismissed);
    QTest::keyClick(target, Qt::Key_Escape);
    EXPECT_EQ(dismissed.size(), 1) << qPrintable(target->objectName());
  }
}

}  // namespace
