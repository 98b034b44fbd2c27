// A page record: what one page of the open document is made of once it is
// built. Its background as a framed picture for the page panel and as files
// for output, its thumbnail, its size in page pixels and its items, the
// editable objects laid over it. Main thread only.
//
// Page units are screen pixels. The page picture carries a grey frame of
// kPageMargin pixels on every side, so a page point (x, y) is shown at
// (x + 10, y + 10) on the page panel.
#pragma once

#include "document/PageItem.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

#include <cstdint>

namespace document {

inline QColor pageMarginColour() { return QColor(217, 217, 217); }

// The page documents a record renders its files from when they are first
// needed, so that opening a document costs no picture that nothing shows or
// writes (a conversion to PDF never needs the page pictures or thumbnails).
struct PageSources {
  QString pageDocument;       // text stripped: renders the page image and the page picture
  QString pdfPageDocument;    // text stripped: renders the PDF background
  QString wholePageDocument;  // text included: renders the thumbnail
  QSize pageSize;             // the size the page image will have
};

class PageRecord {
 public:
  // Makes the record from its files (the thumbnail file is read, not
  // owned). A page image that cannot be framed leaves the page picture null
  // and the page size 0 x 0; a thumbnail that cannot be scaled leaves the
  // thumbnail null. The record is usable either way.
  PageRecord(const QString& pdfPath, const QString& pageImagePath, const QString& thumbnailPath,
              int thumbnailWidth, int thumbnailHeight, bool blank);
  // Makes the record of a page whose files are rendered from `sources` when
  // first needed; its page picture and thumbnail are drawn from them in
  // memory, without those files. Without source documents the files exist
  // (the thumbnail read from `thumbnailPath`) and only their pictures wait.
  // The page size is `sources.pageSize`.
  PageRecord(const QString& pdfPath, const QString& pageImagePath, const QString& thumbnailPath,
              int thumbnailWidth, int thumbnailHeight, const PageSources& sources);
  // Deletes the PDF and page image files (when they exist), the sources not
  // yet used, and destroys the items, which remove their own files.
  ~PageRecord();
  PageRecord(const PageRecord&) = delete;
  PageRecord& operator=(const PageRecord&) = delete;

  // What is made on first use. Main thread: rendering goes through the SVG
  // library. A file or picture that cannot be made stays missing or null.
  const QImage& thumbnail() const;    // thumbnailWidth x thumbnailHeight
  const QImage& pagePicture() const;  // the page image framed by the margin
  const QString& pdfFile() const;     // pdfPath, rendered when needed
  const QString& pageImageFile() const;  // pageImagePath, rendered when needed
  void setThumbnail(const QImage& image);
  // For a page out of the document (kept for an undo): the page picture
  // made so far is kept as PNG data instead of pixels, and decoded again
  // when it is next asked for.
  void packPicture();
  // The page picture's pixels go; it is made again when next asked for
  // (from the page document or the page image, which stay).
  void releasePicture() const;

  // Fields, in order. The paths name the files; use pdfFile() and
  // pageImageFile() to read them.
  QString pdfPath;     // empty for a blank page
  QString pageImagePath;
  bool blank = false;  // a page the user inserted
  int32_t thumbnailWidth = 0;
  int32_t thumbnailHeight = 0;
  int32_t pageWidth = 0;  // page picture size less the margins
  int32_t pageHeight = 0;
  ItemList items;  // in stacking order, the last on top

 private:
  void makeThumbnail() const;
  void makePagePicture() const;
  // The picture items over `page` (page pixels), as the window shows them.
  void drawPictures(QImage& page) const;

  QString thumbnailPath_;           // read once, for the thumbnail
  mutable PageSources sources_;     // each cleared once used
  mutable QImage thumbnail_;
  mutable QImage pagePicture_;
  mutable QByteArray packedPagePicture_;  // PNG, while packed
  mutable bool thumbnailMade_ = false;
  mutable bool pagePictureMade_ = false;
};

// The picture file at `path` scaled to `size` by the imaging library and
// handed over in memory; null when it cannot be read or scaled.
QImage scaledPicture(const QString& path, QSize size);

// Page pixels to points: trunc(v * 72 / dpi); with 72 dpi nothing changes.
int pixelsToPoints(int pixels, int dpi);

// A rectangle in points, converted by its left/top edge and its
// width/height separately: left' = trunc(left * 72 / dpiX),
// right' = left' + trunc((right - left) * 72 / dpiX), and so for y.
Rect rectToPoints(const Rect& rect, int dpiX, int dpiY);

}  // namespace document
