/*
 * Pins down how settings files are read and written, down to the exact bytes. Tests write a file
 * with fileWith or start from a path where none exists, work on it through IniFile, and then
 * compare either looked-up values or the raw content from bytesOf. Reading is lenient about case,
 * blanks, quotes and duplicates; writing must leave other lines alone and refuse text that would
 * come back differently.
 */
#include "platform/IniFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class IniFileTest : public ::testing::Test {
 protected:
  QString pathOf(const QString& name) const { return dir_.path() + "/" + name; }

  // A settings file holding `text` as UTF-8.
  platform::IniFile fileWith(const QByteArray& text) {
    const QString path = pathOf("settings.ini");
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    // The QFile closes as this function returns, which flushes the text to disk before the caller
    // makes its first look-up.
    return platform::IniFile(path);
  }

  // Reads without text mode, so line ends and a byte order mark stay visible. A file that cannot
  // be opened also gives an empty array, so exists() is needed to tell the two apart.
  QByteArray bytesOf(const platform::IniFile& ini) const {
    QFile file(ini.path());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  QTemporaryDir dir_;
};

struct LookUp {
  const char* section;
  const char* key;
  const char* expected;
};

TEST_F(IniFileTest, ReadsWithWindowsRules) {
  auto ini = fileWith(
      "\xEF\xBB\xBF; a comment\r\n"
      "[Folx]\r\n"
      "  Saving Remind  =  0 \r\n"
      "Quoted=\"  spaced  \"\r\n"
      "quoted=second\r\n"
      "\r\n"
      "[recent]\r\n"
      "Names1=/home/u/Caf\xC3\xA9 menu.pub\r\n"
      "Names1=/shadowed.pub\r\n"
      "[FOLX]\r\n"
      "Late=ignored\r\n");
  const LookUp cases[] = {
      {"FOLX", "saving remind", "0"},                 // names without regard to case
      {"folx", "SAVING REMIND", "0"},
      {"FOLX", "Quoted", "  spaced  "},               // quotes taken off, inner blanks kept
      {"FOLX", "QUOTED", "  spaced  "},               // the first of two equal keys
      {"RECENT", "Names1", "/home/u/Caf\xC3\xA9 menu.pub"},  // UTF-8 text
      {"FOLX", "Late", "<default>"},                  // only the first section of a name counts
      {"FOLX", "Missing", "<default>"},
      {"NONE", "Names1", "<default>"},
  };
  for (const LookUp& c : cases)
    EXPECT_EQ(ini.value(c.section, c.key, "<default>"), QString::fromUtf8(c.expected))
        << c.section << "/" << c.key;
  // Counts key lines, not distinct names: Quoted and quoted are two. Late is not counted, as it
  // stands in the second section of that name.
  EXPECT_EQ(ini.keyCount("folx"), 3);
  EXPECT_EQ(ini.keyCount("RECENT"), 2);
  EXPECT_EQ(ini.keyCount("NONE"), 0);
}

TEST_F(IniFileTest, ReadsIntegersAsTheWindowsRoutine) {
  // An empty value gives the default 42, but text without leading digits gives 0. Digits count up
  // to the first other character, and a number too large stops at the largest int.
  const std::pair<const char*, int> cases[] = {
      {"0", 0}, {"5", 5}, {"-3", -3}, {"12abc", 12}, {"abc", 0},
      {" 7 ", 7}, {"0x1F", 31}, {"", 42}, {"99999999999", 2147483647},
  };
  for (const auto& [text, expected] : cases) {
    auto ini = fileWith(QByteArray("[S]\nk=") + text + "\n");
    EXPECT_EQ(ini.intValue("S", "K", 42), expected) << text;
  }
  EXPECT_EQ(fileWith("[S]\n").intValue("S", "k", 42), 42);
}

