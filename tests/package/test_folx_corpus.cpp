// Whole saves and opens through the controller and the real libraries:
// every corpus file the engine reads survives .pub -> .folx -> open, the
// command line writes and reads packages, and damaged packages open without
// harm.
#include "tests/support/OutsideLibraries.h"
#include "PackageTestFiles.h"
#include "tests/support/Corpus.h"
#include "ObjectsBytes.h"

#include "package/ZipArchive.h"

#include "document/DocumentController.h"
#include "engines/LibraryLoader.h"
#include "engines/PictureFiles.h"
#include "platform/ScreenDpi.h"
#include "shell/HeadlessDriver.h"
#include "views/PictureView.h"
#include "views/TextBlockView.h"

#include <minizip/unzip.h>
#include <minizip/zip.h>
#include <zlib.h>

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace {

using package_test::Entry;
using package_test::archiveEntries;
using package_test::writeFile;

// QUILLMARK_CORPUS comes from the build and must be a string literal, since QStringLiteral makes
// its data at compile time. The folder may be absent on a machine, so a test that reads it calls
// requireCorpus() first.
const QString kCorpus = QStringLiteral(QUILLMARK_CORPUS);

using testsupport::corpusFiles;

// A text block's content as runs of text with their formats.
QString formattedRuns(const document::PageItem& item) {
  // Flattens the formatting into one string, so that a single EXPECT_EQ compares it and a failure
  // prints both sides. A left-aligned block with "Hello" in bold 12-point black Arial gives [align
  // 1]{Hello|Arial|12|B--|#000000}.
  QString out;
  const QTextDocument* doc = item.text()->document();
  for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
    // Written once per block, even when the block holds no fragment, so an empty paragraph gained
    // or lost still changes the result.
    out += QStringLiteral("[align %1]").arg(int(b.blockFormat().alignment()));
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      const QTextCharFormat f = fragment.charFormat();
      // Any weight from bold upwards becomes B, so a step from bold to a heavier weight does not
      // show up as a difference.
      out += QStringLiteral("{%1|%2|%3|%4%5%6|%7}")
                 .arg(fragment.text(), f.fontFamilies().toStringList().join(QLatin1Char(',')))
                 .arg(f.fontPointSize())
                 .arg(f.fontWeight() >= QFont::Bold ? "B" : "-", f.fontItalic() ? "I" : "-",
                      f.fontUnderline() ? "U" : "-")
                 .arg(f.foreground().color().name());
    }
  }
  return out;
}

// A copy of what one item shows, taken by value so it can still be compared after closeDocument().
// Fields that don't fit the kind keep their defaults: a text block has an invalid picture size, a
// picture has empty text and runs, and these compare equal on both sides.
struct ViewInfo {
  document::PageItem::Kind kind = document::PageItem::Kind::TextBlock;
  views::Rect frame;  // page pixels
  int rotation = 0;
  QString text;
  QString runs;
  // Measured from the picture's file, not from its frame, so a picture resampled while being saved
  // is noticed even when its frame stays the same.
  QSize picture;
};

// One page's snapshot. The views keep the order of the page's items, which the tests rely on when
// they pair view v before with view v after.
struct PageInfo {
  QSize size;
  QImage picture;
  std::vector<ViewInfo> views;
};

// Takes a snapshot of the open document. It reads the live page list, so it has to run before
// closeDocument(). Pages and items come out in list order, so comparing two snapshots by index
// also checks that the order was kept.
std::vector<PageInfo> pagesOf(const document::DocumentController& controller) {
  std::vector<PageInfo> pages;
  for (int i = 0; i < controller.pageList().count(); ++i) {
    const document::PageRecord* record = controller.pageList().page(i);
    PageInfo page{{record->pageWidth, record->pageHeight}, record->pagePicture(), {}};
    for (const auto& item : record->items) {
      ViewInfo info;
      info.kind = item->kind();
      info.frame = item->frame();
      info.rotation = item->rotation;
      // Whatever is not a text block is taken to have a picture file behind it.
      if (item->isTextBlock()) {
        info.text = item->text()->text();
        info.runs = formattedRuns(*item);
      } else {
        info.picture = engines::pictureFileSize(item->picturePath());
      }
      page.views.push_back(info);
    }
    pages.push_back(std::move(page));
  }
  return pages;
}

// The mean difference of two pictures of one size, per channel, 0 to 255.
double meanDifference(const QImage& a, const QImage& b) {
  // Both pictures are brought to RGB32 so their pixels compare channel by channel, without alpha.
  // The loops run over the size of a, so callers assert equal sizes first. If red differs by 12
  // everywhere and the other channels agree, the result is 12 / 3 = 4.0. An empty picture gives 0
  // / 0, a NaN, which fails any EXPECT_LT.
  const QImage x = a.convertToFormat(QImage::Format_RGB32);
  const QImage y = b.convertToFormat(QImage::Format_RGB32);
  double sum = 0;
  for (int row = 0; row < x.height(); ++row)
    for (int col = 0; col < x.width(); ++col) {
      const QRgb p = x.pixel(col, row);
      const QRgb q = y.pixel(col, row);
      sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
    }
  return sum / (3.0 * x.width() * x.height());
}


