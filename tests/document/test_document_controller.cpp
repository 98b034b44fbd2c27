/*
 * Checks how opening a document runs from the engine's events to the window's signals, with a fake
 * engine whose documents are scripts of event codes, one per line. The fixture loads that engine
 * and points APPDATA at a temporary folder before a controller opens anything. A typical test
 * writes a script, opens it through a window object that spins an event loop until the end, then
 * compares the recorded signals, the controller's state and the files in its work folder. Two
 * tests go through the headless driver instead, and a few check escaping, base names and code
 * values without an open.
 */
#include "document/DocumentController.h"
#include "engines/LibraryLoader.h"
#include "shell/HeadlessDriver.h"
#include "tests/support/LongPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QEventLoop>
#include <QSignalSpy>
#include <QTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <vector>

namespace {

using document::DocumentController;

struct Received {
  int code;        // the engine event's code, or the signal's status code
  int page = 0;    // page and pages of a page signal
  int pages = 0;
  bool mainThread;
};

// The main window's part in an open, as the tests see it: every engine
// event the controller handles and every signal it emits, in order.
class TestWindow {
 public:
  TestWindow() {
    const auto main = [] { return QThread::currentThread() == qApp->thread(); };
    using C = DocumentController;
    // These connections name no receiving object, so each lambda runs directly in the thread that
    // emits, and main() shows where that was. With a receiver living in the main thread, Qt would
    // queue the call there and the check would pass regardless.
    QObject::connect(&controller, &C::openStarted, [=, this] { received.push_back({OS_BEGIN, 0, 0, main()}); });
    QObject::connect(&controller, &C::pageReading, [=, this](int page, int pages) {
      received.push_back({OS_PAGE, page, pages, main()});
      // Read inside the slot: both values must already be set for the page when its signal goes
      // out, not just after the open.
      cursorsAtPage.push_back(controller.cursor());
      countsAtPage.push_back(controller.pageCount());
    });
    QObject::connect(&controller, &C::openProgress, [=, this](int page, int pages) {
      received.push_back({OS_PAGE_DONE, page, pages, main()});
    });
    QObject::connect(&controller, &C::pagesRead, [=, this] { received.push_back({OS_PAGES_DONE, 0, 0, main()}); });
    QObject::connect(&controller, &C::opened, [=, this] { received.push_back({OS_DONE, 0, 0, main()}); });
    QObject::connect(&controller, &C::openFailed, [=, this](const platform::Result& failure) {
      received.push_back({OS_FAILED, 0, 0, main()});
      lastFailure = failure;
    });
  }

  // Opens `path` and returns once the open has ended, either way.
  void open(const QString& path) {
    // ASSERT_TRUE returns on failure, which needs a void function. The loop is connected only
    // after openDocument() has returned, so the end has to come later, out of the event loop.
    ASSERT_TRUE(controller.openDocument(path).ok());
    QEventLoop loop;
    QObject::connect(&controller, &DocumentController::opened, &loop, &QEventLoop::quit);
    QObject::connect(&controller, &DocumentController::openFailed, &loop, &QEventLoop::quit);
    // After 20 seconds the loop ends anyway, and the assertion below fails if the open still runs.
    // The timer is bound to the loop and cannot fire once it is gone.
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    loop.exec();
    ASSERT_FALSE(controller.opening());
  }

  std::vector<int> statuses() const {
    std::vector<int> codes;
    for (const auto& r : received) codes.push_back(r.code);
    return codes;
  }

