// The ZIP layer: entries as Windows tools expect them (deflate, UTF-8 names
// flagged by bit 11, backslash separators kept), extraction confined to its
// folder, and archives that cannot be read whole.
#include "PackageTestFiles.h"
#include "package/ZipArchive.h"

#include <minizip/unzip.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using package_test::Entry;
using package_test::archiveEntries;
using package_test::writeFile;
using package_test::readFile;




// Builds archives through the writer in a temporary folder and reads them back by two routes:
// archiveEntries for the names, flags and methods held in the archive, and extractArchive for the
// files that reach the disk. The fixture gives each test its own folder and counter, so tests
// share no files. A writer is opened, filled and then closed before its archive is read. Other
// tests check which entry names are turned away, how damaged or missing archives are reported, and
// what the writer does after a failure.
class ZipArchive : public ::testing::Test {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so no test writes to an invalid
  // folder.
  void SetUp() override { ASSERT_TRUE(dir.isValid()); }
  QString path(const QString& name) const { return dir.path() + QLatin1Char('/') + name; }

  // An archive of (entry name, content) made with the writer.
  QString archiveOf(const std::vector<std::pair<QString, QByteArray>>& entries) {
    // The counter goes up once per call, before the sources are named, so a second archive in the
    // same test overwrites nothing: the first call makes made1.zip from source1-1, source1-2 and
    // so on.
    const QString archive = path(QStringLiteral("made%1.zip").arg(++made));
    package::ZipWriter writer;
    EXPECT_TRUE(writer.open(archive));
    int n = 0;
    for (const auto& [name, content] : entries) {
      const QString source = path(QStringLiteral("source%1-%2").arg(made).arg(++n));
      writeFile(source, content);
      // The entry name is independent of the source path, so a name such as "..\\..\\escaped.txt"
      // can go into an archive while its source stays inside the temporary folder.
      EXPECT_TRUE(writer.addFile(name, source)) << name.toStdString();
    }
    // ZIP keeps its central directory at the end, so the archive is readable only after closing.
    // The checks here are EXPECT because gtest's ASSERT macros need a function returning void.
    EXPECT_TRUE(writer.close());
    return archive;
  }

  QTemporaryDir dir;
  int made = 0;
};

TEST_F(ZipArchive, EntriesAreDeflatedWithUtf8FlagAndBackslashNamesInOrder) {
  const QByteArray text(20000, 'q');
  const QString archive = archiveOf({{QStringLiteral("report\\Page 1\\thumbnail.png"), text},
                                     {QStringLiteral("Fête\\Page 10\\objects.dat"), "x"}});
  const auto entries = archiveEntries(archive);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].name, "report\\Page 1\\thumbnail.png");
  // The two escapes are the UTF-8 bytes of ê. The second one ends at 't' because that is no hex
  // digit; a letter from a to f there would be taken into the escape.
  EXPECT_EQ(entries[1].name, "F\xC3\xAAte\\Page 10\\objects.dat");
  for (const Entry& entry : entries) {
    EXPECT_TRUE(entry.flag & (1u << 11)) << entry.name;
    // Method 8 is deflate, expected even for the one-byte entry, which gains nothing from
    // compression.
    EXPECT_EQ(entry.method, 8u) << entry.name;
  }
  // The first entry alone holds 20000 equal bytes, so a stored copy would exceed this limit
  // twentyfold; the margin leaves room for headers and both names.
  EXPECT_LT(QFileInfo(archive).size(), 1000);  // deflate did its work

  const QString unzip = QStandardPaths::findExecutable(QStringLiteral("unzip"));
  // The outside check runs only where unzip is installed; elsewhere the test goes on without it.
  if (!unzip.isEmpty()) {
    QProcess test;
    test.start(unzip, {QStringLiteral("-t"), archive});
    ASSERT_TRUE(test.waitForFinished(30000));
    EXPECT_EQ(test.exitCode(), 0) << test.readAllStandardOutput().toStdString();
  }

  const QString out = path(QStringLiteral("out"));
  const auto result = package::extractArchive(archive, out);
  EXPECT_TRUE(result.opened && result.complete);
  EXPECT_EQ(result.extracted, 2);
  EXPECT_EQ(readFile(out + QStringLiteral("/report/Page 1/thumbnail.png")), text);
  EXPECT_EQ(readFile(out + QStringLiteral("/Fête/Page 10/objects.dat")), "x");
}

