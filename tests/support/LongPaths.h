// Folders whose paths are as long as a test asks, made of names with blanks
// and letters outside ASCII, for the paths people keep deep archives under.
#pragma once

#include <QDir>
#include <QString>

namespace testsupport {

// Makes folders below `root` until the path reaches `length` characters
// (each name at most 120 characters, so 240 bytes in UTF-8, under the 255
// a name may have) and returns it, with no slash at its end; empty when a
// folder could not be made.
inline QString makeDeepFolder(const QString& root, int length) {
  static const QString kPiece = QStringLiteral("Archiv Größe ñandú ");
  QString path = QDir::cleanPath(root);
  for (int n = 1; path.size() < length; ++n) {
    const int room = std::min<int>(120, length - int(path.size()) - 1);
    if (room < 1) break;
    QString name = QStringLiteral("%1 ").arg(n);
    while (name.size() < room) name += kPiece;
    name = name.left(room).trimmed();
    if (name.isEmpty()) name = QStringLiteral("x");
    path += QLatin1Char('/') + name;
  }
  return QDir().mkpath(path) ? path : QString();
}

}  // namespace testsupport
