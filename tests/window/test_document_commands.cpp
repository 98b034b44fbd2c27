// The window's document commands as a user meets them: where Save writes and
// when it asks, the title and the status after a save, a failed open over an
// open document, the questions' texts, a save's failure reason, the file
// dialogs' start folders and names, and the completion message of an export.
#include "WindowFixture.h"

#include "shell/window/AppSettings.h"
#include "shell/window/EditHistory.h"
#include "shell/window/ObjectEditing.h"
#include "shell/window/PageCommands.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <deque>
#include <functional>
#include <optional>

namespace {

using namespace windowtest;

class DocumentCommandsTest : public WindowTest {
 protected:
  QString statusMessage() const { return window_->findChild<QLabel*>(QStringLiteral("statusMessage"))->text(); }

  // A change that the history holds: a text block added.
  void change() {
    window_->objects().addText();
    QCoreApplication::processEvents();
  }

  QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
};

TEST_F(DocumentCommandsTest, SaveWritesTheDocumentsPackageAndSaveAsAsks) {
  if (!corpusPresent()) GTEST_SKIP() << "corpus not found at " QUILLMARK_CORPUS;
  MainWindow& w = makeWindow();
  ASSERT_TRUE(open(corpusFile(kOnePage)));
  const QString first = tempFile(QStringLiteral("first.folx"));
  const QString second = tempFile(QStringLiteral("second.folx"));

  enum class Command { Save, SaveAs };
  const struct Case {
    const char* what;
    Command command;
    std::optional<QString> answer;  // the save dialog's
    QStringList asked;
    QString target;                 // the save target afterwards
    QString title;
  } cases[] = {
      // A Publisher document has no package yet: Save asks as Save As does.
      {"Save of the Publisher file", Command::Save, first, {"reminder", "save"}, first, "first.folx"},
      {"Save again", Command::Save, std::nullopt, {}, first, "first.folx"},
      {"Save As a new package", Command::SaveAs, second, {"reminder", "save"}, second, "second.folx"},
      {"Save after Save As", Command::Save, std::nullopt, {}, second, "second.folx"},
      {"Save As cancelled", Command::SaveAs, std::nullopt, {"reminder", "save"}, second, "*second.folx"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    change();
    const QByteArray before = fileBytes(c.target);
    prompts_.asked.clear();
    prompts_.saveAnswers.clear();
    if (c.answer) prompts_.saveAnswers.push_back(*c.answer);
    if (c.command == Command::Save)
      w.saveCommand();
    else
      w.saveAsCommand();
    EXPECT_EQ(prompts_.asked, c.asked);
    EXPECT_EQ(w.saveTarget(), c.target);
    EXPECT_EQ(w.windowTitle(), c.title);
    const bool saved = !c.title.startsWith(QLatin1Char('*'));
    if (saved) {
      EXPECT_NE(fileBytes(c.target), before);  // the change was written there
      EXPECT_EQ(statusMessage(), QStringLiteral("Saved ") + QFileInfo(c.target).fileName());
      EXPECT_EQ(w.settings().recentDocuments().first(), c.target);  // the package saved is the newest
    }
  }
  EXPECT_TRUE(prompts_.warnings.isEmpty()) << prompts_.warnings.join(QLatin1Char('\n')).toStdString();
  // Each package once in the list, the newest first, then the Publisher file.
  EXPECT_EQ(w.settings().recentDocuments(), (QStringList{second, first, corpusFile(kOnePage)}));

  // A package opened is saved back into itself without a question.
  prompts_.closeAnswers = {CloseSaveAnswer::DontSave};  // the cancelled Save As left a change
  ASSERT_TRUE(open(first));
  EXPECT_EQ(w.saveTarget(), first);
  change();
  prompts_.asked.clear();
  w.saveCommand();
  EXPECT_EQ(prompts_.asked, QStringList{});
  EXPECT_EQ(w.windowTitle(), QStringLiteral("first.folx"));
  // The keys: Ctrl+S writes there, Ctrl+Shift+S asks.
  QApplication::setActiveWindow(&w);
  change();
  QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(prompts_.asked, QStringList{});
  EXPECT_EQ(w.windowTitle(), QStringLiteral("first.folx"));
  QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(prompts_.asked, (QStringList{"reminder", "save"}));
  // And the quick-access Save button: a click saves, its menu has Save As.
  prompts_.asked.clear();
  change();
  ribbon().saveButton->click();
  EXPECT_EQ(prompts_.asked, QStringList{});
  EXPECT_EQ(w.windowTitle(), QStringLiteral("first.folx"));
  ribbon().saveAsAction->trigger();
  EXPECT_EQ(prompts_.asked, (QStringList{"reminder", "save"}));
  // Closing forgets the target.
  prompts_.closeAnswers = {CloseSaveAnswer::DontSave};
  w.closeCommand();
  EXPECT_TRUE(w.saveTarget().isEmpty());
}

TEST_F(DocumentCommandsTest, TheClosePromptsSaveWritesTheKnownPackageWithoutAsking) {
  if (!corpusPresent()) GTEST_SKIP() << "corpus not found at " QUILLMARK_CORPUS;
  MainWindow& w = makeWindow();
  ASSERT_TRUE(open(corpusFile(kOnePage)));
  const QString package = tempFile(QStringLiteral("kept.folx"));
  ASSERT_TRUE(saveAs(package));
  change();
  const QByteArray before = fileBytes(package);
  prompts_.asked.clear();
  prompts_.closeAnswers = {CloseSaveAnswer::Save};
  EXPECT_TRUE(w.closePrompt());
  EXPECT_EQ(prompts_.asked, QStringList{QStringLiteral("close")});
  EXPECT_EQ(prompts_.closeNames, QStringList{QStringLiteral("kept.folx")});
  EXPECT_NE(fileBytes(package), before);
  EXPECT_FALSE(w.documentOpen());
}

TEST_F(DocumentCommandsTest, AFileThatDoesNotOpenLeavesTheOpenDocumentAsItWas) {
  if (!corpusPresent()) GTEST_SKIP() << "corpus not found at " QUILLMARK_CORPUS;
  const QString damagedPackage = tempFile(QStringLiteral("damaged.folx"));
  {
    QFile file(damagedPackage);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("PK\x03\x04 not a package");
  }
  const struct {
    const char* what;
    QString file;
    std::deque<CloseSaveAnswer> closeAnswers;
  } cases[] = {
      {"a damaged Publisher file, Don't Save", unreadableFile(), {CloseSaveAnswer::DontSave}},
      {"a damaged package, Don't Save", damagedPackage, {CloseSaveAnswer::DontSave}},
  };
  MainWindow& w = makeWindow();
  ASSERT_TRUE(open(corpusFile(kThreePages)));
  w.pages().selectPage(1);
  change();
  const int steps = w.controller().history().count();
  const int items = int(w.controller().pageList().page(1)->items.size());
  const QString title = w.windowTitle();
  ASSERT_EQ(title, QStringLiteral("*test97.pub"));

  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    prompts_.asked.clear();
    prompts_.warnings.clear();
    prompts_.closeAnswers = c.closeAnswers;
    EXPECT_FALSE(open(c.file));
    // The question came first, then the failure.
    EXPECT_EQ(prompts_.asked, (QStringList{"open", "close", "warn"}));
    ASSERT_EQ(prompts_.warnings.size(), 1);
    EXPECT_TRUE(prompts_.warnings.first().startsWith(QStringLiteral("Cannot open %1: ").arg(QFileInfo(c.file).fileName())))
        << prompts_.warnings.first().toStdString();
    EXPECT_TRUE(w.documentOpen());
    EXPECT_FALSE(w.busy());
    EXPECT_TRUE(ribbon().isEnabled());
    EXPECT_EQ(w.documentPath(), corpusFile(kThreePages));
    EXPECT_EQ(w.windowTitle(), title);
    EXPECT_EQ(w.controller().pageList().count(), 3);
    EXPECT_EQ(w.controller().pageList().currentPage(), 1);
    EXPECT_EQ(int(w.controller().pageList().page(1)->items.size()), items);
    EXPECT_EQ(w.controller().history().count(), steps);
    EXPECT_TRUE(w.controller().hasUnsavedChanges());
    EXPECT_TRUE(QFileInfo(w.controller().workFolder()).isDir());
  }
  // The document still works: undo takes back the change.
  w.history().undo();
  EXPECT_EQ(w.windowTitle(), QStringLiteral("test97.pub"));

  // A file that opens replaces it.
  EXPECT_TRUE(open(corpusFile(kOnePage)));
  EXPECT_EQ(w.windowTitle(), QStringLiteral("text-format.pub"));
  EXPECT_EQ(w.controller().pageList().count(), 1);
  EXPECT_EQ(w.controller().history().count(), 0);
}

TEST_F(DocumentCommandsTest, TheQuestionsNameTheDocumentAndThePage) {
  if (!corpusPresent()) GTEST_SKIP() << "corpus not found at " QUILLMARK_CORPUS;
  MainWindow& w = makeWindow();
  ASSERT_TRUE(open(corpusFile(kThreePages)));
  for (const int page : {2, 0}) {
    w.pages().selectPage(page);
    w.pages().deletePage();  // answered "Cancel"
  }
  EXPECT_EQ(prompts_.deletePageNumbers, (QList<int>{3, 1}));
  change();
  w.closeCommand();  // answered Cancel
  EXPECT_EQ(prompts_.closeNames, QStringList{QStringLiteral("test97.pub")});
}

TEST_F(DocumentCommandsTest, ASaveThatFailsSaysWhy) {
  if (!corpusPresent()) GTEST_SKIP() << "corpus not found at " QUILLMARK_CORPUS;
  MainWindow& w = makeWindow();
  ASSERT_TRUE(open(corpusFile(kOnePage)));
  // A folder that is a file: the system refuses it even to root.
  const QString file = tempFile(QStringLiteral("plain-file"));
  {
    QFile plain(file);
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
  }
  const QString target = file + QStringLiteral("/saved.folx");
  change();
  EXPECT_FALSE(saveAs(target));
  ASSERT_EQ(prompts_.warnings.size(), 1);
  const QString text = prompts_.warnings.first();
  EXPECT_TRUE(text.startsWith(QStringLiteral("Cannot save %1: ").arg(target))) << text.toStdString();
  EXPECT_TRUE(text.contains(QString::fromLocal8Bit(std::strerror(ENOTDIR)), Qt::CaseInsensitive))
      << text.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("the package could not be written"))) << text.toStdString();
  // Nothing changed: the title keeps its mark and Save still asks.
  EXPECT_EQ(w.windowTitle(), QStringLiteral("*text-format.pub"));
  EXPECT_TRUE(w.saveTarget().isEmpty());
}