TEST_F(ZipArchive, NamesThatWouldLeaveTheFolderAreRefused) {
  struct Case {
    const char* name;
    const char* target;  // below the folder, empty when refused
  };
  // Either separator is accepted, "." and empty parts drop out, and a trailing separator is kept.
  // A ".." part is refused even where the path would stay inside: "doc/../evil.txt" resolves to
  // evil.txt in the folder, yet its target is empty. Drive letters are refused with or without a
  // separator after them.
  const Case cases[] = {
      {"doc\\Page 1\\a.png", "doc/Page 1/a.png"},
      {"doc/Page 1/a.png", "doc/Page 1/a.png"},
      {"doc\\.\\\\a.png", "doc/a.png"},
      {"doc\\Page 1\\", "doc/Page 1/"},
      {"..\\evil.txt", ""},
      {"doc\\..\\..\\evil.txt", ""},
      {"doc/../evil.txt", ""},
      {"\\etc\\evil.txt", ""},
      {"/etc/evil.txt", ""},
      {"C:\\evil.txt", ""},
      {"C:evil.txt", ""},
      {"..", ""},
      {"", ""},
  };
  const QString folder = path(QStringLiteral("x"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString target = package::entryTargetPath(folder, QString::fromUtf8(c.name));
    if (*c.target)
      EXPECT_EQ(target, QDir::cleanPath(folder) + QLatin1Char('/') + QLatin1String(c.target));
    else
      EXPECT_TRUE(target.isEmpty()) << target.toStdString();
  }

  // In an archive: the good entries arrive, the others are counted and
  // nothing appears outside the folder.
  const QString archive = archiveOf({{QStringLiteral("..\\..\\escaped.txt"), "evil"},
                                     {QStringLiteral("doc\\Page 1\\kept.txt"), "good"},
                                     {QStringLiteral("/tmp/escaped-abs.txt"), "evil"}});
  const QString out = path(QStringLiteral("a/b"));
  const auto result = package::extractArchive(archive, out);
  // Refused entries do not make an extraction incomplete; they show only in their own count.
  EXPECT_TRUE(result.complete);
  EXPECT_EQ(result.extracted, 1);
  EXPECT_EQ(result.refused, 2);
  EXPECT_EQ(readFile(out + QStringLiteral("/doc/Page 1/kept.txt")), "good");
  // From a/b two steps up lead to the fixture's folder, so this is where the first entry would
  // land if its name were followed.
  EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("escaped.txt"))));
  EXPECT_FALSE(QFileInfo::exists(dir.path() + QStringLiteral("/../escaped.txt")));
  EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/escaped-abs.txt")));
}

