/*
 * Checks path building, folder handling, text conversion and dpi arithmetic against real temporary
 * folders and environment variables. The path tests redirect the data folder through ScopedEnv,
 * which puts the old environment back when it leaves scope, so tests do not affect one another.
 * The dpi test has to measure the screen before it reads the values.
 */
#include "platform/AppPaths.h"
#include "platform/Folders.h"
#include "platform/ScreenDpi.h"
#include "platform/Text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Sets an environment variable for the life of the object.
class ScopedEnv {
 public:
  // Whether the variable was set is kept apart from its value, so that one set to empty is not
  // restored as unset.
  ScopedEnv(const char* name, const QByteArray& value)
      : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
    // A null array removes the variable; an empty but non-null one sets it to empty.
    if (value.isNull()) qunsetenv(name); else qputenv(name, value);
  }
  ~ScopedEnv() {
    if (had_) qputenv(name_, old_); else qunsetenv(name_);
  }
 private:
  // Only the pointer is kept, so the name must outlive the object, as a literal does.
  const char* name_;
  bool had_;
  QByteArray old_;
};

TEST(AppPaths, WorkPathCreatesEveryLevelUnderAppData) {
  QTemporaryDir root;
  ScopedEnv appData("APPDATA", root.path().toUtf8());
  const QString work = platform::prepareWorkPath();
  EXPECT_EQ(work, root.path() + "/Vorlune Software/Quillmark/Temp/");
  EXPECT_TRUE(QFileInfo(work).isDir());
  EXPECT_EQ(platform::applicationDataFolder(), root.path() + "/Vorlune Software/Quillmark/");
}

TEST(AppPaths, DataHomeFallsBackToXdgThenHome) {
  // APPDATA has to be out of the way here, or the fallbacks might not be reached.
  ScopedEnv appData("APPDATA", QByteArray());
  {
    ScopedEnv xdg("XDG_DATA_HOME", "/tmp/xdg-data/");
    EXPECT_EQ(platform::dataHome(), "/tmp/xdg-data");
  }
  ScopedEnv xdg("XDG_DATA_HOME", QByteArray());
  EXPECT_EQ(platform::dataHome(), QDir::homePath() + "/.local/share");
}

TEST(Folders, RemoveTakesContentAndEnsureMakesParents) {
  QTemporaryDir root;
  const QString deep = root.path() + "/a/b/c";
  EXPECT_TRUE(platform::ensureFolder(deep));
  EXPECT_TRUE(platform::ensureFolder(deep));  // already there
  QFile file(deep + "/x.txt");
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("x");
  file.close();
  EXPECT_TRUE(platform::removeFolder(root.path() + "/a"));
  EXPECT_FALSE(QFileInfo::exists(root.path() + "/a"));
  EXPECT_TRUE(platform::removeFolder(root.path() + "/a"));  // nothing to remove
}

TEST(Folders, EnsureFailsWhereAFileStands) {
  QTemporaryDir root;
  QFile file(root.path() + "/blocker");
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  EXPECT_FALSE(platform::ensureFolder(root.path() + "/blocker/sub"));
}

TEST(Text, ACharacterOutsideTheBmpIsTwoUnitsAndComesBackWhole) {
  // One character, four bytes in UTF-8 and a surrogate pair in UTF-16.
  const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
  EXPECT_EQ(platform::toUtf16(emoji).size(), 2u);
  EXPECT_EQ(platform::fromUtf8(platform::toUtf8(emoji)), emoji);
}

TEST(ScreenDpi, OffscreenScreenIs96AndPointsTruncate) {
  platform::measureScreenDpi();
  EXPECT_EQ(platform::screenDpiX(), 96);
  EXPECT_EQ(platform::screenDpiY(), 96);
  // 816 * 72 / 96 = 612, the width of Letter in points.
  EXPECT_EQ(platform::pixelsToPoints(816, 96), 612);
  EXPECT_EQ(platform::pixelsToPoints(1056, 96), 792);
  EXPECT_EQ(platform::pixelsToPoints(10, 96), 7);  // 7.5 truncated
}

}  // namespace
