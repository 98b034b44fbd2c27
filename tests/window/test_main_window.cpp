// The main window in-process under the offscreen platform: start-up, the
// no-document state, the document commands with their dialogs answered by
// FakePrompts, the progress dialog, the page buttons, the title, the recent
// list and the reminder switch. Real documents come from the corpus.
#include "WindowFixture.h"

#include "shell/window/PageCommands.h"

#include "../support/OutsideLibraries.h"
#include "document/DocumentController.h"
#include "shell/window/AppMenu.h"
#include "shell/window/AppSettings.h"
#include "shell/window/MainWindow.h"
#include "shell/window/PagePicture.h"
#include "shell/window/ProgressReport.h"
#include "shell/window/Ribbon.h"
#include "shell/window/StatusNavigation.h"

#include <QApplication>
#include <functional>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFontComboBox>
#include <QGraphicsView>
#include <QLabel>
#include <QListView>
#include <QMimeData>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace windowtest;

// Pages of a PDF file, as pdfinfo reads them (-1: unreadable).
int pdfPageCount(const QString& path) {
  // Runs the external pdfinfo tool and reads its text output. A tool that cannot be started makes
  // waitForFinished return false, just like one still running after 30 seconds, so both cases end
  // as -1, as does a non-zero exit code.
  QProcess info;
  info.start(QStringLiteral("pdfinfo"), {path});
  if (!info.waitForFinished(30000) || info.exitCode() != 0) return -1;
  // MultilineOption lets ^ match at the start of any line, since the Pages line need not be the
  // first. For "Pages:   3" the capture is "3" and the function returns 3; output without such a
  // line gives -1.
  const QRegularExpression pages(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption);
  const QRegularExpressionMatch match = pages.match(QString::fromLocal8Bit(info.readAllStandardOutput()));
  return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// --- Start-up ---------------------------------------------------------------

TEST_F(WindowTest, ALibraryThatDoesNotLoadIsNamedOnceAndTheWindowStillOpens) {
  // Every library of the program folder but the document engine.
  const QString folder = tempFile(QStringLiteral("libs"));
  // The link step below needs an existing folder. ASSERT ends the test here, so that a failed
  // set-up is not mistaken for a missing library.
  ASSERT_TRUE(QDir().mkpath(folder));
  const QDir bin(QStringLiteral(QUILLMARK_BIN_DIR));
  // Fills the folder with links to the built libraries and leaves out libkestrel.so, so that
  // exactly one library is missing when the window starts from here.
  for (const QString& name : bin.entryList({QStringLiteral("lib*.so")}, QDir::Files)) {
    if (name == QLatin1String("libkestrel.so")) continue;
    ASSERT_TRUE(QFile::link(bin.filePath(name), folder + QLatin1Char('/') + name));
  }
  // The loader is shared by the whole process, so libraries loaded for earlier windows could still
  // be in use. They are unloaded before the new window looks in the prepared folder; without this
  // the missing file might go unnoticed.
  engines::LibraryLoader::instance().unloadAll();

  MainWindow& w = makeWindow(options(folder));
  // Comparing the whole list checks two things at once: the missing library is named, and there is
  // just one warning, with nothing said about the libraries that were linked.
  EXPECT_EQ(prompts_.warnings, QStringList{QStringLiteral("libkestrel.so")});
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Quillmark"));
}

// The data folder is removed and APPDATA set before the window is made, because start-up is what
// has to create the tree. A Temp folder found afterwards cannot be left over from an earlier run.
TEST_F(WindowTest, StartUpMakesTheDataFolders) {
  const QString appData = appDataFolder() + QStringLiteral("/fresh");
  QDir(appData).removeRecursively();
  qputenv("APPDATA", appData.toUtf8());
  makeWindow();
  EXPECT_TRUE(QFileInfo(appData + QStringLiteral("/Vorlune Software/Quillmark/Temp")).isDir());
  EXPECT_TRUE(prompts_.warnings.isEmpty());
}

TEST_F(WindowTest, TheCommandLineOpensAFileAfterTheFirstShowButNotAFolderOrAMissingFile) {
  // GTEST_SKIP returns from the test, so without the corpus it is reported as skipped and not as
  // failed. The path is joined to the message at compile time, as both are string literals.
  if (!corpusPresent()) GTEST_SKIP() << "corpus not found at " QUILLMARK_CORPUS;
  const struct {
    QString argument;
    bool opens;
  } cases[] = {{corpusFile(kOnePage), true},
               {temp_.path(), false},
               {tempFile(QStringLiteral("missing.pub")), false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.argument.toStdString());
    // The window is built by hand here and shown later, because the spy has to be connected
    // between construction and the first show.
    window::WindowOptions o = options();
    o.commandLineFile = c.argument;
    // The new window is constructed before the assignment destroys the one from the previous case,
    // so two windows exist for a moment.
    window_ = std::make_unique<MainWindow>(o);
    QSignalSpy opened(window_.get(), &MainWindow::documentOpened);
    // Runs whatever the constructor may have queued. An open started too early would have its
    // chance to show up here, before show() is called.
    QCoreApplication::processEvents();
    EXPECT_TRUE(opened.isEmpty());  // nothing before the first show
    window_->show();
    if (c.opens) {
      // The wait runs the event loop until documentOpened arrives, so the open may finish well
      // after show() has returned. The first argument of the signal tells whether the open
      // succeeded.
      ASSERT_TRUE(opened.wait(kOpenTimeoutMs));
      EXPECT_TRUE(opened.first().first().toBool());
      EXPECT_EQ(window_->windowTitle(), QStringLiteral("text-format.pub"));
    } else {
      // A signal that must not come can only be waited for over a limited time: 300 ms without
      // documentOpened counts as no open. The folder and the missing file are passed over without
      // a warning too.
      EXPECT_FALSE(opened.wait(300));
      EXPECT_FALSE(window_->documentOpen());
      EXPECT_TRUE(prompts_.warnings.isEmpty());
    }
  }
}

// --- Layout and the no-document state ---------------------------------------

TEST_F(WindowTest, EveryButtonHasItsCaptionHintAndInitialState) {
  MainWindow& w = makeWindow();
  // A null caption stands for an icon-only button, whose style is checked in place of its text. A
  // null hint skips the check of tool tip and status tip. The last field is the state expected
  // before a document is open; Open, Save, Print, FILE and About are on even then.
  const struct {
    const char* name;
    const char* caption;
    const char* hint;
    bool enabled;
  } buttons[] = {
      // With no document the tab pages' commands are off in their actions
      // too (the pages themselves are disabled as well).
      {"undoButton", "Undo", "Undo the last change (Ctrl+Z)", false},
      {"redoButton", "Redo", "Redo the last change undone (Ctrl+Y)", false},
      {"cutButton", "Cut", "Cut the selected object", false},
      {"copyButton", "Copy", "Copy the selected object", false},
      {"pasteButton", "Paste", "Paste from the clipboard", false},
      {"deleteButton", "Delete", "Delete the selected object", false},
      {"viewButton", "View", "View document", false},
      {"editButton", "Edit", "Edit document", false},
      {"addTextButton", "Add Text", "Insert new text to the document", false},
      {"addImageButton", "Add Image", "Insert picture to the document", false},
      {"rotateButton", "Rotate", "Click here to rotate object", false},
      {"removeButton", "Remove", "Remove the selected object", false},
      {"boldButton", nullptr, "Make the selected text bold", false},
      {"italicButton", nullptr, "Italicize the selected text", false},
      {"underlineButton", nullptr, "Underline the selected text", false},
      {"colorButton", "A", "Font color", false},
      {"alignLeftButton", nullptr, "Align the selected text left", false},
      {"alignCenterButton", nullptr, "Align the selected text center", false},
      {"alignRightButton", nullptr, "Align the selected text right", false},
      {"growFontButton", nullptr, "Increase the font size", false},
      {"shrinkFontButton", nullptr, "Decrease the font size", false},
      {"insertPageButton", "Insert", "Insert a new page", false},
      {"deletePageButton", "Delete", "Delete the current page", false},
      {"pageDownButton", "Down", "Move the current page down", false},
      {"pageUpButton", "Up", "Move the current page up", false},
      {"toPdfButton", "To PDF", "Convert your Publisher file to Adobe PDF file", false},
      {"toWordButton", "To Word", "Convert your Publisher file to Microsoft Word file", false},
      {"toPowerPointButton", "To PowerPoint", "Convert your Publisher file to Microsoft PowerPoint file", false},
      {"toImageButton", "To Image", "Convert your Publisher file to image file", false},
      {"openButton", "Open", "Open", true},
      {"saveButton", "Save", "Save", true},
      {"printButton", "Print", "Print", true},
      {"fileButton", "FILE", nullptr, true},
      {"aboutButton", "About", nullptr, true},
  };
  for (const auto& b : buttons) {
    SCOPED_TRACE(b.name);
    // Buttons are found by object name anywhere below the window, so renaming one breaks this test
    // even if its caption stays the same. The ASSERT stops before a null button is used.
    auto* button = w.findChild<QToolButton*>(QLatin1String(b.name));
    ASSERT_NE(button, nullptr);
    // An icon-only button shows no caption (its action's name stays unseen).
    if (b.caption) EXPECT_EQ(button->text(), QLatin1String(b.caption));
    else EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
    if (b.hint) {
      EXPECT_EQ(button->toolTip(), QLatin1String(b.hint));
      EXPECT_EQ(button->statusTip(), QLatin1String(b.hint));
    }
    // isEnabledTo leaves the parent's own state out of the answer. Plain isEnabled would be false
    // for any button on a disabled page and so could not show whether the button itself is off.
    EXPECT_EQ(button->isEnabledTo(button->parentWidget()), b.enabled);
  }
  EXPECT_FALSE(ribbon().fontNameBox->isEnabledTo(ribbon().fontNameBox->parentWidget()));
  EXPECT_EQ(ribbon().fontSizeBox->currentText(), QStringLiteral("8"));
  EXPECT_EQ(ribbon().tabBar()->tabText(0), QStringLiteral("EDIT"));
  EXPECT_EQ(ribbon().tabBar()->tabText(1), QStringLiteral("PAGE"));
  EXPECT_EQ(ribbon().tabBar()->tabText(2), QStringLiteral("CONVERT"));
  EXPECT_FALSE(w.welcomePicture()->pixmap().isNull());
  expectNoDocument();
}

// --- Open and close ---------------------------------------------------------

TEST_F(WindowTest, OpenShowsTheDocumentAndCloseResetsTheWindow) {
  if (!corpusPresent()) GTEST_SKIP() << "corpus not found at " QUILLMARK_CORPUS;
  MainWindow& w = makeWindow();
  // The open helper answers the file dialog through the fake prompts and reports whether the
  // document opened, so the checks below see the finished state.
  ASSERT_TRUE(open(corpusFile(kThreePages)));
  EXPECT_EQ(prompts_.fileQuestions.first().title, QStringLiteral("Open file"));
  EXPECT_EQ(w.windowTitle(), QStringLiteral("test97.pub"));
  EXPECT_EQ(w.navigation()->pageCountLabel->text(), QStringLiteral("/ 3"));
  EXPECT_TRUE(w.navigation()->shown());
  EXPECT_TRUE(ribbon().tabsEnabled());
  EXPECT_TRUE(w.pageView()->isVisible());
  EXPECT_FALSE(w.welcomePicture()->isVisible());
  // The list has one row per page, three for this document, and the first page is the current one
  // after opening.
  EXPECT_EQ(w.thumbnailList()->model()->rowCount(), 3);
  EXPECT_EQ(w.thumbnailList()->currentIndex().row(), 0);
  EXPECT_FALSE(w.pagePicture().picture().isNull());
  EXPECT_FALSE(w.progress().visible());
  // The button of the active mode is the disabled one: a document opens in edit mode, so Edit is
  // off and View can be clicked.
  EXPECT_FALSE(ribbon().editButton->isEnabled());  // edit mode
  EXPECT_TRUE(ribbon().viewButton->isEnabled());

  // An untouched document closes without a question.
  w.closeCommand();
  // The filter keeps the recorded prompts that contain "close". The earlier open prompt may stay
  // in the record without disturbing this check.
  EXPECT_TRUE(prompts_.asked.filter(QStringLiteral("close")).isEmpty());
  expectNoDocument();
}

TEST_F(WindowTest, ACancelledOpenDialogChangesNothing) {
  if (!corpusPresent()) GTEST_SKIP() << "corpus not found at " QUILLMARK_CORPUS;
  MainWindow& w = makeWindow();
  ASSERT_TRUE(open(corpusFile(kOnePage)));
  // Marks the document as changed without an edit, so that a wrongly placed close prompt would
  // have a reason to appear. The star in the title at the end comes from this call.
  w.controller().markChanged();
  prompts_.asked.clear();
  w.openCommand();  // no answer: cancelled
  // The exact list shows the order of the command: the file dialog comes first, and cancelling it
  // ends the command before the changed document is asked about.
  EXPECT_EQ(prompts_.asked, QStringList{QStringLiteral("open")});
  EXPECT_TRUE(w.documentOpen());
  EXPECT_EQ(w.windowTitle(), QStringLiteral("*text-format.pub"));
}

TEST_F(WindowTest, AFailedOpenSaysWhyAndLeavesNoDocument) {
  if (!corpusPresent()) GTEST_SKIP() << "corpus not found at " QUILLMARK_CORPUS;
  // The name ends in .pub but the content is plain text, so the extension alone cannot reject it
  // and the failure has to come from reading the file.
  const QString notPublisher = tempFile(QStringLiteral("notes.pub"));
  QFile text(notPublisher);
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("just some text, not a Publisher document\n");
  // Closing flushes the text to disk; before that the open below could find an empty file.
  text.close();
  for (const QString& path : {unreadableFile(), notPublisher}) {
    SCOPED_TRACE(path.toStdString());
    // A new window for each path keeps the first failure from colouring the second. The warnings
    // are cleared after start-up, so the one counted below comes from the open.
    makeWindow();
    prompts_.warnings.clear();
    EXPECT_FALSE(open(path));
    ASSERT_EQ(prompts_.warnings.size(), 1);
    EXPECT_TRUE(prompts_.warnings.first().startsWith(
        QStringLiteral("Cannot open %1: ").arg(QFileInfo(path).fileName())))
        << prompts_.warnings.first().toStdString();
    // The reason is appended to the "Cannot open" prefix. A count of one catches a reason that
    // already carries the same prefix, and the next check catches a full stop added after one that
    // is already there.
    EXPECT_EQ(prompts_.warnings.first().count(QStringLiteral("Cannot open")), 1)
        << prompts_.warnings.first().toStdString();
    EXPECT_FALSE(prompts_.warnings.first().endsWith(QStringLiteral("..")));
    expectNoDocument();
    // A path that failed to open must not be offered again, so the recent list stays empty.
    EXPECT_TRUE(window_->settings().recentDocuments().isEmpty());
  }
}

TEST_F(WindowTest, TheClosePromptAsksOnlyForAChangedDocument) {
  if (!corpusPresent()) GTEST_SKIP() << "corpus not found at " QUILLMARK_CORPUS;
  MainWindow& w = makeWindow();
  ASSERT_TRUE(open(corpusFile(kOnePage)));
  EXPECT_EQ(w.windowTitle(), QStringLiteral("text-format.pub"));
  // Inserting a page is a real edit, and the star in front of the title is how the window shows
  // the unsaved change.
  w.pages().insertPage();
  EXPECT_EQ(w.windowTitle(), QStringLiteral("*text-format.pub"));

  // Cancel keeps the document, also when the window is asked to close.
  prompts_.closeAnswers = {CloseSaveAnswer::Cancel, CloseSaveAnswer::Cancel};
  w.closeCommand();
  EXPECT_TRUE(w.documentOpen());
  // QWidget::close returns false when the close event is refused, which is how Cancel reaches the
  // caller and keeps the window on screen.
  EXPECT_FALSE(w.close());
  EXPECT_TRUE(w.isVisible());
  EXPECT_TRUE(w.documentOpen());

  // Save, then a cancelled save dialog: the document stays open and changed,
  // whether the document or the window was asked to close.
  prompts_.asked.clear();
  prompts_.closeAnswers = {CloseSaveAnswer::Save, CloseSaveAnswer::Save};
  w.closeCommand();
  // No answer is queued for the save dialog, so it counts as cancelled. The exact list also shows
  // that no saving reminder comes between the two questions on this path.
  EXPECT_EQ(prompts_.asked, (QStringList{QStringLiteral("close"), QStringLiteral("save")}));
  EXPECT_TRUE(w.documentOpen());
  EXPECT_EQ(w.windowTitle(), QStringLiteral("*text-format.pub"));
  EXPECT_FALSE(w.close());
  EXPECT_TRUE(w.documentOpen());
  // Neither of the two cancelled saves may leave a package behind in the temporary folder.
  EXPECT_TRUE(QDir(temp_.path()).entryList({QStringLiteral("*.folx")}).isEmpty());

  // Don't Save closes at once.
  prompts_.closeAnswers = {CloseSaveAnswer::DontSave};
  // Don't Save lets the close event through, so close() returns true, and the document is gone
  // together with the window.
  EXPECT_TRUE(w.close());
  EXPECT_FALSE(w.documentOpen());
}

TEST_F(WindowTest, ADroppedFileAsksBeforeReplacingAChangedDocument) {
  if (!corpusPresent()) GTEST_SKIP() << "corpus not found at " QUILLMARK_CORPUS;
  MainWindow& w = makeWindow();
  ASSERT_TRUE(open(corpusFile(kOnePage)));
  w.controller().markChanged();

  // The drag and drop events hold just a pointer to this data, so it has to outlive both calls of
  // the lambda below.
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(corpusFile(kThreePages))});
  // A drag enters the page area, then drops there.
  const auto drop = [&] {
    // The events go to the viewport because a scroll area such as QGraphicsView receives its drag
    // events there and not on its outer frame. The enter event comes first and must be accepted,
    // as in a real drag.
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w.pageView()->viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent event(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w.pageView()->viewport(), &event);
  };
  prompts_.closeAnswers = {CloseSaveAnswer::Cancel};
  drop();
  // Gives an open queued by the drop the chance to run. Without it the title check below could
  // pass merely because nothing had happened yet.
  QCoreApplication::processEvents();
  // Filtering is needed because the record may still hold the prompt of the first open.
  EXPECT_EQ(prompts_.asked.filter(QStringLiteral("close")).size(), 1);
  EXPECT_EQ(w.windowTitle(), QStringLiteral("*text-format.pub"));

  // The spy is connected before the second drop, so no signal can be missed between the drop and
  // the wait.
  QSignalSpy opened(&w, &MainWindow::documentOpened);
  prompts_.closeAnswers = {CloseSaveAnswer::DontSave};
  drop();
  ASSERT_TRUE(opened.wait(kOpenTimeoutMs));
  EXPECT_EQ(w.windowTitle(), QStringLiteral("test97.pub"));
}

