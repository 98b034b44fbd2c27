// The picture of an image object as the PDF shows it: the colours of a JPEG
// and, optionally, the grey values of a mask picture as its opacity (white
// opaque, black transparent; a transparent mask pixel counts as black).
#pragma once

#include <QImage>
#include <QString>

namespace osprey {

class MaskedImage {
 public:
  // A null image when a picture cannot be read. Pictures are read by their
  // content; a mask of another size is stretched to the colours' size.
  static QImage load(const QString& colourPath, const QString& maskPath);
};

}  // namespace osprey
