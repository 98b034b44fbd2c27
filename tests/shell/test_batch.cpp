// Runs of the real program side by side and in batches: runs started at the
// same moment share nothing and all succeed; a batch converts every document
// it can, reports each with its outcome, and fails only the ones that fail.
#include "shell/BatchCommand.h"
#include "shell/CommandLine.h"
#include "tests/support/LongPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <random>
#include <vector>

namespace {

const QString kCorpus = QStringLiteral(QUILLMARK_CORPUS);
const QString kBin = QStringLiteral(QUILLMARK_BIN_DIR);

struct Outcome {
  // Stays -1 for a run that crashed, so a crash never matches the 0 or 1 a test expects.
  int status = -1;
  QString err;
};

// Starts quillmark with `arguments`, all runs sharing the data folder `appData`.
std::unique_ptr<QProcess> start(const QStringList& arguments, const QString& appData) {
  // Handed out as a pointer because a QProcess cannot be copied, and callers keep several running
  // in one vector.
  auto process = std::make_unique<QProcess>();
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("APPDATA", appData);
  process->setProcessEnvironment(env);
  // QProcess::start does not wait for the program to end, which is what lets several runs overlap.
  // Whoever receives the process has to wait for it, here mostly through finish().
  process->start(kBin + "/quillmark", arguments);
  return process;
}

// Waits up to five minutes for the run to end, then gathers its exit code and error text. Only
// standard error is read, so standard output stays in the process for a caller that still holds
// it.
Outcome finish(QProcess& process) {
  Outcome run;
  EXPECT_TRUE(process.waitForFinished(300000));
  run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  run.err = QString::fromUtf8(process.readAllStandardError());
  return run;
}

// One run from start to end. The process is gone on return and its standard output with it; a test
// that needs that output calls start() and finish() itself.
Outcome quillmark(const QStringList& arguments, const QString& appData) {
  auto process = start(arguments, appData);
  return finish(*process);
}

// The page count of a PDF, as pdfinfo reads it (0 when it cannot).
int pdfPages(const QString& path) {
  QProcess info;
  info.start("pdfinfo", {path});
  // Also false when pdfinfo could not be started, so without that tool on the path every check for
  // more than 0 pages fails.
  if (!info.waitForFinished(60000) || info.exitCode() != 0) return 0;
  const auto match = QRegularExpression(R"(Pages:\s+(\d+))").match(QString::fromUtf8(info.readAllStandardOutput()));
  return match.hasMatch() ? match.captured(1).toInt() : 0;
}

// Gives each test a temporary folder of its own with one data folder inside, shared by the runs
// the test starts, and the paths of two corpus documents. The folder is deleted with the fixture.
class SideBySide : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skipping here also keeps the test body from running, so the tests may take both documents as
    // present.
    for (const char* name : {"/3.0/testv3.PUB", "/8.0/test97.pub"})
      if (!QFileInfo::exists(kCorpus + name)) GTEST_SKIP() << "corpus not found at " << kCorpus.toStdString();
    appData = dir.path() + "/appdata";
  }
  // Where the runs keep their work under appData. A folder that does not exist lists as empty too,
  // so the checks on it hold whether or not the folder itself remains.
  QString work() const { return appData + "/Vorlune Software/Quillmark/Temp"; }

  QTemporaryDir dir;
  QString appData;
  const QString testv3 = kCorpus + "/3.0/testv3.PUB";
  const QString test97 = kCorpus + "/8.0/test97.pub";
};

