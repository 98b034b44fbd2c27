/*
 * Runs the start-up steps in a fixed order and hands back the work path with the names of missing
 * libraries, leaving the caller to decide what a missing one means.
 */
#include "shell/Startup.h"

#include "engines/LibraryLoader.h"
#include "platform/AppPaths.h"
#include "platform/ScreenDpi.h"

namespace shell {

StartupResult startApplication(const QString& libraryFolder) {
  StartupResult result;
  result.workPath = platform::prepareWorkPath();
  result.missingLibraries = engines::LibraryLoader::instance().loadStartupLibraries(
      libraryFolder.isEmpty() ? platform::libraryFolder() : libraryFolder);
  platform::measureScreenDpi();
  return result;
}

}  // namespace shell
