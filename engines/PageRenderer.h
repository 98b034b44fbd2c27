// The page renderer (libfinch): SVG page documents to PNG, to vector PDF and
// into the caller's pixels (one pixel per SVG unit, over white); a page's PDF
// background into the caller's pixels at any size.
#pragma once

#include "engines/LibraryInterface.h"
#include "platform/Result.h"

#include <QImage>
#include <QString>

namespace engines {

class PageRenderer {
 public:
  virtual ~PageRenderer() = default;
  // The page written as a PNG (every pixel opaque) or a one-page vector PDF;
  // nothing is left at the target when it fails.
  virtual platform::Result svgToPng(const QString& svgPath, const QString& pngPath) = 0;
  virtual platform::Result svgToPdf(const QString& svgPath, const QString& pdfPath) = 0;
  // The page drawn over white into `target` (Format_RGB32 or
  // Format_ARGB32_Premultiplied, which may wrap the caller's own pixels)
  // from its top left, clipped to it; a null target or another format fails.
  virtual platform::Result drawSvg(const QString& svgPath, QImage& target) = 0;
  // The first page of the PDF drawn over white and stretched to the whole
  // of `target` (formats as for drawSvg).
  virtual platform::Result drawPdfPage(const QString& pdfPath, QImage& target) = 0;
};

}  // namespace engines

extern "C" QM_EXPORT engines::PageRenderer* quillmarkPageRenderer(int interfaceVersion);
