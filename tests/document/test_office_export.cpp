// Word and PowerPoint export over the real PDF and picture libraries and a
// test export library (fake_heron): the work folders and the intermediate
// PDF, the request the library receives, the handling of its reports, the
// target replaced, failures that leave the target as it was, clean-up, the
// command-line step and closing while an export runs.
#include "tests/support/OutsideLibraries.h"
#include "document/OfficeExport.h"
#include "engines/OfficeLibrary.h"
#include "document/DocumentController.h"
#include "engines/LibraryLoader.h"
#include "platform/ScreenDpi.h"
#include "shell/ConvertCommand.h"
#include "shell/HeadlessDriver.h"
#include "shell/OfficeCommand.h"
#include "views/TextBlockView.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>
#include <vector>

namespace {

using Kind = engines::OfficeKind;
using Report = engines::OfficeReport::Kind;

// A file that is missing or cannot be opened reads as empty, so a comparison with expected content
// fails instead of crashing.
QByteArray readAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces any earlier content. The file is flushed and closed when `file` goes out of scope, so
// callers can read it straight away. A failed ASSERT marks the test as failed but leaves only this
// helper.
void writeAll(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// Fixture with a controller, a work folder inside a temporary folder and one page of text. It
// records the signals of the PDF stage in `statuses` and those of the library stage in `reports`,
// so that tests can compare the whole order of events.
class OfficeExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    // A mode left in the environment would change what the test library does, so it is cleared
    // before a test and again after it.
    unsetenv("FAKE_HERON_MODE");
    platform::setScreenDpi(96, 96);
    ASSERT_TRUE(testsupport::reloadOutsideLibraries(
        {engines::Library::Osprey, engines::Library::Wren}));
    // The slash at the end matters: the tests build paths by appending to it, such as work +
    // "docx/".
    work = dir.path() + "/work/";
    QDir().mkpath(work);
    pages().setWorkFolder(work);
    conversion().office().setLibraryFolder(QStringLiteral(FAKE_HERON_DIR));
    // The PDF stage's signals as "begin", "page", and the library's reports
    // as their codes.
    using document::DocumentController;
    using document::OfficeStep;
    DocumentController* c = &driver.controller();
    QObject::connect(c, &DocumentController::exportStarted, c, [this] { statuses.push_back("begin"); });
    QObject::connect(c, &DocumentController::exportProgress, c, [this] { statuses.push_back("page"); });
    QObject::connect(c, &DocumentController::conversionStep, c, [this](OfficeStep step) {
      // Indexed by the number of the OfficeStep, so the order here must follow that enumeration:
      // step 2, for example, is recorded as SourceRead.
      const Report kinds[] = {Report::Started, Report::Produced, Report::SourceRead, Report::Written};
      reports.push_back(kinds[static_cast<int>(step)]);
    });
    QObject::connect(c, &DocumentController::conversionProgress, c, [this] { reports.push_back(Report::Page); });
    // The end, once the library has reported anything (its last report).
    QObject::connect(&conversion().office(), &document::OfficeExport::finished, c, [this] {
      // Completed is not a signal of its own; it is added when the export ends. An export the
      // library refused, or one that never reached it, has no reports and so stays empty.
      if (!reports.empty()) reports.push_back(Report::Completed);
    });
    addPage("First page words");
  }
  // The order matters: a running export has to end before its pages are removed and before the
  // libraries it may be using are unloaded.
  void TearDown() override {
    driver.waitForExport();
    pages().removeAllPages();
    engines::LibraryLoader::instance().unloadAll();
    unsetenv("FAKE_HERON_MODE");
  }

  document::PageList& pages() { return driver.controller().pageList(); }
  document::ConversionPipeline& conversion() { return driver.controller().conversion(); }
  QString path(const QString& name) const { return dir.path() + "/" + name; }

  void addPage(const QString& text) {
    // Inserting at the page count appends the page; the index returned is then used to reach it.
    const int index = pages().insertBlankPage(pages().count(), 816, 1056);
    std::unique_ptr<document::PageItem> item = document::newTextItem(document::Rect{100, 100, 500, 160});
    // The text is set first, since the item belongs to the page after the move and `item` is null.
    item->text()->setText(text);
    pages().page(index)->items.push_back(std::move(item));
  }

  // Runs an export of `kind` to `target` to its end.
  bool run(const QString& target, Kind kind) {
    // Cleared on entry, so that a test running several exports compares only the events of the
    // last one.
    statuses.clear();
    reports.clear();
    // An export that is turned down at once has nothing to wait for.
    if (!driver.controller().exportOffice(target, kind)) return false;
    const platform::Result result = driver.waitForExport();
    // The result handed to the waiting caller and the exporter's own state must agree, for failed
    // exports too.
    EXPECT_EQ(result.ok(), conversion().office().written());
    return result.ok();
  }

