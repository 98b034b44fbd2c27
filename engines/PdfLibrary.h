// The PDF library (libosprey): PDF outputs whose pages lie over background
// PDFs (kept as vectors), with rich text (kept as text, fonts embedded) and
// pictures drawn over them. Coordinates are points from the page's top left.
#pragma once

#include "engines/LibraryInterface.h"
#include "platform/Result.h"

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>

class QTextDocument;

namespace engines {

// One PDF in the making. Outputs are independent: several may be written at
// once, each by one thread at a time (not necessarily the one that made
// it). Per page: addPage, then when it succeeded the drawing calls and
// endPage; finally end(). A call out of order fails and changes nothing.
// An output destroyed before end() leaves no file and no temporary files.
class PdfOutput {
 public:
  virtual ~PdfOutput() = default;
  // A page of `size` points over the first page of `backgroundPdf` (a blank
  // page when it is empty).
  virtual platform::Result addPage(const QString& backgroundPdf, QSize size) = 0;
  // The rich text laid out in `box`, turned by `degrees` about its centre;
  // characters no font of the text has are looked up in `fallbackFamilies`.
  // `text` must not be used by another thread while it is drawn.
  virtual platform::Result drawText(const QTextDocument& text, const QRect& box, int degrees,
                                    const QStringList& fallbackFamilies) = 0;
  // A JPEG (its bytes) stretched to `box`, with the grey values of `mask`
  // as its opacity when it is not null (white opaque; stretched to the
  // JPEG's size).
  virtual platform::Result drawImage(const QByteArray& jpeg, const QImage& mask, const QRect& box) = 0;
  virtual platform::Result endPage() = 0;
  // Writes the target; every call after it fails.
  virtual platform::Result end() = 0;
};

class PdfLibrary {
 public:
  virtual ~PdfLibrary() = default;
  // An output that will write `path`; null when it cannot be begun.
  virtual std::unique_ptr<PdfOutput> begin(const QString& path) = 0;
};

}  // namespace engines

extern "C" QM_EXPORT engines::PdfLibrary* quillmarkPdfLibrary(int interfaceVersion);