TEST_F(ZipArchive, ArchivesThatCannotBeReadWholeAreReportedSo) {
  QByteArray content;
  // Changing digits keep the compressed data long enough for the damage done below to fall inside
  // the first entry.
  for (int i = 0; i < 5000; ++i) content += QByteArray::number(i * 7919);
  const QString archive = archiveOf({{QStringLiteral("doc\\a.txt"), content}, {QStringLiteral("doc\\b.txt"), content}});
  const QByteArray whole = readFile(archive);

  // Cut short: the central directory is gone.
  writeFile(path(QStringLiteral("cut.zip")), whole.left(whole.size() / 2));
  EXPECT_FALSE(package::extractArchive(path(QStringLiteral("cut.zip")), path(QStringLiteral("cut"))).opened);

  // Not an archive at all, and no file.
  writeFile(path(QStringLiteral("text.zip")), "just some text");
  EXPECT_FALSE(package::extractArchive(path(QStringLiteral("text.zip")), path(QStringLiteral("t"))).opened);
  EXPECT_FALSE(package::extractArchive(path(QStringLiteral("none.zip")), path(QStringLiteral("n"))).opened);

  // Compressed data damaged in the middle of the first entry: the archive
  // opens, the entry fails its check and leaves no file.
  QByteArray damaged = whole;
  // XOR with a nonzero value changes each of these 60 bytes for certain, which overwriting with a
  // constant would not.
  for (int i = 200; i < 260; ++i) damaged[i] = static_cast<char>(damaged[i] ^ 0x5A);
  writeFile(path(QStringLiteral("damaged.zip")), damaged);
  const auto result = package::extractArchive(path(QStringLiteral("damaged.zip")), path(QStringLiteral("d")));
  EXPECT_TRUE(result.opened);
  EXPECT_FALSE(result.complete);
  EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("d/doc/a.txt"))));
}

TEST_F(ZipArchive, AFileThatCannotBeReadFailsTheWholeArchive) {
  package::ZipWriter writer;
  ASSERT_TRUE(writer.open(path(QStringLiteral("w.zip"))));
  EXPECT_FALSE(writer.addFile(QStringLiteral("a"), path(QStringLiteral("missing"))));
  writeFile(path(QStringLiteral("present")), "x");
  // The failure sticks: this source exists and is readable, but the earlier missing file already
  // spoiled the archive, and closing reports it too.
  EXPECT_FALSE(writer.addFile(QStringLiteral("b"), path(QStringLiteral("present"))));
  EXPECT_FALSE(writer.close());
}

TEST_F(ZipArchive, DataMadeInMemoryIsStoredLikeFiles) {
  const QString archive = path(QStringLiteral("memory.zip"));
  QByteArray large(200000, '\0');
  // The pattern repeats every 251 bytes, a prime, so a block of a power-of-two size that was lost,
  // repeated or swapped would show in the comparison.
  for (qsizetype i = 0; i < large.size(); ++i) large[i] = char(i * 7 % 251);  // several chunks
  writeFile(path(QStringLiteral("file")), "from a file");
  package::ZipWriter writer;
  ASSERT_TRUE(writer.open(archive));
  EXPECT_TRUE(writer.addData(QStringLiteral("[Content_Types].xml"), "<Types/>"));
  EXPECT_TRUE(writer.addFile(QStringLiteral("word/file.txt"), path(QStringLiteral("file"))));
  EXPECT_TRUE(writer.addData(QStringLiteral("word/media/large.bin"), large));
  // Empty data still makes an entry of its own, counted among the four and marked as deflated like
  // the others.
  EXPECT_TRUE(writer.addData(QStringLiteral("empty"), QByteArray()));
  ASSERT_TRUE(writer.close());

  const auto entries = archiveEntries(archive);
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0].name, "[Content_Types].xml");
  for (const Entry& entry : entries) {
    EXPECT_TRUE(entry.flag & (1u << 11)) << entry.name;
    EXPECT_EQ(entry.method, 8u) << entry.name;
  }
  const QString out = path(QStringLiteral("memory"));
  const auto result = package::extractArchive(archive, out);
  EXPECT_TRUE(result.opened && result.complete);
  EXPECT_EQ(readFile(out + QStringLiteral("/[Content_Types].xml")), "<Types/>");
  EXPECT_EQ(readFile(out + QStringLiteral("/word/file.txt")), "from a file");
  EXPECT_EQ(readFile(out + QStringLiteral("/word/media/large.bin")), large);
  EXPECT_EQ(readFile(out + QStringLiteral("/empty")), QByteArray());

  package::ZipWriter closed;  // nothing is added to an archive not open
  EXPECT_FALSE(closed.addData(QStringLiteral("a"), "x"));
}

}  // namespace
