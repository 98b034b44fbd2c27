// Picture files of the work folder as the application reads them. A picture
// kept as the document held it (a ".pic" file: JPEG, BMP, GIF, TIFF, WMF,
// EMF or any other kind the picture library reads) is measured and decoded
// by the picture library, and only when something needs it, so that pictures
// nobody shows or writes cost no conversion; any other file is read by Qt.
// Any thread.
#pragma once

#include "engines/EntryTable.h"
#include "engines/records.h"
#include "platform/Text.h"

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

// Keeps a copy of the picture the picture library hands over; `context` is
// the QImage that receives it.
void keepHandedPicture(void* context, const QmPixels* pixels);

// Runs a picture library operation that hands its result over in memory on
// the picture file `source` (no file is written or read back); null when it
// fails.
template <typename Op, typename... Args>
QImage receivePicture(Op op, const QString& source, Args... args) {
  const std::u16string from = platform::toUtf16(source);
  QImage image;
  const auto made = call(op, from.c_str(), args..., &keepHandedPicture, static_cast<void*>(&image));
  return made && *made != 0 ? image : QImage();
}

}  // namespace engines