// --- Page buttons by variant ------------------------------------------------

TEST_F(WindowTest, PageButtonsFollowTheKindOfDocumentAndItsPageCount) {
  if (!corpusPresent()) GTEST_SKIP() << "corpus not found at " QUILLMARK_CORPUS;
  MainWindow& w = makeWindow();
  // The packages of the two documents, saved by the window.
  prompts_.reminderAnswers = {{true, true}};  // and no reminder afterwards
  ASSERT_TRUE(open(corpusFile(kOnePage)));
  ASSERT_TRUE(saveAs(tempFile(QStringLiteral("one.folx"))));
  ASSERT_TRUE(open(corpusFile(kThreePages)));
  saveAs(tempFile(QStringLiteral("three")));  // ".folx" added
  // The name was given without a suffix, so the proof of the save is the file three.folx on disk.
  // The table below opens it again.
  ASSERT_TRUE(QFileInfo::exists(tempFile(QStringLiteral("three.folx"))));

  // With one page all three buttons are off for both kinds of file. With three pages Delete and
  // Down are on for both, but Up is on for the Publisher file and off for the package.
  const struct {
    QString file;
    bool deleteOn, downOn, upOn;
  } cases[] = {{corpusFile(kOnePage), false, false, false},
               {corpusFile(kThreePages), true, true, true},
               {tempFile(QStringLiteral("one.folx")), false, false, false},
               {tempFile(QStringLiteral("three.folx")), true, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file.toStdString());
    // Each open replaces the document of the previous row, so the row also checks that the buttons
    // are worked out again and not kept from the file before.
    ASSERT_TRUE(open(c.file));
    EXPECT_EQ(w.windowTitle(), QFileInfo(c.file).fileName());
    EXPECT_EQ(ribbon().deletePageButton->isEnabled(), c.deleteOn);
    EXPECT_EQ(ribbon().pageDownButton->isEnabled(), c.downOn);
    EXPECT_EQ(ribbon().pageUpButton->isEnabled(), c.upOn);
  }
}