// Has the system's unzip inflate the entries and check their checksums without writing files.
// Returns -1 and leaves output untouched when unzip is not installed, so callers must treat a
// negative value as "not checked"; otherwise it returns unzip's exit code, where 0 means the
// archive passed.
int unzipTest(const QString& archive, QString* output) {
  const QString unzip = QStandardPaths::findExecutable(QStringLiteral("unzip"));
  if (unzip.isEmpty()) return -1;
  QProcess test;
  test.start(unzip, {QStringLiteral("-t"), archive});
  test.waitForFinished(60000);
  *output = QString::fromLocal8Bit(test.readAll());
  return test.exitCode();
}


// Gives each test its own APPDATA and output folder, a fixed screen resolution and freshly loaded
// libraries. The tests make their HeadlessDriver in the test body, so it starts after SetUp() and
// is gone before TearDown() unloads the libraries.
class FolxOpenSave : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp() keeps the test body from running, so no test goes on without its
    // temporary folders.
    ASSERT_TRUE(appData.isValid());
    ASSERT_TRUE(outDir.isValid());
    // Set before any driver exists. The tests of damaged packages later search this folder and its
    // parent for stray files.
    qputenv("APPDATA", appData.path().toUtf8());
    // Page sizes in pixels depend on the screen's resolution, so it is pinned. The widths expected
    // below count on it: a 120-pixel picture at 72 dpi becomes 120 * 96 / 72 = 160.
    platform::setScreenDpi(96, 96);
    // Loaded again for each test, because TearDown() unloads the libraries after the one before.
    ASSERT_TRUE(testsupport::reloadOutsideLibraries(
        {engines::Library::Wren, engines::Library::Finch}));
  }
  void TearDown() override { engines::LibraryLoader::instance().unloadAll(); }

  // GTEST_SKIP returns from this helper alone, not from the test that called it, so each caller
  // follows it with its own IsSkipped() check. The Kestrel library is asserted here and not in
  // SetUp(), so tests that build their own packages do without it.
  void requireCorpus() {
    if (!QFileInfo(kCorpus).isDir()) GTEST_SKIP() << "the Publisher corpus is not at " << kCorpus.toStdString();
    ASSERT_TRUE(engines::LibraryLoader::instance().isLoaded(engines::Library::Kestrel));
  }

  // A path inside outDir, whose content QTemporaryDir removes together with the fixture.
  QString out(const QString& name) const { return outDir.path() + QLatin1Char('/') + name; }

  // Every file below the test's folders and the system's temporary folder
  // that was not there before: nothing may appear outside the work folder.
  QTemporaryDir appData;
  QTemporaryDir outDir;
};