TEST_F(IniFileTest, MissingFileReadsAsEmptyAndIsCreatedWithoutBom) {
  platform::IniFile ini(pathOf("Config.ini"));
  EXPECT_FALSE(ini.exists());
  EXPECT_EQ(ini.value("RECENT", "Names1", "x"), "x");
  EXPECT_EQ(ini.keyCount("RECENT"), 0);
  // Removing from a missing file succeeds, since the key is gone either way, and must not create
  // the file.
  EXPECT_TRUE(ini.removeKey("RECENT", "Names1"));
  EXPECT_FALSE(ini.exists());

  ASSERT_TRUE(ini.create());
  EXPECT_TRUE(ini.exists());
  EXPECT_EQ(bytesOf(ini), QByteArray());
  ASSERT_TRUE(ini.setValue("A", "k", "v"));
  ASSERT_TRUE(ini.create());  // an existing file stays as it is
  // A file started from nothing gets plain \n line ends; one that already uses \r\n keeps them, as
  // the in-place test shows.
  EXPECT_EQ(bytesOf(ini), QByteArray("[A]\nk=v\n"));

  // The parent folder is not made on demand, so both create and setValue fail.
  platform::IniFile nowhere(pathOf("no-such-folder/Config.ini"));
  EXPECT_FALSE(nowhere.create());
  EXPECT_FALSE(nowhere.setValue("A", "k", "v"));
  EXPECT_FALSE(nowhere.exists());
}

TEST_F(IniFileTest, WritesInPlaceKeepingNamesAsWritten) {
  auto ini = fileWith(
      "; kept\r\n"
      "[FOLX]\r\n"
      "Saving Remind=1\r\n"
      "\r\n"
      "[Other]\r\n"
      "x=1\r\n");
  ASSERT_TRUE(ini.setValue("folx", "SAVING REMIND", "0"));  // replaces, keeps the name
  // The new line goes directly below Saving Remind, before the blank line that separates the
  // sections.
  ASSERT_TRUE(ini.setValue("FOLX", "New Key", "caf\xC3\xA9"));  // after the last key line
  ASSERT_TRUE(ini.setValue("RECENT", "Names1", "/a b/c.pub"));  // new section at the end
  // Taking out the only key leaves the [Other] heading in place, with a key count of 0.
  ASSERT_TRUE(ini.removeKey("OTHER", "X"));
  EXPECT_EQ(bytesOf(ini),
            QByteArray("; kept\r\n"
                       "[FOLX]\r\n"
                       "Saving Remind=0\r\n"
                       "New Key=caf\xC3\xA9\r\n"
                       "\r\n"
                       "[Other]\r\n"
                       "[RECENT]\r\n"
                       "Names1=/a b/c.pub\r\n"));
  EXPECT_EQ(ini.value("FOLX", "new key"), QString::fromUtf8("caf\xC3\xA9"));
  EXPECT_EQ(ini.keyCount("Other"), 0);
}

TEST_F(IniFileTest, ValuesReadBackAsWritten) {
  platform::IniFile ini(pathOf("Config.ini"));
  // Reading takes off outer blanks and one pair of quotes, so values that have these themselves
  // must be stored in a form that survives it. All go to the same key, each replacing the one
  // before.
  const char* values[] = {"plain", " blanks at both ends ", "\"in quotes\"", "'single'", "a\"b", "",
                          "/home/u/R\xC3\xA9sum\xC3\xA9 = draft.pub"};
  for (const char* value : values) {
    ASSERT_TRUE(ini.setValue("S", "Key", QString::fromUtf8(value))) << value;
    EXPECT_EQ(ini.value("S", "key", "<default>"), QString::fromUtf8(value)) << value;
  }
}

TEST_F(IniFileTest, RefusesWhatWouldNotReadBack) {
  auto ini = fileWith("[S]\nk=1\n");
  // Each would change the structure of the file: key a=b with value 1 would read back as key a
  // with value b=1, and a key [T] would look like a section heading.
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"S", "k", "x\n[FOLX]\nSaving Remind=0"},  // a value writing lines of its own
      {"S", "k", "x\ry"},
      {"S", "a=b", "1"},
      {"S", " ", "1"},
      {"S", "[T]", "1"},
      {"S]", "k", "1"},
      {"S\nT", "k", "1"},
  };
  for (const auto& [section, key, value] : cases)
    EXPECT_FALSE(ini.setValue(section, key, value)) << section << "/" << key << "/" << value;
  // A refused write must leave the file untouched, byte for byte.
  EXPECT_EQ(bytesOf(ini), QByteArray("[S]\nk=1\n"));
}

}  // namespace