  DocumentController controller;
  std::vector<Received> received;
  std::vector<int> cursorsAtPage, countsAtPage;
  platform::Result lastFailure;
};

class DocumentControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(appData.isValid());
    qputenv("APPDATA", appData.path().toUtf8());
    // The loader is shared by the whole process, so libraries left by other tests go first. The
    // reporter is set before loading so that messages about the load land in reports.
    engines::LibraryLoader::instance().unloadAll();
    engines::LibraryLoader::instance().setReporter([this](const QString& m) { reports << m; });
    engines::LibraryLoader::instance().loadStartupLibraries(FAKE_ENGINE_DIR);
  }
  void TearDown() override {
    engines::LibraryLoader::instance().unloadAll();
    // The reporter holds this fixture's address and must not outlive it. A test's controller or
    // driver is a local of its body, so it is gone before the libraries are unloaded here.
    engines::LibraryLoader::instance().setReporter({});
  }

  // Writes a script for the fake engine as a document named `name`.
  QString script(const QString& name, const QByteArray& lines) {
    const QString path = docs.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(lines);
    return path;
  }

  QTemporaryDir appData;
  QTemporaryDir docs;
  QStringList reports;
};

// Packs a page number and the page count into the one number of a 200 event: page(1, 2) is 65536 +
// 2 = 65538, page(3, 5) is 196613. The count must stay below 65536 or it would spill into the page
// number.
constexpr int page(int n, int count) { return (n << 16) | count; }

TEST_F(DocumentControllerTest, EngineEventsArriveInOrderOnTheMainThread) {
  TestWindow window;
  // Page 1 carries links 7 and 9, page 2 link 7 again; the 201 lines give id and flags, and the
  // page comes from the 200 before them.
  const QByteArray lines = QStringLiteral(
      "100\n"
      "200 %1\n201 7 0\n201 9 3\n202\n"
      "200 %2\n201 7 0\n202\n"
      "101\n102\n")
      .arg(page(1, 2)).arg(page(2, 2)).toUtf8();
  window.open(script("Flyer.pub", lines));

  // Every signal on the main thread, in the engine's order; the open ends
  // with opened() once the engine's call has returned.
  for (const auto& r : window.received) EXPECT_TRUE(r.mainThread);
  EXPECT_EQ(window.statuses(),
            (std::vector<int>{OS_BEGIN, OS_PAGE, OS_PAGE_DONE, OS_PAGE, OS_PAGE_DONE, OS_PAGES_DONE, OS_DONE}));

  EXPECT_EQ(window.controller.pageCount(), 2);
  // Entry i of the three lists describes one link: (7, 1, 0), (9, 1, 3), (7, 2, 0). The repeated
  // id 7 is kept, not merged.
  EXPECT_EQ(window.controller.linkTextIds(), (std::vector<int>{7, 9, 7}));
  EXPECT_EQ(window.controller.linkPageNumbers(), (std::vector<int>{1, 1, 2}));
  EXPECT_EQ(window.controller.linkFlags(), (std::vector<int>{0, 3, 0}));  // flags kept
  EXPECT_TRUE(QFileInfo::exists(window.controller.pageDocumentPath(1)));
  EXPECT_TRUE(QFileInfo::exists(window.controller.pagePdfDocumentPath(2)));
  EXPECT_TRUE(window.controller.openFailure().ok());
}

TEST_F(DocumentControllerTest, PageEventsSetCursorAndCount) {
  TestWindow window;
  window.open(script("a.pub", QStringLiteral("100\n200 %1\n202\n101\n102\n")
                                  .arg(page(3, 5)).toUtf8()));
  // The cursor counts from 0, so page 3 of 5 gives 2; pages 1 and 2 need not have come before.
  EXPECT_EQ(window.cursorsAtPage, (std::vector<int>{2}));
  EXPECT_EQ(window.countsAtPage, (std::vector<int>{5}));
  for (const auto& r : window.received) {
    if (r.code == OS_PAGE || r.code == OS_PAGE_DONE) {
      EXPECT_EQ(r.page, 3);
      EXPECT_EQ(r.pages, 5);
    }
  }
}

