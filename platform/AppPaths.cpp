#include "platform/AppPaths.h"

#include "platform/Folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace platform {

QString dataHome() {
  QString root = qEnvironmentVariable("APPDATA");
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
  if (folder.isEmpty()) folder = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
  return withTrailingSlash(folder);
}

}  // namespace platform
