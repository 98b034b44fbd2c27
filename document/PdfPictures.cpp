#include "document/PdfPictures.h"

#include "engines/LibraryLoader.h"
#include "engines/PictureFiles.h"

#include <QFile>

namespace document {

namespace {

// The bytes a split holds, for the cache's bound.
qsizetype bytesOf(const std::optional<engines::PdfPicture>& split) {
  if (!split) return 1;
  return split->jpeg.size() + split->mask.sizeInBytes() + 1;
}

}  // namespace

QImage pdfSizedPicture(QImage picture, QSize box) {
  if (picture.width() > 2 * box.width() && picture.height() > 2 * box.height()) {
    if (picture.hasAlphaChannel()) picture = picture.convertToFormat(QImage::Format_ARGB32);
    picture = picture.scaled(2 * box.width(), 2 * box.height(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  }
  return picture;
}

PdfPictures::PdfPictures(qsizetype maxBytes) : splits_(maxBytes) {}

std::optional<engines::PdfPicture> PdfPictures::fromImage(QImage picture, QSize box) {
  if (picture.isNull()) return std::nullopt;
  engines::PictureLibrary* pictures = engines::pictureLibrary();
  if (!pictures) return std::nullopt;
  return pictures->pdfPicture(pdfSizedPicture(std::move(picture), box));
}

std::optional<engines::PdfPicture> PdfPictures::fromFile(const QString& path, QSize box) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  // The key: what the file holds and the box it goes in; the picture is
  // read by its content, so equal bytes give equal pixels.
  QByteArray key = file.readAll();
  file.close();
  key += QByteArray::number(box.width()) + 'x' + QByteArray::number(box.height());
  if (const std::optional<engines::PdfPicture>* known = splits_.object(key)) return *known;

  auto split = std::make_unique<std::optional<engines::PdfPicture>>(
      fromImage(engines::readPictureFile(path), box));
  std::optional<engines::PdfPicture> result = *split;
  const qsizetype cost = bytesOf(*split) + key.size();
  splits_.insert(key, split.release(), cost);  // a split over the bound is not kept
  return result;
}

}  // namespace document
