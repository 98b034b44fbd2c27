// Loads the outside libraries afresh from the build's program folder, as
// start-up does, for tests that run the real pipelines.
#pragma once

#include "engines/EntryTable.h"

#include <QString>

#include <gtest/gtest.h>

#include <initializer_list>

namespace testsupport {

// Unloads whatever is loaded, loads every library from QUILLMARK_BIN_DIR and
// fails naming the first of `required` that did not load.
inline ::testing::AssertionResult reloadOutsideLibraries(
    std::initializer_list<engines::Library> required = {}) {
  auto& table = engines::EntryTable::instance();
  table.unloadAll();
  table.loadStartupLibraries(QStringLiteral(QUILLMARK_BIN_DIR));
  for (const engines::Library library : required)
    if (!table.isLoaded(library))
      return ::testing::AssertionFailure()
             << engines::libraryFileName(library).toStdString() << " did not load";
  return ::testing::AssertionSuccess();
}

}  // namespace testsupport