// For each readable file: snapshot, save, close, check the archive's layout, reopen the package,
// snapshot again and compare the two.
TEST_F(FolxOpenSave, EveryCorpusFileSurvivesSavingAndOpeningItsPackage) {
  requireCorpus();
  if (IsSkipped()) return;
  // One driver serves the whole corpus, so each way through the loop has to end with
  // closeDocument(), also after an open that failed.
  shell::HeadlessDriver driver(false, shell::HeadlessDriver::OpenStage::Pages);
  document::DocumentController& controller = driver.controller();
  int roundTrips = 0;
  for (const QString& file : corpusFiles()) {
    SCOPED_TRACE(file.toStdString());
    if (!driver.openAndWait(file).ok()) {
      controller.closeDocument();
      continue;  // a file the engine does not read
    }
    const std::vector<PageInfo> before = pagesOf(controller);
    const QString package = out(QFileInfo(file).completeBaseName() + QStringLiteral(".folx"));
    const auto saved = controller.saveDocument(package);
    ASSERT_TRUE(saved.ok()) << saved.text().toStdString();
    controller.closeDocument();

    // The archive: four entries per page, named with backslashes, deflated,
    // UTF-8 flagged, and whole by unzip's own test.
    const auto entries = archiveEntries(package);
    // Asserted rather than expected, because the loop below derives page and file from an entry's
    // position alone.
    ASSERT_EQ(entries.size(), before.size() * 4);
    const std::string top = QFileInfo(file).completeBaseName().toStdString();
    for (size_t k = 0; k < entries.size(); ++k) {
      static const char* const files[] = {"thumbnail.png", "background.pdf", "background.jpg", "objects.dat"};
      // Entries lie in groups of four in the order of files. Entry 6, counted from 0, must be
      // background.jpg of Page 2, since 6 / 4 + 1 = 2 and 6 % 4 = 2.
      EXPECT_EQ(entries[k].name, top + "\\Page " + std::to_string(k / 4 + 1) + "\\" + files[k % 4]);
      // In a zip entry, flag bit 11 marks the name as UTF-8, and method 8 is deflate.
      EXPECT_TRUE(entries[k].flag & (1u << 11));
      EXPECT_EQ(entries[k].method, 8u);
    }
    QString unzipOutput;
    const int unzipStatus = unzipTest(package, &unzipOutput);
    // A status of -1 means there is no unzip on this machine, and the check is passed over.
    if (unzipStatus >= 0) EXPECT_EQ(unzipStatus, 0) << unzipOutput.toStdString();

    const auto reopened = driver.openAndWait(package);
    ASSERT_TRUE(reopened.ok()) << reopened.text().toStdString();
    const std::vector<PageInfo> after = pagesOf(controller);
    ASSERT_EQ(after.size(), before.size());
    for (size_t p = 0; p < before.size(); ++p) {
      SCOPED_TRACE("page " + std::to_string(p + 1));
      EXPECT_EQ(after[p].size, before[p].size);
      // meanDifference() needs equal sizes, so a mismatch has to stop the test here.
      ASSERT_EQ(after[p].picture.size(), before[p].picture.size());
      // The package carries the page picture as a JPEG, which is lossy, so a small mean difference
      // is allowed. Frames, rotations and texts below must match exactly.
      EXPECT_LT(meanDifference(after[p].picture, before[p].picture), 4.0);
      ASSERT_EQ(after[p].views.size(), before[p].views.size());
      for (size_t v = 0; v < before[p].views.size(); ++v) {
        SCOPED_TRACE("view " + std::to_string(v));
        const ViewInfo& a = after[p].views[v];
        const ViewInfo& b = before[p].views[v];
        EXPECT_EQ(a.kind, b.kind);
        EXPECT_EQ(a.rotation, b.rotation);
        EXPECT_EQ(a.frame, b.frame);
        EXPECT_EQ(a.text, b.text);
        EXPECT_EQ(a.runs, b.runs);
        if (b.kind == document::PageItem::Kind::Picture) {
          EXPECT_TRUE(a.picture.isValid());
          EXPECT_EQ(a.picture, b.picture);  // the picture's own pixels, whatever its frame
        }
      }
    }
    controller.closeDocument();
    ++roundTrips;
  }
  // Files that fail to open are passed over silently, so without this floor a run in which hardly
  // anything opened would still pass.
  EXPECT_GE(roundTrips, 15);
}

// Saved and reopened ten times, a document comes back each time as it came
// back the first time: frames, rotations, texts with their formats, and the
// pixels of every picture.
TEST_F(FolxOpenSave, TenSavesAndReopensChangeNothing) {
  requireCorpus();
  if (IsSkipped()) return;
  shell::HeadlessDriver driver(false, shell::HeadlessDriver::OpenStage::Pages);
  document::DocumentController& controller = driver.controller();
  // Gathers the pictures of all pages into one list in page and item order. The common ARGB32
  // format keeps alpha and stops a mere difference of pixel format from deciding the comparison.
  const auto picturesOf = [&] {
    std::vector<QImage> pictures;
    for (int i = 0; i < controller.pageList().count(); ++i)
      for (const auto& item : controller.pageList().page(i)->items)
        if (item->isPicture())
          pictures.push_back(engines::readPictureFile(item->picturePath()).convertToFormat(QImage::Format_ARGB32));
    return pictures;
  };
  int checked = 0;
  for (const QString& file : corpusFiles()) {
    SCOPED_TRACE(file.toStdString());
    if (!driver.openAndWait(file).ok()) {
      controller.closeDocument();
      continue;
    }
    // The reference is the state after the first save and reopen, not the source document. What
    // the first conversion changes is left to the test above; this one looks for drift after it.
    std::vector<PageInfo> first;
    std::vector<QImage> firstPictures;
    // Eleven saves in all: cycle 0 sets the reference, and cycles 1 to 10 are compared with it.
    for (int cycle = 0; cycle <= 10; ++cycle) {
      SCOPED_TRACE("save " + std::to_string(cycle + 1));
      const QString package = out(QStringLiteral("cycle-%1.folx").arg(cycle));
      // From cycle 1 on, the open document is the previous cycle's package, so a small error in
      // saving or reading would add up from one cycle to the next.
      const auto saved = controller.saveDocument(package);
      ASSERT_TRUE(saved.ok()) << saved.text().toStdString();
      controller.closeDocument();
      const auto reopened = driver.openAndWait(package);
      ASSERT_TRUE(reopened.ok()) << reopened.text().toStdString();
      // The older package goes once the newer one is open, which keeps the disk use small. At
      // cycle 0 the name is cycle--1.folx, which was not written, and remove() merely returns
      // false.
      QFile::remove(out(QStringLiteral("cycle-%1.folx").arg(cycle - 1)));
      std::vector<PageInfo> pages = pagesOf(controller);
      std::vector<QImage> pictures = picturesOf();
      if (cycle == 0) {
        first = std::move(pages);
        firstPictures = std::move(pictures);
        continue;
      }
      ASSERT_EQ(pages.size(), first.size());
      for (size_t p = 0; p < pages.size(); ++p) {
        ASSERT_EQ(pages[p].views.size(), first[p].views.size()) << "page " << p + 1;
        for (size_t v = 0; v < pages[p].views.size(); ++v) {
          const ViewInfo& a = pages[p].views[v];
          const ViewInfo& b = first[p].views[v];
          EXPECT_EQ(a.frame, b.frame) << "page " << p + 1 << " view " << v;
          EXPECT_EQ(a.rotation, b.rotation);
          EXPECT_EQ(a.text, b.text);
          EXPECT_EQ(a.runs, b.runs);
          EXPECT_EQ(a.picture, b.picture);
        }
      }
      ASSERT_EQ(pictures.size(), firstPictures.size());
      // Exact equality, unlike the tolerance for page pictures: an item's own picture may not lose
      // anything by being saved again.
      for (size_t k = 0; k < pictures.size(); ++k) EXPECT_TRUE(pictures[k] == firstPictures[k]) << "picture " << k;
    }
    controller.closeDocument();
    ++checked;
  }
  EXPECT_GE(checked, 15);
}

