#include "document/PageRendering.h"

#include "document/PageRecord.h"
#include "engines/EntryTable.h"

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

// Runs a page library operation that draws `source` into `area` of `target`
// (an RGB32 picture).
template <typename Op>
bool drawInto(Op op, const QString& source, QImage& target, const QRect& area) {
  if (target.format() != QImage::Format_RGB32 || area.isEmpty() || !target.rect().contains(area)) return false;
  const QByteArray path = source.toUtf8();
  const QmPixelTarget pixels{area.width(), area.height(), int32_t(target.bytesPerLine()),
                             target.scanLine(area.top()) + area.left() * 4};
  const auto drawn = engines::call(op, path.constData(), &pixels);
  return drawn && *drawn != 0;
}

}  // namespace

bool renderPageToPng(const QString& svgPath, const QString& pngPath) {
  return render(engines::finch::svgToPng, svgPath, pngPath);
}

bool renderPageToPdf(const QString& svgPath, const QString& pdfPath) {
  return render(engines::finch::svgToPdf, svgPath, pdfPath);
}

bool renderPageInto(const QString& svgPath, QImage& target, const QRect& area) {
  return drawInto(engines::finch::svgToPixels, svgPath, target, area);
}

QImage renderPagePicture(const PageRecord& page, double scale) {
  const QSize framed(page.pageWidth + 2 * kPageMargin, page.pageHeight + 2 * kPageMargin);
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
  if (!page.pdfFile().isEmpty() && drawInto(engines::finch::pdfPageToPixels, page.pdfFile(), picture, inner))
    return picture;
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(QRect(QPoint(0, 0), size), page.pagePicture());
  return picture;
}

}  // namespace document
