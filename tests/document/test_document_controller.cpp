#include "document/DocumentController.h"
#include "engines/EntryTable.h"
#include "platform/Messages.h"
#include "shell/HeadlessDriver.h"
#include "tests/support/LongPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <vector>

namespace {

using document::DocumentController;

struct Received {
  uint32_t message;
  int code;        // EngineEvent code or open status
  intptr_t value;  // status value
  bool mainThread;
  int depth;       // nesting inside an engine event's handling
};

// The main window's part in an open, as the tests see it.
class TestWindow : public platform::MessageReceiver {
 public:
  TestWindow() : port(this), controller(port, request) {}
  ~TestWindow() override { controller.waitForOpenWorker(); }

  intptr_t handleMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override {
    const bool main = QThread::currentThread() == qApp->thread();
    if (message == WM_ENGINE_EVENT) {
      const auto& event = *reinterpret_cast<const EngineEvent*>(wParam);
      received.push_back({message, event.code, 0, main, depth});
      ++depth;
      controller.onEngineEvent(event);
      --depth;
    } else if (message == platform::WM_OPEN_STATUS) {
      received.push_back({message, static_cast<int>(wParam), lParam, main, depth});
      if (static_cast<int>(wParam) == OS_PAGE) {
        cursorsAtPage.push_back(controller.cursor());
        countsAtPage.push_back(controller.pageCount());
      }
    }
    return 0;
  }

  void open(const QString& path) {
    ASSERT_TRUE(controller.openDocument(path).ok());
    controller.waitForOpenWorker();
    QCoreApplication::sendPostedEvents(&port);
  }

  std::vector<int> statuses() const {
    std::vector<int> codes;
    for (const auto& r : received)
      if (r.message == platform::WM_OPEN_STATUS) codes.push_back(r.code);
    return codes;
  }

