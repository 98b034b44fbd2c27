// The window's commands as actions: the enabled state of every action in
// each state of the window (no document, a document, a selection, a text
// being edited, an open running), read from the action itself; the ribbon's
// buttons showing them; the keys reaching them through the shortcut map;
// and the keyboard's way into the ribbon and back.
#include "WindowFixture.h"

#include "shell/Translations.h"
#include "shell/window/ObjectEditing.h"
#include "shell/window/PageCommands.h"
#include "shell/window/WindowActions.h"
#include "views/TextBlockView.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <QTranslator>

#include <map>

namespace {

using namespace windowtest;
using window::WindowActions;

class WindowActionsTest : public WindowTest {
 protected:
  WindowActions& actions() { return window_->actions(); }

  // A new text block, selected and not being edited.
  views::TextBlockView* addSelectedText() {
    window_->objects().addText();
    window_->objects().endTextEditing();
    views::PageObjectView* view = window_->objects().currentView();
    return view ? view->asTextBlock() : nullptr;
  }

  // The enabled state of every action, by its objectName.
  std::map<QString, bool> enabledStates() {
    std::map<QString, bool> states;
    for (QAction* a : actions().all()) states[a->objectName()] = a->isEnabled();
    return states;
  }
};

#define NEEDS_CORPUS() \
  if (!corpusPresent()) GTEST_SKIP() << "corpus not found at " QUILLMARK_CORPUS

TEST_F(WindowActionsTest, EveryActionIsEnabledByTheStateOfTheWindow) {
  NEEDS_CORPUS();
  QGuiApplication::clipboard()->clear();
  MainWindow& w = makeWindow();
  enum Column { None, Document, Selection, Editing, Busy };
  std::map<QString, bool> seen[5];
  seen[None] = enabledStates();

  ASSERT_TRUE(open(corpusFile(kThreePages)));  // three pages, the first shown
  seen[Document] = enabledStates();

  views::TextBlockView* block = addSelectedText();
  ASSERT_NE(block, nullptr);
  ASSERT_TRUE(block->selected);
  seen[Selection] = enabledStates();

  block->edit->setText(QStringLiteral("Some words"));
  block->beginEditing();
  block->edit->selectRange(0, 4);
  ASSERT_TRUE(block->editing);
  seen[Editing] = enabledStates();

  // Another file opening: it is read on its own first, the window busy.
  QSignalSpy opened(&w, &MainWindow::documentOpened);
  prompts_.openAnswers.push_back(corpusFile(kOnePage));
  prompts_.closeAnswers.push_back(window::CloseSaveAnswer::DontSave);
  w.openCommand();
  ASSERT_TRUE(w.busy());
  seen[Busy] = enabledStates();
  ASSERT_TRUE(opened.wait(kOpenTimeoutMs));

  const struct {
    const char* action;
    bool none, document, selection, editing, busy;
  } table[] = {
      // The application's commands: everything but an open or an export
      // running. Save and Print act (by doing nothing) with no document,
      // as their quick-access buttons always did.
      {"openAction", true, true, true, true, false},
      {"saveAction", true, true, true, true, false},
      {"saveAsAction", true, true, true, true, false},
      {"printAction", true, true, true, true, false},
      {"closeAction", true, true, true, true, false},
      {"exitAction", true, true, true, true, false},
      {"aboutAction", true, true, true, true, false},
      {"ribbonFocusAction", true, true, true, true, false},
      // The added block is a step; its typing too.
      {"undoAction", false, false, true, true, false},
      {"redoAction", false, false, false, false, false},
      // The clipboard takes a selected object, not a text being edited
      // (the editor has its own cut and copy); it holds nothing here.
      {"cutAction", false, false, true, false, false},
      {"copyAction", false, false, true, false, false},
      {"pasteAction", false, false, false, false, false},
      {"deleteAction", false, false, true, true, false},
      // Edit mode on open.
      {"viewAction", false, true, true, true, false},
      {"editAction", false, false, false, false, false},
      {"addTextAction", false, true, true, true, false},
      {"addImageAction", false, true, true, true, false},
      {"rotateAction", false, false, true, true, false},
      {"removeAction", false, false, true, true, false},
      // The added block is on top of its page's other objects.
      {"bringForwardAction", false, false, false, false, false},
      {"sendBackwardAction", false, false, true, true, false},
      // The formats act on a text being edited.
      {"boldAction", false, false, false, true, false},
      {"italicAction", false, false, false, true, false},
      {"underlineAction", false, false, false, true, false},
      {"alignLeftAction", false, false, false, true, false},
      {"alignCenterAction", false, false, false, true, false},
      {"alignRightAction", false, false, false, true, false},
      {"growFontAction", false, false, false, true, false},
      {"shrinkFontAction", false, false, false, true, false},
      // Three pages, the first shown; a Publisher file just opened offers Up.
      {"insertPageAction", false, true, true, true, false},
      {"deletePageAction", false, true, true, true, false},
      {"pageDownAction", false, true, true, true, false},
      {"pageUpAction", false, true, true, true, false},
      {"thumbnailsAction", false, true, true, true, false},
      {"toPdfAction", false, true, true, true, false},
      {"toWordAction", false, true, true, true, false},
      {"toPowerPointAction", false, true, true, true, false},
      {"toImageAction", false, true, true, true, false},
      {"zoomInAction", false, true, true, true, false},
      {"zoomOutAction", false, true, true, true, false},
      {"actualSizeAction", false, true, true, true, false},
      // The status bar's page buttons on the first of three pages.
      {"firstPageAction", false, false, false, false, false},
      {"previousPageAction", false, false, false, false, false},
      {"nextPageAction", false, true, true, true, false},
      {"lastPageAction", false, true, true, true, false},
  };
  EXPECT_EQ(std::size(table), actions().all().size()) << "every action has its row";
  for (const auto& row : table) {
    SCOPED_TRACE(row.action);
    const QString name = QLatin1String(row.action);
    ASSERT_TRUE(seen[None].count(name));
    EXPECT_EQ(seen[None][name], row.none);
    EXPECT_EQ(seen[Document][name], row.document);
    EXPECT_EQ(seen[Selection][name], row.selection);
    EXPECT_EQ(seen[Editing][name], row.editing);
    EXPECT_EQ(seen[Busy][name], row.busy);
  }
}

TEST_F(WindowActionsTest, PageUpAndDownFollowThePageShownAndPasteTheClipboard) {
  NEEDS_CORPUS();
  QGuiApplication::clipboard()->clear();
  ASSERT_TRUE(openDocument(kThreePages));
  const struct {
    int page;
    bool up, down;
  } pages[] = {{1, true, true}, {2, true, false}, {0, false, true}};
  for (const auto& p : pages) {
    SCOPED_TRACE(p.page);
    window_->pages().selectPage(p.page);
    EXPECT_EQ(actions().pageUp->isEnabled(), p.up);
    EXPECT_EQ(actions().pageDown->isEnabled(), p.down);
    EXPECT_EQ(ribbon().pageUpButton->isEnabled(), p.up);  // the button shows its action
    EXPECT_EQ(actions().firstPage->isEnabled(), p.up);  // the status bar's page buttons
    EXPECT_EQ(actions().lastPage->isEnabled(), p.down);
    EXPECT_EQ(window_->navigation()->nextButton->isEnabled(), p.down);
  }
  // The clipboard's content changing (here by another program) turns Paste on and off.
  EXPECT_FALSE(actions().paste->isEnabled());
  QGuiApplication::clipboard()->setText(QStringLiteral("words from elsewhere"));
  EXPECT_TRUE(actions().paste->isEnabled());
  QGuiApplication::clipboard()->clear();
  EXPECT_FALSE(actions().paste->isEnabled());
}

TEST_F(WindowActionsTest, EveryRibbonButtonShowsItsAction) {
  MainWindow& w = makeWindow();
  window::Ribbon& r = ribbon();
  const std::pair<QToolButton*, QAction*> shown[] = {
      {r.openButton, actions().open},       {r.saveButton, actions().save},
      {r.printButton, actions().print},     {r.aboutButton, actions().about},
      {r.undoButton, actions().undo},       {r.redoButton, actions().redo},
      {r.cutButton, actions().cut},         {r.copyButton, actions().copy},
      {r.pasteButton, actions().paste},     {r.deleteButton, actions().deleteObject},
      {r.viewButton, actions().viewMode},   {r.editButton, actions().editMode},
      {r.addTextButton, actions().addText}, {r.addImageButton, actions().addImage},
      {r.rotateButton, actions().rotate},   {r.removeButton, actions().remove},
      {r.boldButton, actions().bold},       {r.italicButton, actions().italic},
      {r.underlineButton, actions().underline}, {r.alignLeftButton, actions().alignLeft},
      {r.alignCenterButton, actions().alignCenter}, {r.alignRightButton, actions().alignRight},
      {r.growFontButton, actions().growFont}, {r.shrinkFontButton, actions().shrinkFont},
      {r.insertPageButton, actions().insertPage}, {r.deletePageButton, actions().deletePage},
      {r.pageDownButton, actions().pageDown}, {r.pageUpButton, actions().pageUp},
      {r.thumbnailsButton, actions().thumbnails}, {r.toPdfButton, actions().toPdf},
      {r.toWordButton, actions().toWord},   {r.toPowerPointButton, actions().toPowerPoint},
      {r.toImageButton, actions().toImage},
  };
  for (const auto& [button, action] : shown) {
    SCOPED_TRACE(button->objectName().toStdString());
    EXPECT_EQ(button->defaultAction(), action);
    EXPECT_EQ(button->toolTip(), action->toolTip());
    // The keyboard reaches it, a click leaves the focus where it was.
    EXPECT_EQ(button->focusPolicy(), Qt::TabFocus);
  }
  // Cut, Copy, Paste and Delete sit in the Undo group beside Undo and Redo.
  EXPECT_EQ(r.cutButton->parentWidget(), r.undoButton->parentWidget());
  EXPECT_EQ(r.deleteButton->parentWidget(), r.redoButton->parentWidget());
  // Save As is the Save button's menu and the window's key.
  ASSERT_NE(r.saveButton->menu(), nullptr);
  EXPECT_TRUE(r.saveButton->menu()->actions().contains(actions().saveAs));
  EXPECT_TRUE(w.actions().saveAs->shortcuts().contains(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)));
}

