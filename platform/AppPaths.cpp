/*
 * Works out the application's folders afresh on each call; the one thing kept between calls is the
 * data root override. User data paths hang from that root, while program files are found from the
 * executable's own folder.
 */
#include "platform/AppPaths.h"

#include "platform/Folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace platform {

namespace {

// An empty string means no override is set, so passing one to setDataHome brings the environment
// lookup back.
QString& dataHomeOverride() {
  static QString root;
  return root;
}

// `relative` to the program folder: the build tree's layout when `marker` is
// beside the executable, else the installed one.
QString besideOrInstalled(const char* marker, const char* installed) {
  const QString beside = programFolder();
  if (QFileInfo::exists(beside + QLatin1String(marker))) return beside;
  // cleanPath resolves ".." but drops the final slash, which callers need for appending names:
  // /opt/q/bin/ with ../share/quillmark/ becomes /opt/q/share/quillmark/.
  return withTrailingSlash(QDir::cleanPath(beside + QLatin1String(installed)));
}

}  // namespace

void setDataHome(const QString& root) { dataHomeOverride() = root; }

QString dataHome() {
  QString root = dataHomeOverride();
  if (root.isEmpty()) root = qEnvironmentVariable("APPDATA");
  if (root.isEmpty()) root = qEnvironmentVariable("XDG_DATA_HOME");
  if (root.isEmpty()) root = QDir::homePath() + QStringLiteral("/.local/share");
  while (root.size() > 1 && root.endsWith(QLatin1Char('/'))) root.chop(1);
  return root;
}

QString applicationDataFolder() {
  return dataHome() + QStringLiteral("/Vorlune Software/Quillmark/");
}

QString prepareWorkPath() {
  QString path = dataHome();
  for (const char* level : {"Vorlune Software", "Quillmark", "Temp"}) {
    path += QLatin1Char('/') + QLatin1String(level);
    ensureFolder(path);
  }
  return path + QLatin1Char('/');
}

QString programFolder() {
  QString folder = QCoreApplication::applicationDirPath();
  // Qt gives an empty path before the application object exists; the Linux link to the running
  // executable then supplies the folder.
  if (folder.isEmpty()) folder = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
  return withTrailingSlash(folder);
}

QString libraryFolder() { return besideOrInstalled("libkestrel.so", QUILLMARK_LIBRARY_FROM_BIN); }

QString dataFolder() { return besideOrInstalled("Skin", QUILLMARK_DATA_FROM_BIN); }

QString translationsFolder() { return dataFolder() + QStringLiteral("translations/"); }

}  // namespace platform
