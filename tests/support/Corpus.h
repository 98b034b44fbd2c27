// The Publisher test files: every .pub below QUILLMARK_CORPUS, sorted, so
// that corpus tests walk the same files in the same order.
#pragma once

#include <QDir>
#include <QDirIterator>
#include <QString>
#include <QStringList>

namespace testsupport {

inline QStringList corpusFiles(const QString& folder = QStringLiteral(QUILLMARK_CORPUS)) {
  QStringList files;
  QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    if (path.endsWith(QStringLiteral(".pub"), Qt::CaseInsensitive)) files << path;
  }
  files.sort();
  return files;
}

}  // namespace testsupport