// Inserted pages have no counterpart in the source file, so this checks that a save takes them
// from the page list, with their objects and their blank background.
TEST_F(FolxOpenSave, PagesTheUserInsertedAreSavedWithTheirObjects) {
  requireCorpus();
  if (IsSkipped()) return;
  shell::HeadlessDriver driver(false, shell::HeadlessDriver::OpenStage::Pages);
  document::DocumentController& controller = driver.controller();
  ASSERT_TRUE(driver.openAndWait(kCorpus + QStringLiteral("/3.0/testv3.PUB")).ok());
  const std::vector<PageInfo> before = pagesOf(controller);
  ASSERT_EQ(before.size(), 1u);

  // Two blank pages after the first; deleting one removes the white picture
  // the blank pages were made from, which the save must not depend on.
  ASSERT_EQ(controller.insertPage(), 1);
  // addTextItem() is given no page, so the test relies on insertPage() having made the new page
  // current. The single view found on after[1] at the end confirms it.
  document::PageItem* block = controller.addTextItem(290, 290);
  ASSERT_NE(block, nullptr);
  block->text()->setText(QStringLiteral("Written on an inserted page"));
  ASSERT_EQ(controller.insertPage(), 2);
  // Also given no page: it has to remove the blank page just added at index 2, leaving the one
  // with the text at index 1. That makes 1 + 2 - 1 = 2 pages.
  controller.deletePage();
  ASSERT_EQ(controller.pageList().count(), 2);

  const QString package = out(QStringLiteral("inserted.folx"));
  const auto saved = controller.saveDocument(package);
  ASSERT_TRUE(saved.ok()) << saved.text().toStdString();
  controller.closeDocument();

  ASSERT_TRUE(driver.openAndWait(package).ok());
  const std::vector<PageInfo> after = pagesOf(controller);
  ASSERT_EQ(after.size(), 2u);
  // An inserted page takes the size of the document's existing page, and its size has to survive
  // the package as well.
  EXPECT_EQ(after[1].size, before[0].size);
  ASSERT_EQ(after[1].picture.size(), before[0].picture.size());
  QImage whitePage(after[1].picture.size(), QImage::Format_RGB32);
  whitePage.fill(Qt::white);
  // The framed picture: white inside, the frame's colour around it.
  const QRect inner = after[1].picture.rect().adjusted(20, 20, -20, -20);
  // Leaving out 20 pixels on each side makes a 600 by 800 picture count as 560 by 760. The limit
  // is tighter than the 4.0 for corpus pages because the area should be plain white.
  EXPECT_LT(meanDifference(after[1].picture.copy(inner), whitePage.copy(inner)), 1.0);
  ASSERT_EQ(after[1].views.size(), 1u);
  EXPECT_EQ(after[1].views[0].kind, document::PageItem::Kind::TextBlock);
  EXPECT_EQ(after[1].views[0].text, QStringLiteral("Written on an inserted page"));
  controller.closeDocument();
}