TEST_F(DocumentControllerTest, BeginClearsTheLinksOfAnEarlierOpen) {
  TestWindow window;
  window.open(script("one.pub", QStringLiteral("100\n200 %1\n201 4 0\n202\n101\n102\n")
                                    .arg(page(1, 1)).toUtf8()));
  EXPECT_EQ(window.controller.linkTextIds().size(), 1u);
  window.open(script("two.pub", QStringLiteral("100\n200 %1\n202\n101\n102\n")
                                    .arg(page(1, 1)).toUtf8()));
  EXPECT_TRUE(window.controller.linkTextIds().empty());
  EXPECT_TRUE(window.controller.linkPageNumbers().empty());
  EXPECT_TRUE(window.controller.linkFlags().empty());
}

TEST_F(DocumentControllerTest, FailureEventReachesTheWindowWithItsReason) {
  TestWindow window;
  const QString path = script("bad.pub", "100\n300 2\n101\n102\n");
  window.open(path);
  // The open goes to its end, then fails with the engine's reason.
  EXPECT_EQ(window.statuses(), (std::vector<int>{OS_BEGIN, OS_PAGES_DONE, OS_FAILED}));
  EXPECT_EQ(window.lastFailure.failure(), platform::Failure::NotPublisher);
  EXPECT_EQ(window.lastFailure.text(),
            "Cannot open " + path + ": " + document::engineOpenFailure(QM_FAIL_NOT_PUBLISHER).text() + ".");
  EXPECT_EQ(window.controller.openFailure().failure(), platform::Failure::NotPublisher);
  EXPECT_EQ(window.controller.pageCount(), 0);
  EXPECT_FALSE(window.controller.opening());
}

TEST_F(DocumentControllerTest, AnEngineThatStopsBeforeItsEndFailsTheOpen) {
  // No OS_DONE: the engine's call returned early.
  TestWindow window;
  // One page of three arrives and the script ends with neither 101 nor 102; the missing end, not a
  // failure event, makes the open fail.
  window.open(script("cut.pub", QStringLiteral("100\n200 %1\n202\n").arg(page(1, 3)).toUtf8()));
  EXPECT_EQ(window.statuses().back(), OS_FAILED);
  EXPECT_EQ(window.lastFailure.failure(), platform::Failure::Damaged);
  EXPECT_TRUE(window.lastFailure.text().endsWith("the document engine stopped before the end."));
}

// Scripts in these tests spell the codes as bare numbers, so a changed value would turn their
// lines into other events.
TEST_F(DocumentControllerTest, StatusCodesKeepTheirValues) {
  EXPECT_EQ(OS_BEGIN, 100);
  EXPECT_EQ(OS_PAGES_DONE, 101);
  EXPECT_EQ(OS_DONE, 102);
  EXPECT_EQ(OS_FOLX_PAGE, 103);
  EXPECT_EQ(OS_FOLX_DONE, 104);
  EXPECT_EQ(OS_PAGE, 200);
  EXPECT_EQ(OS_TEXT_LINK, 201);
  EXPECT_EQ(OS_PAGE_DONE, 202);
}

TEST(EscapeText, EscapesEachSpecialCharacterOnce) {
  struct Case {
    const char* in;
    const char* out;
  };
  // The first case shows that an ampersand is escaped even when it already begins an entity. In
  // the mixed case, replacing the ampersand after the other characters would escape their new
  // entities a second time. UTF-8 bytes above 0x7F pass through unchanged. One e is written \x65,
  // because a plain e after \x9F would be read as a further hex digit.
  const Case cases[] = {
      {"&amp;", "&amp;amp;"},
      {"a & b", "a &amp; b"},
      {"\"q\"", "&quot;q&quot;"},
      {"it's", "it&apos;s"},
      {"<b>", "&lt;b&gt;"},
      {"&<>\"'", "&amp;&lt;&gt;&quot;&apos;"},
      {"", ""},
      {"plain", "plain"},
      {"Gr\xC3\xBC\xC3\x9F\x65 \xE2\x82\xAC \xF0\x9F\x98\x80 & co",
       "Gr\xC3\xBC\xC3\x9F\x65 \xE2\x82\xAC \xF0\x9F\x98\x80 &amp; co"},
  };
  for (const Case& c : cases) EXPECT_EQ(DocumentController::escapeText(c.in), QByteArray(c.out)) << c.in;
}

