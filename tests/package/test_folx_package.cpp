// FolxPackage over real files: staging, packing and unpacking packages, the
// validity rules of an opened package, and a page's objects written and
// read back (pictures through libwren).
#include "PackageTestFiles.h"
#include "ObjectsBytes.h"

#include "engines/LibraryLoader.h"
#include "engines/records.h"
#include "package/FolxPackage.h"
#include "package/ObjectsFile.h"
#include "package/ZipArchive.h"
#include "platform/ScreenDpi.h"

#include <minizip/unzip.h>

#include <optional>

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QVariant>

#include <gtest/gtest.h>

namespace {

using package_test::writeFile;
using package_test::readFile;

using package::FolxPackage;
using package::SavedObject;
using package_test::ObjectsBytes;

// The order matters: pageEntries takes the first three names as a page's required files, so
// objects.dat has to stay last. The packing test expects the archive to list each page's files in
// this same order.
const char* const kFiles[] = {"thumbnail.png", "background.pdf", "background.jpg", "objects.dat"};



// Walks the archive with minizip itself, so the names come back as stored, backslashes included,
// and not as the package code would present them. An archive that cannot be opened gives an empty
// list, and an error in mid-walk ends the loop with a short one, so callers check the size before
// they index.
std::vector<std::string> entryNames(const QString& archive) {
  std::vector<std::string> names;
  unzFile zip = unzOpen64(QFile::encodeName(archive).constData());
  if (!zip) return names;
  for (int status = unzGoToFirstFile(zip); status == UNZ_OK; status = unzGoToNextFile(zip)) {
    // minizip adds a terminating zero only when the name is shorter than the buffer. The zero fill
    // together with the size less one keeps the last byte zero, so a longer name is cut at 511
    // characters and not read past the end.
    char name[512] = {};
    unzGetCurrentFileInfo64(zip, nullptr, name, sizeof name - 1, nullptr, 0, nullptr, 0);
    names.emplace_back(name);
  }
  unzClose(zip);
  return names;
}

// One flat colour without alpha, so pictures made here differ only in size and in the format they
// are saved as.
QImage picture(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::darkCyan);
  return image;
}

// Each test gets a new fixture and so a temporary folder of its own. Packages and source files lie
// at its top, while the FolxPackage under test works in the "work/" folder below. Helpers that
// return a value use EXPECT, because gtest's ASSERT macros return from a function without a value
// and compile only in void ones.
class FolxPackageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps gtest from running the test body, so no test works with an
    // invalid folder or without the library.
    ASSERT_TRUE(dir.isValid());
    const platform::Result loaded = engines::LibraryLoader::instance().load(engines::Library::Wren, QUILLMARK_BIN_DIR);
    ASSERT_TRUE(loaded.ok()) << loaded.text().toStdString();
    // Fixes the resolution so that expected frames do not depend on the machine's screen: at 96
    // dpi, 72 points are 96 pixels and 3 points are 4.
    platform::setScreenDpi(96, 96);
    QDir().mkpath(work());
  }

  // The trailing slash is part of the value, since paths are made by appending to it, as in work()
  // + "folx/report/Page 10/". out() adds none, which is why a second work folder is spelled
  // out("work2/").
  QString work() const { return dir.path() + QStringLiteral("/work/"); }
  QString out(const QString& name) const { return dir.path() + QLatin1Char('/') + name; }

  // A package file whose entries are (name, content), named as given.
  QString packageOf(const QString& name, const std::vector<std::pair<QString, QByteArray>>& entries) {
    // Every entry is first written to a file of its own, entry-1, entry-2 and so on, because the
    // writer is given a path and not bytes. The names are reused by a later call, which overwrites
    // them, and so is the package when the same name is passed again.
    const QString file = out(name);
    package::ZipWriter writer;
    EXPECT_TRUE(writer.open(file));
    int n = 0;
    for (const auto& [entry, content] : entries) {
      const QString source = out(QStringLiteral("entry-%1").arg(++n));
      writeFile(source, content);
      EXPECT_TRUE(writer.addFile(entry, source));
    }
    // The zip's central directory goes at the end of the archive, so the file can be read as a
    // package only after the writer is closed.
    EXPECT_TRUE(writer.close());
    return file;
  }

  // The three required files of each listed page of document `doc`, plus
  // objects.dat for page 1 when `objects` is not empty.
  std::vector<std::pair<QString, QByteArray>> pageEntries(const QString& doc, std::vector<int> pages,
                                                          const QByteArray& objects = {}) {
    std::vector<std::pair<QString, QByteArray>> entries;
    for (int page : pages) {
      const QString folder = doc + QStringLiteral("\\Page ") + QString::number(page) + QLatin1Char('\\');
      // Leaves out objects.dat, the fourth name, which is added below only for page 1 and only
      // when content was given.
      for (int f = 0; f < 3; ++f) entries.push_back({folder + QLatin1String(kFiles[f]), "file"});
      if (page == 1 && !objects.isEmpty()) entries.push_back({folder + QStringLiteral("objects.dat"), objects});
    }
    return entries;
  }

  // Stages `pages` pages of the small files for `destination`.
  void stage(FolxPackage& folx, const QString& destination, int pages, const QByteArray& pdf = "%PDF-1.4") {
    // An ASSERT in a helper returns from the helper only. If staging fails the failure is
    // recorded, but the calling test goes on to its next line.
    ASSERT_TRUE(folx.preparePackage(destination, pages));
    // The two backgrounds lie outside the work folder and are shared by all pages, so each page's
    // copy is made from the same source. Their content is only a few bytes; the distinct `pdf`
    // texts let a test tell one save from another.
    writeFile(out(QStringLiteral("page.pdf")), pdf);
    writeFile(out(QStringLiteral("page.jpg")), "jpeg");
    for (int i = 0; i < pages; ++i) {
      ASSERT_TRUE(folx.saveThumbnail(i, picture(72, 96)));
      ASSERT_TRUE(folx.copyBackgroundPdf(i, out(QStringLiteral("page.pdf"))));
      ASSERT_TRUE(folx.copyBackgroundJpeg(i, out(QStringLiteral("page.jpg"))));
      // An empty list still writes an objects.dat, which packing needs: a staged page without that
      // file makes packPackage fail.
      ASSERT_TRUE(folx.writePageObjects(i, {}));
    }
  }

  // Deletes the folder with everything in it when the fixture is destroyed, work folder and
  // packages included.
  QTemporaryDir dir;
};

