// The window run of the program: the look (Fusion with a green accent), the
// main window, the event loop.
#pragma once

#include <QString>

class QApplication;

namespace window {

// Qt's Fusion style with the application's green accent palette and icon.
void applyWindowLook(QApplication& app);

// Shows the main window, opening `file` after the first show when it names
// a file, and runs until it closes. With the environment variable
// QUILLMARK_QUIT_AFTER_FIRST_PAGE set, the run ends once page 1 has been
// painted (status 0) or the open failed (status 1): the start-up benchmark.
int runWindow(QApplication& app, const QString& file);

}  // namespace window
