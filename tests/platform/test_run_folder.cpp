// The work folders of one run: one per process, exclusive, removed at the
// end; the folders of runs that ended are removed by the next run, those of
// live runs are not.
#include "platform/AppPaths.h"
#include "platform/RunFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

void touch(const QString& path) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("x");
}

class RunFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(root.isValid());
    qputenv("APPDATA", root.path().toUtf8());
    work = platform::prepareWorkPath();
  }
  void TearDown() override { qunsetenv("APPDATA"); }

  QTemporaryDir root;
  QString work;
};

TEST_F(RunFolderTest, OneLockedFolderPerRunUnderTheWorkPath) {
  const QString run = platform::runFolder();
  ASSERT_FALSE(run.isEmpty());
  EXPECT_TRUE(run.startsWith(work + "run-")) << run.toStdString();
  EXPECT_TRUE(run.endsWith('/'));
  EXPECT_TRUE(QFileInfo(run).isDir());
  EXPECT_TRUE(QFileInfo::exists(QDir::cleanPath(run) + ".lock"));
  EXPECT_EQ(platform::runFolder(), run);  // the same for the whole run
  EXPECT_EQ(QFile::permissions(run) & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
}

TEST_F(RunFolderTest, FreshFoldersNeverReuseAName) {
  const QString first = platform::makeFreshFolder(work, "2026-01-02 03-04-05");
  const QString second = platform::makeFreshFolder(work, "2026-01-02 03-04-05");
  const QString third = platform::makeFreshFolder(work, "2026-01-02 03-04-05");
  EXPECT_EQ(first, work + "2026-01-02 03-04-05/");
  EXPECT_EQ(second, work + "2026-01-02 03-04-05 (2)/");
  EXPECT_EQ(third, work + "2026-01-02 03-04-05 (3)/");
  // A parent that cannot be a folder gives no folder.
  touch(work + "a-file");
  EXPECT_TRUE(platform::makeFreshFolder(work + "a-file", "x").isEmpty());
}

TEST_F(RunFolderTest, FoldersOfEndedRunsAreRemovedThoseInUseAreNot) {
  // Another run that ends without cleaning up, as a crash would leave it.
  EXPECT_EXIT(
      {
        touch(platform::runFolder() + "page.svg");
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  QStringList left = QDir(work).entryList({"run-*"}, QDir::Dirs | QDir::NoDotAndDotDot);
  ASSERT_EQ(left.size(), 1);
  const QString crashed = work + left[0];
  EXPECT_TRUE(QFileInfo::exists(crashed + "/page.svg"));
  EXPECT_TRUE(QFileInfo::exists(crashed + ".lock"));

  // A folder whose lock file is gone, and one that is not a run's.
  QDir().mkpath(work + "run-orphan/inner");
  QDir().mkpath(work + "2019-05-06 07-08-09");

  // This run's own folder is in use while the cleaning goes on.
  const QString mine = platform::runFolder();
  touch(mine + "open.svg");
  EXPECT_FALSE(QFileInfo::exists(crashed));  // the first call already cleaned
  EXPECT_FALSE(QFileInfo::exists(crashed + ".lock"));
  EXPECT_FALSE(QFileInfo::exists(work + "run-orphan"));

  EXPECT_EQ(platform::removeStaleRunFolders(work), 0);
  EXPECT_TRUE(QFileInfo::exists(mine + "open.svg"));
  EXPECT_TRUE(QFileInfo::exists(work + "2019-05-06 07-08-09"));
}

}  // namespace