TEST_F(SideBySide, RunsStartedTogetherAllSucceedWithTheOutputsOfARunAlone) {
  // The page pictures each document gives when converted alone.
  std::vector<QImage> alone;
  for (const QString& file : {testv3, test97}) {
    const QString out = dir.path() + "/alone-" + QFileInfo(file).baseName() + ".png";
    // Stops the test at once, since without these pictures there is nothing to compare the later
    // runs with.
    ASSERT_EQ(quillmark({"--convert", file, "--to", out, "--pages", "1"}, appData).status, 0);
    // The order matters: alone[0] is testv3 and alone[1] is test97, the same numbering `which`
    // uses below.
    alone.emplace_back(out);
  }

  // Each run is a picture and a PDF, so 2 and 4 mean four and eight processes at the same time.
  for (int runs : {2, 4}) {
    for (bool same : {true, false}) {
      SCOPED_TRACE(testing::Message() << runs << " runs, " << (same ? "one document" : "two documents"));
      std::vector<std::unique_ptr<QProcess>> processes;
      QStringList outputs;
      for (int i = 0; i < runs; ++i) {
        const int which = same ? 0 : i % 2;
        // Round, kind and run number make each name unique, as in run4-0-3.png for the last of
        // four runs over two documents, so no run overwrites another's output.
        outputs << dir.path() + QStringLiteral("/run%1-%2-%3.png").arg(runs).arg(same).arg(i);
        processes.push_back(start({"--convert", which ? test97 : testv3, "--to", outputs.last(), "--pages", "1"}, appData));
        // A PDF beside each picture, from the same start.
        processes.push_back(start({"--convert", which ? test97 : testv3, "--to", outputs.last() + ".pdf"}, appData));
      }
      // Waiting begins only after the whole group has been started; waiting inside the loop above
      // would run the processes one after the other.
      for (int i = 0; i < int(processes.size()); ++i) {
        const Outcome run = finish(*processes[i]);
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
      }
      for (int i = 0; i < runs; ++i) {
        const int which = same ? 0 : i % 2;
        // Compares the decoded pixels, not the bytes of the files. The PDFs are only required to
        // have pages.
        EXPECT_EQ(QImage(outputs[i]), alone[which]) << outputs[i].toStdString();
        EXPECT_GT(pdfPages(outputs[i] + ".pdf"), 0) << outputs[i].toStdString();
      }
    }
  }
  // Every run removed its work when it ended.
  EXPECT_TRUE(QDir(work()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty())
      << QDir(work()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).join(", ").toStdString();
}

// Five documents, three good and two bad, go through one batch with two jobs. The bad ones stand
// second and third, so the later successes show that the batch went on after them.
TEST_F(SideBySide, ABatchReportsEveryDocumentAndGoesOnPastFailures) {
  const QString out = dir.path() + "/out/";
  QFile bad(dir.path() + "/notes.pub");
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  // The name ends in .pub, so the refusal has to come from the content.
  bad.write("this is not a Publisher document");
  bad.close();
  const QString missing = dir.path() + "/missing.pub";
  // A second testv3 in another folder takes the name "testv3 (2)"; an
  // output already there is replaced.
  QDir().mkpath(dir.path() + "/copy");
  ASSERT_TRUE(QFile::copy(testv3, dir.path() + "/copy/testv3.PUB"));
  QDir().mkpath(out);
  QFile old(out + "test97.pdf");
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  // Three bytes that are no PDF: the page count of test97.pdf below can only be above 0 if this
  // file was replaced.
  old.write("old");
  old.close();

  const Outcome run = quillmark({"--convert", testv3, bad.fileName(), missing, test97, dir.path() + "/copy/testv3.PUB",
                             "--to", out, "--format", "pdf", "-j", "2"},
                            appData);
  // Two failures make the whole run end with 1, although three documents were converted.
  EXPECT_EQ(run.status, 1) << run.err.toStdString();
  // Looks for [1/5] to [5/5] anywhere in the text, because with two jobs the lines need not come
  // in a fixed order.
  for (int i = 1; i <= 5; ++i) EXPECT_TRUE(run.err.contains(QStringLiteral("[%1/5]").arg(i))) << run.err.toStdString();
  // The dot does not match a line break, so the reason must stand on the same line as the file's
  // name.
  EXPECT_TRUE(QRegularExpression("notes\\.pub: failed: .*not a Publisher document").match(run.err).hasMatch())
      << run.err.toStdString();
  EXPECT_TRUE(QRegularExpression("missing\\.pub: failed: .*does not exist").match(run.err).hasMatch())
      << run.err.toStdString();
  EXPECT_TRUE(run.err.contains("3 of 5 documents converted")) << run.err.toStdString();
  EXPECT_TRUE(run.err.contains("(2 failed)")) << run.err.toStdString();

  EXPECT_GT(pdfPages(out + "testv3.pdf"), 0);
  // The copy has the same content as the first testv3, so both PDFs must have the same number of
  // pages.
  EXPECT_EQ(pdfPages(out + "testv3 (2).pdf"), pdfPages(out + "testv3.pdf"));
  EXPECT_GT(pdfPages(out + "test97.pdf"), 0);  // replaced
  // testv3.pdf, testv3 (2).pdf and test97.pdf, and nothing else: the failed documents leave no
  // output behind.
  EXPECT_EQ(QDir(out).entryList(QDir::Files).size(), 3) << QDir(out).entryList(QDir::Files).join(", ").toStdString();
  EXPECT_TRUE(QDir(work()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

TEST_F(SideBySide, OneAndTwoProcessesWriteTheSameFiles) {
  QStringList names;
  for (int jobs : {1, 2}) {
    // The folder is not created here; the run has to make it.
    const QString out = dir.path() + QStringLiteral("/j%1").arg(jobs);
    const Outcome run = quillmark({"--convert", testv3, test97, "--to", out + "/", "--format", "png", "-j", QString::number(jobs)},
                              appData);
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("2 of 2 documents converted")) << run.err.toStdString();
    // QDir sorts the names, so the joined lists can be compared whatever order the files were
    // written in.
    names << QDir(out).entryList(QDir::Files).join(",");
  }
  EXPECT_EQ(names[0], names[1]);
  // Two empty lists would be equal as well, so the comparison above counts only with this check.
  EXPECT_FALSE(names[0].isEmpty());
  for (const QString& name : names[0].split(','))
    EXPECT_EQ(QImage(dir.path() + "/j1/" + name), QImage(dir.path() + "/j2/" + name)) << name.toStdString();
}

TEST_F(SideBySide, InfoTakesSeveralDocumentsOneLineEach) {
  // Uses start() and finish() directly because the answer is on standard output, which quillmark()
  // drops.
  auto process = start({"--info", testv3, dir.path() + "/missing.pub", test97}, appData);
  const Outcome run = finish(*process);
  const QStringList lines = QString::fromUtf8(process->readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  EXPECT_EQ(run.status, 1);
  // The missing document gets no line here and is named on standard error instead. The check must
  // stop the test, as the lines are indexed next.
  ASSERT_EQ(lines.size(), 2);
  EXPECT_TRUE(lines[0].contains("testv3.PUB") && lines[0].startsWith('{'));
  EXPECT_TRUE(lines[1].contains("test97.pub") && lines[1].startsWith('{'));
  EXPECT_TRUE(run.err.contains("missing.pub")) << run.err.toStdString();
}

// Names are compared without regard to case, but each output keeps its own document's spelling.
// Only the last suffix is cut, so Flyer.v2.pub becomes Flyer.v2 and clashes with nothing, while
// the fourth and fifth paths are the third and fourth "flyer" and get (3) and (4).
TEST(BatchOutputs, NamesAreMadeUniqueInTheOrderGiven) {
  const QStringList outputs = shell::batchOutputPaths(
      {"/a/Flyer.pub", "/b/flyer.PUB", "/c/Flyer.v2.pub", "/d/Flyer", "/e/FLYER.pub"}, "/out", "pdf");
  EXPECT_EQ(outputs, (QStringList{"/out/Flyer.pdf", "/out/flyer (2).pdf", "/out/Flyer.v2.pdf",
                                  "/out/Flyer (3).pdf", "/out/FLYER (4).pdf"}));
}

// Paths of 300, 1,000 and 3,000 characters, with blanks and letters outside
// ASCII, for the document, every output and the work folder: each step works.
TEST_F(SideBySide, LongPathsOpenSaveExportConvertInABatchAndMakeThumbnails) {
  for (const int length : {300, 1000, 3000}) {
    SCOPED_TRACE(length);
    // Leaves room for the file name. "/Zeitung für Ärzte.pub" adds 22 characters, so for 300 the
    // folder needs at least 258 to pass the length check below.
    const QString folder = testsupport::makeDeepFolder(dir.path() + "/docs", length - 40);
    // Kept shorter than the document folder, as the program adds its own folders beneath it.
    const QString data = testsupport::makeDeepFolder(dir.path() + "/data", length - 160);
    ASSERT_FALSE(folder.isEmpty());
    ASSERT_FALSE(data.isEmpty());
    const QString doc = folder + "/Zeitung für Ärzte.pub";
    // QFile::copy does not overwrite, so a file already at this path would make the copy fail.
    QFile::remove(doc);
    ASSERT_TRUE(QFile::copy(test97, doc));
    ASSERT_GE(doc.size(), length - 20);

    Outcome run = quillmark({"--info", doc}, data);
    ASSERT_EQ(run.status, 0) << run.err.toStdString();

    const QString package = folder + "/Zeitung für Ärzte.folx";
    run = quillmark({"--convert", doc, "--to", package}, data);
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(quillmark({"--info", package}, data).status, 0);

    const QString pdf = folder + "/Zeitung für Ärzte.pdf";
    // Converts the package just written, not the original, so the three pages must have survived
    // the saving too.
    run = quillmark({"--convert", package, "--to", pdf}, data);
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(pdfPages(pdf), 3);

    const QString out = folder + "/PDF Ausgabe/";
    run = quillmark({"--convert", doc, package, "--to", out, "--format", "pdf", "-j", "2"}, data);
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    // Document and package share a base name, so two PDFs also show that the second did not
    // replace the first.
    EXPECT_EQ(QDir(out).entryList({"*.pdf"}, QDir::Files).size(), 2);

    const QString thumbnail = folder + "/Vorschau.png";
    run = quillmark({"--thumbnail", doc, thumbnail, "128"}, data);
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    // The size bounds the longer side, whichever that is.
    EXPECT_EQ(std::max(QImage(thumbnail).width(), QImage(thumbnail).height()), 128);
  }
}

TEST(BatchOrder, TheLargestFilesAreHandedOutFirstAndEqualSizesKeepTheirOrder) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::vector<int> sizes{10, 300, 20, 300, 0};
  QStringList files;
  for (size_t i = 0; i < sizes.size(); ++i) {
    files << dir.filePath(QString::number(i) + ".pub");
    QFile file(files.back());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file is closed when it goes out of scope at the end of each pass, so its full size is on
    // disk before the order is asked for.
    file.write(QByteArray(sizes[i], 'x'));
  }
  files.insert(2, dir.filePath("missing.pub"));  // unreadable: counts as empty
  // After the insertion the sizes are 10, 300, missing, 20, 300, 0. The two of 300 come first as 1
  // and 4, then 20 and 10 as 3 and 0, and the missing file ties with the empty one, so 2 stays
  // before 5.
  EXPECT_EQ(shell::batchHandOutOrder(files), (std::vector<int>{1, 4, 3, 0, 2, 5}));
}

// A thousand damaged copies of saved packages: bytes changed, runs zeroed,
// files cut short. The batch reports every one, none crashes or hangs it,
// and every output it writes reads as a PDF.
TEST_F(SideBySide, ABatchOfAThousandMutatedPackagesReportsEachAndWritesNothingUnreadable) {
  std::vector<QByteArray> packages;
  for (const QString& file : {testv3, test97}) {
    const QString saved = dir.path() + "/" + QFileInfo(file).baseName() + ".folx";
    ASSERT_EQ(quillmark({"--convert", file, "--to", saved}, appData).status, 0);
    QFile in(saved);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    packages.push_back(in.readAll());
  }
  constexpr int kCopies = 1000;
  const QString mutated = dir.path() + "/mutated/";
  QDir().mkpath(mutated);
  std::mt19937 random(20261215);  // the same copies every run
  QStringList files;
  for (int k = 0; k < kCopies; ++k) {
    // A copy, so the saved packages stay whole. Even k takes testv3's package and odd k test97's,
    // which means cases 0 and 2 damage only the first and cases 1 and 3 only the second.
    QByteArray bytes = packages[size_t(k) % packages.size()];
    // A position from 0 to n - 1. The lower bound of 1 avoids a division by zero when n is 0.
    const auto at = [&](qsizetype n) { return qsizetype(random() % quint32(std::max<qsizetype>(n, 1))); };
    switch (k % 4) {
      case 0:  // a few bytes changed
        // k is a multiple of 4 here, so k % 8 is 0 or 4 and one or five bytes are written.
        for (int n = 0; n < 1 + k % 8; ++n) bytes[at(bytes.size())] = char(random());
        break;
      case 1:  // a run zeroed
        // The length removed and the length put in are drawn separately, each 16 to 527, so the
        // bytes behind the run usually shift as well.
        bytes.replace(at(bytes.size()), 16 + at(512), QByteArray(16 + at(512), '\0'));
        break;
      case 2:  // cut short
        // Keeps from 0 bytes up to one less than the whole, so an empty file is possible.
        bytes.truncate(at(bytes.size()));
        break;
      default:  // a run copied over another place
        bytes.replace(at(bytes.size()), 64, bytes.mid(at(bytes.size()), 64));
        break;
    }
    // Four digits, m0000 to m0999, keep the names distinct, so each copy has an output name of its
    // own.
    files << mutated + QStringLiteral("m%1.folx").arg(k, 4, 10, QLatin1Char('0'));
    QFile out(files.last());
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
  }

  const QString out = dir.path() + "/out/";
  // Not run through finish(), whose five minutes are too short a limit for a thousand documents;
  // this wait allows thirty. The exit code is left unchecked because damaged copies may well fail.
  auto process = start(QStringList{"--convert"} + files + QStringList{"--to", out, "--format", "pdf", "-j", "2"}, appData);
  ASSERT_TRUE(process->waitForFinished(1800000)) << "the batch hung";
  ASSERT_EQ(process->exitStatus(), QProcess::NormalExit) << "the batch crashed";
  const QString err = QString::fromUtf8(process->readAllStandardError());
  for (int i = 1; i <= kCopies; ++i)
    ASSERT_TRUE(err.contains(QStringLiteral("[%1/%2]").arg(i).arg(kCopies))) << "no line for document " << i;
  EXPECT_TRUE(err.contains(QStringLiteral("of %1 documents converted").arg(kCopies))) << err.right(500).toStdString();
  int written = 0;
  for (const QString& name : QDir(out).entryList(QDir::Files)) {
    EXPECT_GT(pdfPages(out + name), 0) << name.toStdString() << " is not a readable PDF";
    ++written;
  }
  // Printed for the reader only; no number of successes is required.
  std::cout << "  " << written << " of " << kCopies << " mutated packages converted\n";
  EXPECT_TRUE(QDir(work()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

}  // namespace