// Drives the built program as a separate process, so argument handling and exit codes are covered
// too, not just the controller.
TEST_F(FolxOpenSave, TheCommandLineWritesAPackageAndReadsIt) {
  requireCorpus();
  if (IsSkipped()) return;
  const QString quillmark = QStringLiteral(QUILLMARK_BIN_DIR "/quillmark");
  const QString source = kCorpus + QStringLiteral("/8.5/pub98t1.pub");
  const QString package = out(QStringLiteral("pub98t1.folx"));
  // Runs the program to its end and returns its exit code. A null output is for calls where the
  // exit code is enough.
  const auto run = [&](const QStringList& arguments, QByteArray* output) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the program start on a machine without a display, and APPDATA
    // keeps its files in this test's folder.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("APPDATA"), appData.path());
    process.setProcessEnvironment(env);
    process.start(quillmark, arguments);
    process.waitForFinished(180000);
    if (output) *output = process.readAllStandardOutput();
    return process.exitCode();
  };
  ASSERT_EQ(run({QStringLiteral("--convert"), source, QStringLiteral("--to"), package}, nullptr), 0);
  ASSERT_TRUE(QFileInfo(package).isFile());
  // --info reads the package as it reads the document it came from.
  QByteArray sourceInfo;
  QByteArray packageInfo;
  ASSERT_EQ(run({QStringLiteral("--info"), source}, &sourceInfo), 0);
  ASSERT_EQ(run({QStringLiteral("--info"), package}, &packageInfo), 0);
  const QJsonObject before = QJsonDocument::fromJson(sourceInfo).object();
  const QJsonObject after = QJsonDocument::fromJson(packageInfo).object();
  EXPECT_EQ(after.value(QStringLiteral("pageCount")).toInt(), 2);  // no blank master page
  const QJsonArray beforePages = before.value(QStringLiteral("pages")).toArray();
  const QJsonArray afterPages = after.value(QStringLiteral("pages")).toArray();
  ASSERT_EQ(afterPages.size(), beforePages.size());
  // Counts the compared views, since two documents without views would pass the loops without a
  // single comparison.
  int viewCount = 0;
  for (qsizetype p = 0; p < beforePages.size(); ++p) {
    const QJsonArray a = afterPages.at(p).toObject().value(QStringLiteral("views")).toArray();
    const QJsonArray b = beforePages.at(p).toObject().value(QStringLiteral("views")).toArray();
    ASSERT_EQ(a.size(), b.size()) << "page " << p + 1;
    for (qsizetype v = 0; v < a.size(); ++v) {
      EXPECT_EQ(a.at(v).toObject().value(QStringLiteral("kind")), b.at(v).toObject().value(QStringLiteral("kind")));
      EXPECT_EQ(a.at(v).toObject().value(QStringLiteral("text")), b.at(v).toObject().value(QStringLiteral("text")));
    }
    viewCount += static_cast<int>(a.size());
  }
  EXPECT_GT(viewCount, 0);
  // A package into a package; a range does not apply.
  EXPECT_EQ(run({QStringLiteral("--convert"), package, QStringLiteral("--to"), out(QStringLiteral("again.folx"))}, nullptr), 0);
  // Two pages of four entries each, so converting a package again neither drops nor doubles a
  // file.
  EXPECT_EQ(archiveEntries(out(QStringLiteral("again.folx"))).size(), 8u);  // four per page
  // A page range with a package as target must fail with a nonzero exit code and leave no file
  // under the target name.
  EXPECT_NE(run({QStringLiteral("--convert"), source, QStringLiteral("--to"), out(QStringLiteral("part.folx")),
                 QStringLiteral("--pages"), QStringLiteral("1-2")}, nullptr), 0);
  EXPECT_FALSE(QFileInfo::exists(out(QStringLiteral("part.folx"))));
}

// Packages made here from small files: a page picture, a thumbnail, a PDF
// that is only read as a file, and objects.dat as each case gives it.
class DamagedPackages : public FolxOpenSave {
 protected:
  // The base SetUp() runs first, since it prepares the folders and libraries this fixture also
  // uses. The two small pictures are encoded once per test and shared by the packages it builds.
  void SetUp() override {
    FolxOpenSave::SetUp();
    // 120 pixels wide on purpose: the width a case expects tells whether the picture was taken at
    // 96 dpi (120) or scaled up from 72 dpi (160).
    QImage page(120, 90, QImage::Format_RGB32);
    page.fill(Qt::white);
    QBuffer buffer(&jpeg);
    page.save(&buffer, "JPG");
    QBuffer thumb(&png);
    page.scaled(72, 96).save(&thumb, "PNG");
  }

  // Lists the entries of a package, three per page or four when objects is given. Cases that pick
  // an entry by its index depend on this order: without objects, page 2 starts at index 3 and its
  // background.jpg is at 5.
  std::vector<std::pair<QString, QByteArray>> pages(int count, const QByteArray& objects = {}) {
    std::vector<std::pair<QString, QByteArray>> entries;
    for (int n = 1; n <= count; ++n) {
      const QString folder = QStringLiteral("doc\\Page %1\\").arg(n);
      entries.push_back({folder + QStringLiteral("thumbnail.png"), png});
      entries.push_back({folder + QStringLiteral("background.pdf"), "%PDF-1.4"});
      entries.push_back({folder + QStringLiteral("background.jpg"), jpeg});
      if (!objects.isEmpty()) entries.push_back({folder + QStringLiteral("objects.dat"), objects});
    }
    return entries;
  }