// Ten pages are used because "Page 10" sorts before "Page 2" as text. With four files a page,
// entry 36 is the first one after nine pages, so finding page 10 there shows that pages are packed
// by number.
TEST_F(FolxPackageTest, APackedDocumentListsEveryPageFileInOrderWithBackslashes) {
  FolxPackage folx(work());
  const QString destination = out(QStringLiteral("report.folx"));
  stage(folx, destination, 10);
  EXPECT_EQ(folx.pageFolder(9), work() + QStringLiteral("folx/report/Page 10/"));
  ASSERT_TRUE(folx.packPackage());

  const auto names = entryNames(destination);
  ASSERT_EQ(names.size(), 40u);
  EXPECT_EQ(names[0], "report\\Page 1\\thumbnail.png");
  EXPECT_EQ(names[1], "report\\Page 1\\background.pdf");
  EXPECT_EQ(names[2], "report\\Page 1\\background.jpg");
  EXPECT_EQ(names[3], "report\\Page 1\\objects.dat");
  EXPECT_EQ(names[36], "report\\Page 10\\thumbnail.png");
  // The staging folder is emptied; no archive is left beside it.
  EXPECT_TRUE(QDir(folx.packageFolder()).isEmpty());
  EXPECT_FALSE(QFileInfo::exists(folx.packageFolder() + QStringLiteral(".zip")));

  // Opened again (in another work folder): ten pages and the four files.
  FolxPackage reader(out(QStringLiteral("work2/")));
  // Starts as false so that the true expected below can only have been set by openPackage.
  bool madeOnWindows = false;
  ASSERT_EQ(reader.openPackage(destination, madeOnWindows), 10);
  EXPECT_TRUE(madeOnWindows);  // this application's header says "Win"
  for (int i = 0; i < 10; ++i)
    for (const char* file : kFiles) EXPECT_TRUE(QFileInfo::exists(reader.pageFolder(i) + QLatin1String(file)));
  // This is the size of an objects.dat without any object, as staged for every page here: the file
  // went through packing and unpacking with its full length.
  EXPECT_EQ(readFile(reader.objectsPath(0)).size(), 84);
}

