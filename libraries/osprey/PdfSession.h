// One output PDF in the making, from pdfBegin to pdfEnd.
//
// The calls come in this order: begin; per page addPage and, when it
// succeeded, drawing calls and endPage; finally end. A call out of that
// order fails and changes nothing. Coordinates are points from the page's
// top-left corner. Nothing appears at the target before end() succeeds, and
// no temporary file outlives the session.
#pragma once

#include "libraries/osprey/BackgroundPages.h"
#include "libraries/osprey/DrawnImages.h"
#include "libraries/osprey/JpegPictures.h"
#include "libraries/osprey/ForegroundWriter.h"
#include "libraries/osprey/RichTextPainter.h"

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <memory>
#include <vector>

class QTextDocument;

namespace osprey {

class FallbackFonts;

class PdfSession {
 public:
  // A session writing `target`, or null when the target's folder does not
  // exist or the target is a folder.
  static std::unique_ptr<PdfSession> begin(const QString& target);

  // A page of `points` over the first page of `background` (scaled to the
  // page), or blank when `background` is empty. Fails while a page is open,
  // for an empty size, or when the background cannot be read.
  bool addPage(const QString& background, QSize points);

  // Drawing on the current page. See RichTextPainter, JpegPictures,
  // MaskedImage and DrawnImages.
  bool drawText(const QTextDocument& document, const QRect& rect, int degrees,
                FallbackFonts& fallback);
  bool drawImage(const QByteArray& jpeg, const QImage& mask, const QRect& rect);

  bool endPage();

  // Ends an open page and writes the target; false (and no output) when no
  // page was added or a step failed.
  bool end();

 private:
  explicit PdfSession(const QString& target) : target_(target) {}

  QString target_;
  ForegroundWriter foreground_;
  BackgroundPages backgrounds_;
  JpegPictures jpegs_;  // pictures that go in as the JPEGs they are
  DrawnImages images_;  // the others, decoded; a picture drawn again is the same image
  std::vector<int> backgroundOfPage_;  // index into backgrounds_, -1 for blank
  std::vector<DrawnText> textOfPage_;  // the text drawn on each page
  bool pageOpen_ = false;
};

}  // namespace osprey
