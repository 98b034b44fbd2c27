// The program installed as a desktop application: `cmake --install` into a
// temporary prefix that is then moved elsewhere, the desktop files checked by
// the desktop's own tools, and the installed program run with the build and
// source folders out of its reach (hidden by an empty mount where the system
// allows, always from another working folder with a clean environment).
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <memory>

namespace {

const QString kCorpus = QStringLiteral(QUILLMARK_CORPUS);
// The base name shared by the installed desktop entry, metainfo and icon files.
const QString kAppId = QStringLiteral("com.vorlune.Quillmark");

struct Outcome {
  // Stays -1 for a program that crashed, timed out or did not start, so a comparison with an exit
  // code fails in those cases too.
  int status = -1;
  QString out;
  QString err;
};

// Runs a program to its end and collects its exit code and output. `env` replaces the whole
// environment rather than adding to it; an empty `workingFolder` keeps the test's own.
Outcome runCommand(const QString& program, const QStringList& arguments,
        const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(),
        const QString& workingFolder = {}) {
  QProcess process;
  process.setProcessEnvironment(env);
  if (!workingFolder.isEmpty()) process.setWorkingDirectory(workingFolder);
  process.start(program, arguments);
  Outcome result;
  // Waits up to five minutes. A program that could not be started also ends up here; the second
  // wait lets a killed one go before the QProcess is destroyed.
  if (!process.waitForFinished(300000)) {
    process.kill();
    process.waitForFinished();
    result.err = QStringLiteral("timed out or did not start: ") + process.errorString();
    return result;
  }
  // exitCode() means something only after a normal exit.
  result.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  result.out = QString::fromUtf8(process.readAllStandardOutput());
  result.err = QString::fromUtf8(process.readAllStandardError());
  return result;
}

bool hasTool(const QString& tool) { return !QStandardPaths::findExecutable(tool).isEmpty(); }

// The prefix of a command that runs its rest with `folders` hidden behind
// empty mounts, or an empty list when this system does not allow it.
QStringList hidingPrefix(const QStringList& folders) {
  // The word "hide" becomes $0, so "$@" holds the folders, "--" and the command. Each mounted
  // folder is shifted away, the loop stops at "--", the last shift drops that too, and exec runs
  // what is left. A failed mount exits with 97 before the command starts.
  static const QString script = QStringLiteral(
      "for d in \"$@\"; do [ \"$d\" = -- ] && break; mount -t tmpfs none \"$d\" || exit 97; shift; done;"
      " shift; exec \"$@\"");
  // The plain form needs the privilege to mount. The second maps the user to root in a user
  // namespace of its own, which some systems allow to ordinary users.
  for (const QStringList& unshare : {QStringList{"unshare", "--mount"},
                                     QStringList{"unshare", "--mount", "--map-root-user"}}) {
    QStringList prefix = unshare;
    prefix << "--" << "sh" << "-c" << script << "hide" << folders << "--";
    QStringList probe = prefix;
    probe << "true";
    // The probe runs `true` behind the real mounts, so a missing unshare, a refused namespace and
    // a failed mount all lead on to the next form. The list is passed by reference, so runCommand
    // sees it without the program name that takeFirst() removed.
    if (runCommand(probe.takeFirst(), probe).status == 0) return prefix;
  }
  return {};
}

// One installation shared by the whole suite: it is made and moved once, and SetUp() fails each
// test if that did not succeed. The tests also share the scratch folders under root_, so files
// written by one are still there for the next.
class InstalledTree : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    root_ = std::make_unique<QTemporaryDir>();
    // A failed assertion only returns from this function; installed_ then stays false and SetUp()
    // reports it.
    ASSERT_TRUE(root_->isValid());
    const QString stage = root_->filePath("stage");
    const Outcome install = runCommand(QStringLiteral(QUILLMARK_CMAKE),
                            {"--install", QStringLiteral(QUILLMARK_BUILD_DIR), "--prefix", stage});
    installLog_ = install.out + install.err;
    // Moved after installing: nothing may depend on the prefix it was made for.
    prefix_ = root_->filePath("moved/prefix");
    // The new parent folder must exist before the rename. Both paths lie in the same temporary
    // folder, so the tree is renamed and not copied.
    if (install.status == 0 && QDir().mkpath(root_->filePath("moved")) && QDir().rename(stage, prefix_))
      installed_ = true;
  }
  // Destroying the QTemporaryDir deletes the installed tree and all scratch files.
  static void TearDownTestSuite() { root_.reset(); }

  void SetUp() override { ASSERT_TRUE(installed_) << installLog_.toStdString(); }

  static QString installed(const QString& path) { return prefix_ + QLatin1Char('/') + path; }
  static QString scratch(const QString& path) { return root_->filePath(path); }

  // Runs the installed program out of reach of the build: a clean
  // environment, another working folder, the build and source folders
  // hidden when the system allows.
  static Outcome quillmark(const QStringList& arguments, const QStringList& environment = {}) {
    // Static, so the probing happens once, at the first run. The build folder comes first: if it
    // lies inside the source folder, mounting over the source folder first would make its path
    // vanish and the second mount fail.
    static const QStringList hiding =
        hidingPrefix({QStringLiteral(QUILLMARK_BUILD_DIR), QStringLiteral(QUILLMARK_SOURCE_DIR)});
    // The working folder has to exist before the start; mkpath() also succeeds for folders left by
    // an earlier run.
    for (const char* folder : {"home", "appdata", "tmp", "runtime", "elsewhere"}) QDir().mkpath(scratch(folder));
    // The XDG base directory rules ask for a runtime folder that only its owner can enter, and Qt
    // may warn on standard error about other permissions. The language test compares that output
    // exactly.
    QFile::setPermissions(scratch("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Starts empty, so nothing of the test's own environment reaches the program.
    QProcessEnvironment env;
    env.insert("PATH", "/usr/bin:/bin");
    env.insert("LANG", "C.UTF-8");
    env.insert("HOME", scratch("home"));
    env.insert("APPDATA", scratch("appdata"));
    env.insert("TMPDIR", scratch("tmp"));
    env.insert("XDG_RUNTIME_DIR", scratch("runtime"));
    // Splits at the first "=" only: "A=b=c" sets A to "b=c". Inserted last, these pairs override
    // the values above.
    for (const QString& pair : environment) env.insert(pair.section('=', 0, 0), pair.section('=', 1));
    QStringList command = hiding;
    if (hiding.isEmpty())
      std::cerr << "the build folder cannot be hidden here: the program runs from another folder only\n";
    command << installed("bin/quillmark") << arguments;
    // The first word is the program to start: unshare when hiding works, otherwise the installed
    // program itself.
    return runCommand(command.takeFirst(), command, env, scratch("elsewhere"));
  }

  // Nothing left in the work root or the temporary folder by ended runs.
  static QStringList leftovers() {
    QStringList left;
    const QString work = scratch("appdata/Vorlune Software/Quillmark/Temp");
    // A folder that was never created lists as empty and so adds nothing.
    left << QDir(work).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    left << QDir(scratch("tmp")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    return left;
  }

  static std::unique_ptr<QTemporaryDir> root_;
  static QString prefix_;
  static QString installLog_;
  static bool installed_;
};

std::unique_ptr<QTemporaryDir> InstalledTree::root_;
QString InstalledTree::prefix_;
QString InstalledTree::installLog_;
bool InstalledTree::installed_ = false;

TEST_F(InstalledTree, DesktopEntryValidates) {
  if (!hasTool("desktop-file-validate")) GTEST_SKIP() << "desktop-file-validate is not installed";
  const Outcome check = runCommand("desktop-file-validate", {installed("share/applications/" + kAppId + ".desktop")});
  EXPECT_EQ(check.status, 0) << check.out.toStdString() << check.err.toStdString();
  // A warning may leave the exit status at 0, so the output has to be empty as well.
  EXPECT_EQ((check.out + check.err).toStdString(), "") << "warnings count as faults";
}

TEST_F(InstalledTree, MetainfoValidates) {
  // Without --no-net the result would depend on the network, as the tool would try the links.
  if (!hasTool("appstreamcli")) GTEST_SKIP() << "appstreamcli is not installed";
  const Outcome check = runCommand("appstreamcli", {"validate", "--no-net", "--explain",
                                         installed("share/metainfo/" + kAppId + ".metainfo.xml")});
  EXPECT_EQ(check.status, 0) << check.out.toStdString() << check.err.toStdString();
}

TEST_F(InstalledTree, ApplicationIconAtEveryThemeSize) {
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    const QImage icon(installed(QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(kAppId)));
    EXPECT_EQ(icon.size(), QSize(size, size)) << size;
    // Looks at the centre pixel, (8, 8) for size 16, which must not be fully transparent.
    EXPECT_GT(icon.pixelColor(size / 2, size / 2).alpha(), 0) << "the icon is drawn, not blank: " << size;
  }
  EXPECT_TRUE(QFile::exists(installed("share/icons/hicolor/scalable/apps/" + kAppId + ".svg")));
}

// The installed definition, compiled by update-mime-database into a tree of
// its own beside the system's definitions, names .folx files by their type,
// a kind of ZIP; .pub files keep the type the desktop already gives them,
// which the desktop entry lists.
TEST_F(InstalledTree, MimeDatabaseMapsFolxAndPub) {
  if (!hasTool("update-mime-database")) GTEST_SKIP() << "update-mime-database is not installed";
  const QString mime = scratch("mime-data/mime");
  ASSERT_TRUE(QDir().mkpath(mime + "/packages"));
  ASSERT_TRUE(QFile::copy(installed("share/mime/packages/quillmark-folx.xml"), mime + "/packages/quillmark-folx.xml"));
  const QString system = "/usr/share/mime/packages/freedesktop.org.xml";
  // The copy fails where the system has no such file. The checks of the project's own definition
  // still run; only the gio part needs it.
  const bool withSystem = QFile::copy(system, mime + "/packages/freedesktop.org.xml");
  // The tree is the only one the desktop tools look in.
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("XDG_DATA_DIRS", scratch("mime-data"));
  // A folder that does not exist, so that the user's own MIME definitions cannot change the
  // result.
  env.insert("XDG_DATA_HOME", scratch("mime-data/none"));
  env.insert("GIO_USE_VFS", "local");
  const Outcome update = runCommand("update-mime-database", {mime}, env);
  ASSERT_EQ(update.status, 0) << update.err.toStdString();
  EXPECT_EQ(update.err.toStdString(), "") << "the definition parses without complaint";

  QFile globs(mime + "/globs2");
  ASSERT_TRUE(globs.open(QIODevice::ReadOnly));
  // A globs2 line is weight:type:pattern; the search starts at the first colon and so accepts any
  // weight.
  EXPECT_TRUE(globs.readAll().contains(":application/x-quillmark-folx:*.folx\n"));
  QFile subclasses(mime + "/subclasses");
  ASSERT_TRUE(subclasses.open(QIODevice::ReadOnly));
  EXPECT_TRUE(subclasses.readAll().contains("application/x-quillmark-folx application/zip\n"));

  // Skips only what follows; a failure found above still fails the test.
  if (!withSystem || !hasTool("gio")) GTEST_SKIP() << "gio or the system's MIME definitions are missing";
  // An empty ZIP archive named .folx, and a Publisher file.
  const QString folx = scratch("sample.folx");
  QFile zip(folx);
  ASSERT_TRUE(zip.open(QIODevice::WriteOnly));
  // A ZIP file without entries is just its end record: the 4-byte signature and 18 zero bytes, 22
  // in all.
  zip.write(QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0'));
  zip.close();
  struct Case {
    QString file;
    QString type;
  };
  const Case cases[] = {{folx, "application/x-quillmark-folx"},
                        {kCorpus + "/9.0/text-format.pub", "application/vnd.ms-publisher"}};
  for (const Case& c : cases) {
    if (!QFile::exists(c.file)) continue;
    const Outcome info = runCommand("gio", {"info", "-a", "standard::content-type", c.file}, env);
    EXPECT_TRUE(info.out.contains("standard::content-type: " + c.type)) << info.out.toStdString();
  }
  QFile entry(installed("share/applications/" + kAppId + ".desktop"));
  ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
  EXPECT_TRUE(entry.readAll().contains("application/vnd.ms-publisher;"));
}

TEST_F(InstalledTree, InstalledProgramReadsConvertsAndDrawsThumbnails) {
  const QString pub = kCorpus + "/9.0/text-format.pub";
  if (!QFile::exists(pub)) GTEST_SKIP() << "corpus file missing: " << pub.toStdString();

  const Outcome info = quillmark({"--info", pub});
  ASSERT_EQ(info.status, 0) << info.err.toStdString();
  // Output that is not JSON gives an empty object, whose pageCount reads as 0 and fails the check
  // below.
  const QJsonObject document = QJsonDocument::fromJson(info.out.toUtf8()).object();
  EXPECT_GE(document.value("pageCount").toInt(), 1) << info.out.toStdString();

  const QString pdf = scratch("out/text-format.pdf");
  const QString folx = scratch("out/text-format.folx");
  QDir().mkpath(scratch("out"));
  // The .folx file written here is also the input of a thumbnail case below, so the conversions
  // come first.
  for (const QString& output : {pdf, folx}) {
    const Outcome convert = quillmark({"--convert", pub, "--to", output});
    EXPECT_EQ(convert.status, 0) << convert.err.toStdString();
  }
  QFile written(pdf);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  EXPECT_TRUE(written.read(5).startsWith("%PDF-"));

  struct Case {
    QString file;
    int size;
  };
  const Case cases[] = {{pub, 128}, {folx, 256}, {pub, 37}};
  for (const Case& c : cases) {
    // The suffix and size keep the outputs apart: thumb-pub-128.png, thumb-folx-256.png,
    // thumb-pub-37.png.
    const QString png = scratch(QStringLiteral("out/thumb-%1-%2.png").arg(QFileInfo(c.file).suffix()).arg(c.size));
    const Outcome thumbnail = quillmark({"--thumbnail", c.file, png, QString::number(c.size)});
    ASSERT_EQ(thumbnail.status, 0) << c.file.toStdString() << ": " << thumbnail.err.toStdString();
    const QImage image(png, "PNG");
    ASSERT_FALSE(image.isNull()) << png.toStdString();
    // The requested size is that of the longer side; the shorter one follows the page's shape and
    // must only not vanish.
    EXPECT_EQ(std::max(image.width(), image.height()), c.size) << c.file.toStdString();
    EXPECT_GT(std::min(image.width(), image.height()), 0);
  }
  // The folders are shared by the suite, so this also catches what runs in earlier tests left.
  EXPECT_EQ(leftovers().join(' ').toStdString(), "") << "work left behind";
}

// The translations are found from the program's own location, as its data.
TEST_F(InstalledTree, InstalledProgramSpeaksTheUsersLanguage) {
  // Checked apart from the messages, so that a missing translation file is told from one that is
  // not picked up.
  for (const char* language : {"de", "fr"})
    EXPECT_TRUE(QFile::exists(installed(QStringLiteral("share/quillmark/translations/quillmark_%1.qm").arg(language))))
        << language;
  const QString missing = scratch("missing.pub");
  struct Case {
    const char* language;
    QString error;
  };
  const Case cases[] = {
      {"de", missing + " kann nicht geöffnet werden: die Datei existiert nicht.\n"},
      {"fr", "Impossible d'ouvrir " + missing + " : le fichier n'existe pas.\n"},
      {"en", "Cannot open " + missing + ": the file does not exist.\n"},
  };
  for (const Case& c : cases) {
    const Outcome run = quillmark({"--convert", missing, "--to", scratch("out/missing.pdf")},
                                  {QStringLiteral("LANGUAGE=") + c.language});
    EXPECT_EQ(run.status, 1) << c.language;
    // The whole of standard error is compared, final newline included, so any extra warning fails
    // the case.
    EXPECT_EQ(run.err, c.error) << c.language;
  }
}

TEST_F(InstalledTree, FailedThumbnailLeavesTheOutputAsItWas) {
  const QString png = scratch("out/kept.png");
  QDir().mkpath(scratch("out"));
  QFile kept(png);
  ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
  kept.write("earlier");
  kept.close();
  const QString damaged = scratch("damaged.pub");
  QFile bad(damaged);
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  // 4096 equal bytes under a .pub name: the file exists and can be read, but holds no document.
  bad.write(QByteArray(4096, 'x'));
  bad.close();
  const Outcome thumbnail = quillmark({"--thumbnail", damaged, png, "128"});
  EXPECT_NE(thumbnail.status, 0);
  // Opens the path afresh after the run, so a file replaced under the same name is noticed as well
  // as one overwritten in place.
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), QByteArray("earlier"));
  EXPECT_EQ(leftovers().join(' ').toStdString(), "") << "work left behind";
}

}  // namespace