// --- Save and the reminder switch ---------------------------------------------

TEST_F(WindowTest, TheReminderFollowsTheSavingRemindSwitch) {
  if (!corpusPresent()) GTEST_SKIP() << "corpus not found at " QUILLMARK_CORPUS;
  // A missing key counts as on, 0 turns the reminder off, and 5 shows that a number other than 0
  // and 1 still counts as on.
  const struct {
    const char* settings;  // null: no key
    bool reminded;
  } cases[] = {{nullptr, true}, {"[FOLX]\r\nSaving Remind=0\r\n", false}, {"[FOLX]\r\nSaving Remind=5\r\n", true}};
  // The window is made once, before the settings are rewritten. The switch therefore has to be
  // read at each save; a value kept from start-up would fail the second row.
  MainWindow& w = makeWindow();
  ASSERT_TRUE(open(corpusFile(kOnePage)));
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.settings ? c.settings : "no key");
    // Removing the file first makes the row without a key start from no settings at all. In the
    // other rows the QFile goes out of scope before the save, which closes it and puts the text on
    // disk.
    QFile::remove(settingsFile());
    if (c.settings) {
      QFile file(settingsFile());
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(c.settings);
    }
    prompts_.asked.clear();
    // The increment happens here, so the targets are saved1, saved2 and saved3, and the expected
    // name below uses the new value: text-format for n = 1, then saved1 for n = 2 and saved2 for n
    // = 3.
    const QString target = tempFile(QStringLiteral("saved%1.folx").arg(++n));
    EXPECT_TRUE(saveAs(target));
    EXPECT_EQ(prompts_.asked.contains(QStringLiteral("reminder")), c.reminded);
    const window::FileQuestion& question = prompts_.fileQuestions.last();
    EXPECT_EQ(question.title, QStringLiteral("Save file"));
    // The name of the document saved: the Publisher file's, then the last package's.
    EXPECT_EQ(question.fileName, n == 1 ? QStringLiteral("text-format") : QStringLiteral("saved%1").arg(n - 1));
    EXPECT_EQ(question.filters, QStringList{QStringLiteral("FOLX Document(*.folx)")});
  }

  // "Don't remind" writes the switch off and still saves; Cancel stops.
  QFile::remove(settingsFile());
  prompts_.reminderAnswers = {{true, true}};
  EXPECT_TRUE(saveAs(tempFile(QStringLiteral("kept.folx"))));
  EXPECT_FALSE(w.settings().savingRemindEnabled());
  // The switch has to go back on, or the next save would skip the reminder and there would be
  // nothing to cancel.
  w.settings().setSavingRemind(true);
  prompts_.asked.clear();
  prompts_.reminderAnswers = {{false, false}};
  EXPECT_FALSE(saveAs(tempFile(QStringLiteral("cancelled.folx"))));
  // The reminder comes before the file dialog: cancelling it leaves "reminder" as the sole entry,
  // with no "save" after it.
  EXPECT_EQ(prompts_.asked, QStringList{QStringLiteral("reminder")});
  // The save dialog was not reached, so an answer queued for it would still be waiting. It is
  // dropped here.
  prompts_.saveAnswers.clear();
}

