/*
 * Creates and removes folders by trying, checking the disk and pausing before another try. The
 * disk check decides success, not the results of the Qt calls.
 */
#include "platform/Folders.h"

#include <QDir>
#include <QFileInfo>

#include <chrono>
#include <thread>

namespace platform {
namespace {
void pause() { std::this_thread::sleep_for(std::chrono::milliseconds(kFolderRetryMs)); }
}  // namespace

bool ensureFolder(const QString& path) {
  // A folder that never appears costs 11 pauses of 100 ms, about 1.1 s, on the calling thread.
  for (int attempt = 0; attempt < kFolderAttempts; ++attempt) {
    if (QFileInfo(path).isDir()) return true;
    QDir().mkpath(path);
    if (QFileInfo(path).isDir()) return true;
    pause();
  }
  return false;
}

bool removeFolder(const QString& path) {
  for (int attempt = 0; attempt < kFolderAttempts; ++attempt) {
    if (!QFileInfo::exists(path)) return true;
    QDir(path).removeRecursively();
    if (!QFileInfo::exists(path)) return true;
    pause();
  }
  return !QFileInfo::exists(path);
}

// "a//" becomes "a/", and both "/" and an empty path give "/".
QString withTrailingSlash(const QString& path) {
  QString result = path;
  while (result.endsWith(QLatin1Char('/')) && result.size() > 1) result.chop(1);
  if (!result.endsWith(QLatin1Char('/'))) result += QLatin1Char('/');
  return result;
}

}  // namespace platform
