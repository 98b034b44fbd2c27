// Loads the outside libraries afresh from the build's program folder, as
// start-up does, for tests that run the real pipelines.
#pragma once

#include "engines/LibraryLoader.h"

#include <QString>

#include <gtest/gtest.h>

#include <initializer_list>

namespace testsupport {

// Unloads whatever is loaded, starts the libraries from QUILLMARK_BIN_DIR as
// start-up does, loads those of `required` at once and fails naming the first
// of them that did not load.
inline ::testing::AssertionResult reloadOutsideLibraries(
    std::initializer_list<engines::Library> required = {}) {
  auto& table = engines::LibraryLoader::instance();
  table.unloadAll();
  table.loadStartupLibraries(QStringLiteral(QUILLMARK_BIN_DIR));
  for (const engines::Library library : required)
    if (!table.ensureLoaded(library))
      return ::testing::AssertionFailure()
             << engines::libraryFileName(library).toStdString() << " did not load";
  return ::testing::AssertionSuccess();
}

}  // namespace testsupport
