/*
 * Checks AppSettings against a real ini file in a temporary folder, both through its getters and
 * through the text it writes. Tests seed the file with writeConfig() and read it back with
 * config(); some rewrite it while a settings object is alive, so getters must pick up the new
 * content. The recent list has two layouts: with "Newest First=1" the entry Names1 is the newest,
 * without that key it is the oldest. The getter returns the newest first in either case.
 */
#include "shell/window/AppSettings.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class AppSettingsTest : public ::testing::Test {
 protected:
  QString configPath() const { return dir_.path() + "/Config.ini"; }

  // Replaces the whole file, since WriteOnly truncates it. The file is flushed and closed on
  // return, before the settings read it.
  void writeConfig(const QByteArray& text) {
    QFile file(configPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
  }

  // A file that cannot be opened reads as empty, the same as an empty file; tests that care about
  // the difference use QFile::exists().
  QByteArray config() const {
    QFile file(configPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  QTemporaryDir dir_;
};

TEST_F(AppSettingsTest, AddPutsTheDocumentOnTopOncePerFile) {
  window::AppSettings settings(configPath());
  EXPECT_TRUE(settings.recentDocuments().isEmpty());
  // Added twice in a row to show that a repeat leaves one entry.
  settings.addRecent("/home/u/A/b.pub");
  settings.addRecent("/home/u/A/b.pub");
  settings.addRecent("/home/u/A/B.pub");  // another file on Linux
  settings.addRecent("/home/u/c.folx");
  EXPECT_EQ(settings.recentDocuments(),
            QStringList({"/home/u/c.folx", "/home/u/A/B.pub", "/home/u/A/b.pub"}));
  // The file's last section must hold exactly these three keys, numbered from the newest, with
  // nothing after them.
  EXPECT_TRUE(config().endsWith("[RECENT]\nNames1=/home/u/c.folx\nNames2=/home/u/A/B.pub\n"
                                "Names3=/home/u/A/b.pub\n"))
      << config().toStdString();
  EXPECT_TRUE(config().contains("[RECENT ORDER]\nNewest First=1\n")) << config().toStdString();

  // Each add moves its document to the top; the same file by another
  // spelling of its path is the same entry.
  const QString folder = dir_.path();
  // The file has to exist for the link made next to lead to it; the temporary QFile closes it at
  // the end of the statement.
  QFile(folder + "/d.pub").open(QIODevice::WriteOnly);
  ASSERT_TRUE(QFile::link(folder + "/d.pub", folder + "/link.pub"));
  struct Case {
    QString added;
    QStringList list;
  };
  // Each case starts from the list the one before left. The second path cleans up to
  // /home/u/A/B.pub, so it replaces that entry but keeps the spelling just added. d.pub then makes
  // four entries, and the link and the double slash each replace it, so the count stays at four.
  const Case cases[] = {
      {"/home/u/A/b.pub", {"/home/u/A/b.pub", "/home/u/c.folx", "/home/u/A/B.pub"}},
      {"/home/u/./A/../A/B.pub", {"/home/u/./A/../A/B.pub", "/home/u/A/b.pub", "/home/u/c.folx"}},
      {folder + "/d.pub", {folder + "/d.pub", "/home/u/./A/../A/B.pub", "/home/u/A/b.pub", "/home/u/c.folx"}},
      {folder + "/link.pub", {folder + "/link.pub", "/home/u/./A/../A/B.pub", "/home/u/A/b.pub", "/home/u/c.folx"}},
      {folder + "//d.pub", {folder + "//d.pub", "/home/u/./A/../A/B.pub", "/home/u/A/b.pub", "/home/u/c.folx"}},
  };
  for (const Case& c : cases) {
    settings.addRecent(c.added);
    EXPECT_EQ(settings.recentDocuments(), c.list) << c.added.toStdString();
  }

  // A file name may hold a line break; it must not write settings of its own.
  const QByteArray before = config();
  // Written as it stands, this name would add a [FOLX] section that turns the reminder off. The
  // add must leave the file byte for byte as it was.
  settings.addRecent("/home/u/x\n[FOLX]\nSaving Remind=0\n.pub");
  EXPECT_EQ(config(), before);
  EXPECT_TRUE(settings.savingRemindEnabled());
}

TEST_F(AppSettingsTest, RemoveShiftsLaterEntriesAndDeletesTheLastKey) {
  struct Case {
    const char* removed;
    QStringList left;
  };
  // Removing "x" moves y and z up to Names1 and Names2, and Names3 must go. The last two cases
  // match no entry, so all three stay.
  const Case cases[] = {
      {"y", {"x", "z"}},
      {"x", {"y", "z"}},
      {"z", {"x", "y"}},
      {"Y", {"x", "y", "z"}},  // exact comparison
      {"w", {"x", "y", "z"}},
  };
  for (const Case& c : cases) {
    // Written anew for each case, so no removal affects the next. The order key makes the list
    // read in the order of the keys.
    writeConfig("[RECENT ORDER]\nNewest First=1\n[RECENT]\nNames1=x\nNames2=y\nNames3=z\n");
    window::AppSettings settings(configPath());
    settings.removeRecent(c.removed);
    EXPECT_EQ(settings.recentDocuments(), c.left) << c.removed;
    EXPECT_EQ(config().contains("Names3"), c.left.size() == 3) << c.removed;
  }
}

TEST_F(AppSettingsTest, KeysOutOfSequenceAreReadByPositionAndRewrittenInOrder) {
  // Two keys are present, so positions 1 and 2 are read: Names2 is absent and gives no entry, and
  // Names3 lies beyond the count.
  writeConfig("[RECENT]\nNames1=/x\nNames3=/z\n");
  window::AppSettings settings(configPath());
  EXPECT_EQ(settings.recentDocuments(), QStringList({"/x"}));  // count 2: Names1, Names2
  settings.addRecent("/w");
  EXPECT_EQ(settings.recentDocuments(), QStringList({"/w", "/x"}));
  // The file had no order key and was oldest first; the add rewrites it with the newest in Names1.
  // Only the start is compared, as other sections may follow.
  EXPECT_TRUE(config().startsWith("[RECENT]\nNames1=/w\nNames2=/x\n")) << config().toStdString();
}

TEST_F(AppSettingsTest, AListWrittenOldestFirstReadsNewestFirst) {
  writeConfig("[FOLX]\nSaving Remind=0\n[RECENT]\nNames1=/old\nNames2=/mid\nNames3=/new\n");
  window::AppSettings settings(configPath());
  EXPECT_EQ(settings.recentDocuments(), QStringList({"/new", "/mid", "/old"}));
  // Names1 holds /old, yet it is the oldest entry, so this add has to move it from the end of the
  // list to the top.
  settings.addRecent("/old");
  EXPECT_EQ(settings.recentDocuments(), QStringList({"/old", "/new", "/mid"}));
  EXPECT_FALSE(settings.savingRemindEnabled());  // the rest of the file kept
  // Puts back a list without the order key while the settings object is alive, so that removal is
  // tried on an oldest-first file too.
  writeConfig("[RECENT]\nNames1=/old\nNames2=/mid\nNames3=/new\n");
  settings.removeRecent("/mid");
  EXPECT_EQ(settings.recentDocuments(), QStringList({"/new", "/old"}));
}

TEST_F(AppSettingsTest, TheListKeepsTheNewestTen) {
  // An older file with more entries, oldest first, still loads: its newest
  // ten are read.
  QByteArray text = "[RECENT]\n";
  // Makes /d1 the oldest and /d12 the newest, so the ten that are read run from /d12 down to /d3.
  for (int k = 1; k <= 12; ++k) text += "Names" + QByteArray::number(k) + "=/d" + QByteArray::number(k) + "\n";
  writeConfig(text);
  window::AppSettings settings(configPath());
  QStringList expected;
  for (int k = 12; k >= 3; --k) expected << QStringLiteral("/d%1").arg(k);
  EXPECT_EQ(settings.recentDocuments(), expected);

  // The cases build on each other. /new pushes out /d3, leaving /d4 last; /d5 only moves up, so
  // /d4 stays last; moving /d4 up leaves /d6 at the end.
  const struct {
    const char* added;
    int size;
    const char* last;
  } cases[] = {
      {"/new", 10, "/d4"},  // the oldest ones go
      {"/d5", 10, "/d4"},   // moved to the top: nothing goes
      {"/d4", 10, "/d6"},
  };
  for (const auto& c : cases) {
    settings.addRecent(c.added);
    QStringList list = settings.recentDocuments();
    EXPECT_EQ(list.size(), c.size) << c.added;
    EXPECT_EQ(list.first(), QString(c.added)) << c.added;
    EXPECT_EQ(list.last(), QString(c.last)) << c.added;
    // removeDuplicates() returns how many entries it took out, so 0 means there were none. It
    // alters the local copy, so it comes after the other checks.
    EXPECT_EQ(list.removeDuplicates(), 0) << c.added;
  }
  // The file began with twelve keys; those beyond the tenth must be deleted, not just ignored when
  // reading.
  EXPECT_FALSE(config().contains("Names11"));
  EXPECT_FALSE(config().contains("/d3\n"));
}

TEST_F(AppSettingsTest, ReminderSwitch) {
  const std::pair<const char*, bool> cases[] = {
      {"", true},                           // no key
      {"[FOLX]\nSaving Remind=0\n", false},
      {"[FOLX]\nSaving Remind=5\n", true},  // any non-zero value
      {"[folx]\nsaving remind=1\n", true},
  };
  for (const auto& [text, expected] : cases) {
    writeConfig(text);
    EXPECT_EQ(window::AppSettings(configPath()).savingRemindEnabled(), expected) << text;
  }

  QFile::remove(configPath());
  window::AppSettings settings(configPath());
  EXPECT_TRUE(settings.savingRemindEnabled());
  EXPECT_TRUE(QFile::exists(configPath()));  // created empty on first use
  settings.setSavingRemind(false);
  EXPECT_FALSE(settings.savingRemindEnabled());
  // The file was created empty, so the whole text can be compared; the second write below must
  // change the value in place, not add another key.
  EXPECT_EQ(config(), "[FOLX]\nSaving Remind=0\n");
  settings.setSavingRemind(true);
  EXPECT_EQ(config(), "[FOLX]\nSaving Remind=1\n");
}

TEST_F(AppSettingsTest, FileThatCannotBeCreated) {
  window::AppSettings settings(dir_.path() + "/missing-folder/Config.ini");
  // Unlike a missing key, which means on, a file that cannot be created gives off.
  EXPECT_FALSE(settings.savingRemindEnabled());
  // Neither adding nor removing may fail loudly here or create the folder; the list just stays
  // empty.
  settings.addRecent("/a.pub");
  EXPECT_TRUE(settings.recentDocuments().isEmpty());
  settings.removeRecent("/a.pub");
  EXPECT_FALSE(QFile::exists(settings.file()));
}

TEST_F(AppSettingsTest, AboutAddressesAreSettings) {
  window::AppSettings settings(configPath());
  // With nothing in the file there are still built-in addresses; the text of those is not checked.
  EXPECT_FALSE(settings.homeAddress().isEmpty());
  EXPECT_FALSE(settings.supportAddress().isEmpty());
  writeConfig("[ABOUT]\nHome=https://example.org/q\nSupport=help@example.org\n");
  EXPECT_EQ(settings.homeAddress(), "https://example.org/q");
  EXPECT_EQ(settings.supportAddress(), "help@example.org");
}

}  // namespace
