// Writes the output file: each page of the foreground PDF with its pictures
// in their stand-ins' place (JpegPictures), its text
// marked with the characters it shows (ActualTextSpans), its text blocks
// noted for the Office export (TextBlockMarks.h) and its background page
// placed underneath, scaled to the page. The file appears at the target
// only when it is complete (written beside it under another name, then
// renamed); on failure the target is left as it was. Throws nothing.
#pragma once

#include "libraries/osprey/RichTextPainter.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace osprey {

class BackgroundPages;
class JpegPictures;

class PdfAssembler {
 public:
  // `foregroundPdf`: the foreground PDF's bytes. Per foreground page: `backgroundOfPage`, its index in `backgrounds`, or
  // -1 for a blank page; `textOfPage`, the text drawn on it. The counts
  // must agree.
  static bool write(const QByteArray& foregroundPdf, const std::vector<int>& backgroundOfPage,
                    const std::vector<DrawnText>& textOfPage, const JpegPictures& pictures,
                    BackgroundPages& backgrounds, const QString& target);
};

}  // namespace osprey
