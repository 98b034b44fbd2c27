// Where the application keeps its data: the APPDATA folder when that variable
// is set, else the XDG data home, then "Vorlune Software/Quillmark/".
#pragma once

#include <QString>

namespace platform {

// The root the application's folders hang from: $APPDATA, else
// $XDG_DATA_HOME, else ~/.local/share. No trailing slash.
QString dataHome();

// Makes dataHome() answer `root` for the rest of the process: for a run that
// must leave the user's folders alone (a thumbnail, perhaps in a sandbox
// without a home). Main thread, before start-up.
void setDataHome(const QString& root);

// dataHome() + "/Vorlune Software/Quillmark/".
QString applicationDataFolder();

// Creates "Vorlune Software", "Quillmark" and "Temp" level by level (with
// the folder retry rules) and returns the work path, the application data
// folder + "Temp/". Failures are not reported here: later file operations
// fail on their own terms.
QString prepareWorkPath();

// The folder of the running executable, with a trailing slash.
QString programFolder();

// Where the program's own files are, each with a trailing slash. In the build
// tree they all sit beside the executable; installed, the executable is in
// <prefix>/bin and the others at fixed places relative to it (the install
// rules' libexec/quillmark/ and share/quillmark/), under whatever prefix the
// tree was installed or moved to. Never the current directory.
//
// The outside libraries (libkestrel.so, ...) and the helper program
// kestrel-convert, which libkestrel runs from its own folder.
QString libraryFolder();
// The data: the skin pictures (Skin/Control/...).
QString dataFolder();
// The program's translations (quillmark_de.qm, ...), in the data folder.
QString translationsFolder();

}  // namespace platform
