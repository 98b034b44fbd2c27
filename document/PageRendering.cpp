/*
 * Turns page documents into PNG or PDF files, or draws them straight into part of a picture in
 * memory. File output is judged by whether the target exists after its name is put right, while
 * drawing in memory is judged by the renderer's own result. The scaled page picture tries the PDF
 * background first and falls back on the record's stored picture.
 */
#include "document/PageRendering.h"

#include "document/PageRecord.h"
#include "engines/LibraryLoader.h"

#include <QFile>
#include <QPainter>
#include <QStringDecoder>

namespace document {

QString decodeSystemName(const QByteArray& name) {
  QStringDecoder decoder(QStringDecoder::System);
  return decoder.decode(name);
}

bool fixUpAnsiName(const QString& target, NameDecoder ansi) {
  const QByteArray bytes = target.toUtf8();
  const QString asAnsi = ansi(bytes);
  const QString asUtf8 = QString::fromUtf8(bytes);
  // Equal readings, as for a plain ASCII name, mean the file can only be under the right name
  // already.
  if (asAnsi == asUtf8) return false;
  return QFile::exists(asAnsi) && QFile::rename(asAnsi, asUtf8);
}

namespace {

// The page renderer's output `target`, written by `render`; true when it is there.
template <typename Render>
bool render(const QString& target, Render renderWith) {
  // Success is read from the disk below, so a file left from before would count as one; renderOnce
  // removes the target first for this reason.
  if (engines::PageRenderer* renderer = engines::pageRenderer()) (void)renderWith(*renderer);
  fixUpAnsiName(target);
  return QFile::exists(target);
}

// Draws `source` with `draw` into `area` of `target` (an RGB32 picture),
// through a picture that shares the area's pixels.
template <typename Draw>
bool drawInto(QImage& target, const QRect& area, Draw draw) {
  // The pixel arithmetic below assumes four bytes per pixel and an area wholly inside the picture;
  // anything else would write outside its memory.
  if (target.format() != QImage::Format_RGB32 || area.isEmpty() || !target.rect().contains(area)) return false;
  engines::PageRenderer* renderer = engines::pageRenderer();
  if (!renderer) return false;
  // Keeping the target's bytes per line makes each row of the area land in the matching row of the
  // target. An area at (10, 10) starts 40 bytes into row 10.
  QImage pixels(target.scanLine(area.top()) + area.left() * 4, area.width(), area.height(), target.bytesPerLine(),
                QImage::Format_RGB32);
  return draw(*renderer, pixels).ok();
}

}  // namespace

bool renderPageToPng(const QString& svgPath, const QString& pngPath) {
  return render(pngPath, [&](engines::PageRenderer& r) { return r.svgToPng(svgPath, pngPath); });
}

bool renderPageToPdf(const QString& svgPath, const QString& pdfPath) {
  return render(pdfPath, [&](engines::PageRenderer& r) { return r.svgToPdf(svgPath, pdfPath); });
}

bool renderPageInto(const QString& svgPath, QImage& target, const QRect& area) {
  return drawInto(target, area, [&](engines::PageRenderer& r, QImage& pixels) { return r.drawSvg(svgPath, pixels); });
}

QImage renderPagePicture(const PageRecord& page, double scale) {
  const QSize framed(page.pageWidth + 2 * kPageMargin, page.pageHeight + 2 * kPageMargin);
  // A 600 x 800 page at scale 1.5 is 620 x 820 with its frame, so the picture is 930 x 1230 and
  // the inner area 900 x 1200 at (15, 15).
  const QSize size(qRound(framed.width() * scale), qRound(framed.height() * scale));
  if (size.isEmpty()) return {};
  QImage picture(size, QImage::Format_RGB32);
  picture.fill(pageMarginColour());
  const QRect inner(qRound(kPageMargin * scale), qRound(kPageMargin * scale), qRound(page.pageWidth * scale),
                    qRound(page.pageHeight * scale));
  if (page.blank) {
    QPainter(&picture).fillRect(inner, Qt::white);
    return picture;
  }
  const QString pdf = page.pdfFile();
  if (!pdf.isEmpty() &&
      drawInto(picture, inner, [&](engines::PageRenderer& r, QImage& pixels) { return r.drawPdfPage(pdf, pixels); }))
    return picture;
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  // The stored picture already has its frame, so it fills the whole size, not just the inner area.
  painter.drawImage(QRect(QPoint(0, 0), size), page.pagePicture());
  return picture;
}

}  // namespace document
