/*
 * Makes a page's pictures in memory and owns two of the files behind them. The constructor has
 * Wren write a PNG beside each source image, loads it and drops it again; the destructor deletes
 * the PDF and the page image, but not the thumbnail's source. The free functions turn pixel
 * measures into points.
 */
#include "document/ImageObject.h"

#include "engines/EntryTable.h"
#include "platform/Text.h"

#include <QFile>

namespace document {

namespace {

void removeIfExists(const QString& path) {
  if (!path.isEmpty() && QFile::exists(path)) QFile::remove(path);
}

// Runs a Wren operation that writes `target` and loads what it wrote; the
// scratch file is gone afterwards whatever happened.
template <typename Op, typename... Args>
QImage loadWritten(Op op, const QString& source, const QString& target, Args... args) {
  removeIfExists(target);
  const std::u16string from = platform::toUtf16(source);
  const std::u16string to = platform::toUtf16(target);
  const auto written = engines::call(op, from.c_str(), to.c_str(), args...);
  QImage image;
  // An empty or zero result counts as failure and leaves the image null.
  if (written && *written != 0) image.load(target);
  removeIfExists(target);
  return image;
}

}  // namespace

ImageObject::ImageObject(const QString& pdf, const QString& pageImage, const QString& thumbnailPath,
                         int thumbWidth, int thumbHeight, int blankFlag)
    : pdfPath(pdf),
      pageImagePath(pageImage),
      blank(blankFlag),
      thumbnailWidth(thumbWidth),
      thumbnailHeight(thumbHeight) {
  pagePicture = loadWritten(engines::wren::imgAddMargin, pageImagePath,
                            pageImagePath + QStringLiteral(".png"), kPageMarginColour, kPageMargin,
                            kPageMargin, kPageMargin, kPageMargin);
  // The margin lies on both sides: were it 10, a picture 820 wide would give a page width of 800.
  if (!pagePicture.isNull()) {
    pageWidth = pagePicture.width() - 2 * kPageMargin;
    pageHeight = pagePicture.height() - 2 * kPageMargin;
  }
  thumbnail = loadWritten(engines::wren::imgScaleToPng, thumbnailPath,
                          thumbnailPath + QStringLiteral(".png"), thumbnailWidth, thumbnailHeight);
}

ImageObject::~ImageObject() {
  removeIfExists(pdfPath);
  removeIfExists(pageImagePath);
  thumbnail = QImage();
  pagePicture = QImage();
  views.clear();
}

int pixelsToPoints(int pixels, int dpi) {
  if (dpi == 72 || dpi <= 0) return pixels;
  // Widened so that the product cannot overflow; the division drops the fraction, so 101 pixels at
  // 96 dpi give 75.
  return static_cast<int>(static_cast<long long>(pixels) * 72 / dpi);
}

views::Rect rectToPoints(const views::Rect& rect, int dpiX, int dpiY) {
  views::Rect points;
  points.left = pixelsToPoints(rect.left, dpiX);
  // Converting the width keeps equally wide rectangles equal wherever they lie: at 96 dpi, 1 to 3
  // becomes 0 to 1, while converting 3 directly would give 2.
  points.right = points.left + pixelsToPoints(rect.right - rect.left, dpiX);
  points.top = pixelsToPoints(rect.top, dpiY);
  points.bottom = points.top + pixelsToPoints(rect.bottom - rect.top, dpiY);
  return points;
}

}  // namespace document