TEST_F(DocumentControllerTest, EngineEscapesThroughTheRequest) {
  TestWindow window;
  const QString path = script("esc.pub", "escape a<b & \xC3\xA9\n");
  window.open(path);
  QFile escaped(window.controller.workFolder() + "esc.escaped");
  ASSERT_TRUE(escaped.open(QIODevice::ReadOnly));
  EXPECT_EQ(escaped.readAll(), QByteArray("a&lt;b &amp; \xC3\xA9"));
}

TEST(DocumentBaseName, TextAfterTheLastDotIsTheExtension) {
  EXPECT_EQ(document::documentBaseName("/docs/Flyer.v2.pub"), "Flyer.v2");
  EXPECT_EQ(document::documentBaseName("/docs/Flyer.pub"), "Flyer");
  EXPECT_EQ(document::documentBaseName("/docs/README"), "README");
  EXPECT_EQ(document::documentBaseName("/my.docs/Notes"), "Notes");
}

TEST_F(DocumentControllerTest, PageFileNamesFollowTheBaseName) {
  TestWindow window;
  // An empty script brings no page, yet the work folder exists and both path functions answer,
  // even for page 12: the names come from folder, base name and number alone.
  window.open(script("Flyer.v2.pub", ""));
  const QString folder = window.controller.workFolder();
  EXPECT_TRUE(folder.startsWith(appData.path() + "/Vorlune Software/Quillmark/Temp/"));
  EXPECT_TRUE(folder.endsWith('/'));
  EXPECT_TRUE(QDir(folder).exists());
  // "yyyy-MM-dd hh-mm-ss"
  EXPECT_TRUE(QRegularExpression(R"(/\d{4}-\d\d-\d\d \d\d-\d\d-\d\d/$)").match(folder).hasMatch())
      << folder.toStdString();
  EXPECT_EQ(window.controller.pageDocumentPath(1), folder + "Flyer.v2_1.svg");
  EXPECT_EQ(window.controller.pagePdfDocumentPath(12), folder + "Flyer.v2_12_4pdf.svg");
}

TEST_F(DocumentControllerTest, EveryOpenGetsAFolderOfItsOwnEvenWithinOneSecond) {
  TestWindow window;
  const QString doc = script("Same.pub", QStringLiteral("100\n200 %1\n202\n101\n102\n")
                                             .arg(page(1, 1)).toUtf8());
  window.open(doc);
  const QString first = window.controller.workFolder();
  QFile leftover(first + "leftover.txt");
  ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
  leftover.close();
  // Opened at once, the second would have had the first's name: it gets
  // another folder, and the first one's files stay.
  window.open(script("Other.pub", ""));
  const QString second = window.controller.workFolder();
  EXPECT_NE(second, first);
  // The trailing slash has to go first, or path() would give the folder itself and not the run
  // folder above it.
  EXPECT_EQ(QFileInfo(QDir::cleanPath(first)).path(), QFileInfo(QDir::cleanPath(second)).path());  // one run folder
  EXPECT_TRUE(QFileInfo::exists(first + "leftover.txt"));
  EXPECT_TRUE(QDir(second).isEmpty());
}

TEST_F(DocumentControllerTest, PackageExtensionIsRecognisedInAnyCase) {
  TestWindow window;
  // The engine would write page files; the package open must not run it.
  window.open(script("Report.FOLX", QStringLiteral("100\n200 %1\n202\n101\n102\n")
                                        .arg(page(1, 1)).toUtf8()));
  // The file is not a real package, so the open ends as damaged. The script in it would have
  // written page 1 had the engine run, which the check on that file rules out.
  EXPECT_EQ(window.statuses(), (std::vector<int>{OS_BEGIN, OS_PAGES_DONE, OS_FAILED}));
  EXPECT_EQ(window.lastFailure.failure(), platform::Failure::Damaged);
  EXPECT_FALSE(QFileInfo::exists(window.controller.pageDocumentPath(1)));
  EXPECT_EQ(window.controller.pageCount(), 0);
}

