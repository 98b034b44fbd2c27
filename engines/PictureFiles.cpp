/*
 * Chooses the reader by the path's suffix alone, except that turning goes through the picture
 * library for every path. Without that library, kept pictures measure as an invalid size and read
 * as a null image, just like unreadable files.
 */
#include "engines/PictureFiles.h"

#include "engines/LibraryLoader.h"

#include <QFile>
#include <QImageReader>

namespace engines {

bool isKeptPicture(const QString& path) {
  return path.endsWith(kKeptPictureSuffix, Qt::CaseInsensitive);
}

QSize pictureFileSize(const QString& path) {
  if (!isKeptPicture(path)) return QImageReader(path).size();
  PictureLibrary* pictures = pictureLibrary();
  return pictures ? pictures->size(path) : QSize();
}

QImage readPictureFile(const QString& path) {
  if (!isKeptPicture(path)) return QImage(path);
  PictureLibrary* pictures = pictureLibrary();
  return pictures ? pictures->read(path) : QImage();
}

bool canReadPictureFile(const QString& path) {
  return isKeptPicture(path) ? pictureFileSize(path).isValid() : QImageReader(path).canRead();
}

QImage turnedPicture(const QString& path, int degrees) {
  // "a.pic" turned by 90 goes through "a.pic_90.png".
  const QString turnedPath = path + QLatin1Char('_') + QString::number(degrees) + QStringLiteral(".png");
  QFile::remove(turnedPath);
  PictureLibrary* pictures = pictureLibrary();
  QImage turned;
  // QImage decodes the whole file here, so the pixels outlive its removal below.
  if (pictures && pictures->rotateToPng(path, turnedPath, degrees)) turned = QImage(turnedPath);
  QFile::remove(turnedPath);  // also whatever a failing library left behind
  return turned;
}

}  // namespace engines