  // Declared before `driver` and so destroyed after it: the temporary folder is still there while
  // the controller shuts down.
  QTemporaryDir dir;
  QString work;
  shell::HeadlessDriver driver;
  std::vector<std::string> statuses;
  std::vector<Report> reports;
};

// What the PDF stage signals for one exported page: one start and one page.
const std::vector<std::string> kOnePage = {"begin", "page"};

TEST_F(OfficeExportTest, ReplacesTheTargetWithTheProducedDocumentAndCleansUp) {
  struct Case {
    Kind kind;
    const char* target;
    const char* folder;
  };
  // The first name has two dots on purpose. The intermediate PDF takes everything before the last
  // one, so report.v2.docx must give report.v2.pdf and not report.pdf.
  const Case cases[] = {{Kind::Word, "report.v2.docx", "docx/"}, {Kind::PowerPoint, "slides.pptx", "pptx/"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    const QString target = path(c.target);
    // There must be an old file, or the run would show only that a target can be created.
    writeAll(target, "an older file");
    ASSERT_TRUE(run(target, c.kind)) << conversion().office().error().toStdString();

    // The library saw the intermediate PDF, named after the target, in the
    // kind's folder, and the request as filled.
    const QString folder = work + c.folder;
    const QString pdf = folder + QFileInfo(target).completeBaseName() + ".pdf";
    // The test library writes the request it received as its document, so the content of the
    // target shows what it was asked to do.
    const QString seen = QString::fromUtf8(readAll(target));
    const QStringList expected = {"count=1", QString("kind=%1").arg(static_cast<int>(c.kind)),
                                  "source=" + pdf, "output=" + folder, "temp=" + work + "Temp/", "pdf=exists"};
    EXPECT_EQ(seen.split('\n', Qt::SkipEmptyParts), expected);

    EXPECT_EQ(statuses, kOnePage);
    // Written comes before Produced, and Completed is last because the fixture adds it when the
    // export has finished.
    EXPECT_EQ(reports, (std::vector<Report>{Report::Started, Report::SourceRead, Report::Page, Report::Written,
                                            Report::Produced, Report::Completed}));

    // Clean-up: the produced document moved, the PDF and the folders gone.
    EXPECT_FALSE(QFileInfo::exists(pdf));
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_FALSE(QFileInfo::exists(work + "Temp"));
    // The path is still known after the export, but the file has moved to the target and must not
    // remain as a second copy.
    EXPECT_FALSE(QFileInfo::exists(conversion().office().producedPath()));
  }
}

TEST_F(OfficeExportTest, ATemporaryFolderTheLibraryLeftFilesInIsKept) {
  setenv("FAKE_HERON_MODE", "temp", 1);
  ASSERT_TRUE(run(path("kept.docx"), Kind::Word));
  // The file the library left keeps the Temp folder from being removed, while the docx folder is
  // cleaned up as usual.
  EXPECT_TRUE(QFileInfo::exists(work + "Temp/left.tmp"));
  EXPECT_FALSE(QFileInfo::exists(work + "docx"));
}

// Three ways to fail once the PDF exists: the library runs to its end without a document, it
// refuses the request, or it cannot be loaded. The error has to name the reason and the user's
// file must be unchanged.
TEST_F(OfficeExportTest, FailuresLeaveTheTargetAsItWasAndAreReported) {
  struct Case {
    const char* mode;      // FAKE_HERON_MODE
    bool libraryPresent;
    const char* reason;    // part of the error
    std::vector<Report> reports;
  };
  const Case cases[] = {
      {"nothing", true, "did not produce a Word document",
       {Report::Started, Report::SourceRead, Report::Page, Report::Completed}},
      {"refuse", true, "refused", {}},
      {"", false, "libheron.so could not be loaded", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    setenv("FAKE_HERON_MODE", c.mode, 1);
    // Run for each case so that a library loaded for an earlier one is not used again; the last
    // case depends on its being looked for anew.
    testsupport::reloadOutsideLibraries();
    conversion().office().setLibraryFolder(c.libraryPresent ? QStringLiteral(FAKE_HERON_DIR)
                                                            : path("no-library"));
    const QString target = path("kept.docx");
    writeAll(target, "the user's document");

    EXPECT_FALSE(run(target, Kind::Word));  // returns: no export waits for a report that never comes
    EXPECT_EQ(conversion().office().stage(), document::OfficeExport::Stage::Finished);
    EXPECT_TRUE(conversion().office().error().contains(c.reason))
        << conversion().office().error().toStdString();
    EXPECT_EQ(readAll(target), "the user's document");
    EXPECT_EQ(reports, c.reports);
    // Without a produced document the work folder is left for closing.
    EXPECT_TRUE(QFileInfo::exists(work + "docx/kept.pdf"));
  }
}

TEST_F(OfficeExportTest, ATargetThatCannotBeReplacedIsReported) {
  const QString target = path("folder.docx");
  // A folder with the target's name lets the export run through and fail only in the last step,
  // when the document is moved into place.
  ASSERT_TRUE(QDir().mkpath(target));
  EXPECT_FALSE(run(target, Kind::Word));
  EXPECT_TRUE(conversion().office().error().contains("a folder is in the way"))
      << conversion().office().error().toStdString();
  EXPECT_TRUE(QFileInfo(target).isDir());
  // The produced document stays in the work folder for closing to remove.
  EXPECT_TRUE(QFileInfo::exists(conversion().office().producedPath()));
}

TEST_F(OfficeExportTest, AFailedPdfStageEndsTheExportWithoutARequest) {
  struct Case {
    int nameLength;
    const char* reason;
  };
  const Case cases[] = {
      {300, "could not be written"},  // longer than a file name may be
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    const QString target = path(QString(c.nameLength, 'n') + ".docx");
    EXPECT_FALSE(run(target, Kind::Word));
    // No request was made, so there is no path of a produced document either.
    EXPECT_EQ(conversion().office().producedPath(), QString());
    EXPECT_TRUE(reports.empty());  // the library never ran
    EXPECT_TRUE(conversion().office().error().contains(c.reason))
        << conversion().office().error().toStdString();
  }
}

TEST_F(OfficeExportTest, OneExportAtATimeAndOnlyInsideAWorkFolder) {
  document::DocumentController& controller = driver.controller();
  // With no work folder there is no place for the PDF, so the export must be refused at once and
  // must not count as running.
  pages().setWorkFolder(QString());
  EXPECT_FALSE(controller.exportOffice(path("x.docx"), Kind::Word));
  EXPECT_FALSE(controller.exporting());
  pages().setWorkFolder(work);
  ASSERT_TRUE(controller.exportOffice(path("a.docx"), Kind::Word));
  // Refused while the first export is still running, whatever the kind: the other office format,
  // PDF and page images share the one slot.
  EXPECT_FALSE(controller.exportOffice(path("b.pptx"), Kind::PowerPoint));
  EXPECT_FALSE(controller.exportPdf(path("c.pdf")));
  EXPECT_FALSE(controller.exportPageImages(path("d.png"), 0, 1, document::PageImageMode::Images));
  // The refused calls must not have disturbed the export in progress, which still ends well and
  // writes its own target.
  EXPECT_TRUE(driver.waitForExport().ok());
  EXPECT_TRUE(QFileInfo::exists(path("a.docx")));
  EXPECT_FALSE(QFileInfo::exists(path("b.pptx")));
  EXPECT_FALSE(QFileInfo::exists(path("c.pdf")));
}

// Closes the document in the middle of an export. The controller must signal the end once, as a
// failure, before closeDocument returns, and the target must keep its content.
TEST_F(OfficeExportTest, ClosingTheDocumentEndsARunningExportAndLeavesTheTargetAlone) {
  // At each stage: the PDF stage, and the export library's.
  for (const bool libraryRunning : {false, true}) {
    SCOPED_TRACE(libraryRunning);
    // The first pass ends with the document closed and its pages gone, so the second has to set
    // the work folder again and add a page of its own.
    if (pages().count() == 0) {
      pages().setWorkFolder(work);
      addPage("Again");
    }
    const QString target = path("closing.pptx");
    writeAll(target, "the user's slides");
    // Made anew in each pass, so the count starts from zero.
    QSignalSpy finished(&driver.controller(), &document::DocumentController::exportFinished);
    ASSERT_TRUE(driver.controller().exportOffice(target, Kind::PowerPoint));
    // In the first pass no events are processed between the start and the close, which catches the
    // export in its PDF stage.
    if (libraryRunning) {
      setenv("FAKE_HERON_MODE", "slow", 1);
      QSignalSpy page(&driver.controller(), &document::DocumentController::conversionProgress);
      // Progress from the library proves that the second stage has begun; the slow mode keeps it
      // running long enough to be closed in the middle.
      ASSERT_TRUE(page.wait(20000));
    }
    driver.controller().closeDocument();
    EXPECT_FALSE(driver.controller().exporting());
    // Counted without running the event loop after the close, so the signal must be sent during
    // closeDocument itself.
    ASSERT_EQ(finished.count(), 1);
    EXPECT_FALSE(finished.at(0).at(0).value<platform::Result>().ok());
    EXPECT_EQ(conversion().office().stage(), document::OfficeExport::Stage::Finished);
    EXPECT_EQ(pages().count(), 0);
    // Nothing the ended export still had queued arrives later.
    QTest::qWait(300);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(readAll(target), "the user's slides");
  }
}

// Calls the command-line step directly. Its result serves as an exit code: 0 when the output was
// written and 1 when it was not.
TEST_F(OfficeExportTest, TheCommandLineStepAnswersWhetherOutWasWritten) {
  addPage("Second page words");
  shell::ConvertRequest request;
  request.output = path("cli.docx");
  // Pages count from 1 here, so 2 to 2 means just the second of the two pages; the single "page"
  // in `statuses` confirms that the first was left out.
  request.firstPage = 2;
  request.lastPage = 2;
  EXPECT_EQ(shell::writeOffice(driver, request), 0);
  EXPECT_TRUE(QFileInfo::exists(request.output));
  EXPECT_EQ(statuses, kOnePage);

  // Reloaded and pointed at a folder without the library, so that the one used for the first
  // export cannot serve again.
  testsupport::reloadOutsideLibraries();
  conversion().office().setLibraryFolder(path("no-library"));
  request.output = path("cli.pptx");
  EXPECT_EQ(shell::writeOffice(driver, request), 1);
  EXPECT_FALSE(QFileInfo::exists(request.output));
  request.output = path("nowhere/cli.docx");
  EXPECT_EQ(shell::writeOffice(driver, request), 1);

  // The target is chosen by the extension without regard to case, so B.PPTX has to be recognised
  // too.
  for (const char* name : {"a.docx", "B.PPTX", "c.pptx"})
    EXPECT_NE(shell::convertTargetFor(name), nullptr) << name;
}

// ---- replacing the target ----------------------------------------------

class ReplaceFile : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  QString path(const QString& name) const { return dir.path() + "/" + name; }
};

TEST_F(ReplaceFile, MovesOverAnExistingTarget) {
  writeAll(path("produced"), "new");
  writeAll(path("target"), "old");
  const platform::Result moved = document::replaceFile(path("produced"), path("target"));
  ASSERT_TRUE(moved.ok()) << moved.text().toStdString();
  EXPECT_EQ(readAll(path("target")), "new");
  // The source must be gone: the file is moved, not copied.
  EXPECT_FALSE(QFileInfo::exists(path("produced")));
}

TEST_F(ReplaceFile, AFailedMoveLeavesTheTargetAsItWas) {
  writeAll(path("target"), "old");
  QDir().mkpath(path("folder"));
  writeAll(path("produced"), "new");
  struct Case {
    QString source, target;
  };
  // The last two cases use the same source, so a failed move must also leave the produced file
  // where it was.
  const Case cases[] = {
      {path("missing"), path("target")},        // nothing was produced
      {path("produced"), path("folder")},       // a folder is in the way
      {path("produced"), path("no/such/dir")},  // the target's folder is missing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target.toStdString());
    const platform::Result moved = document::replaceFile(c.source, c.target);
    EXPECT_FALSE(moved.ok());
    EXPECT_FALSE(moved.text().isEmpty());
  }
  // Checked after all the cases, so any one of them that damaged a file would show here.
  EXPECT_EQ(readAll(path("target")), "old");
  EXPECT_EQ(readAll(path("produced")), "new");
  EXPECT_TRUE(QFileInfo(path("folder")).isDir());
}

TEST_F(ReplaceFile, CopiesAcrossFileSystems) {
  // /dev/shm is a memory file system on Linux: a rename from there fails.
  QTemporaryDir other(QStringLiteral("/dev/shm/quillmark-XXXXXX"));
  struct stat a, b;
  // Equal device numbers mean that both folders are on one file system, where a plain rename would
  // work and the copying would go untested.
  if (!other.isValid() || stat("/dev/shm", &a) != 0 ||
      stat(QFile::encodeName(dir.path()).constData(), &b) != 0 || a.st_dev == b.st_dev)
    GTEST_SKIP() << "no second file system to move across";
  const QString produced = other.path() + "/produced";
  writeAll(produced, "across");
  writeAll(path("target"), "old");
  const platform::Result moved = document::replaceFile(produced, path("target"));
  ASSERT_TRUE(moved.ok()) << moved.text().toStdString();
  // The rename cannot work here, so the content must have been copied over the old target, and the
  // source removed afterwards as in an ordinary move.
  EXPECT_EQ(readAll(path("target")), "across");
  EXPECT_FALSE(QFileInfo::exists(produced));
}

}  // namespace
