// The pictures of one PDF export as the PDF library takes them (engines::
// PdfPicture: JPEG bytes and opacity mask), each made once: a picture file
// whose content was drawn before in a box of the same size hands back the
// split made then, the same bytes and the same mask, so that a picture a
// document repeats (a bullet, a logo on every page) is read, drawn and
// encoded once, and the PDF library can write it once.
#pragma once

#include "engines/PictureLibrary.h"

#include <QByteArray>
#include <QCache>
#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

namespace document {

// A picture much larger than the box it is drawn in (both sides over twice
// the box's) goes into the PDF at twice that size, scaled as the imaging
// library scales a picture it reads (colours not premultiplied); any other
// picture as it is.
QImage pdfSizedPicture(QImage picture, QSize box);

class PdfPictures {
 public:
  // At most `maxBytes` of splits are kept; the least recently used go first.
  explicit PdfPictures(qsizetype maxBytes = 64 * 1024 * 1024);

  // The picture file at `path` drawn in a box of `box` pixels, split for
  // the PDF; nothing when it cannot be read or split. A metafile is drawn
  // at the size pdfSizedPicture gives it, rather than scaled to that size.
  std::optional<engines::PdfPicture> fromFile(const QString& path, QSize box);
  // A picture in memory drawn in a box of `box` pixels, split for the PDF
  // (not kept).
  static std::optional<engines::PdfPicture> fromImage(QImage picture, QSize box);

 private:
  QCache<QByteArray, std::optional<engines::PdfPicture>> splits_;  // by the file's bytes and the box
};

}  // namespace document
