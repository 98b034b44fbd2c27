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

// The picture at `path` for a box of `box` pixels. A metafile much larger than
// the box is drawn straight at the size the PDF takes (pdfSizedPicture), not
// drawn at its own size and scaled down: its lines come out as sharp, for a
// fraction of the pixels.
QImage readForPdf(const QString& path, QSize box) {
  engines::PictureLibrary* pictures = engines::isKeptPicture(path) ? engines::pictureLibrary() : nullptr;
  if (pictures) {
    const QString kind = pictures->formatExtension(path);
    if (kind == QLatin1String(".wmf") || kind == QLatin1String(".emf")) {
      const QSize own = pictures->size(path);
      if (own.width() > 2 * box.width() && own.height() > 2 * box.height()) {
        QImage drawn = pictures->read(path, 2 * box);
        if (!drawn.isNull()) return drawn;
      }
    }
  }
  return engines::readPictureFile(path);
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

  auto split = std::make_unique<std::optional<engines::PdfPicture>>(fromImage(readForPdf(path, box), box));
  std::optional<engines::PdfPicture> result = *split;
  const qsizetype cost = bytesOf(*split) + key.size();
  splits_.insert(key, split.release(), cost);  // a split over the bound is not kept
  return result;
}

}  // namespace document
