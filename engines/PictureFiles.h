// Picture files of the work folder as the application reads them. A picture
// kept as the document held it (a ".pic" file: JPEG, BMP, GIF, TIFF, WMF,
// EMF or any other kind the picture library reads) is measured and decoded
// by the picture library, and only when something needs it, so that pictures
// nobody shows or writes cost no conversion; any other file is read by Qt.
// Any thread.
#pragma once

#include <QImage>
#include <QLatin1String>
#include <QSize>
#include <QString>

namespace engines {

// The suffix of a kept picture's file, dot included.
inline constexpr QLatin1String kKeptPictureSuffix(".pic");

bool isKeptPicture(const QString& path);

// The picture's size, invalid when the file cannot be read as a picture.
QSize pictureFileSize(const QString& path);
// The picture, null when the file cannot be read as one.
QImage readPictureFile(const QString& path);
// Whether the file reads as a picture: its format is one Qt reads, or the
// picture library measures it (a kept picture).
bool canReadPictureFile(const QString& path);
// The picture turned by `degrees` by the picture library (through a PNG
// file beside it, path + "_<degrees>.png", deleted again); null when the
// library cannot turn it.
QImage turnedPicture(const QString& path, int degrees);

}  // namespace engines