// The destination is saved to three times over: on top of a foreign file, with an incomplete page,
// and into a missing folder. The first must replace the file, the second must leave the bytes of
// the first.
TEST_F(FolxPackageTest, SavingOverAFileReplacesItAndAFailedSaveLeavesItAlone) {
  FolxPackage folx(work());
  const QString destination = out(QStringLiteral("doc.folx"));
  writeFile(destination, "the older file");
  stage(folx, destination, 2, "%PDF first");
  ASSERT_TRUE(folx.packPackage());
  // Kept as the yardstick for the failed save. The second staging uses another PDF text, so a
  // package replaced by mistake would differ from these bytes.
  const QByteArray first = readFile(destination);
  EXPECT_NE(first, "the older file");

  // A page without its objects.dat: the pack fails, the file stays as it was.
  stage(folx, destination, 2, "%PDF second");
  // Page 1 stays complete and only the second page lacks its file, so one incomplete page is
  // enough to fail the whole pack.
  QFile::remove(folx.objectsPath(1));
  EXPECT_FALSE(folx.packPackage());
  EXPECT_EQ(readFile(destination), first);
  // The staging folder is emptied after a failure just as after a success, so the next
  // preparePackage does not meet leftovers.
  EXPECT_TRUE(QDir(folx.packageFolder()).isEmpty());
  // Nothing but the package is left beside it.
  EXPECT_EQ(QDir(out(QString())).entryList({QStringLiteral("doc*")}, QDir::Files), QStringList{QStringLiteral("doc.folx")});

  // A destination folder that cannot be written: the save fails cleanly.
  stage(folx, out(QStringLiteral("no-such-folder/doc.folx")), 1);
  EXPECT_FALSE(folx.packPackage());
  // Packing does not create the missing destination folder.
  EXPECT_FALSE(QFileInfo::exists(out(QStringLiteral("no-such-folder"))));
}

// The last five characters go whatever they are: "name.abcde" gives "name.", without a check for
// the suffix. The refused names follow from the same cut: ".folx" leaves nothing, "x" is shorter
// than five, "...folx" leaves "..", "..folx" leaves ".", and the last keeps a backslash, which
// separates folders inside a package.
TEST_F(FolxPackageTest, DocumentNamesAreTheFileNameLessFiveCharacters) {
  EXPECT_EQ(FolxPackage::documentName(QStringLiteral("/a/report.folx")), QStringLiteral("report"));
  EXPECT_EQ(FolxPackage::documentName(QStringLiteral("/a/report.FOLX")), QStringLiteral("report"));
  EXPECT_EQ(FolxPackage::documentName(QStringLiteral("/a/my.doc.abcde.folx")), QStringLiteral("my.doc.abcde"));
  EXPECT_EQ(FolxPackage::documentName(QStringLiteral("/a/name.abcde")), QStringLiteral("name."));
  // Names that would not make a folder of their own.
  for (const char* path : {"/a/.folx", "/a/x", "/a/...folx", "/a/..folx", "/a/back\\slash.folx"})
    EXPECT_TRUE(FolxPackage::documentName(QString::fromUtf8(path)).isEmpty()) << path;
  FolxPackage folx(work());
  // The cut name would be "..", and a staging folder "folx/.." is the work folder itself. Emptying
  // it would take the user's work along, so preparePackage has to refuse before it touches the
  // disk.
  EXPECT_FALSE(folx.preparePackage(out(QStringLiteral("...folx")), 1));
  EXPECT_TRUE(QFileInfo(work()).isDir());  // the work folder was not touched
}