// Real key events through the shortcut map: each key reaches its action
// (a key bound twice would reach none), with the page area focused.
TEST_F(WindowActionsTest, TheKeysReachTheirActions) {
  NEEDS_CORPUS();
  QGuiApplication::clipboard()->clear();
  ASSERT_TRUE(openDocument(kThreePages));
  ASSERT_NE(addSelectedText(), nullptr);
  QWidget* page = window_->pageView();
  page->setFocus();
  QCoreApplication::processEvents();
  const struct {
    QKeySequence keys;
    QAction* action;
  } cases[] = {
      {QKeySequence(Qt::CTRL | Qt::Key_C), actions().copy},
      {QKeySequence(Qt::CTRL | Qt::Key_V), actions().paste},
      {QKeySequence(Qt::CTRL | Qt::Key_Z), actions().undo},
      {QKeySequence(Qt::CTRL | Qt::Key_Y), actions().redo},
      {QKeySequence(Qt::CTRL | Qt::Key_Z), actions().undo},
      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), actions().redo},
      {QKeySequence(Qt::CTRL | Qt::Key_X), actions().cut},
      {QKeySequence(Qt::CTRL | Qt::Key_Equal), actions().zoomIn},
      {QKeySequence(Qt::CTRL | Qt::Key_Plus), actions().zoomIn},
      {QKeySequence(Qt::CTRL | Qt::Key_Minus), actions().zoomOut},
      {QKeySequence(Qt::CTRL | Qt::Key_0), actions().actualSize},
      {QKeySequence(Qt::Key_F1), actions().about},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys.toString().toStdString());
    ASSERT_TRUE(c.action->isEnabled());
    QSignalSpy triggered(c.action, &QAction::triggered);
    QTest::keySequence(page, c.keys);
    EXPECT_EQ(triggered.count(), 1);
  }
  EXPECT_TRUE(prompts_.asked.contains(QStringLiteral("about")));

  // In a text being edited Ctrl+B reaches Bold (the editor has no use for it).
  views::TextBlockView* block = addSelectedText();
  ASSERT_NE(block, nullptr);
  block->edit->setText(QStringLiteral("Some words"));
  block->beginEditing();
  block->edit->selectRange(0, 4);
  QCoreApplication::processEvents();
  ASSERT_TRUE(actions().bold->isEnabled());
  QSignalSpy bolded(actions().bold, &QAction::triggered);
  QTest::keySequence(QApplication::focusWidget() ? QApplication::focusWidget() : page,
                     QKeySequence(Qt::CTRL | Qt::Key_B));
  EXPECT_EQ(bolded.count(), 1);
  EXPECT_TRUE(actions().bold->isChecked());
  // The keys of the document commands, as a desktop user expects them.
  const struct {
    QAction* action;
    QKeySequence keys;
  } bound[] = {
      {actions().open, QKeySequence(Qt::CTRL | Qt::Key_O)},  {actions().save, QKeySequence(Qt::CTRL | Qt::Key_S)},
      {actions().print, QKeySequence(Qt::CTRL | Qt::Key_P)}, {actions().close, QKeySequence(Qt::CTRL | Qt::Key_W)},
      {actions().exit, QKeySequence(Qt::CTRL | Qt::Key_Q)},  {actions().bold, QKeySequence(Qt::CTRL | Qt::Key_B)},
      {actions().italic, QKeySequence(Qt::CTRL | Qt::Key_I)}, {actions().underline, QKeySequence(Qt::CTRL | Qt::Key_U)},
      {actions().ribbonFocus, QKeySequence(Qt::Key_F10)},
  };
  for (const auto& b : bound) {
    SCOPED_TRACE(b.action->objectName().toStdString());
    EXPECT_TRUE(b.action->shortcuts().contains(b.keys));
  }
}