// --- About and the application menu ------------------------------------------

TEST_F(WindowTest, AboutShowsTheVersionAndTheAddressesOfTheSettingsOverAnOpenDocument) {
  if (!corpusPresent()) GTEST_SKIP() << "corpus not found at " QUILLMARK_CORPUS;
  {
    // The settings are written before the window exists, and the block closes the file, so the
    // window finds the complete text.
    QFile file(settingsFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[ABOUT]\r\nHome=https://example.org/home\r\nSupport=help@example.org\r\n");
  }
  MainWindow& w = makeWindow();
  ASSERT_TRUE(open(corpusFile(kOnePage)));
  // Qt fires a window's shortcuts only while that window is active, so it is made active before F1
  // is sent.
  QApplication::setActiveWindow(&w);
  prompts_.asked.clear();
  ribbon().aboutButton->click();
  QTest::keyClick(&w, Qt::Key_F1);
  // One entry comes from the button and one from F1, so both ways lead to the same prompt and
  // neither opens it twice.
  EXPECT_EQ(prompts_.asked, (QStringList{QStringLiteral("about"), QStringLiteral("about")}));
  EXPECT_EQ(prompts_.aboutInfo.version, QStringLiteral(QUILLMARK_VERSION));
  EXPECT_EQ(prompts_.aboutInfo.home, QStringLiteral("https://example.org/home"));
  EXPECT_EQ(prompts_.aboutInfo.support, QStringLiteral("help@example.org"));
  EXPECT_TRUE(w.documentOpen());
  EXPECT_EQ(w.windowTitle(), QStringLiteral("text-format.pub"));
}

TEST_F(WindowTest, TheApplicationMenuOffersSavePrintAndCloseWhileADocumentIsOpen) {
  if (!corpusPresent()) GTEST_SKIP() << "corpus not found at " QUILLMARK_CORPUS;
  MainWindow& w = makeWindow();
  window::AppMenu& menu = *w.appMenu();
  const auto item = [&](const char* name) { return menu.findChild<QPushButton*>(QLatin1String(name)); };
  // Collects the visible items in the order of this list, not in their order on screen. The
  // resulting string therefore tells which items are shown but nothing about their layout.
  const auto shownItems = [&] {
    QStringList shown;
    for (const char* name : {"openItem", "saveItem", "saveAsItem", "printItem", "closeItem", "exitItem"})
      if (item(name)->isVisible()) shown << QLatin1String(name);
    return shown.join(QLatin1Char(' '));
  };
  ribbon().fileButton->click();
  ASSERT_TRUE(menu.isVisible());
  // Without a document the menu offers just Open and Exit; the save, print and close items are
  // hidden, not merely disabled.
  EXPECT_EQ(shownItems(), QStringLiteral("openItem exitItem"));
  QTest::keyClick(&menu, Qt::Key_Escape);
  EXPECT_FALSE(menu.isVisible());

  ASSERT_TRUE(open(corpusFile(kOnePage)));
  // The rows run in order on one open document. Close has to stay last, because it leaves no
  // document for a further row.
  const struct {
    const char* item;
    QStringList asked;
    bool stillOpen;
  } cases[] = {
      {"saveItem", {QStringLiteral("reminder"), QStringLiteral("save")}, true},  // the dialog cancelled
      {"saveAsItem", {QStringLiteral("reminder"), QStringLiteral("save")}, true},
      {"printItem", {QStringLiteral("print")}, true},                            // the dialog cancelled
      {"closeItem", {}, false},  // an untouched document closes without a question
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    // Choosing an item hides the menu, so it is opened again for every row. That also checks that
    // a cancelled save or print leaves the full set of items in place.
    ribbon().fileButton->click();
    ASSERT_TRUE(menu.isVisible());
    EXPECT_EQ(shownItems(), QStringLiteral("openItem saveItem saveAsItem printItem closeItem exitItem"));
    prompts_.asked.clear();
    item(c.item)->click();
    // Lets a command that was queued by the click run before the prompts and the document state
    // are checked.
    QCoreApplication::processEvents();
    EXPECT_FALSE(menu.isVisible());
    EXPECT_EQ(prompts_.asked, c.asked);
    EXPECT_EQ(w.documentOpen(), c.stillOpen);
  }

  // Exit asks about a changed document: Cancel keeps the window, Don't Save closes it.
  ASSERT_TRUE(open(corpusFile(kOnePage)));
  w.controller().markChanged();
  ribbon().fileButton->click();
  prompts_.asked.clear();
  item("exitItem")->click();
  // No close answer is queued at this point and the window stays open, which shows that an
  // unanswered close prompt acts as Cancel.
  EXPECT_EQ(prompts_.asked, QStringList{QStringLiteral("close")});
  EXPECT_TRUE(w.isVisible());
  prompts_.closeAnswers = {CloseSaveAnswer::DontSave};
  // click() works on an enabled button whether or not it is visible, so the menu need not be
  // opened again for the second try.
  item("exitItem")->click();
  EXPECT_FALSE(w.isVisible());
}

// --- Progress -----------------------------------------------------------------

TEST_F(WindowTest, TheProgressDialogFollowsTheControllersSignals) {
  // No document is opened: the controller's signals are emitted by hand, which ties the dialog's
  // text and numbers to the signals alone.
  MainWindow& w = makeWindow();
  window::ProgressReport& progress = w.progress();
  document::DocumentController& c = w.controller();
  using document::ExportKind;
  using document::OfficeStep;
  // Percentages are cut, not rounded: 2 of 3 is 66.7 and shows 66. A full count stays at 99 with
  // the dialog still up, and 0 of 0 gives 0. An Office export uses the first half for building, so
  // 2 of 4 gives 25 and 4 of 4 gives 50. Started gives 51, and the page values fit a span of 45
  // from there: 1 of 2 is 73.5, shown as 73, and 2 of 2 is 96.
  const struct {
    const char* what;
    std::function<void()> signal;
    const char* caption;
    int expected;  // -1: hidden
  } rows[] = {
      {"open", [&] { emit c.openStarted(); }, "Analysing", 0},
      {"1/4", [&] { emit c.openProgress(1, 4); }, "Analysing", 25},
      {"2/3", [&] { emit c.openProgress(2, 3); }, "Analysing", 66},
      {"3/3", [&] { emit c.openProgress(3, 3); }, "Analysing", 99},
      {"0/0", [&] { emit c.openProgress(0, 0); }, "Analysing", 0},
      {"print", [&] { emit c.exportStarted(ExportKind::Print); }, "Printing", 0},
      {"1/2", [&] { emit c.exportProgress(1, 2); }, "Printing", 50},
      {"printed", [&] { emit c.exportFinished({}); }, "Printing", -1},
      {"pdf", [&] { emit c.exportStarted(ExportKind::Pdf); }, "Building", 0},
      {"written", [&] { emit c.exportFinished({}); }, "Building", -1},
      {"office", [&] { emit c.exportStarted(ExportKind::Office); }, "Building", 0},
      {"2/4", [&] { emit c.exportProgress(2, 4); }, "Building", 25},
      {"4/4", [&] { emit c.exportProgress(4, 4); }, "Building", 50},
      {"started", [&] { emit c.conversionStep(OfficeStep::Started); }, "Building", 51},
      {"page 1/2", [&] { emit c.conversionProgress(1, 2); }, "Converting", 73},
      {"page 2/2", [&] { emit c.conversionProgress(2, 2); }, "Converting", 96},
      {"written", [&] { emit c.conversionStep(OfficeStep::Written); }, "Converting", 97},
  };
  // The order of the rows matters, as a progress signal relies on the start signal before it: 2 of
  // 4 means 25 in an Office export, while 1 of 2 means 50 when printing.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    row.signal();
    // The end of an export hides the dialog and gives the ribbon back. Caption and value are not
    // compared for a hidden dialog.
    if (row.expected < 0) {
      EXPECT_FALSE(progress.visible());
      EXPECT_TRUE(ribbon().isEnabled());
      continue;
    }
    EXPECT_TRUE(progress.visible());
    EXPECT_EQ(progress.caption(), QLatin1String(row.caption));
    EXPECT_EQ(progress.label(), QStringLiteral("Please wait ..."));
    EXPECT_EQ(progress.value(), row.expected);
  }
  EXPECT_EQ(progress.dialog()->windowModality(), Qt::WindowModal);
}

