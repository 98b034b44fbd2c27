// The pictures of one output that reach the PDF as the JPEG bytes they are
// handed over as, not decoded and encoded again. Qt's PDF engine draws a
// stand-in in each picture's place: a picture of one pixel whose colour is
// the picture's number, written losslessly; the assembler then gives the
// stand-in's image object the JPEG itself and the mask as its soft mask.
// An equal JPEG and mask drawn again get the same stand-in, which the engine
// writes once. A JPEG that a PDF cannot take as it is (other than grey or
// RGB, or turned by its orientation tag) gets no stand-in.
#pragma once

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QSize>

#include <optional>
#include <vector>

namespace osprey {

class JpegPictures {
 public:
  // The stand-in to draw for `jpeg` with `mask` (see MaskedImage for what
  // the mask means); nothing when the JPEG cannot go in as it is.
  std::optional<QImage> standIn(const QByteArray& jpeg, const QImage& mask);

  // Puts the pictures into the stand-ins' image objects on `page`. May
  // throw qpdf's exceptions.
  void place(QPDF& pdf, QPDFPageObjectHelper page) const;

 private:
  struct Picture {
    QByteArray jpeg;
    QSize size;
    int components = 3;
    QByteArray mask;  // the opacity, 8 bits a pixel at `size`, deflated; empty when opaque
    QImage standIn;
  };
  // The picture a stand-in's one pixel (red, green, blue) names, or null.
  const Picture* pictureOf(const std::string& pixel) const;

  std::vector<Picture> pictures_;
  QHash<QByteArray, std::vector<int>> byJpeg_;  // indexes into pictures_
  std::vector<QImage> masks_;                   // the masks pictures_ were made with, where kept
  qsizetype keptMaskBytes_ = 0;
};

}  // namespace osprey
