/*
 * Checks the loader that hands out whole C++ interfaces, one accessor function per library,
 * instead of single addresses. Tests load from a folder, either at startup or by an explicit load,
 * then call an accessor and expect an interface or null. Since the loader is shared by the
 * process, the fixture unloads it before and after each test and records its reports in a list.
 * The folders used cover an absent file, a refused version, a file lacking the expected factory
 * and the built libraries.
 */
#include "engines/LibraryLoader.h"

#include <QTemporaryDir>

#include <array>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

using engines::Library;
using engines::LibraryLoader;

class LibraryLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LibraryLoader::instance().unloadAll();
    LibraryLoader::instance().setReporter([this](const QString& m) { reports << m; });
  }
  void TearDown() override {
    LibraryLoader::instance().unloadAll();
    // Dropping the callback here matters because it captures this fixture, which is destroyed
    // right after TearDown.
    LibraryLoader::instance().setReporter({});
  }
  QStringList reports;
};

TEST_F(LibraryLoaderTest, MissingLibrariesAreNamedAndTheirUsesSkippedAndReported) {
  const QStringList missing = LibraryLoader::instance().loadStartupLibraries(FAKE_ENGINE_DIR);
  EXPECT_EQ(missing, (QStringList{"libwren.so", "libfinch.so", "libosprey.so"}));
  EXPECT_TRUE(LibraryLoader::instance().isLoaded(Library::Kestrel));

  // A use of a missing library gets no interface, and the skip is reported.
  EXPECT_EQ(engines::pictureLibrary(), nullptr);
  // The count of one shows that the startup pass reported nothing itself, though three libraries
  // were absent: it returns their names, and the report comes from the accessor.
  ASSERT_EQ(reports.size(), 1);
  EXPECT_TRUE(reports[0].contains("libwren.so")) << reports[0].toStdString();
  EXPECT_TRUE(reports[0].contains("skipped")) << reports[0].toStdString();

  engines::DocumentEngine* engine = engines::documentEngine();
  ASSERT_NE(engine, nullptr);
  EXPECT_TRUE(engine->isReady());
}

TEST_F(LibraryLoaderTest, EmptyFolderLeavesEveryLibraryMissing) {
  QTemporaryDir empty;
  const QStringList missing = LibraryLoader::instance().loadStartupLibraries(empty.path());
  EXPECT_EQ(missing.size(), 4);
  EXPECT_TRUE(missing.contains("libkestrel.so"));
  EXPECT_EQ(engines::documentEngine(), nullptr);
}

TEST_F(LibraryLoaderTest, LibraryOfAnotherInterfaceVersionIsRefused) {
  const platform::Result loaded = LibraryLoader::instance().load(Library::Finch, WRONG_VERSION_DIR);
  EXPECT_FALSE(loaded.ok());
  // A refused version has the same failure code as an absent file, so only the text tells the two
  // apart.
  EXPECT_EQ(loaded.failure(), platform::Failure::LibraryMissing);
  EXPECT_TRUE(loaded.text().contains("version")) << loaded.text().toStdString();
  EXPECT_FALSE(LibraryLoader::instance().isLoaded(Library::Finch));
  EXPECT_EQ(engines::pageRenderer(), nullptr);
}

TEST_F(LibraryLoaderTest, ALibraryWithoutItsFactoryIsRefusedNamingIt) {
  // The fake engine is a library, but not a picture library.
  QTemporaryDir folder;
  // Copying under the name libwren.so gives a file that can be opened as a library but does not
  // export the picture factory. The assertion stops the test if the copy fails, since load would
  // then fail for an absent file instead.
  ASSERT_TRUE(QFile::copy(QStringLiteral(FAKE_ENGINE_DIR "/libkestrel.so"), folder.filePath("libwren.so")));
  const platform::Result loaded = LibraryLoader::instance().load(Library::Wren, folder.path());
  EXPECT_FALSE(loaded.ok());
  EXPECT_TRUE(loaded.text().contains("quillmarkPictureLibrary")) << loaded.text().toStdString();
  EXPECT_FALSE(LibraryLoader::instance().isLoaded(Library::Wren));
}

TEST_F(LibraryLoaderTest, OnlyTheEngineLoadsAtStartTheOthersWhenFirstNeeded) {
  auto& loader = LibraryLoader::instance();
  // An empty list means that no file is absent, not that all are loaded: the next lines find only
  // Kestrel in memory.
  EXPECT_TRUE(loader.loadStartupLibraries(QUILLMARK_BIN_DIR).isEmpty());
  EXPECT_TRUE(loader.isLoaded(Library::Kestrel));
  for (Library library : {Library::Wren, Library::Finch, Library::Osprey}) EXPECT_FALSE(loader.isLoaded(library));

  // Workers asking at the same moment: one load, and each gets the same interface.
  std::array<engines::PictureLibrary*, 6> found{};
  std::vector<std::thread> workers;
  // The lambda captures the array element that slot refers to, not the loop variable, so each
  // thread still writes to its own place after the loop has moved on.
  for (engines::PictureLibrary*& slot : found) workers.emplace_back([&slot] { slot = engines::pictureLibrary(); });
  for (std::thread& worker : workers) worker.join();
  for (engines::PictureLibrary* library : found) {
    EXPECT_NE(library, nullptr);
    // Equal pointers show that the six racing callers share one interface. Without the null check
    // above, six failures would pass too.
    EXPECT_EQ(library, found[0]);
  }
  EXPECT_TRUE(loader.isLoaded(Library::Wren));
  EXPECT_FALSE(loader.isLoaded(Library::Finch));
  EXPECT_FALSE(loader.isLoaded(Library::Osprey));
  EXPECT_TRUE(reports.isEmpty()) << reports.join('\n').toStdString();
}

TEST_F(LibraryLoaderTest, ALibraryThatIsThereButDoesNotLoadIsNamedWhenFirstNeeded) {
  const QStringList missing = LibraryLoader::instance().loadStartupLibraries(WRONG_VERSION_DIR);
  EXPECT_FALSE(missing.contains("libfinch.so"));
  EXPECT_EQ(engines::pageRenderer(), nullptr);
  EXPECT_FALSE(LibraryLoader::instance().isLoaded(Library::Finch));
  // A file that is present but refused gives two reports for one use, the reason and then the
  // skip. An absent file, as in the first test, gives only the skip.
  ASSERT_EQ(reports.size(), 2) << reports.join('\n').toStdString();
  EXPECT_TRUE(reports[0].contains("libfinch.so") && reports[0].contains("version")) << reports[0].toStdString();
  EXPECT_TRUE(reports[1].contains("libfinch.so") && reports[1].contains("skipped")) << reports[1].toStdString();
}

}  // namespace
