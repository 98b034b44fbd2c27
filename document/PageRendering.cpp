#include "document/PageRendering.h"

#include "document/PageRecord.h"
#include "engines/EntryTable.h"

#include <poppler-document.h>
#include <poppler-page-renderer.h>
#include <poppler-page.h>

#include <QPainter>

#include <memory>

#include <QFile>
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
  if (asAnsi == asUtf8) return false;
  return QFile::exists(asAnsi) && QFile::rename(asAnsi, asUtf8);
}

namespace {

template <typename Op>
bool render(Op op, const QString& svgPath, const QString& target) {
  const QByteArray source = svgPath.toUtf8();
  const QByteArray output = target.toUtf8();
  engines::call(op, source.constData(), output.constData());
  fixUpAnsiName(target);
  return QFile::exists(target);
}

}  // namespace

bool renderPageToPng(const QString& svgPath, const QString& pngPath) {
  return render(engines::finch::svgToPng, svgPath, pngPath);
}

bool renderPageToPdf(const QString& svgPath, const QString& pdfPath) {
  return render(engines::finch::svgToPdf, svgPath, pdfPath);
}

bool renderPageInto(const QString& svgPath, QImage& target, const QRect& area) {
  if (target.format() != QImage::Format_RGB32 || area.isEmpty() || !target.rect().contains(area)) return false;
  const QByteArray source = svgPath.toUtf8();
  const QmPixelTarget pixels{area.width(), area.height(), int32_t(target.bytesPerLine()),
                             target.scanLine(area.top()) + area.left() * 4};
  const auto drawn = engines::call(engines::finch::svgToPixels, source.constData(), &pixels);
  return drawn && *drawn != 0;
}

namespace {

// The first page of the PDF `path` rendered `width` pixels wide; null when
// it cannot be read.
QImage renderPdfPage(const QString& path, int width) {
  const std::unique_ptr<poppler::document> pdf(poppler::document::load_from_file(path.toStdString()));
  if (!pdf || pdf->is_locked() || pdf->pages() < 1) return {};
  const std::unique_ptr<poppler::page> page(pdf->create_page(0));
  if (!page) return {};
  const poppler::rectf box = page->page_rect();
  if (box.width() <= 0) return {};
  const double dpi = 72.0 * width / box.width();
  poppler::page_renderer renderer;
  renderer.set_render_hints(poppler::page_renderer::antialiasing | poppler::page_renderer::text_antialiasing);
  renderer.set_image_format(poppler::image::format_argb32);
  const poppler::image image = renderer.render_page(page.get(), dpi, dpi);
  if (!image.is_valid()) return {};
  return QImage(reinterpret_cast<const uchar*>(image.const_data()), image.width(), image.height(),
                image.bytes_per_row(), QImage::Format_ARGB32)
      .copy();
}

}  // namespace

QImage renderPagePicture(const PageRecord& page, double scale) {
  const QSize framed(page.pageWidth + 2 * kPageMargin, page.pageHeight + 2 * kPageMargin);
  const QSize size(qRound(framed.width() * scale), qRound(framed.height() * scale));
  if (size.isEmpty()) return {};
  QImage picture(size, QImage::Format_RGB32);
  picture.fill(pageMarginColour());
  const QRect inner(qRound(kPageMargin * scale), qRound(kPageMargin * scale), qRound(page.pageWidth * scale),
                    qRound(page.pageHeight * scale));
  QPainter painter(&picture);
  if (page.blank) {
    painter.fillRect(inner, Qt::white);
    return picture;
  }
  const QImage rendered = page.pdfFile().isEmpty() ? QImage() : renderPdfPage(page.pdfFile(), inner.width());
  if (!rendered.isNull()) {
    painter.fillRect(inner, Qt::white);
    painter.drawImage(inner, rendered);
  } else {
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint(0, 0), size), page.pagePicture());
  }
  return picture;
}

}  // namespace document