TEST_F(FolxPackageTest, OpenedPackagesAreValidOnlyWhenEveryPageIsComplete) {
  // `pages` is the result expected from openPackage. A gap in the numbering ends the count, so
  // pages 1, 2 and 4 give 2, but an incomplete page within the run makes the whole package count
  // as 0. A missing objects.dat is allowed, and the top folder must carry the name of the package
  // file.
  struct Case {
    const char* what;
    std::vector<std::pair<QString, QByteArray>> entries;
    int pages;
  };
  const QString doc = QStringLiteral("doc");
  // Without objects.dat a page has three entries, so index 5 is 3 for page 1 plus 2 for the third
  // file of page 2.
  auto missingJpeg = pageEntries(doc, {1, 2});
  missingJpeg.erase(missingJpeg.begin() + 5);  // page 2's background.jpg
  const Case cases[] = {
      {"pages 1, 2 and 4: the fourth is not counted", pageEntries(doc, {1, 2, 4}), 2},
      {"no page folder", {{QStringLiteral("doc\\readme.txt"), "x"}}, 0},
      {"page 2 lacks background.jpg", missingJpeg, 0},
      {"pages without objects.dat", pageEntries(doc, {1, 2, 3}), 3},
      {"a top folder named otherwise", pageEntries(QStringLiteral("renamed"), {1}), 0},
      {"a zip-slip entry beside a good page",
       [&] {
         auto e = pageEntries(doc, {1});
         // Counted from the folx folder inside the work folder, three steps up lead to the parent
         // of the temporary folder: work, the temporary folder, its parent. The checks after the
         // loop look there and everywhere below the temporary folder.
         e.push_back({QStringLiteral("..\\..\\..\\escaped.txt"), "evil"});
         return e;
       }(),
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FolxPackage folx(work());
    bool madeOnWindows = false;
    EXPECT_EQ(folx.openPackage(packageOf(QStringLiteral("doc.folx"), c.entries), madeOnWindows), c.pages);
    // None of these packages has an objects.dat, so there is no header text that could name the
    // system.
    EXPECT_FALSE(madeOnWindows);
    EXPECT_FALSE(QFileInfo::exists(work() + QStringLiteral("folx/doc.zip")));  // the copy is gone
    // All cases share one work folder and one document name. Without this, pages unpacked by one
    // case could be found and counted by the next.
    folx.clearPackageFolder();
  }
  EXPECT_FALSE(QFileInfo::exists(dir.path() + QStringLiteral("/../escaped.txt")));
  // packageOf stores its sources as entry-1, entry-2 and so on, so a file with this name could
  // come only from unpacking.
  QDirIterator all(dir.path(), QDir::Files, QDirIterator::Subdirectories);
  while (all.hasNext()) EXPECT_FALSE(all.next().endsWith(QStringLiteral("escaped.txt")));

  // A truncated package does not open.
  const QByteArray whole = readFile(packageOf(QStringLiteral("doc.folx"), pageEntries(doc, {1, 2})));
  // A zip closes with its end-of-central-directory record, 22 bytes when there is no comment.
  // Dropping 30 bytes takes that record and cuts into the directory before it.
  writeFile(out(QStringLiteral("doc.folx")), whole.left(whole.size() - 30));
  FolxPackage folx(work());
  bool madeOnWindows = false;
  EXPECT_EQ(folx.openPackage(out(QStringLiteral("doc.folx")), madeOnWindows), 0);
  EXPECT_EQ(folx.openPackage(out(QStringLiteral("missing.folx")), madeOnWindows), 0);
}

TEST_F(FolxPackageTest, Page1HeaderTextContainingWinMarksAPackageMadeOnWindows) {
  // The mark is a plain search for "Win" inside the header text, so "TheWinner" counts as well.
  // The text is looked at only when the magic is right and the length positive, and only its first
  // 259 bytes are read: 300 dots push "Win" out of reach.
  struct Case {
    QByteArray objects;
    bool madeOnWindows;
  };
  const Case cases[] = {
      {ObjectsBytes().header(0, "Saved by Quillmark for Win").trailer().bytes(), true},
      {ObjectsBytes().header(0, "TheWinner").trailer().bytes(), true},
      {ObjectsBytes().header(0, "Saved on Linux").trailer().bytes(), false},
      {ObjectsBytes().header(0, QByteArray(300, '.') + "Win").trailer().bytes(), false},  // past 259 bytes
      {ObjectsBytes().raw("ZEFOLX").counted16("Win").bytes(), false},
      {ObjectsBytes().raw("zefolx").put<int16_t>(0).raw("Win").bytes(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.objects.toStdString());
    FolxPackage folx(work());
    bool madeOnWindows = false;
    // The package opens with its one page in each case, the two with a wrong magic or an empty
    // header included: what objects.dat holds does not decide whether a page is valid.
    ASSERT_EQ(folx.openPackage(packageOf(QStringLiteral("doc.folx"), pageEntries(QStringLiteral("doc"), {1}, c.objects)),
                               madeOnWindows),
              1);
    EXPECT_EQ(madeOnWindows, c.madeOnWindows);
  }
}

// Works on one staged page without packing it: writePageObjects puts objects.dat into the page's
// folder and loadPageObjects reads the same file. Tests can therefore also place hand-made bytes
// at objectsPath(0) and load those.
class FolxObjects : public FolxPackageTest {
 protected:
  // The base comes first, as it makes the work folder and sets the resolution that the frames
  // depend on.
  void SetUp() override {
    FolxPackageTest::SetUp();
    ASSERT_TRUE(folx.preparePackage(out(QStringLiteral("doc.folx")), 1));
  }

  // A text block holding `text` as its edit saves it (nothing when empty).
  SavedObject& addText(std::vector<SavedObject>& list, const platform::Rect& rect, const QString& text,
                       int rotation = 0) {
    // The returned reference points into `list` and is good only until the next object is added,
    // since push_back may move the elements. Set extra fields such as storyId at once, or after
    // the last add.
    SavedObject block;
    block.rect = rect;
    block.rotation = rotation;
    if (!text.isEmpty()) {
      // The box exists only to produce the RTF; the object keeps the bytes. For an empty text it
      // is skipped, because the block must have no content at all, and even an empty document
      // would give some RTF.
      richtext::TextBox edit(rect);
      edit.setText(text);
      block.rtf = edit.saveRtf();
    }
    list.push_back(block);
    return list.back();
  }

  // Stores the path only. The file has to exist until writePageObjects has run, and the returned
  // reference has the same short life as the one from addText.
  SavedObject& addPicture(std::vector<SavedObject>& list, const platform::Rect& rect, const QString& file) {
    SavedObject picture;
    picture.kind = SavedObject::Kind::Picture;
    picture.rect = rect;
    picture.picturePath = file;
    list.push_back(picture);
    return list.back();
  }

  // Writes `list` as page 1's objects and reads them back.
  pagemodel::PageObjects roundTrip(const std::vector<SavedObject>& list) {
    // Index 0 is page 1, the number the objects read back carry. `read` starts empty, so its size
    // is exactly what the file gave.
    EXPECT_TRUE(folx.writePageObjects(0, list));
    pagemodel::PageObjects read;
    folx.loadPageObjects(0, read);
    return read;
  }

  // Built from work(), which needs `dir`. That is sound because members of the base class are
  // constructed before those of the derived one.
  FolxPackage folx{work()};
};

TEST_F(FolxObjects, TextBlocksComeBackWithTextRotationAndTheirExactFrames) {
  std::vector<SavedObject> list;
  addText(list, {96, 0, 196, 50}, QStringLiteral("First"));
  // The corner is chosen so that it does not survive in points: 97 pixels are 72.75 points, cut to
  // 72, which would give 96 pixels again. Getting 97 back shows that the pixel note was used. The
  // quarter turn leaves the frame as it is, with no swap of width and height.
  addText(list, {97, 10, 297, 60}, QStringLiteral("Turned"), 90);
  addText(list, {0, 0, 40, 40}, QString());  // empty: dropped on reading
  addText(list, {5, 5, 45, 45}, QStringLiteral("Last"));
  const pagemodel::PageObjects read = roundTrip(list);

  // Points for readers of older packages, pixels after the records.
  const auto decoded = package::decodeObjects(readFile(folx.objectsPath(0)));
  ASSERT_EQ(decoded.records.size(), 4u);
  // The last two numbers are width and height, not a corner: 196 - 96 = 100 pixels are 75 points,
  // and 50 pixels are 37.5, cut to 37.
  EXPECT_EQ(decoded.records[0].rect, (package::PointRect{72, 0, 75, 37}));
  EXPECT_EQ(decoded.records[1].rect, (package::PointRect{72, 7, 150, 37}));  // 72.75 and 7.5 cut
  // The empty block is still written as a record and is left out only on loading, hence four
  // records here but three objects below.
  EXPECT_TRUE(decoded.records[2].content.isEmpty());
  ASSERT_TRUE(decoded.records[1].pixels.has_value());
  // Unlike the point rectangle, this one holds left, top, right and bottom, followed by the
  // horizontal and vertical resolution they were measured at.
  EXPECT_EQ(*decoded.records[1].pixels, (package::PixelFrame{97, 10, 297, 60, 96, 96}));

  ASSERT_EQ(read.size(), 3u);
  struct Expected {
    const char* text;
    platform::Rect frame;
    int rotation;
    int objectIndex;
  };
  const Expected expected[] = {{"First", {96, 0, 196, 50}, 0, 0},
                               {"Turned", {97, 10, 297, 60}, 90, 1},
                               {"Last", {5, 5, 45, 45}, 0, 3}};
  for (size_t i = 0; i < read.size(); ++i) {
    SCOPED_TRACE(expected[i].text);
    const pagemodel::PageObject& block = read[i];
    ASSERT_EQ(block.kind, pagemodel::PageObject::Kind::TextBlock);
    EXPECT_EQ(block.text->text(), QString::fromUtf8(expected[i].text));
    EXPECT_EQ(block.frame, expected[i].frame);
    EXPECT_EQ(block.text->box(), expected[i].frame);
    EXPECT_EQ(block.rotation, expected[i].rotation);
    EXPECT_EQ(block.pageNumber, 1);
    // The index counts records in the file, dropped ones included: "Last" is the third object read
    // but keeps index 3.
    EXPECT_EQ(block.objectIndex, expected[i].objectIndex);
  }
}

// A reopened package keeps each block's story, the empty frames a story
// still has on the page, and the table cell a block is.
TEST_F(FolxObjects, StoriesAndTableCellsComeBack) {
  std::vector<SavedObject> list;
  addText(list, {0, 0, 100, 50}, QStringLiteral("Story start")).storyId = 12;
  addText(list, {200, 0, 300, 50}, QString()).storyId = 12;  // the story's empty next frame
  addText(list, {0, 100, 100, 150}, QString()).storyId = 30;  // empty, alone in its story
  SavedObject& cell = addText(list, {0, 200, 50, 230}, QStringLiteral("Cell"));
  // Table 0, row 1, column 2 of a table with 2 rows and 3 columns. Rows and columns count from 0,
  // so this is the last cell, the highest position that is still accepted.
  cell.cell = package::CellNote{0, 1, 2, 2, 3};
  const pagemodel::PageObjects read = roundTrip(list);

  // Four blocks were written. The empty one in story 12 stays because another block shares its
  // story; the empty one alone in story 30 is dropped.
  ASSERT_EQ(read.size(), 3u);
  EXPECT_EQ(read[0].textId, 12);
  EXPECT_EQ(read[1].textId, 12);
  EXPECT_EQ(read[1].frame, (platform::Rect{200, 0, 300, 50}));
  EXPECT_EQ(read[1].text->textLength(), 0);
  EXPECT_EQ(read[2].text->text(), QStringLiteral("Cell"));
  // The cell note travels on the text document as a list of its five numbers in the same order,
  // and a block that is no cell has no such property at all.
  EXPECT_EQ(read[2].text->document()->property(QM_TABLE_CELL_PROPERTY).value<QList<int>>(),
            (QList<int>{0, 1, 2, 2, 3}));
  EXPECT_FALSE(read[0].text->document()->property(QM_TABLE_CELL_PROPERTY).isValid());
}

TEST_F(FolxObjects, FramesWithoutPixelsOrFromAnotherResolutionComeFromTheirNumbers) {
  const QByteArray rtf = "{\\rtf1\\ansi Text}";
  // From points: 72 becomes 96, the width 75 becomes 100, so right is 196, and the height 37
  // becomes 49.33, cut to 49. Pixels noted at 96 dpi are taken as they are, even where they
  // disagree with the points. Those from 192 dpi are halved and rounded: 195 to 98, 2 to 1, 397 to
  // 199, 101 to 51.
  struct Case {
    const char* what;
    std::optional<package::PixelFrame> pixels;
    platform::Rect frame;
  };
  const Case cases[] = {
      {"points only (an older package)", std::nullopt, {96, 0, 196, 49}},
      {"pixels at 96 dpi", package::PixelFrame{97, 1, 198, 51, 96, 96}, {97, 1, 198, 51}},
      {"pixels at 192 dpi", package::PixelFrame{195, 2, 397, 101, 192, 192}, {98, 1, 199, 51}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    package::ObjectRecord record;
    record.kind = package::ObjectRecord::Kind::TextBlock;
    record.rect = {72, 0, 75, 37};
    // Needs some text, since a block without content would be dropped on loading.
    record.content = rtf;
    record.pixels = c.pixels;
    // Goes through encodeObjects directly, because writePageObjects adds a pixel note at the
    // current resolution and could not produce these three files.
    writeFile(folx.objectsPath(0), package::encodeObjects({record}));
    pagemodel::PageObjects read;
    folx.loadPageObjects(0, read);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].frame, c.frame);
  }
}

TEST_F(FolxObjects, PicturesKeepTheirOwnPixelsWhateverTheirFrame) {
  // PNG and JPEG content is stored byte for byte, whatever the file is called; TIFF and BMP are
  // stored as PNG. The frames are far smaller than the pictures, 100 by 50 for one of 1000 by 800,
  // so a picture scaled to its frame would show up in the size check.
  struct Case {
    const char* file;
    const char* format;   // written as
    QSize size;
    platform::Rect shown;
    const char* stored;   // the stored file's format
    bool sameBytes;       // the file stored as it is
  };
  const Case cases[] = {
      {"big.png", "PNG", {1000, 800}, {0, 0, 100, 50}, "png", true},
      {"photo.jpg", "JPEG", {640, 480}, {10, 10, 210, 160}, "jpeg", true},
      {"named.PNG", "JPEG", {300, 200}, {10, 10, 110, 60}, "jpeg", true},  // the content counts, not the name
      {"page.tiff", "TIFF", {300, 200}, {10, 10, 110, 60}, "png", false},
      {"scan.bmp", "BMP", {969, 963}, {0, 0, 370, 194}, "png", false},   // lossless, smaller
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const QString file = work() + QLatin1String(c.file);
    // The format is passed explicitly and wins over the suffix, which is how named.PNG comes to
    // hold a JPEG. Qt writes TIFF through an image plugin; where that is not installed, the test
    // stops here.
    ASSERT_TRUE(picture(c.size.width(), c.size.height()).save(file, c.format));
    std::vector<SavedObject> list;
    addPicture(list, c.shown, file);
    ASSERT_TRUE(folx.writePageObjects(0, list));
    const auto decoded = package::decodeObjects(readFile(folx.objectsPath(0)));
    ASSERT_EQ(decoded.records.size(), 1u);
    const QByteArray stored = decoded.records[0].content;
    // imageFormat looks at the content of an open device, so the answer does not depend on a file
    // name.
    QBuffer buffer;
    buffer.setData(stored);
    buffer.open(QIODevice::ReadOnly);
    EXPECT_EQ(QImageReader::imageFormat(&buffer), QByteArray(c.stored));
    EXPECT_EQ(QImage::fromData(stored).size(), c.size);
    EXPECT_EQ(stored == readFile(file), c.sameBytes);
    // QImage's comparison also takes the pixel format into account, so both sides are brought to
    // RGB32 first. Equal pixels then prove that the change to PNG lost nothing.
    if (!c.sameBytes) EXPECT_EQ(QImage::fromData(stored).convertToFormat(QImage::Format_RGB32),
                                QImage(file).convertToFormat(QImage::Format_RGB32));
    // No scratch file is left beside the picture.
    EXPECT_EQ(QDir(work()).entryList({QLatin1String(c.file) + QLatin1Char('*')}, QDir::Files).size(), 1);
  }
}

TEST_F(FolxObjects, TwoPicturesFromOneFileGetFilesOfTheirOwnInTheWorkFolder) {
  // Both pictures name this one file. Were the objects read back to share a path, a change to one
  // picture's file would change the other too.
  const QString file = work() + QStringLiteral("shared.png");
  ASSERT_TRUE(picture(40, 30).save(file));
  std::vector<SavedObject> list;
  addPicture(list, {0, 0, 40, 30}, file);
  addPicture(list, {96, 96, 136, 126}, file).rotation = 270;
  const pagemodel::PageObjects read = roundTrip(list);
  // Loading must have written the pictures from objects.dat into new files; the sizes checked
  // below are read from disk after this removal.
  QFile::remove(file);  // the pictures read back do not need it

  ASSERT_EQ(read.size(), 2u);
  const pagemodel::PageObject& first = read[0];
  const pagemodel::PageObject& second = read[1];
  EXPECT_NE(first.picturePath, second.picturePath);
  for (const pagemodel::PageObject* object : {&first, &second}) {
    EXPECT_EQ(object->kind, pagemodel::PageObject::Kind::Picture);
    EXPECT_EQ(QFileInfo(object->picturePath).absolutePath() + QLatin1Char('/'), work());
    EXPECT_TRUE(object->picturePath.endsWith(QStringLiteral(".png")));
    EXPECT_EQ(QImage(object->picturePath).size(), QSize(40, 30));
  }
  EXPECT_EQ(first.frame, (platform::Rect{0, 0, 40, 30}));
  EXPECT_EQ(second.frame, (platform::Rect{96, 96, 136, 126}));
  EXPECT_EQ(second.rotation, 270);
  EXPECT_EQ(second.objectIndex, 1);
  // No scratch ".pic" file is left in the folx folder.
  EXPECT_TRUE(QDir(work() + QStringLiteral("folx")).entryList({QStringLiteral("*.pic")}, QDir::Files).isEmpty());
}

TEST_F(FolxObjects, TablesBecomeOneTextBlockPerCellEmptyCellsIncluded) {
  const QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 cell}";
  // The bytes are laid down by hand because encodeObjects leaves tables out, so the writer cannot
  // make such a file.
  writeFile(folx.objectsPath(0),
            ObjectsBytes()
                .header(2)
                .text(0, 0, 72, 72, "{\\rtf1\\ansi Before}")
                .counted16("TableViewX")
                .rect(72, 36, 300, 300)  // in points: (96, 48) at 96 dpi
                .put<int16_t>(2).put<int16_t>(2)
                .put(20.7f).put(30.5f)   // rows, used as pixels
                .put(50.9f).put(60.2f)   // columns
                .counted32(rtf).counted32("").counted32("").counted32(rtf)
                .trailer()
                .bytes());
  pagemodel::PageObjects read;
  folx.loadPageObjects(0, read);
  // One block before the table and one for each of its 2 x 2 cells.
  ASSERT_EQ(read.size(), 5u);
  // Each length is cut to whole pixels before it is added: 48 + 20 = 68 and 68 + 30 = 98 down, 96
  // + 50 = 146 and 146 + 60 = 206 across. Adding 20.7 and 30.5 first would end at 99. The cells
  // run row by row, and the 300 by 300 points of the table's own rectangle play no part.
  const platform::Rect cells[] = {{96, 48, 146, 68}, {146, 48, 206, 68}, {96, 68, 146, 98}, {146, 68, 206, 98}};
  const char* texts[] = {"cell", "", "", "cell"};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const pagemodel::PageObject& cell = read[static_cast<size_t>(i + 1)];
    EXPECT_EQ(cell.frame, cells[i]);
    EXPECT_EQ(cell.text->text(), QString::fromUtf8(texts[i]));
    // All cells carry the index of the one table record they came from.
    EXPECT_EQ(cell.objectIndex, 1);
  }
}

