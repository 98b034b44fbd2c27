// Where the application keeps its data: the APPDATA folder when that variable
// is set, else the XDG data home, then "Vorlune Software/Quillmark/".
#pragma once

#include <QString>

namespace platform {

// The root the application's folders hang from: $APPDATA, else
// $XDG_DATA_HOME, else ~/.local/share. No trailing slash.
QString dataHome();

// dataHome() + "/Vorlune Software/Quillmark/".
QString applicationDataFolder();

// Creates "Vorlune Software", "Quillmark" and "Temp" level by level (with
// the folder retry rules) and returns the work path, the application data
// folder + "Temp/". Failures are not reported here: later file operations
// fail on their own terms.
QString prepareWorkPath();

// The folder of the running executable, with a trailing slash.
QString programFolder();

}  // namespace platform