// --- Print and the conversions ------------------------------------------------

TEST_F(WindowTest, PrintSendsTheChosenPagesToThePrinter) {
  if (!corpusPresent()) GTEST_SKIP() << "corpus not found at " QUILLMARK_CORPUS;
  MainWindow& w = makeWindow();
  ASSERT_TRUE(open(corpusFile(kThreePages)));
  // No print answer is set yet, so the dialog counts as cancelled and no export may be left
  // running.
  w.printCommand();  // cancelled: nothing happens
  EXPECT_FALSE(w.busy());

  const QString output = tempFile(QStringLiteral("printed.pdf"));
  // Stands in for the user in the print dialog: it sets up the printer it is given, and returning
  // true accepts. Printing into a PDF file needs no real printer and gives pages that can be
  // counted.
  prompts_.printAnswer = [&](QPrinter& printer, int) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(output);
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(2, 3);
    return true;
  };
  w.printCommand();
  // The dialog is offered the page count of the whole document, 3, whatever range is chosen in it.
  EXPECT_EQ(prompts_.printPageCount, 3);
  ASSERT_TRUE(waitForExport());
  // Page numbers in setFromTo start at 1 and both ends are included, so 2 to 3 prints 3 - 2 + 1 =
  // 2 pages.
  EXPECT_EQ(pdfPageCount(output), 2);
  EXPECT_TRUE(ribbon().isEnabled());
  EXPECT_FALSE(w.progress().visible());
}