  // Writes the entries to a package below outDir and returns its path. Entry names go into the
  // archive unchanged, which lets a case use names a normal save would not produce.
  QString packageOf(const std::vector<std::pair<QString, QByteArray>>& entries,
                    const QString& name = QStringLiteral("doc.folx")) {
    const QString file = out(name);
    package::ZipWriter writer;
    EXPECT_TRUE(writer.open(file));
    int n = 0;
    for (const auto& [name, content] : entries) {
      // The source files are numbered and not named after their entries, so an entry name with
      // ".." in it is not used as a path on disk while the package is being made.
      const QString source = out(QStringLiteral("src/%1").arg(++n));
      writeFile(source, content);
      EXPECT_TRUE(writer.addFile(name, source));
    }
    EXPECT_TRUE(writer.close());
    return file;
  }

  QByteArray jpeg;
  QByteArray png;
};

TEST_F(DamagedPackages, OpenWithoutHarmAndTellTheWindowTheyEnded) {
  const QByteArray text = package_test::ObjectsBytes()
                             .header(2, "Win")  // one record of two: the second is missing
                             .text(10, 10, 100, 30, "{\\rtf1 Hello}")
                             .bytes();
  // Takes the list by value, so the caller's entries stay as they were.
  const auto cut = [](std::vector<std::pair<QString, QByteArray>> entries, size_t index) {
    entries.erase(entries.begin() + static_cast<long>(index));
    return entries;
  };
  // What one package should come to. Zero pages means the open is refused, and then views and
  // width are not looked at.
  struct Case {
    const char* what;
    std::vector<std::pair<QString, QByteArray>> entries;
    int pages;
    int views;  // on page 1
    int width;  // a package not made on Windows has 72-dpi pictures, scaled to 96 dpi
    bool truncate = false;
  };
  std::vector<Case> cases;
  cases.push_back({"a sound package with one text block per page", pages(2, text), 2, 1, 120});
  // Index 5 is the background.jpg of page 2. One page without its picture refuses the whole
  // package, including the sound page 1.
  cases.push_back({"page 2 lacks background.jpg", cut(pages(2), 5), 0, 0, 0});
  cases.push_back({"a zip-slip entry", [&] {
                     auto e = pages(1);
                     // One name climbs upwards with "..", the other is an absolute path. The
                     // package still opens with its one page; the searches after the loop check
                     // that neither file was written.
                     e.push_back({QStringLiteral("..\\..\\..\\..\\slipped.txt"), "evil"});
                     e.push_back({QStringLiteral("/tmp/slipped-abs.txt"), "evil"});
                     return e;
                   }(), 1, 0, 160});
  cases.push_back({"objects.dat cut in its record", pages(1, text.left(text.size() - 5)), 1, 0, 120});
  // The replacement header carries no "Win", so the picture counts as 72 dpi and the width is 160.
  // The one record that is present must still be read, despite the count.
  cases.push_back({"a huge record count", pages(1, QByteArrayLiteral("zefolx\x00\x00\xff\x7f") + text.mid(13)), 1, 1, 160});
  cases.push_back({"a truncated archive", pages(2, text), 0, 0, 0, true});

  shell::HeadlessDriver driver(false, shell::HeadlessDriver::OpenStage::Pages);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString file = packageOf(c.entries);
    if (c.truncate) {
      QFile f(file);
      // Half the file is gone, and with it the zip directory, which stands at the end of an
      // archive.
      ASSERT_TRUE(f.resize(f.size() / 2));
    }
    // Created before the open, so a signal sent during it is counted.
    QSignalSpy read(&driver.controller(), &document::DocumentController::pagesRead);
    const auto outcome = driver.openAndWait(file);
    // Asked for while the document is open, so the same path can be checked for removal after
    // closeDocument().
    const QString folder = driver.controller().workFolder();
    EXPECT_EQ(outcome.ok(), c.pages > 0) << outcome.text().toStdString();
    EXPECT_EQ(driver.controller().pageList().count(), c.pages);
    // Every package open goes through to its end, whatever it found.
    EXPECT_EQ(read.count(), 1);
    EXPECT_FALSE(driver.controller().opening());
    if (c.pages > 0) {
      const auto& page = *driver.controller().pageList().page(0);
      EXPECT_EQ(page.pageWidth, c.width);
      ASSERT_EQ(static_cast<int>(page.items.size()), c.views);
      if (c.views > 0) EXPECT_EQ(page.items[0]->text()->text(), QStringLiteral("Hello"));
      // The unpacked files were all taken over.
      QDirIterator left(folder + QStringLiteral("folx"), QDir::Files, QDirIterator::Subdirectories);
      // The message after << is built when the check fails, so left.next() names a file that
      // really was found.
      EXPECT_FALSE(left.hasNext()) << left.next().toStdString();
    }
    driver.controller().closeDocument();
    EXPECT_FALSE(QFileInfo::exists(folder));
  }
  EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/slipped-abs.txt")));
  for (const QString& folder : {appData.path(), outDir.path()}) {
    QDirIterator below(folder, {QStringLiteral("slipped*")}, QDir::Files, QDirIterator::Subdirectories);
    EXPECT_FALSE(below.hasNext()) << below.next().toStdString();
    // The parent is the folder holding the temporary folders, where a name that climbs one level
    // too far would land. It is searched without its subfolders, which may belong to other
    // programs.
    QDirIterator beside(folder + QStringLiteral("/.."), {QStringLiteral("slipped*")}, QDir::Files);
    EXPECT_FALSE(beside.hasNext()) << beside.next().toStdString();
  }
}

