/*
 * Drives the process-wide entry table against folders of built, fake and wrong-version libraries,
 * and checks what loads, what is reported and what a caller gets back. A fixture test starts with
 * nothing loaded and a reporter that appends to the test's own list, so exact report counts can be
 * asserted. It points the table at a folder, then reads addresses directly or goes through
 * engines::call, which gives an empty result when the address is null. The check of operation
 * names at the end needs no loaded library and so no fixture.
 */
#include "engines/EntryTable.h"

#include <QTemporaryDir>

#include <array>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

using engines::EntryTable;
using engines::Library;

class EntryTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The table is a singleton and outlives each test, so a library left loaded by an earlier one
    // would make the isLoaded checks here depend on test order.
    EntryTable::instance().unloadAll();
    EntryTable::instance().setReporter([this](const QString& m) { reports << m; });
  }
  void TearDown() override {
    EntryTable::instance().unloadAll();
    // The reporter holds a pointer to this fixture. It is cleared before the fixture dies, or a
    // later report would append to a destroyed list.
    EntryTable::instance().setReporter({});
  }
  QStringList reports;
};

TEST_F(EntryTableTest, MissingLibrariesAreNamedAndTheirEntriesStayEmpty) {
  const QStringList missing = EntryTable::instance().loadStartupLibraries(FAKE_ENGINE_DIR);
  EXPECT_EQ(missing, (QStringList{"libwren.so", "libfinch.so", "libosprey.so"}));
  EXPECT_TRUE(EntryTable::instance().isLoaded(Library::Kestrel));
  EXPECT_NE(EntryTable::instance().entry(Library::Kestrel, 1), nullptr);
  EXPECT_NE(EntryTable::instance().entry(Library::Kestrel, 2), nullptr);
  EXPECT_EQ(EntryTable::instance().entry(Library::Wren, 18), nullptr);

  // A call through an empty entry is skipped and reported, not a crash.
  const auto result = engines::call(engines::wren::imgToPng, u"a", u"b", 0, 0);
  EXPECT_FALSE(result.has_value());
  EXPECT_FALSE(engines::call(engines::wren::imgShutdown));
  // One report for each of the two skipped calls. The failed startup lookups and the direct
  // entry() query above added none, so asking for an address is silent and calling through an
  // empty one is not.
  ASSERT_EQ(reports.size(), 2);
  EXPECT_TRUE(reports[0].contains("libwren.so")) << reports[0].toStdString();
  EXPECT_TRUE(reports[0].contains("imgToPng")) << reports[0].toStdString();

  const auto started = engines::call(engines::kestrel::engineStart);
  ASSERT_TRUE(started.has_value());
  EXPECT_EQ(*started, 1);
}

TEST_F(EntryTableTest, EmptyFolderLeavesEveryLibraryMissing) {
  QTemporaryDir empty;
  const QStringList missing = EntryTable::instance().loadStartupLibraries(empty.path());
  // The three libraries named in the test above, plus libkestrel.so, which the fake folder does
  // hold.
  EXPECT_EQ(missing.size(), 4);
  EXPECT_TRUE(missing.contains("libkestrel.so"));
}

TEST_F(EntryTableTest, LibraryOfAnotherInterfaceVersionIsRefused) {
  const platform::Result loaded = EntryTable::instance().load(Library::Finch, WRONG_VERSION_DIR);
  EXPECT_FALSE(loaded.ok());
  EXPECT_EQ(loaded.failure(), platform::Failure::LibraryMissing);
  EXPECT_TRUE(loaded.text().contains("version")) << loaded.text().toStdString();
  EXPECT_FALSE(EntryTable::instance().isLoaded(Library::Finch));
  EXPECT_EQ(EntryTable::instance().entry(Library::Finch, 1), nullptr);
}

TEST_F(EntryTableTest, OnlyTheEngineLoadsAtStartTheOthersWhenFirstNeeded) {
  auto& table = EntryTable::instance();
  EXPECT_TRUE(table.loadStartupLibraries(QUILLMARK_BIN_DIR).isEmpty());
  EXPECT_TRUE(table.isLoaded(Library::Kestrel));
  for (Library library : {Library::Wren, Library::Finch, Library::Osprey}) EXPECT_FALSE(table.isLoaded(library));

  // Workers asking at the same moment: one load, and each gets the operation.
  std::array<void*, 6> found{};
  std::vector<std::thread> workers;
  // Each thread writes its own array element, and the array never changes size, so the captured
  // references stay valid until the joins below. Reading the slots is allowed only after those
  // joins.
  for (void*& slot : found)
    workers.emplace_back([&slot] { slot = EntryTable::instance().entry(Library::Wren, engines::wren::imgToPng.ordinal); });
  for (std::thread& worker : workers) worker.join();
  for (void* operation : found) {
    // Needed beside the equality check: six null results would also equal each other.
    EXPECT_NE(operation, nullptr);
    EXPECT_EQ(operation, found[0]);
  }
  EXPECT_TRUE(table.isLoaded(Library::Wren));
  EXPECT_FALSE(table.isLoaded(Library::Finch));
  EXPECT_FALSE(table.isLoaded(Library::Osprey));
  EXPECT_TRUE(reports.isEmpty()) << reports.join('\n').toStdString();
}

TEST_F(EntryTableTest, ALibraryThatIsThereButDoesNotLoadIsNamedWhenFirstNeeded) {
  const QStringList missing = EntryTable::instance().loadStartupLibraries(WRONG_VERSION_DIR);
  // The startup list names files that are absent. This one is present, so its wrong version only
  // shows at the first call.
  EXPECT_FALSE(missing.contains("libfinch.so"));
  EXPECT_FALSE(engines::call(engines::finch::svgToPng, "a.svg", "a.png").has_value());
  EXPECT_FALSE(EntryTable::instance().isLoaded(Library::Finch));
  // That single call gives two reports in order: first why the library was refused, then which
  // operation was skipped.
  ASSERT_EQ(reports.size(), 2) << reports.join('\n').toStdString();
  EXPECT_TRUE(reports[0].contains("libfinch.so") && reports[0].contains("version")) << reports[0].toStdString();
  EXPECT_TRUE(reports[1].contains("svgToPng")) << reports[1].toStdString();
}

// Ordinals have gaps, and a gap or a number past the end gives null instead of an empty string, so
// a caller must check before printing the name.
TEST(OperationNames, UnusedOrdinalsHaveNoName) {
  EXPECT_STREQ(engines::operationName(Library::Wren, 21), "imgFormatExt");
  EXPECT_EQ(engines::operationName(Library::Wren, 10), nullptr);
  EXPECT_STREQ(engines::operationName(Library::Osprey, 7), "pdfEndPage");
  EXPECT_EQ(engines::operationName(Library::Kestrel, 3), nullptr);
  EXPECT_EQ(engines::operationName(Library::Heron, 99), nullptr);
}

}  // namespace
