/*
 * Checks how lists of arguments become a command, without starting the program or creating a file.
 * Each list goes through parseArguments, and the action in the result tells which other part to
 * read: file for the window, convert for one document, batch for several, files for infos,
 * thumbnail for a picture. A list that makes no sense is reported as Action::Error in the same
 * result. Page ranges are also tested directly through parsePageRange, whose 0 for an open end
 * reappears in the batch settings.
 */
#include "shell/CommandLine.h"

#include <gtest/gtest.h>

namespace {

using Action = shell::CommandLine::Action;

TEST(CommandLine, ParsesActionsAndTheFirstFile) {
  struct Case {
    QStringList arguments;
    Action action;
    QString file;
  };
  // Without an option the action is Window, even with no arguments at all. --help wins over a file
  // named before it, and the file is then left empty.
  const Case cases[] = {
      {{}, Action::Window, {}},
      {{"a.pub"}, Action::Window, "a.pub"},
      {{"a.pub", "b.pub"}, Action::Window, "a.pub"},  // only the first opens
      {{"--version"}, Action::Version, {}},
      {{"a.pub", "--help"}, Action::Help, {}},
      {{"--frobnicate"}, Action::Error, {}},
  };
  for (const Case& c : cases) {
    const shell::CommandLine command = shell::parseArguments(c.arguments);
    EXPECT_EQ(command.action, c.action) << c.arguments.join(' ').toStdString();
    EXPECT_EQ(command.file, c.file) << c.arguments.join(' ').toStdString();
  }
  // The message has to name the argument that was not understood.
  EXPECT_TRUE(shell::parseArguments({"--frobnicate"}).error.contains("--frobnicate"));
}

TEST(CommandLine, ConvertTakesItsOutputAndPageRange) {
  const shell::CommandLine command =
      shell::parseArguments({"--convert", "a.pub", "--to", "out.PNG", "--pages", "2-4"});
  EXPECT_EQ(command.action, Action::Convert);
  EXPECT_EQ(command.convert.file, "a.pub");
  // The output keeps the case it was typed in, unlike the batch format below.
  EXPECT_EQ(command.convert.output, "out.PNG");
  EXPECT_EQ(command.convert.firstPage, 2);
  EXPECT_EQ(command.convert.lastPage, 4);

  // Refused in turn: no output, no document, an output without --convert, a range that runs
  // backwards, and a range that is not a number.
  for (const QStringList& wrong : {QStringList{"--convert", "a.pub"},
                                   QStringList{"--convert"},
                                   QStringList{"--to", "b.pdf"},
                                   QStringList{"--convert", "a.pub", "--to", "b.pdf", "--pages", "4-2"},
                                   QStringList{"--convert", "a.pub", "--to", "b.pdf", "--pages", "x"}})
    EXPECT_EQ(shell::parseArguments(wrong).action, Action::Error) << wrong.join(' ').toStdString();
}

TEST(CommandLine, SeveralDocumentsMakeABatchOrSeveralInfos) {
  // Mixes document types and gives the format with a dot and in capitals; it must come out as
  // plain "pdf".
  const shell::CommandLine batch = shell::parseArguments(
      {"--convert", "a.pub", "b.pub", "c.folx", "--to", "out/", "--format", ".PDF", "-j", "3", "--pages", "2-"});
  EXPECT_EQ(batch.action, Action::Batch);
  EXPECT_EQ(batch.batch.files, (QStringList{"a.pub", "b.pub", "c.folx"}));
  EXPECT_EQ(batch.batch.folder, "out/");
  EXPECT_EQ(batch.batch.format, "pdf");
  EXPECT_EQ(batch.batch.jobs, 3);
  EXPECT_EQ(batch.batch.firstPage, 2);
  // "2-" has no end, which is stored as 0, so code that uses lastPage must not read 0 as a page
  // number.
  EXPECT_EQ(batch.batch.lastPage, 0);
  // One document with --format is a batch of one.
  EXPECT_EQ(shell::parseArguments({"--convert", "a.pub", "--to", "out", "--format", "png"}).action, Action::Batch);

  const shell::CommandLine info = shell::parseArguments({"--info", "a.pub", "b.pub"});
  EXPECT_EQ(info.action, Action::Info);
  EXPECT_EQ(info.files, (QStringList{"a.pub", "b.pub"}));

  // Several documents need --format, and -j needs it even for one. The job count must be a number
  // above 0, and neither --format nor -j goes with actions that convert nothing.
  for (const QStringList& wrong : {QStringList{"--convert", "a.pub", "b.pub", "--to", "out/"},
                                   QStringList{"--convert", "a.pub", "--to", "out.pdf", "-j", "2"},
                                   QStringList{"--convert", "a.pub", "--to", "out/", "--format", "pdf", "-j", "0"},
                                   QStringList{"--convert", "a.pub", "--to", "out/", "--format", "pdf", "-j", "x"},
                                   QStringList{"--info", "a.pub", "--format", "pdf"},
                                   QStringList{"a.pub", "-j", "2"}})
    EXPECT_EQ(shell::parseArguments(wrong).action, Action::Error) << wrong.join(' ').toStdString();
}

TEST(CommandLine, ThumbnailTakesFileOutputAndSize) {
  const shell::CommandLine command = shell::parseArguments({"--thumbnail", "a.pub", "out.png", "256"});
  // Stops here on a wrong action, since the thumbnail fields mean something only for this one.
  ASSERT_EQ(command.action, Action::Thumbnail);
  EXPECT_TRUE(command.headless());
  EXPECT_EQ(command.thumbnail.file, "a.pub");
  EXPECT_EQ(command.thumbnail.output, "out.png");
  EXPECT_EQ(command.thumbnail.size, 256);
  // In turn: no size, a size of zero, one above the limit, one that is not a number, and an
  // argument too many.
  const QStringList refused[] = {{"--thumbnail", "a.pub", "out.png"},
                                 {"--thumbnail", "a.pub", "out.png", "0"},
                                 {"--thumbnail", "a.pub", "out.png", "4097"},
                                 {"--thumbnail", "a.pub", "out.png", "big"},
                                 {"--thumbnail", "a.pub", "out.png", "128", "b.pub"}};
  for (const QStringList& arguments : refused)
    EXPECT_EQ(shell::parseArguments(arguments).action, Action::Error) << arguments.join(' ').toStdString();
}

TEST(CommandLine, PageRanges) {
  struct Case {
    const char* text;
    bool ok;
    int first, last;
  };
  // A single page is both first and last, so "3" gives 3 and 3. Pages count from 1, which rules
  // out "0-2", and the start may not be left out as the end may.
  const Case cases[] = {{"2-4", true, 2, 4}, {"3", true, 3, 3}, {"2-", true, 2, 0},
                        {"1-1", true, 1, 1}, {"0-2", false, 0, 0}, {"5-3", false, 0, 0},
                        {"-3", false, 0, 0}, {"a-b", false, 0, 0}, {"", false, 0, 0}};
  for (const Case& c : cases) {
    // No accepted range gives -1, so a value that was never set shows up.
    int first = -1, last = -1;
    EXPECT_EQ(shell::parsePageRange(c.text, &first, &last), c.ok) << c.text;
    // After a refusal the two numbers are not looked at; the zeros in those rows only fill the
    // fields.
    if (c.ok) {
      EXPECT_EQ(first, c.first) << c.text;
      EXPECT_EQ(last, c.last) << c.text;
    }
  }
}

}  // namespace