TEST_F(DocumentCommandsTest, FileDialogsStartInTheDocumentsFolderOrTheLastOneUsed) {
  if (!corpusPresent()) GTEST_SKIP() << "corpus not found at " QUILLMARK_CORPUS;
  // A home of the test's own, with and without a Documents folder.
  const QByteArray home = qgetenv("HOME");
  const QString newHome = tempFile(QStringLiteral("home"));
  ASSERT_TRUE(QDir().mkpath(newHome));
  qputenv("HOME", newHome.toUtf8());
  struct RestoreHome {
    QByteArray value;
    ~RestoreHome() { qputenv("HOME", value); }
  } restore{home};

  MainWindow& w = makeWindow();
  const QString corpusFolder = QFileInfo(corpusFile(kOnePage)).absolutePath();
  const QString otherFolder = QFileInfo(corpusFile(kThreePages)).absolutePath();
  const auto lastQuestion = [&] { return prompts_.fileQuestions.last(); };

  // Nothing open, nothing chosen yet: home, as there is no Documents folder.
  w.openCommand();
  EXPECT_EQ(lastQuestion().folder, QDir::homePath());
  EXPECT_TRUE(lastQuestion().fileName.isEmpty());
  ASSERT_TRUE(QDir().mkpath(newHome + QStringLiteral("/Documents")));
  w.openCommand();
  EXPECT_EQ(lastQuestion().folder, newHome + QStringLiteral("/Documents"));
  EXPECT_TRUE(lastQuestion().fileName.isEmpty());

  ASSERT_TRUE(open(corpusFile(kOnePage)));
  const struct {
    const char* what;
    std::function<void()> ask;
    QString fileName;
  } cases[] = {
      {"open", [&] { w.openCommand(); }, {}},
      {"save as", [&] { w.saveAsCommand(); }, QStringLiteral("text-format")},
      {"to PDF", [&] { w.exportCommand(MainWindow::Export::Pdf); }, QStringLiteral("text-format")},
      {"to Word", [&] { w.exportCommand(MainWindow::Export::Word); }, QStringLiteral("text-format")},
      {"to PowerPoint", [&] { w.exportCommand(MainWindow::Export::PowerPoint); }, QStringLiteral("text-format")},
      {"to Image", [&] { w.exportCommand(MainWindow::Export::Image); }, QStringLiteral("text-format")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.ask();  // cancelled
    EXPECT_EQ(lastQuestion().folder, corpusFolder);  // the document's own
    EXPECT_EQ(lastQuestion().fileName, c.fileName);
  }

  // With no document, the folder last chosen in a dialog; one that has gone
  // is passed over.
  ASSERT_TRUE(open(corpusFile(kThreePages)));
  w.closeCommand();
  w.openCommand();
  EXPECT_EQ(lastQuestion().folder, otherFolder);
  w.settings().setLastFolder(tempFile(QStringLiteral("gone")));
  w.openCommand();
  EXPECT_EQ(lastQuestion().folder, newHome + QStringLiteral("/Documents"));
}

TEST_F(DocumentCommandsTest, AnExportOffersToShowItsFolder) {
  if (!corpusPresent()) GTEST_SKIP() << "corpus not found at " QUILLMARK_CORPUS;
  MainWindow& w = makeWindow();
  ASSERT_TRUE(open(corpusFile(kOnePage)));
  prompts_.asked.clear();
  prompts_.saveAnswers = {tempFile(QStringLiteral("shown.pdf"))};
  w.exportCommand(MainWindow::Export::Pdf);
  ASSERT_TRUE(waitForExport());
  EXPECT_EQ(prompts_.asked, (QStringList{"save", "written"}));
  EXPECT_EQ(prompts_.writtenTexts, QStringList{QStringLiteral("shown.pdf was written.")});

  // A save confirms in the status bar alone.
  prompts_.asked.clear();
  ASSERT_TRUE(saveAs(tempFile(QStringLiteral("quiet.folx"))));
  EXPECT_FALSE(prompts_.asked.contains(QStringLiteral("written")));
  EXPECT_EQ(statusMessage(), QStringLiteral("Saved quiet.folx"));
}

}  // namespace
