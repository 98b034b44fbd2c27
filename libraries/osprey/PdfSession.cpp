/*
 * Gathers one output PDF page by page and hands it to PdfAssembler at the end. addPage lengthens
 * backgroundOfPage_ and textOfPage_ together, drawText adds to the last entry of textOfPage_, and
 * pageOpen_ decides whether a page may be added, drawn on or ended.
 */
#include "libraries/osprey/PdfSession.h"

#include "libraries/osprey/FallbackFonts.h"
#include "libraries/osprey/PdfAssembler.h"
#include "libraries/osprey/RichTextPainter.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>

namespace osprey {

std::unique_ptr<PdfSession> PdfSession::begin(const QString& target) {
  if (target.isEmpty()) return nullptr;
  const QFileInfo info(target);
  if (info.isDir() || !info.absoluteDir().exists()) return nullptr;
  std::unique_ptr<PdfSession> session(new PdfSession(info.absoluteFilePath()));
  if (!session->foreground_.open()) return nullptr;
  return session;
}

bool PdfSession::addPage(const QString& background, QSize points) {
  if (pageOpen_ || points.width() <= 0 || points.height() <= 0) return false;
  int index = -1;
  if (!background.isEmpty()) {
    // Added before the foreground page is begun, so a background that cannot be read leaves no
    // page without entries in the vectors.
    index = backgrounds_.add(background);
    if (index < 0) return false;
  }
  if (!foreground_.beginPage(points)) return false;
  // From here nothing returns false: both vectors grow by one for each page begun, and
  // PdfAssembler::write refuses counts that differ.
  backgroundOfPage_.push_back(index);
  textOfPage_.emplace_back();
  pageOpen_ = true;
  return true;
}

bool PdfSession::drawText(const QTextDocument& document, const QRect& rect, int degrees,
                          FallbackFonts& fallback) {
  QPainter* painter = foreground_.painter();
  if (!pageOpen_ || !painter) return false;
  return RichTextPainter(RichTextPainter::screenPixelsPerInch())
      .draw(*painter, document, QRectF(rect), degrees, fallback, textOfPage_.back());
}

bool PdfSession::drawImage(const QByteArray& jpeg, const QImage& mask, const QRect& rect) {
  QPainter* painter = foreground_.painter();
  if (!pageOpen_ || !painter || rect.width() <= 0 || rect.height() <= 0) return false;
  // The JPEG as it is, through its stand-in; else decoded, with its mask.
  const std::optional<QImage> standIn = jpegs_.standIn(jpeg, mask);
  const QImage image = standIn ? *standIn : images_.image(jpeg, mask);
  if (image.isNull()) return false;
  painter->save();
  painter->setRenderHint(QPainter::SmoothPixmapTransform);
  painter->setRenderHint(QPainter::LosslessImageRendering, standIn.has_value());
  painter->drawImage(QRectF(rect), image);
  painter->restore();
  return true;
}

bool PdfSession::endPage() {
  if (!pageOpen_) return false;
  pageOpen_ = false;
  return true;
}

bool PdfSession::end() {
  pageOpen_ = false;
  // finish() has to succeed before pdf() is read below.
  if (foreground_.pageCount() == 0 || !foreground_.finish()) return false;
  return PdfAssembler::write(foreground_.pdf(), backgroundOfPage_, textOfPage_, jpegs_, backgrounds_,
                             target_);
}

}  // namespace osprey