TEST_F(WindowTest, ConversionsWriteTheChosenFileAndCancelWritesNothing) {
  if (!corpusPresent()) GTEST_SKIP() << "corpus not found at " QUILLMARK_CORPUS;
  MainWindow& w = makeWindow();
  ASSERT_TRUE(open(corpusFile(kOnePage)));

  w.exportCommand(MainWindow::Export::Pdf);  // cancelled
  EXPECT_FALSE(w.busy());
  EXPECT_EQ(prompts_.fileQuestions.last().filters, QStringList{QStringLiteral("Adobe PDF Document(*.pdf)")});
  // The suggested name is that of the document without its .pub suffix, so the target's own suffix
  // is not added after it.
  EXPECT_EQ(prompts_.fileQuestions.last().fileName, QStringLiteral("text-format"));

  // An existing file is replaced only by a whole PDF.
  const QString pdf = tempFile(QStringLiteral("out.pdf"));
  QFile old(pdf);
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("old");
  old.close();
  // The answer is "out" without a suffix, but the file checked is out.pdf. The suffix is therefore
  // added by the window, and the old file of that name is the one replaced.
  prompts_.saveAnswers = {tempFile(QStringLiteral("out"))};
  w.exportCommand(MainWindow::Export::Pdf);
  ASSERT_TRUE(waitForExport());
  QFile written(pdf);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  // The old content was the text "old", so the PDF header proves that the file was rewritten. The
  // page count below then shows that it can be read as a PDF.
  EXPECT_TRUE(written.read(5).startsWith("%PDF"));
  EXPECT_EQ(pdfPageCount(pdf), 1);

  prompts_.saveAnswers = {tempFile(QStringLiteral("page.jpg"))};
  w.exportCommand(MainWindow::Export::Image);
  ASSERT_TRUE(waitForExport());
  // QImage is null when the file is missing or cannot be decoded, so this checks more than the
  // file's existence.
  EXPECT_FALSE(QImage(tempFile(QStringLiteral("page.jpg"))).isNull());
  EXPECT_EQ(prompts_.fileQuestions.last().filters.size(), 5);
  EXPECT_TRUE(prompts_.warnings.isEmpty()) << prompts_.warnings.join(QLatin1Char('\n')).toStdString();
}

