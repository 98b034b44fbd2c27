// The start-up steps every run shares, window or headless: the work path,
// the outside libraries and the screen resolution.
#pragma once

#include <QString>
#include <QStringList>

namespace shell {

struct StartupResult {
  QString workPath;              // application data folder + "Temp/"
  QStringList missingLibraries;  // file names of libraries that did not load
};

// Main thread, once, after the QApplication exists and before any worker.
// Libraries are loaded from `libraryFolder` (default: platform::libraryFolder()).
StartupResult startApplication(const QString& libraryFolder = {});

}  // namespace shell
