// quillmark --info FILE as scripts run it: the JSON on standard output, the
// errors on standard error, the exit status, and no work folder left behind.
#include "shell/CommandLine.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The corpus path is fixed when the tests are built. QStringLiteral takes only a string literal,
// so the macro has to expand to a quoted string.
const QString kCorpus = QStringLiteral(QUILLMARK_CORPUS);

// What one run leaves for a test to judge. A status of -1 stands for a run that did not exit
// normally, so it can't be mistaken for the 0 or 1 the tests expect.
struct Outcome {
  int status = -1;
  QByteArray out;
  QString err;
};

class InfoCommand : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(appData.isValid()); }

  // Runs the built program to its end in a copy of this process's environment with two changes.
  // APPDATA points at the fixture's own folder, so expectNoWorkFolder can look there afterwards,
  // and the offscreen platform lets Qt start without a display.
  Outcome info(const QStringList& arguments) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("APPDATA"), appData.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(QUILLMARK_BIN_DIR "/quillmark"), arguments);
    // EXPECT, since ASSERT can't be used in a function that returns a value.
    EXPECT_TRUE(process.waitForFinished(120000));
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(), QString::fromUtf8(process.readAllStandardError())};
  }

  // Whatever the run did, no work folder stays behind.
  void expectNoWorkFolder() {
    const QDir temp(appData.path() + QStringLiteral("/Vorlune Software/Quillmark/Temp"));
    // A Temp folder that was never made also gives an empty list, so it passes too. On failure the
    // message names the entries left behind.
    EXPECT_TRUE(temp.entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty())
        << temp.entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(' ').toStdString();
  }

  void requireCorpus() {
    if (!QFileInfo(kCorpus).isDir()) GTEST_SKIP() << "the Publisher corpus is not at " << kCorpus.toStdString();
  }

  QTemporaryDir appData;
};

// Checks the parser alone, without starting a process: a file after --info is taken, and a missing
// one becomes an error that names the option.
TEST(InfoArguments, InfoTakesTheFileThatFollows) {
  using Action = shell::CommandLine::Action;
  const auto info = shell::parseArguments({"--info", "a.pub"});
  EXPECT_EQ(info.action, Action::Info);
  EXPECT_EQ(info.file, "a.pub");
  EXPECT_TRUE(info.headless());
  EXPECT_TRUE(info.needsApplication());
  const auto missing = shell::parseArguments({"--info"});
  EXPECT_EQ(missing.action, Action::Error);
  EXPECT_TRUE(missing.error.contains("--info"));
  EXPECT_TRUE(shell::usageText().contains("--info FILE"));
}

TEST_F(InfoCommand, PrintsPagesAndViewsInPagePixels) {
  requireCorpus();
  const QString file = kCorpus + QStringLiteral("/14.0/REG-TST2-pub2010.pub");
  const Outcome run = info({"--info", file});
  ASSERT_EQ(run.status, 0) << run.err.toStdString();
  QJsonParseError error;
  // A failed parse gives an empty object here; the check that follows stops the test with the
  // parser's own message.
  const QJsonObject doc = QJsonDocument::fromJson(run.out, &error).object();
  ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();

  EXPECT_EQ(doc["file"].toString(), file);
  EXPECT_EQ(doc["pageCount"].toInt(), 4);
  const QJsonArray pages = doc["pages"].toArray();
  ASSERT_EQ(pages.size(), 4);
  int texts = 0, pictures = 0;
  for (const QJsonValue& pageValue : pages) {
    const QJsonObject page = pageValue.toObject();
    const int width = page["width"].toInt();
    const int height = page["height"].toInt();
    // Letter size at 96 pixels to the inch: 8.5 x 96 = 816 and 11 x 96 = 1056.
    EXPECT_EQ(width, 816);
    EXPECT_EQ(height, 1056);
    for (const QJsonValue& viewValue : page["views"].toArray()) {
      const QJsonObject view = viewValue.toObject();
      const QJsonArray frame = view["frame"].toArray();
      // Stops the test before the four entries are read by index.
      ASSERT_EQ(frame.size(), 4);
      // The frame holds left, top, right, bottom rather than a size. Equal edges are allowed.
      EXPECT_GE(frame[2].toInt(), frame[0].toInt());
      EXPECT_GE(frame[3].toInt(), frame[1].toInt());
      EXPECT_TRUE(view.contains("rotation"));
      const QString kind = view["kind"].toString();
      if (kind == "text") {
        ++texts;
        EXPECT_TRUE(view["text"].isString());
      } else if (kind == "picture") {
        ++pictures;
        // A missing key reads as 0, so this also fails when the size was left out.
        EXPECT_GT(view["pictureWidth"].toInt(), 0);
        EXPECT_GT(view["pictureHeight"].toInt(), 0);
      } else {
        ADD_FAILURE() << "unknown kind " << kind.toStdString();
      }
    }
  }
  // Without these two counts the test would pass on pages that list no views at all.
  EXPECT_GT(texts, 0);
  EXPECT_GT(pictures, 0);
  expectNoWorkFolder();
}

TEST_F(InfoCommand, TextFramesMatchThePageDocument) {
  requireCorpus();
  // One text box at x 144, y 105.6, 528 x 662.4 on its only page.
  const Outcome run = info({"--info", kCorpus + QStringLiteral("/3.0/testv3.PUB")});
  ASSERT_EQ(run.status, 0) << run.err.toStdString();
  const QJsonArray pages = QJsonDocument::fromJson(run.out).object()["pages"].toArray();
  ASSERT_EQ(pages.size(), 1);
  const QJsonArray views = pages[0].toObject()["views"].toArray();
  ASSERT_EQ(views.size(), 1);
  const QJsonObject view = views[0].toObject();
  // The edges are rounded to whole pixels: top 105.6 becomes 106, right is 144 + 528 = 672, and
  // bottom is 105.6 + 662.4 = 768.
  EXPECT_EQ(view["frame"].toArray(), (QJsonArray{144, 106, 672, 768}));
  EXPECT_TRUE(view["text"].toString().startsWith("normal\nvery tight\n"));
}

TEST_F(InfoCommand, UnreadableFilesFailWithTheirNameAndReason) {
  QTemporaryDir docs;
  const QString letter = docs.filePath("letter.pub");
  QFile text(letter);
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("Dear reader,\nthis is a plain text file.\n");
  // Closing flushes the text to disk before another process reads it.
  text.close();

  struct Case {
    QString file;
    QString reason;
  };
  const Case cases[] = {
      {docs.filePath("absent.pub"), "does not exist"},
      {docs.path(), "folder"},
      {letter, "not a Publisher document"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.toStdString());
    const Outcome run = info({"--info", c.file});
    EXPECT_EQ(run.status, 1);
    // Nothing may reach standard output on failure, so a script never takes part of an answer for
    // JSON.
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_TRUE(run.err.contains(c.file)) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(c.reason)) << run.err.toStdString();
  }
  // All three runs share one APPDATA folder, so a single look covers them.
  expectNoWorkFolder();
}

}  // namespace