TEST_F(WindowTest, AWordExportWithoutItsLibrarySaysWhyAndFreesTheWindow) {
  if (!corpusPresent()) GTEST_SKIP() << "corpus not found at " QUILLMARK_CORPUS;
  MainWindow& w = makeWindow();
  ASSERT_TRUE(open(corpusFile(kOnePage)));
  const QString empty = tempFile(QStringLiteral("no-libraries"));
  ASSERT_TRUE(QDir().mkpath(empty));
  // The folder is changed after the document has opened and for the Office part alone, so the
  // failure belongs to the export and not to the open.
  w.controller().conversion().office().setLibraryFolder(empty);
  prompts_.saveAnswers = {tempFile(QStringLiteral("out.docx"))};
  w.exportCommand(MainWindow::Export::Word);
  EXPECT_FALSE(waitForExport());
  // ASSERT is used because first() on an empty list is not allowed.
  ASSERT_EQ(prompts_.warnings.size(), 1);
  EXPECT_TRUE(prompts_.warnings.first().startsWith(QStringLiteral("Cannot write ")));
  EXPECT_FALSE(QFileInfo::exists(tempFile(QStringLiteral("out.docx"))));
  // A failed export has to undo what its start did: hide the progress dialog, enable the ribbon
  // and clear the busy state. Otherwise the window would stay locked after the warning.
  EXPECT_FALSE(w.progress().visible());
  EXPECT_TRUE(ribbon().isEnabled());
  EXPECT_FALSE(w.busy());
}

