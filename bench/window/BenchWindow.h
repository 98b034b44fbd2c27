// What the window benchmarks share: a main window whose settings and
// application data live in a work folder of the run, and an open that waits
// until the document is built.
#pragma once

#include "shell/window/MainWindow.h"

#include <QDir>
#include <QEventLoop>
#include <QObject>
#include <QString>
#include <QTimer>

namespace benchwindow {

// Empties `work` and points the application data and the settings file into it.
inline window::WindowOptions workIn(const QString& work) {
  QDir(work).removeRecursively();
  QDir().mkpath(work);
  qputenv("APPDATA", (work + QStringLiteral("/appdata")).toUtf8());
  window::WindowOptions options;
  options.settingsFile = work + QStringLiteral("/Config.ini");
  return options;
}

// Opens `path` as a dropped file; true once its pages are built (two minutes at most).
inline bool openIn(window::MainWindow& w, const QString& path) {
  QEventLoop loop;
  bool built = false;
  QObject::connect(&w, &window::MainWindow::documentOpened, &loop, [&](bool b) {
    built = b;
    loop.quit();
  });
  QTimer::singleShot(120000, &loop, &QEventLoop::quit);
  w.openDropped(path);
  loop.exec();
  return built;
}

}  // namespace benchwindow