  EngineRequest request{};
  platform::MessagePort port;
  DocumentController controller;
  std::vector<Received> received;
  std::vector<int> cursorsAtPage, countsAtPage;
  int depth = 0;
};

class DocumentControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(appData.isValid());
    qputenv("APPDATA", appData.path().toUtf8());
    engines::EntryTable::instance().unloadAll();
    engines::EntryTable::instance().setReporter([this](const QString& m) { reports << m; });
    engines::EntryTable::instance().loadStartupLibraries(FAKE_ENGINE_DIR);
  }
  void TearDown() override {
    engines::EntryTable::instance().unloadAll();
    engines::EntryTable::instance().setReporter({});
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

constexpr int page(int n, int count) { return (n << 16) | count; }

TEST_F(DocumentControllerTest, EngineEventsArriveInOrderOnTheMainThread) {
  TestWindow window;
  const QByteArray lines = QStringLiteral(
      "100\n"
      "200 %1\n201 7 0\n201 9 3\n202\n"
      "200 %2\n201 7 0\n202\n"
      "101\n102\n")
      .arg(page(1, 2)).arg(page(2, 2)).toUtf8();
  window.open(script("Flyer.pub", lines));

  std::vector<int> engineCodes;
  for (const auto& r : window.received) {
    EXPECT_TRUE(r.mainThread);
    if (r.message == WM_ENGINE_EVENT) engineCodes.push_back(r.code);
  }
  EXPECT_EQ(engineCodes, (std::vector<int>{100, 200, 201, 201, 202, 200, 201, 202, 101, 102}));
  EXPECT_EQ(window.statuses(),
            (std::vector<int>{OS_BEGIN, OS_PAGE, OS_TEXT_LINK, OS_TEXT_LINK, OS_PAGE_DONE, OS_PAGE,
                              OS_TEXT_LINK, OS_PAGE_DONE, OS_PAGES_DONE, OS_DONE}));

  // Every status is handled within its engine event, except OS_DONE, which
  // is posted and arrives after the engine's call has returned.
  for (const auto& r : window.received) {
    if (r.message != platform::WM_OPEN_STATUS) continue;
    EXPECT_EQ(r.depth, r.code == OS_DONE ? 0 : 1) << "status " << r.code;
  }
  EXPECT_EQ(window.received.back().code, OS_DONE);

  EXPECT_EQ(window.controller.pageCount(), 2);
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
  EXPECT_EQ(window.cursorsAtPage, (std::vector<int>{2}));
  EXPECT_EQ(window.countsAtPage, (std::vector<int>{5}));
  for (const auto& r : window.received) {
    if (r.message == platform::WM_OPEN_STATUS && (r.code == OS_PAGE || r.code == OS_PAGE_DONE)) {
      EXPECT_EQ(r.value, page(3, 5));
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
  window.open(script("bad.pub", "100\n300 2\n101\n102\n"));
  EXPECT_EQ(window.statuses(), (std::vector<int>{OS_BEGIN, OS_FAILED, OS_PAGES_DONE, OS_DONE}));
  EXPECT_EQ(window.controller.openFailure().failure(), platform::Failure::NotPublisher);
  EXPECT_TRUE(window.controller.openFailure().text().contains(
      document::engineOpenFailure(QM_FAIL_NOT_PUBLISHER).text()));
  EXPECT_EQ(window.controller.pageCount(), 0);
}

TEST_F(DocumentControllerTest, StatusCodesKeepTheirValues) {
  EXPECT_EQ(OS_BEGIN, 100);
  EXPECT_EQ(OS_PAGES_DONE, 101);
  EXPECT_EQ(OS_DONE, 102);
  EXPECT_EQ(OS_FOLX_PAGE, 103);
  EXPECT_EQ(OS_FOLX_DONE, 104);
  EXPECT_EQ(OS_PAGE, 200);
  EXPECT_EQ(OS_TEXT_LINK, 201);
  EXPECT_EQ(OS_PAGE_DONE, 202);
  EXPECT_EQ(WM_ENGINE_EVENT, 1124u);
  EXPECT_EQ(platform::WM_OPEN_STATUS, 1125u);
}

TEST(EscapeText, EscapesEachSpecialCharacterOnce) {
  struct Case {
    const char* in;
    const char* out;
  };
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
  for (const Case& c : cases) EXPECT_STREQ(DocumentController::escapeText(c.in), c.out) << c.in;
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
  EXPECT_EQ(QFileInfo(QDir::cleanPath(first)).path(), QFileInfo(QDir::cleanPath(second)).path());  // one run folder
  EXPECT_TRUE(QFileInfo::exists(first + "leftover.txt"));
  EXPECT_TRUE(QDir(second).isEmpty());
}

TEST_F(DocumentControllerTest, PackageExtensionIsRecognisedInAnyCase) {
  TestWindow window;
  // The engine would write page files; the package open must not run it.
  window.open(script("Report.FOLX", QStringLiteral("100\n200 %1\n202\n101\n102\n")
                                        .arg(page(1, 1)).toUtf8()));
  EXPECT_EQ(window.statuses(), (std::vector<int>{OS_BEGIN, OS_PAGES_DONE, OS_FOLX_DONE}));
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
    ASSERT_GE(path.size(), length - 15);

    window.open(path);
    EXPECT_EQ(window.statuses(), (std::vector<int>{OS_BEGIN, OS_PAGE, OS_PAGE_DONE, OS_PAGES_DONE, OS_DONE}));
    EXPECT_EQ(window.controller.sourcePath(), path);
    EXPECT_TRUE(QFileInfo::exists(window.controller.pageDocumentPath(1)))
        << window.controller.pageDocumentPath(1).toStdString();
  }
}

TEST_F(DocumentControllerTest, MissingEngineIsReportedAndTheOpenEndsWithoutPages) {
  engines::EntryTable::instance().unloadAll();
  QTemporaryDir empty;
  const QStringList missing = engines::EntryTable::instance().loadStartupLibraries(empty.path());
  EXPECT_TRUE(missing.contains("libkestrel.so"));

  shell::HeadlessDriver driver;
  const auto outcome = driver.openAndWait(script("Flyer.pub", "100\n"));
  EXPECT_FALSE(outcome.ok());
  EXPECT_TRUE(outcome.text().contains("libkestrel.so")) << outcome.text().toStdString();
  EXPECT_TRUE(driver.openStatuses().empty());
  ASSERT_FALSE(reports.isEmpty());
  EXPECT_TRUE(reports.first().contains("engineStart"));
}

TEST_F(DocumentControllerTest, HeadlessDriverWaitsForTheEndOfAnOpen) {
  shell::HeadlessDriver driver;
  const auto outcome = driver.openAndWait(
      script("Two.pub", QStringLiteral("100\n200 %1\n202\n200 %2\n202\n101\n102\n")
                            .arg(page(1, 2)).arg(page(2, 2)).toUtf8()));
  EXPECT_TRUE(outcome.ok()) << outcome.text().toStdString();
  EXPECT_EQ(driver.controller().pageCount(), 2);
  ASSERT_FALSE(driver.openStatuses().empty());
  EXPECT_EQ(driver.openStatuses().back().first, OS_DONE);

  const auto failed = driver.openAndWait(script("Bad.pub", "100\n300 4\n101\n102\n"));
  EXPECT_FALSE(failed.ok());
  EXPECT_TRUE(failed.text().contains("Bad.pub"));
  EXPECT_EQ(failed.failure(), platform::Failure::Damaged);
  EXPECT_TRUE(failed.text().contains(document::engineOpenFailure(QM_FAIL_DAMAGED).text()));
}

}  // namespace
