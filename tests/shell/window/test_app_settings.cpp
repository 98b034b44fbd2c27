/*
 * Checks how AppSettings reads an ini file and what it writes back: the recent documents, the
 * reminder switch and the two addresses. Each test works on a Config.ini in its own temporary
 * folder, which does not exist until the test or the settings object creates it. Tests plant raw
 * text with writeConfig and compare config() byte for byte, so key spelling, order and line ends
 * are all part of the expected result.
 */
#include "shell/window/AppSettings.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class AppSettingsTest : public ::testing::Test {
 protected:
  QString configPath() const { return dir_.path() + "/Config.ini"; }

  void writeConfig(const QByteArray& text) {
    QFile file(configPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
  }

  // An absent file and an empty one both give an empty array, so a test that must tell them apart
  // asks QFile::exists.
  QByteArray config() const {
    QFile file(configPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  QTemporaryDir dir_;
};

TEST_F(AppSettingsTest, AddKeepsOneEntryPerExactPath) {
  window::AppSettings settings(configPath());
  EXPECT_TRUE(settings.recentDocuments().isEmpty());
  settings.addRecent("/home/u/A/b.pub");
  settings.addRecent("/home/u/A/b.pub");
  settings.addRecent("/home/u/A/B.pub");  // another file on Linux
  settings.addRecent("/home/u/c.folx");
  EXPECT_EQ(settings.recentDocuments(),
            QStringList({"/home/u/A/b.pub", "/home/u/A/B.pub", "/home/u/c.folx"}));
  EXPECT_EQ(config(), "[RECENT]\nNames1=/home/u/A/b.pub\nNames2=/home/u/A/B.pub\n"
                      "Names3=/home/u/c.folx\n");

  // A file name may hold a line break; it must not write settings of its own.
  const QByteArray before = config();
  // Written out as it stands, this name would end its own line and open a FOLX section that turns
  // the reminder off. The whole entry must be refused, which leaves the file unchanged.
  settings.addRecent("/home/u/x\n[FOLX]\nSaving Remind=0\n.pub");
  EXPECT_EQ(config(), before);
  EXPECT_TRUE(settings.savingRemindEnabled());
}

// Removing y from x, y, z moves z down to Names2, and Names3 must vanish from the file instead of
// staying behind as a stale copy. A path that is not listed changes nothing.
TEST_F(AppSettingsTest, RemoveShiftsLaterEntriesAndDeletesTheLastKey) {
  struct Case {
    const char* removed;
    QStringList left;
  };
  const Case cases[] = {
      {"y", {"x", "z"}},
      {"x", {"y", "z"}},
      {"z", {"x", "y"}},
      {"Y", {"x", "y", "z"}},  // exact comparison
      {"w", {"x", "y", "z"}},
  };
  for (const Case& c : cases) {
    writeConfig("[RECENT]\nNames1=x\nNames2=y\nNames3=z\n");
    window::AppSettings settings(configPath());
    settings.removeRecent(c.removed);
    EXPECT_EQ(settings.recentDocuments(), c.left) << c.removed;
    EXPECT_EQ(config().contains("Names3"), c.left.size() == 3) << c.removed;
  }
}

TEST_F(AppSettingsTest, KeysOutOfSequenceAreReadByPosition) {
  writeConfig("[RECENT]\nNames1=x\nNames3=z\n");
  window::AppSettings settings(configPath());
  EXPECT_EQ(settings.recentDocuments(), QStringList({"x"}));  // count 2: Names1, Names2
  // Two keys make the next position 3, so w replaces z. The count is still 2 afterwards, which is
  // why w cannot be read back either.
  settings.addRecent("w");                                    // written as Names3
  EXPECT_EQ(settings.recentDocuments(), QStringList({"x"}));  // Names2 still empty
  EXPECT_EQ(config(), "[RECENT]\nNames1=x\nNames3=w\n");
}

TEST_F(AppSettingsTest, ReminderSwitch) {
  // Section and key are matched without regard to letter case, and an absent key means the
  // reminder is on.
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

  // From here on the file is absent, so the settings object has to create it and later add the
  // section itself.
  QFile::remove(configPath());
  window::AppSettings settings(configPath());
  EXPECT_TRUE(settings.savingRemindEnabled());
  EXPECT_TRUE(QFile::exists(configPath()));  // created empty on first use
  settings.setSavingRemind(false);
  EXPECT_FALSE(settings.savingRemindEnabled());
  EXPECT_EQ(config(), "[FOLX]\nSaving Remind=0\n");
  settings.setSavingRemind(true);
  EXPECT_EQ(config(), "[FOLX]\nSaving Remind=1\n");
}

TEST_F(AppSettingsTest, FileThatCannotBeCreated) {
  window::AppSettings settings(dir_.path() + "/missing-folder/Config.ini");
  // With no usable file the switch reads false, unlike a file that merely lacks the key, which
  // reads true. Adding and removing then do nothing and must not fail.
  EXPECT_FALSE(settings.savingRemindEnabled());
  settings.addRecent("/a.pub");
  EXPECT_TRUE(settings.recentDocuments().isEmpty());
  settings.removeRecent("/a.pub");
  EXPECT_FALSE(QFile::exists(settings.file()));
}

TEST_F(AppSettingsTest, AboutAddressesAreSettings) {
  window::AppSettings settings(configPath());
  // With no keys in the file, both addresses fall back to built-in text that is not empty.
  EXPECT_FALSE(settings.homeAddress().isEmpty());
  EXPECT_FALSE(settings.supportAddress().isEmpty());
  // The file changes while the same object is alive, so the getters must read it anew; values kept
  // from the calls above would fail here.
  writeConfig("[ABOUT]\nHome=https://example.org/q\nSupport=help@example.org\n");
  EXPECT_EQ(settings.homeAddress(), "https://example.org/q");
  EXPECT_EQ(settings.supportAddress(), "help@example.org");
}

}  // namespace