TEST_F(DocumentControllerTest, LongPathsReachTheEngineWhole) {
  for (const int length : {300, 1000, 3000}) {
    SCOPED_TRACE(length);
    TestWindow window;
    const QString folder = testsupport::makeDeepFolder(docs.path(), length - 100);
    ASSERT_FALSE(folder.isEmpty());
    // A long document name makes the work folder's page paths long too.
    const QString name = QStringLiteral("Jahresbericht Ünterlagen ") + QString(60, QChar(u'é')) + ".pub";
    const QString path = folder + "/" + name;
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("100\n200 %1\n202\n101\n102\n").arg(page(1, 1)).toUtf8());
    file.close();
    // The name has 25 + 60 + 4 = 89 characters, with the slash 90. For 300 the folder is asked for
    // with 200, giving 290; the bound of 285 lets the folder come out up to 5 shorter.
    ASSERT_GE(path.size(), length - 15);

    window.open(path);
    EXPECT_EQ(window.statuses(), (std::vector<int>{OS_BEGIN, OS_PAGE, OS_PAGE_DONE, OS_PAGES_DONE, OS_DONE}));
    EXPECT_EQ(window.controller.sourcePath(), path);
    EXPECT_TRUE(QFileInfo::exists(window.controller.pageDocumentPath(1)))
        << window.controller.pageDocumentPath(1).toStdString();
  }
}

TEST_F(DocumentControllerTest, MissingEngineIsReportedAndTheOpenEndsWithoutPages) {
  engines::LibraryLoader::instance().unloadAll();
  QTemporaryDir empty;
  const QStringList missing = engines::LibraryLoader::instance().loadStartupLibraries(empty.path());
  EXPECT_TRUE(missing.contains("libkestrel.so"));

  shell::HeadlessDriver driver;
  QSignalSpy started(&driver.controller(), &DocumentController::openStarted);
  const auto outcome = driver.openAndWait(script("Flyer.pub", "100\n"));
  EXPECT_FALSE(outcome.ok());
  EXPECT_EQ(outcome.failure(), platform::Failure::LibraryMissing);
  EXPECT_TRUE(outcome.text().contains("libkestrel.so")) << outcome.text().toStdString();
  EXPECT_TRUE(started.isEmpty());
  // reports also holds messages from the load in SetUp, so first() relies on that load having
  // reported nothing else before.
  ASSERT_FALSE(reports.isEmpty());
  EXPECT_TRUE(reports.first().contains("libkestrel.so") && reports.first().contains("skipped"))
      << reports.first().toStdString();
}

TEST_F(DocumentControllerTest, HeadlessDriverWaitsForTheEndOfAnOpen) {
  shell::HeadlessDriver driver;
  QSignalSpy opened(&driver.controller(), &DocumentController::opened);
  const auto outcome = driver.openAndWait(
      script("Two.pub", QStringLiteral("100\n200 %1\n202\n200 %2\n202\n101\n102\n")
                            .arg(page(1, 2)).arg(page(2, 2)).toUtf8()));
  EXPECT_TRUE(outcome.ok()) << outcome.text().toStdString();
  EXPECT_EQ(driver.controller().pageCount(), 2);
  EXPECT_EQ(opened.count(), 1);
  EXPECT_FALSE(driver.controller().opening());

  // The same driver opens again, so this failure must replace the success of the open before; the
  // test ties 300 4 to the damaged reason.
  const auto failed = driver.openAndWait(script("Bad.pub", "100\n300 4\n101\n102\n"));
  EXPECT_FALSE(failed.ok());
  EXPECT_TRUE(failed.text().contains("Bad.pub"));
  EXPECT_EQ(failed.failure(), platform::Failure::Damaged);
  EXPECT_TRUE(failed.text().contains(document::engineOpenFailure(QM_FAIL_DAMAGED).text()));
}

}  // namespace