// `entries` as they are, then one entry whose headers declare `declared`
// bytes while its deflated data inflates to `actual` zeros.
void appendLyingEntry(const QString& archive, const QString& name, uLong declared, size_t actual) {
  // Returns void because the ASSERT macros need it. It deflates the zeros itself, then hands
  // minizip the finished bytes together with a size that does not match them.
  QByteArray zeros(qsizetype(actual), '\0');
  z_stream z{};
  // Negative window bits give raw deflate data without the zlib header and trailer, the form a zip
  // entry holds.
  ASSERT_EQ(deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
  // deflateBound() gives enough room for the worst case, so one call with Z_FINISH is sure to
  // reach Z_STREAM_END.
  QByteArray raw(qsizetype(deflateBound(&z, uLong(actual))), '\0');
  z.next_in = reinterpret_cast<Bytef*>(zeros.data());
  z.avail_in = uInt(actual);
  z.next_out = reinterpret_cast<Bytef*>(raw.data());
  z.avail_out = uInt(raw.size());
  ASSERT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
  raw.truncate(qsizetype(z.total_out));
  deflateEnd(&z);
  // ADDINZIP appends to the existing archive and keeps the entries already there.
  zipFile zip = zipOpen64(QFile::encodeName(archive).constData(), APPEND_STATUS_ADDINZIP);
  ASSERT_NE(zip, nullptr);
  zip_fileinfo info{};
  // The final 1 selects raw mode: minizip stores the bytes as they come and leaves size and
  // checksum to the closing call.
  ASSERT_EQ(zipOpenNewFileInZip2(zip, name.toUtf8().constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                 Z_BEST_COMPRESSION, 1),
            ZIP_OK);
  ASSERT_EQ(zipWriteInFileInZip(zip, raw.constData(), unsigned(raw.size())), ZIP_OK);
  // In raw mode the headers get just these values: the declared size and the checksum of no data
  // at all.
  ASSERT_EQ(zipCloseFileInZipRaw(zip, declared, crc32(0, nullptr, 0)), ZIP_OK);
  ASSERT_EQ(zipClose(zip, nullptr), ZIP_OK);
}

// Packages a hostile sender would make: each opens or is refused with a
// reason naming the bound, writes nothing outside the work folder and leaves
// nothing behind.
TEST_F(DamagedPackages, HostilePackagesAreRefusedWithTheirReasonOrOpenHarmlessly) {
  // No "Win" here, but the outcome does not depend on it, as this test does not look at page
  // widths.
  const QByteArray text = package_test::ObjectsBytes().header(1).text(10, 10, 100, 30, "{\\rtf1 Hello}").bytes();
  QByteArray table = package_test::ObjectsBytes().header(1).counted16("TableViewX").rect(0, 0, 700, 700).bytes();
  // 1000 by 1000 makes 1000000 cells, a hundred times the 10000 allowed. The sizes and cells that
  // follow are really there, so the refusal must come from the count and not from data running
  // out.
  table += package_test::ObjectsBytes().put<int16_t>(1000).put<int16_t>(1000).bytes();
  for (int k = 0; k < 2000; ++k) table += package_test::ObjectsBytes().put(10.0f).bytes();
  table += QByteArray(4 * 1000 * 1000, '\0');  // a million empty cells

  // A sparse file of 300 MB: a page picture of zeros, honestly declared.
  const QString huge = out(QStringLiteral("huge.jpg"));
  {
    QFile f(huge);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 300 MB lies above the 256 MB bound for one file, while the zeros deflate to a small archive.
    ASSERT_TRUE(f.resize(300LL * 1024 * 1024));
  }

  // The package is made by a function, so each is built just before its turn and deleted after it,
  // and the large ones don't lie on disk together. The lambdas capture by reference; text, table
  // and huge outlive the list.
  struct Case {
    const char* what;
    std::function<QString()> make;  // the package's path
    const char* refusal;            // in the reason, or null when it opens
  };
  const std::vector<Case> cases = {
      {"a bomb of one entry over the size of a page file",
       [&] {
         const QString file = packageOf(pages(1, text));
         package::ZipWriter writer;
         // Rewritten with the huge picture in place of page 1's.
         writer.open(file);
         int n = 0;
         for (const auto& [name, content] : pages(1, text)) {
           const QString source = out(QStringLiteral("src/b%1").arg(++n));
           writeFile(source, content);
           // Just the page picture is exchanged. The other entries stay sound, so the size bound
           // alone can be the reason for the refusal.
           writer.addFile(name, name.endsWith(QStringLiteral("background.jpg")) ? huge : source);
         }
         writer.close();
         return file;
       },
       "more than the 256.0 MB a file of a package may hold"},
      {"a bomb of many entries, each far more compressed than a page file can be",
       [&] {
         auto entries = pages(1, text);
         // Each entry is 10 MB and so well below the bound for one file. The refusal has to come
         // from how far the zeros are compressed.
         for (int k = 0; k < 30; ++k)
           entries.push_back({QStringLiteral("doc\\Page 1\\extra%1.pdf").arg(k), QByteArray(10 * 1024 * 1024, '\0')});
         return packageOf(entries);
       },
       "times a file of a package may"},
      {"a bomb of very many small entries",
       [&] {
         const QString file = out(QStringLiteral("many.folx"));
         package::ZipWriter writer;
         writer.open(file);
         for (const auto& [name, content] : pages(1, text)) writer.addData(name, content);
         // With the four entries of page 1 this makes 40005, just over the 40000 allowed.
         // addData() spares writing a source file for each.
         for (int k = 0; k < 40001; ++k) writer.addData(QStringLiteral("doc\\x\\%1").arg(k), QByteArray());
         writer.close();
         return file;
       },
       "more than 40000 files"},
      {"a size declared small that inflates large",
       [&] {
         const QString file = packageOf(pages(1, text));
         // Declares 1000 bytes for data that inflates to 64 MB, so a check of the declared sizes
         // alone would let it through.
         appendLyingEntry(file, QStringLiteral("doc\\Page 1\\lie.pdf"), 1000, 64 * 1024 * 1024);
         return file;
       },
       // Inflating stops at the declared size; the rest fails its check.
       "not a complete Quillmark package"},
      {"an entry whose name climbs out of its folder",
       [&] {
         auto entries = pages(1, text);
         // An entry that climbs out does not refuse the package: the page opens as usual, and the
         // searches at the end look for escaped.txt.
         entries.push_back({QStringLiteral("doc\\..\\..\\..\\escaped.txt"), "evil"});
         return packageOf(entries);
       },
       nullptr},
      {"a renamed package", [&] { return packageOf(pages(1, text), QStringLiteral("renamed-2026.folx")); }, nullptr},
      {"two top folders",
       [&] {
         auto entries = pages(1, text);
         entries.push_back({QStringLiteral("other\\Page 1\\thumbnail.png"), png});
         return packageOf(entries);
       },
       "2 top folders"},
      {"a table of a million cells", [&] { return packageOf(pages(1, table)); },
       "a table of 1000000 cells, more than the 10000"},
  };

  shell::HeadlessDriver driver(false, shell::HeadlessDriver::OpenStage::Pages);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString file = c.make();
    const auto outcome = driver.openAndWait(file);
    const QString folder = driver.controller().workFolder();
    if (c.refusal) {
      EXPECT_FALSE(outcome.ok());
      // Looks for a part of the reason, so the wording around it may change, but the bound that
      // was hit must be named.
      EXPECT_TRUE(outcome.text().contains(QLatin1String(c.refusal))) << outcome.text().toStdString();
      EXPECT_EQ(driver.controller().pageList().count(), 0);
      // Nothing of the package is left in the work folder.
      QDirIterator left(folder, QDir::Files, QDirIterator::Subdirectories);
      EXPECT_FALSE(left.hasNext()) << left.next().toStdString();
    } else {
      ASSERT_TRUE(outcome.ok()) << outcome.text().toStdString();
      // The cases that open are built from pages(1, text), so one page with one text block "Hello"
      // holds for each of them.
      ASSERT_EQ(driver.controller().pageList().count(), 1);
      const auto& page = *driver.controller().pageList().page(0);
      ASSERT_EQ(page.items.size(), 1u);
      EXPECT_EQ(page.items[0]->text()->text(), QStringLiteral("Hello"));
      // Saved again, it takes the name it is saved under.
      const QString again = out(QStringLiteral("saved again.folx"));
      ASSERT_TRUE(driver.controller().saveDocument(again).ok());
      const auto entries = archiveEntries(again);
      ASSERT_FALSE(entries.empty());
      // rfind() with position 0 can match at the very start alone, so this is a "starts with"
      // test. The top folder must follow the new file name and not keep "doc" from the package
      // that was opened.
      EXPECT_EQ(entries.front().name.rfind("saved again\\Page 1\\", 0), 0u) << entries.front().name;
      QFile::remove(again);
    }
    driver.controller().closeDocument();
    // Holds for refused packages too: closing must remove the work folder even when no page was
    // opened.
    EXPECT_FALSE(QFileInfo::exists(folder));
    QFile::remove(file);
  }
  for (const QString& folder : {appData.path(), outDir.path()}) {
    QDirIterator below(folder, {QStringLiteral("escaped*")}, QDir::Files, QDirIterator::Subdirectories);
    EXPECT_FALSE(below.hasNext()) << below.next().toStdString();
    QDirIterator beside(folder + QStringLiteral("/.."), {QStringLiteral("escaped*")}, QDir::Files);
    EXPECT_FALSE(beside.hasNext()) << beside.next().toStdString();
  }
}

}  // namespace