// --- Recent documents -----------------------------------------------------------

TEST_F(WindowTest, RecentDocumentsGrowByOpensAndShrinkByClicksOnMissingFiles) {
  if (!corpusPresent()) GTEST_SKIP() << "corpus not found at " QUILLMARK_CORPUS;
  MainWindow& w = makeWindow();
  ASSERT_TRUE(open(corpusFile(kOnePage)));
  // Opening the same file again must move its entry, not add a second one; the list compared below
  // holds it once.
  ASSERT_TRUE(open(corpusFile(kOnePage)));  // once in the list
  const QString missing = tempFile(QStringLiteral("gone.pub"));
  // addRecent takes a path that does not exist, which puts a dead entry in the list without
  // deleting a real file.
  w.settings().addRecent(missing);
  EXPECT_EQ(w.settings().recentDocuments(), (QStringList{missing, corpusFile(kOnePage)}));  // newest first

  // The open document's entry does nothing; a missing file leaves the list.
  prompts_.asked.clear();
  w.openRecent(corpusFile(kOnePage));
  // The open may be queued by the click, so events are run before checking that nothing was asked
  // and the document is still there.
  QCoreApplication::processEvents();
  EXPECT_TRUE(prompts_.asked.isEmpty());
  EXPECT_TRUE(w.documentOpen());
  w.openRecent(missing);
  QCoreApplication::processEvents();
  // The missing file's entry is removed by the click on it, and the other entry stays.
  EXPECT_EQ(w.settings().recentDocuments(), QStringList{corpusFile(kOnePage)});

  // Another existing entry opens, after the close prompt when changed.
  w.settings().addRecent(corpusFile(kThreePages));
  // The change makes the close prompt due when another entry is chosen; Don't Save lets the open
  // go on.
  w.controller().markChanged();
  prompts_.closeAnswers = {CloseSaveAnswer::DontSave};
  QSignalSpy opened(&w, &MainWindow::documentOpened);
  w.openRecent(corpusFile(kThreePages));
  ASSERT_TRUE(opened.wait(kOpenTimeoutMs));
  // The record was last cleared before the first click, so a single "close" also shows that
  // neither the open document's entry nor the missing file asked anything.
  EXPECT_EQ(prompts_.asked, QStringList{QStringLiteral("close")});
  EXPECT_EQ(w.windowTitle(), QStringLiteral("test97.pub"));
}

}  // namespace
