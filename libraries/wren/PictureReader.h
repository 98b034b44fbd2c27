// Reads picture files by their content, whatever their name says: the raster
// formats of Qt's image readers (PNG, JPEG, BMP, GIF, TIFF, TGA, ICO, ...) and
// the Windows metafiles WMF and EMF. Any thread.
#pragma once

#include <QImage>
#include <QString>

namespace wren {

class PictureReader {
 public:
  // The file's true format as an extension (".png", ".jpg", ".wmf", ...), or
  // nullptr when the file is missing or not a picture this library reads.
  // The text is static.
  static const char16_t* formatExtension(const QString& path);

  // The picture, or a null image when the file is missing, unreadable, of an
  // unknown kind, damaged or larger than the limits; why, in `why` when
  // given. A metafile is rendered at `renderSize` when that is valid, else at
  // its own size; raster pictures always come at their own size.
  static QImage read(const QString& path, QSize renderSize = QSize(), QString* why = nullptr);

  // The size read gives without a render size, found without decoding where
  // the file says it: raster headers (turned as the JPEG orientation turns
  // the picture), metafiles converted and measured but not drawn. Invalid
  // when the file is no picture, damaged or beyond the limits (why in `why`);
  // a picture whose header is sound but whose data is not passes here.
  static QSize size(const QString& path, QString* why = nullptr);

  // Raises Qt's allocation limit for image readers to what the limits allow.
  static void setUpLimits();
};

}  // namespace wren