// F10 and Alt alone take the keyboard to the tabs; Down into the buttons,
// Right along them, Enter runs one, Escape goes back to the page.
TEST_F(WindowActionsTest, TheKeyboardReachesTheRibbonAndRunsItsButtons) {
  NEEDS_CORPUS();
  ASSERT_TRUE(openDocument(kOnePage));
  QWidget* page = window_->pageView();
  QTabBar* tabs = ribbon().tabBar();
  const auto focused = [] { return QApplication::focusWidget(); };

  QTest::keyClick(page, Qt::Key_F10);
  EXPECT_EQ(focused(), tabs);
  QTest::keyClick(tabs, Qt::Key_Escape);
  EXPECT_EQ(focused(), page);

  QTest::keyClick(page, Qt::Key_Alt);  // pressed and released alone
  EXPECT_EQ(focused(), tabs);
  QTest::keyClick(tabs, Qt::Key_Right);
  EXPECT_EQ(tabs->currentIndex(), window::Ribbon::PageTab);
  QTest::keyClick(tabs, Qt::Key_Left);
  EXPECT_EQ(tabs->currentIndex(), window::Ribbon::EditTab);

  // EDIT from the left: View (Edit is off in Edit mode), then Add Text.
  QTest::keyClick(tabs, Qt::Key_Down);
  EXPECT_EQ(focused(), ribbon().viewButton);
  QTest::keyClick(focused(), Qt::Key_Right);
  EXPECT_EQ(focused(), ribbon().addTextButton);
  const int before = static_cast<int>(window_->controller().pageList().page(0)->items.size());
  QTest::keyClick(focused(), Qt::Key_Return);
  EXPECT_EQ(static_cast<int>(window_->controller().pageList().page(0)->items.size()), before + 1);
  EXPECT_TRUE(window_->windowTitle().startsWith(QLatin1Char('*')));

  // Up goes back to the tabs; an Alt used with another key does nothing.
  page->setFocus();
  QTest::keyClick(page, Qt::Key_F10);
  QTest::keyClick(tabs, Qt::Key_Down);
  QTest::keyClick(focused(), Qt::Key_Up);
  EXPECT_EQ(focused(), tabs);
  QTest::keyClick(tabs, Qt::Key_Escape);
  EXPECT_NE(focused(), tabs);
  QWidget* before2 = focused();
  QTest::keyPress(before2, Qt::Key_Alt);
  QTest::keyClick(before2, Qt::Key_Z, Qt::AltModifier);
  QTest::keyRelease(before2, Qt::Key_Alt, Qt::AltModifier);
  EXPECT_NE(focused(), tabs);
}

