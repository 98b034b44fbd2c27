#include "platform/RunFolder.h"

#include "platform/AppPaths.h"
#include "platform/Folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>

#include <sys/stat.h>

#include <cerrno>
#include <map>
#include <memory>

namespace platform {
namespace {

constexpr char kRunPrefix[] = "run-";
constexpr char kLockSuffix[] = ".lock";

// A lock that is stale only when its process is gone: a run that has been
// going for hours is still a live run.
std::unique_ptr<QLockFile> runLock(const QString& path) {
  auto lock = std::make_unique<QLockFile>(path);
  lock->setStaleLockTime(std::chrono::milliseconds(0));
  return lock;
}

// Private to the user: the folders hold the documents being worked on.
bool makeDirectory(const QString& path) { return ::mkdir(QFile::encodeName(path).constData(), 0700) == 0; }

struct HeldRunFolder {
  QString folder;  // with a trailing slash
  std::unique_ptr<QLockFile> lock;

  ~HeldRunFolder() {
    QDir(folder).removeRecursively();
    lock->unlock();  // removes the lock file
  }
};

// The run folders of this process by work path, released when it ends.
std::map<QString, std::unique_ptr<HeldRunFolder>>& heldRunFolders() {
  static std::map<QString, std::unique_ptr<HeldRunFolder>> held;
  return held;
}

std::unique_ptr<HeldRunFolder> makeRunFolder(const QString& workPath) {
  for (int attempt = 0; attempt < 64; ++attempt) {
    const QString stem = workPath + QLatin1String(kRunPrefix) +
                         QString::number(QRandomGenerator::system()->generate64(), 36);
    // The lock comes first: a folder without its lock file is taken for one
    // that a crashed run left, so it must never exist unlocked.
    auto lock = runLock(stem + QLatin1String(kLockSuffix));
    if (!lock->tryLock(std::chrono::milliseconds(0))) continue;
    if (QFileInfo::exists(stem)) QDir(stem).removeRecursively();  // a leftover without its lock
    if (!makeDirectory(stem)) {
      lock->unlock();
      continue;
    }
    auto held = std::make_unique<HeldRunFolder>();
    held->folder = stem + QLatin1Char('/');
    held->lock = std::move(lock);
    return held;
  }
  return nullptr;
}

}  // namespace

int removeStaleRunFolders(const QString& workPath) {
  const QDir work(workPath);
  int removed = 0;
  const QFileInfoList entries = work.entryInfoList({QLatin1String(kRunPrefix) + QLatin1Char('*')},
                                                   QDir::Dirs | QDir::Files | QDir::Hidden |
                                                       QDir::NoDotAndDotDot | QDir::NoSymLinks);
  for (const QFileInfo& entry : entries) {
    const QString path = entry.absoluteFilePath();
    if (entry.isDir()) {
      // Folders with a lock file are settled through their lock below.
      if (QFileInfo::exists(path + QLatin1String(kLockSuffix))) continue;
      if (QDir(path).removeRecursively()) ++removed;
      continue;
    }
    if (!path.endsWith(QLatin1String(kLockSuffix))) continue;
    auto lock = runLock(path);
    if (!lock->tryLock(std::chrono::milliseconds(0))) continue;  // a live run holds it
    const QString folder = path.chopped(int(sizeof(kLockSuffix)) - 1);
    if (QFileInfo(folder).isDir() && QDir(folder).removeRecursively()) ++removed;
    lock->unlock();
  }
  return removed;
}

QString runFolder() {
  const QString workPath = prepareWorkPath();
  auto& held = heldRunFolders();
  const auto found = held.find(workPath);
  if (found != held.end() && QFileInfo(found->second->folder).isDir()) return found->second->folder;

  removeStaleRunFolders(workPath);
  auto made = makeRunFolder(workPath);
  if (!made) return {};
  const QString folder = made->folder;
  held[workPath] = std::move(made);
  return folder;
}

QString makeFreshFolder(const QString& parent, const QString& name) {
  const QString base = withTrailingSlash(parent) + name;
  if (!ensureFolder(withTrailingSlash(parent))) return {};
  for (int n = 1; n < 10000; ++n) {
    const QString candidate = n == 1 ? base : base + QStringLiteral(" (%1)").arg(n);
    if (makeDirectory(candidate)) return candidate + QLatin1Char('/');
    if (errno != EEXIST) return {};
  }
  return {};
}

}  // namespace platform
