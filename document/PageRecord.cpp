/*
 * Holds one page's background picture, thumbnail and output files, making each when it is first
 * asked for and deleting the files when the record goes. The const getters do this work through
 * mutable fields: a source document is rendered, removed and its path cleared, so an empty path
 * means the result is already in place or never had a source. The page image can thus come from
 * two places, the page document while it is unused and the image file afterwards, and
 * makePagePicture picks between them.
 */
#include "document/PageRecord.h"

#include "document/PageRendering.h"
#include "engines/LibraryLoader.h"
#include "engines/PictureFiles.h"
#include "platform/Text.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>

namespace document {

namespace {

void removeIfExists(const QString& path) {
  if (!path.isEmpty() && QFile::exists(path)) QFile::remove(path);
}

// Renders `source` into `target` the first time it is asked for, then
// deletes the source and forgets it: later calls do nothing.
void renderOnce(QString& source, const QString& target, bool (*render)(const QString&, const QString&)) {
  if (source.isEmpty()) return;
  // An older file goes first, so whatever stands at the target afterwards came from this render.
  removeIfExists(target);
  render(source, target);
  removeIfExists(source);
  source.clear();
}

}  // namespace

PageRecord::PageRecord(const QString& pdf, const QString& pageImage, const QString& thumbnailPath,
                         int thumbWidth, int thumbHeight, bool blankFlag)
    : pdfPath(pdf),
      pageImagePath(pageImage),
      blank(blankFlag),
      thumbnailWidth(thumbWidth),
      thumbnailHeight(thumbHeight),
      thumbnailPath_(thumbnailPath) {
  // The page size is still 0 x 0 here, so even a blank page is framed from its image file this
  // first time. The size is then measured from the result: a framed picture 820 pixels wide gives
  // a page 800 wide with margins of 10.
  makePagePicture();
  if (!pagePicture_.isNull()) {
    pageWidth = pagePicture_.width() - 2 * kPageMargin;
    pageHeight = pagePicture_.height() - 2 * kPageMargin;
  }
  makeThumbnail();
}

PageRecord::PageRecord(const QString& pdf, const QString& pageImage, const QString& thumbnailPath,
                         int thumbWidth, int thumbHeight, const PageSources& sources)
    : pdfPath(pdf),
      pageImagePath(pageImage),
      thumbnailWidth(thumbWidth),
      thumbnailHeight(thumbHeight),
      pageWidth(sources.pageSize.width()),
      pageHeight(sources.pageSize.height()),
      thumbnailPath_(thumbnailPath),
      sources_(sources) {}

PageRecord::~PageRecord() {
  removeIfExists(pdfPath);
  removeIfExists(pageImagePath);
  removeIfExists(sources_.pageDocument);
  removeIfExists(sources_.pdfPageDocument);
  removeIfExists(sources_.wholePageDocument);
  thumbnail_ = QImage();
  pagePicture_ = QImage();
  items.clear();
}

// Rendering uses up the source, so later calls just return the path.
const QString& PageRecord::pdfFile() const {
  renderOnce(sources_.pdfPageDocument, pdfPath, renderPageToPdf);
  return pdfPath;
}

const QString& PageRecord::pageImageFile() const {
  renderOnce(sources_.pageDocument, pageImagePath, renderPageToPng);
  return pageImagePath;
}

const QImage& PageRecord::pagePicture() const {
  // Unpacking drops the PNG bytes, so the picture is held either as pixels or packed, not both.
  if (!packedPagePicture_.isEmpty()) {
    pagePicture_.loadFromData(packedPagePicture_, "PNG");
    packedPagePicture_.clear();
  }
  if (!pagePictureMade_) makePagePicture();
  return pagePicture_;
}

void PageRecord::packPicture() {
  if (pagePicture_.isNull()) return;
  QBuffer png(&packedPagePicture_);
  // The pixels are given up only once the PNG is complete; if encoding fails, the partial bytes go
  // and the pixels stay.
  if (png.open(QIODevice::WriteOnly) && pagePicture_.save(&png, "PNG")) pagePicture_ = QImage();
  else packedPagePicture_.clear();
}

void PageRecord::releasePicture() const {
  if (!packedPagePicture_.isEmpty()) return;  // kept for an undo, already small
  pagePicture_ = QImage();
  // Clearing the flag is what makes pagePicture() build the picture again.
  pagePictureMade_ = false;
}

const QImage& PageRecord::thumbnail() const {
  if (!thumbnailMade_) makeThumbnail();
  return thumbnail_;
}

// Marking it as made keeps thumbnail() from replacing this image with one of its own.
void PageRecord::setThumbnail(const QImage& image) {
  thumbnail_ = image;
  thumbnailMade_ = true;
}

void PageRecord::makePagePicture() const {
  // Set before the work, so a picture that could not be made is not tried again on each call, only
  // after a release.
  pagePictureMade_ = true;
  if (blank && pageWidth > 0 && pageHeight > 0) {
    // Made again after a release: a blank page is white in its frame (the
    // blank picture file it was made from is shared, and may be gone).
    QImage framed(pageWidth + 2 * kPageMargin, pageHeight + 2 * kPageMargin, QImage::Format_RGB32);
    if (framed.isNull()) return;
    framed.fill(pageMarginColour());
    QPainter(&framed).fillRect(QRect(kPageMargin, kPageMargin, pageWidth, pageHeight), Qt::white);
    pagePicture_ = framed;
    return;
  }
  // Once pageImageFile() has used up the page document, the image file it wrote is the background
  // to frame.
  if (sources_.pageDocument.isEmpty()) {
    if (engines::PictureLibrary* pictures = engines::pictureLibrary())
      pagePicture_ = pictures->withMargins(pageImageFile(), pageMarginColour(),
                                           QMargins(kPageMargin, kPageMargin, kPageMargin, kPageMargin));
    return;
  }
  // Drawn straight inside its frame; the page image file waits until an
  // output needs it.
  QImage framed(pageWidth + 2 * kPageMargin, pageHeight + 2 * kPageMargin, QImage::Format_RGB32);
  if (framed.isNull()) return;
  framed.fill(pageMarginColour());
  if (renderPageInto(sources_.pageDocument, framed, QRect(kPageMargin, kPageMargin, pageWidth, pageHeight)))
    pagePicture_ = framed;
}

// Items are drawn in list order, so later ones cover earlier ones, and each picture is stretched
// to its frame.
void PageRecord::drawPictures(QImage& page) const {
  QPainter painter(&page);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  for (const auto& item : items) {
    if (!item->isPicture()) continue;
    const QImage& picture = item->shownPicture();
    const Rect f = item->frame();
    if (!picture.isNull()) painter.drawImage(QRect(f.left, f.top, f.width(), f.height()), picture);
  }
}

void PageRecord::makeThumbnail() const {
  thumbnailMade_ = true;
  const QSize size(thumbnailWidth, thumbnailHeight);
  if (sources_.wholePageDocument.isEmpty()) {
    thumbnail_ = scaledPicture(thumbnailPath_, size);
    return;
  }
  // The whole page drawn in memory with its pictures, which are items now
  // and no longer in the page document, then scaled as the imaging library
  // scales.
  QImage whole(pageWidth, pageHeight, QImage::Format_RGB32);
  if (!whole.isNull() && !size.isEmpty() && renderPageInto(sources_.wholePageDocument, whole, whole.rect())) {
    drawPictures(whole);
    thumbnail_ = whole.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  }
  removeIfExists(sources_.wholePageDocument);
  sources_.wholePageDocument.clear();
}

QImage scaledPicture(const QString& path, QSize size) {
  if (size.isEmpty()) return {};
  engines::PictureLibrary* pictures = engines::pictureLibrary();
  return pictures ? pictures->read(path, size) : QImage();
}

// Widened to 64 bits so that the product cannot overflow. At 96 dpi, 101 pixels give 75.75, cut to
// 75; a dpi of zero or less returns the pixels unchanged.
int pixelsToPoints(int pixels, int dpi) {
  if (dpi == 72 || dpi <= 0) return pixels;
  return static_cast<int>(static_cast<long long>(pixels) * 72 / dpi);
}

// Converting the width by itself gives equal widths equal results wherever they lie. At 96 dpi,
// left 1 and right 3 become 0 and 1, while converting the right edge directly would give 2.
Rect rectToPoints(const Rect& rect, int dpiX, int dpiY) {
  Rect points;
  points.left = pixelsToPoints(rect.left, dpiX);
  points.right = points.left + pixelsToPoints(rect.right - rect.left, dpiX);
  points.top = pixelsToPoints(rect.top, dpiY);
  points.bottom = points.top + pixelsToPoints(rect.bottom - rect.top, dpiY);
  return points;
}

}  // namespace document