// In the user's language the actions and the ribbon's tabs speak it: with
// German or French installed, none of these shows its English text; with
// the translators gone, the English is back.
TEST_F(WindowActionsTest, TheWindowSpeaksTheUsersLanguage) {
  const QString folder = QStringLiteral(QUILLMARK_BIN_DIR "/translations");
  const auto texts = [this] {
    WindowActions& a = actions();
    QStringList shown{a.open->text(), a.save->text(), a.print->text(), a.undo->text(), a.redo->text(),
                      a.cut->text(),  a.copy->text(), a.paste->text(), a.addText->text(), a.addImage->text(),
                      a.undo->toolTip()};
    shown << ribbon().tabBar()->tabText(0) << ribbon().tabBar()->tabText(2);  // EDIT, CONVERT
    return shown;
  };
  makeWindow();
  const QStringList english = texts();
  window_.reset();
  for (const char* language : {"de", "fr"}) {
    SCOPED_TRACE(language);
    ASSERT_FALSE(shell::installTranslations({QLatin1String(language)}, folder).isEmpty());
    makeWindow();
    const QStringList shown = texts();
    ASSERT_EQ(shown.size(), english.size());
    for (qsizetype k = 0; k < shown.size(); ++k) {
      EXPECT_FALSE(shown[k].isEmpty());
      EXPECT_NE(shown[k], english[k]) << english[k].toStdString() << " is not translated";
    }
    window_.reset();
    qDeleteAll(qApp->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly));
  }
  makeWindow();
  EXPECT_EQ(texts(), english);
}

}  // namespace
