// Folder creation and removal with the retry rules of the work folders:
// up to 11 attempts, 100 ms apart, since another process (a file indexer,
// a previous run still letting go) may hold a folder for a moment.
#pragma once

#include <QString>

namespace platform {

inline constexpr int kFolderAttempts = 11;
inline constexpr int kFolderRetryMs = 100;

// Makes sure `path` exists, creating missing parents. Each attempt stops when
// the folder exists, else creates it and stops when it exists now, else
// waits. Returns whether the folder exists at the end.
bool ensureFolder(const QString& path);

// Removes `path` with everything in it. Each attempt stops when the folder
// does not exist, else deletes it and waits. Returns whether it is gone.
bool removeFolder(const QString& path);

// `path` with exactly one trailing '/'.
QString withTrailingSlash(const QString& path);

}  // namespace platform
