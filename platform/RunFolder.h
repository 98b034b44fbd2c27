// The work folders of one run of the program.
//
// Every run (a window, a command-line conversion, a test program) keeps its
// work under the work path in a folder of its own, "run-XXXXXXXX/", made
// exclusively and held by the lock file "run-XXXXXXXX.lock" beside it for as
// long as the process lives. Runs side by side therefore never share a
// folder, and a folder whose lock no live process holds is what a run that
// crashed left behind: the next run removes it.
#pragma once

#include <QString>

namespace platform {

// This run's folder under prepareWorkPath(), with a trailing slash; made (and
// the stale folders of ended runs removed) at the first call for a work path.
// Removed when the process ends normally. Empty when it cannot be made.
// Main thread, or any one thread at a time.
QString runFolder();

// Removes each "run-*" folder directly in `workPath` whose lock is not held
// by a live process (or that has no lock file at all), with its lock file.
// Returns how many folders it removed. Folders of running processes are left.
int removeStaleRunFolders(const QString& workPath);

// Makes a new folder `parent` + `name` + "/", or, when that name is taken,
// `name` + " (2)", " (3)"... Never returns a folder that existed before the
// call. Returns the folder with a trailing slash, or empty on failure.
QString makeFreshFolder(const QString& parent, const QString& name);

}  // namespace platform
