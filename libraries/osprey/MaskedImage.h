// The picture of an image object as the PDF shows it: the colours of a JPEG
// and, optionally, the grey values of a mask picture as its opacity (white
// opaque, black transparent; a transparent mask pixel counts as black).
#pragma once

#include <QImage>
#include <QByteArray>

namespace osprey {

class MaskedImage {
 public:
  // A null image when the JPEG cannot be read; a null mask leaves the
  // colours opaque, a mask of another size is stretched to their size.
  static QImage make(const QByteArray& jpeg, QImage mask);
};

}  // namespace osprey
