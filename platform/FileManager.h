// Shows a written file to the user in the desktop's file manager.
#pragma once

#include <QString>

namespace platform {

// Asks the file manager to show `path` selected in its folder (the
// freedesktop FileManager1 ShowItems call), falling back to opening the
// folder. Any thread: the request is made on the main thread, queued.
// Does nothing without a GUI session (the offscreen and minimal platforms).
void showInFileManager(const QString& path);

}  // namespace platform