TEST_F(FolxObjects, DamagedFilesGiveTheObjectsBeforeTheDamage) {
  // A record alone, without magic or header, to be placed behind any header below.
  const QByteArray good = ObjectsBytes().text(0, 0, 72, 72, "{\\rtf1\\ansi Good}").bytes();
  // Broken lengths end the reading, but a picture with a whole record and useless content costs
  // only itself: the good block after it is still loaded. The cut case keeps 20 bytes, the kind
  // name with its length (12) and half of the 16-byte rectangle. The last case is about surviving
  // coordinates that overflow 32 bits once scaled to pixels; its frame is not checked.
  struct Case {
    const char* what;
    QByteArray file;
    size_t objects;
  };
  const Case cases[] = {
      {"no file", {}, 0},
      {"another magic", "not an objects file", 0},
      {"cut in the second record", ObjectsBytes().header(2).raw(good).raw(good.left(20)).bytes(), 1},
      {"a huge count", ObjectsBytes().header(32767).raw(good).raw(good).bytes(), 2},
      {"a picture that is no picture",
       ObjectsBytes().header(2).counted16("ImageX").rect(0, 0, 9, 9).put<int16_t>(0).counted32("garbage").raw(good).bytes(),
       1},
      {"a picture size beyond the file",
       ObjectsBytes().header(2).raw(good).counted16("ImageX").rect(0, 0, 9, 9).put<int16_t>(0).put<uint32_t>(4000000000u).bytes(),
       1},
      {"rectangles at the ends of the range",
       ObjectsBytes().header(1).text(INT32_MAX, INT32_MIN, INT32_MAX, INT32_MAX, "{\\rtf1 far}").bytes(), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Removes the file of the case before. With empty bytes none is written in its place, so "no
    // file" tests a missing file and not one of length zero.
    QFile::remove(folx.objectsPath(0));
    if (!c.file.isEmpty()) writeFile(folx.objectsPath(0), c.file);
    pagemodel::PageObjects read;
    folx.loadPageObjects(0, read);
    EXPECT_EQ(read.size(), c.objects);
  }
  // Nothing was left behind by the picture that could not be read.
  EXPECT_TRUE(QDir(work()).entryList(QDir::Files).isEmpty());
  EXPECT_TRUE(QDir(work() + QStringLiteral("folx")).entryList({QStringLiteral("*.pic")}, QDir::Files).isEmpty());
}

}  // namespace
