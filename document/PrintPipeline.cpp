/*
 * Composes pages into picture files and puts such files on paper. PageImageRun works through a job
 * one page per timer turn, so the event loop runs between pages, and calls composePage for each. A
 * print job leaves the text out of the files; printPages later draws each file, deletes it and
 * paints the text over it as text. The two halves meet only through file names, so both must use
 * the same page count and numbering.
 */
#include "document/PrintPipeline.h"

#include "document/PageList.h"
#include "document/PageItems.h"
#include "libraries/common/TextPainting.h"
#include "engines/LibraryLoader.h"
#include "platform/ScreenDpi.h"
#include "pagemodel/PageObject.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QTextDocument>

#include <algorithm>
#include <string>

namespace document {

namespace {

// The angle the outputs turn a text by: clockwise, where the item keeps its
// edit's (counterclockwise) angle.
int clockwiseDegrees(const PageItem& item) { return item.rotation == 0 ? 0 : 360 - item.rotation; }

void drawPicture(engines::Canvas& canvas, const PageItem& item, const QString& workFolder) {
  const QImage picture = item.shownPicture();
  if (picture.isNull()) return;
  const QString temporary = workFolder + pagemodel::newObjectFileToken() + QStringLiteral("_temp.png");
  // With any earlier file gone, the existence check below tells whether this save worked.
  QFile::remove(temporary);
  picture.save(temporary, "PNG");
  if (!QFileInfo::exists(temporary)) return;
  (void)canvas.drawPicture(temporary, item.frame().toQRect());  // a picture that cannot be drawn is left out
  QFile::remove(temporary);
}

// A text's own document holds it laid out upright at the box's width,
// whatever its turn: the canvas turns it by the angle.
void drawText(engines::Canvas& canvas, const PageItem& item) {
  if (item.textLength() <= 0) return;
  (void)canvas.drawText(*item.text()->document(), item.frame().toQRect(), clockwiseDegrees(item));
}

}  // namespace

QString printOutputPath(const QString& workFolder) { return workFolder + QStringLiteral("Print.png"); }

// Gives the names pageImageFile makes from printOutputPath for the same count: Print.png for a
// single page whatever its number, otherwise Print_3.png for page 3.
QString printPageFile(const QString& workFolder, int pageCount, int pageNumber) {
  if (pageCount == 1) return printOutputPath(workFolder);
  return workFolder + QStringLiteral("Print_%1.png").arg(pageNumber);
}

// The number goes before the last suffix only: page 2 of 3 for "out/plan.v1.jpg" is
// "out/plan.v1_2.jpg". A single page keeps the name as given.
QString pageImageFile(const QString& output, int total, int pageNumber) {
  if (total == 1) return output;
  const QFileInfo info(output);
  QString folder = info.path();
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  const QString suffix = info.suffix();
  return folder + info.completeBaseName() + QLatin1Char('_') + QString::number(pageNumber) +
         (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
}

// Items go onto the canvas in stacking order over the page image, which is rendered now if it was
// still waiting. A blank page has no background file and starts from its size and white alone.
bool composePage(const PageRecord& page, const QString& file, const QString& workFolder, bool withText) {
  const bool png = QFileInfo(file).suffix().compare(QStringLiteral("png"), Qt::CaseInsensitive) == 0;
  engines::PictureLibrary* pictures = engines::pictureLibrary();
  if (!pictures) return false;
  const std::unique_ptr<engines::Canvas> canvas = pictures->openCanvas(
      page.blank ? QString() : page.pageImageFile(), png, QSize(page.pageWidth, page.pageHeight), Qt::white);
  if (!canvas) return false;

  for (const auto& item : page.items) {
    if (item->isPicture()) drawPicture(*canvas, *item, workFolder);
    else if (withText) drawText(*canvas, *item);
  }
  return canvas->save(file).ok();
}

// Prints the pages from `first` up to but not including `end`, and returns how many reached the
// paper. Pages without a record or a readable file are skipped and leave no empty sheet.
int printPages(QPrinter& printer, const PageList& pages, int first, int end) {
  const QString workFolder = pages.workFolder();
  const int pageCount = end - first;
  QPainter painter;
  int printed = 0;
  for (int index = first; index < end; ++index) {
    const QString file = printPageFile(workFolder, pageCount, index + 1);
    const PageRecord* page = pages.page(index);
    if (!page || !QFileInfo::exists(file)) continue;
    const QImage image(file, "PNG");
    QFile::remove(file);
    if (image.isNull()) continue;
    // The first picture printed decides the orientation for the whole run, before the painter
    // begins. Beginning opens the first sheet, so newPage is called only for later ones.
    if (printed == 0) {
      printer.setPageOrientation(image.height() < image.width() ? QPageLayout::Landscape
                                                                 : QPageLayout::Portrait);
      if (!painter.begin(&printer)) return 0;
    } else {
      printer.newPage();
    }
    // The picture's pixels are screen pixels; a page larger than the paper
    // is made smaller, never stretched.
    const QRectF paper(0, 0, printer.width(), printer.height());
    // With a 600 dpi printer and a 96 dpi screen the scale is 6.25, making an 800 pixel page 5000
    // dots wide; on paper 4800 dots wide it drops to 6.
    double scale = static_cast<double>(printer.logicalDpiX()) / platform::screenDpiX();
    scale = std::min({scale, paper.width() / image.width(), paper.height() / image.height()});
    const QSizeF size(image.width() * scale, image.height() * scale);
    const QRectF target(paper.center() - QPointF(size.width() / 2, size.height() / 2), size);
    painter.drawImage(target, image);

    // The shift and scale hold for this page's text only; the next page's target is again in
    // printer dots.
    painter.save();
    painter.translate(target.topLeft());
    painter.scale(scale, scale);  // page pixels from here on
    for (const auto& item : page->items) {
      if (!item->isTextBlock() || item->textLength() <= 0) continue;
      const Rect box = item->frame();
      textpaint::paintText(painter, *item->text()->document(), QRectF(box.left, box.top, box.width(), box.height()),
                           clockwiseDegrees(*item));
    }
    painter.restore();
    ++printed;
  }
  if (printed > 0) painter.end();
  return printed;
}

PageImageRun::PageImageRun(QObject* parent) : QObject(parent) {
  turn_.setSingleShot(true);
  connect(&turn_, &QTimer::timeout, this, &PageImageRun::next);
}

// Refused while a job is running. The first page waits for the settle time after started() is
// emitted.
bool PageImageRun::start(Job job) {
  if (running_) return false;
  job_ = std::move(job);
  running_ = true;
  done_ = 0;
  last_.clear();
  lastWritten_.clear();
  written_ = 0;
  emit started(job_.mode == PageImageMode::Print);
  turn_.start(settle_);
  return true;
}

// A stopped run emits no finished() and leaves the last written file unset; files already composed
// stay.
void PageImageRun::stop() {
  turn_.stop();
  running_ = false;
}

// A job of n pages takes n + 1 turns: one for each page, then one after the settle time that
// reports the end.
void PageImageRun::next() {
  if (!running_) return;
  const int total = static_cast<int>(job_.pages.size());
  if (done_ < job_.pages.size()) {
    const int pageNumber = job_.first + static_cast<int>(done_) + 1;
    const QString file = pageImageFile(job_.output, total, pageNumber);
    // A page that fails to compose thus leaves no file from an earlier run under its name.
    QFile::remove(file);
    // A print draws its text itself, as text: its pages are composed without.
    if (composePage(*job_.pages[done_], file, job_.workFolder, job_.mode != PageImageMode::Print)) {
      last_ = file;
      ++written_;
    }
    // Failed pages count towards progress too, while written_ counts only the files saved.
    ++done_;
    emit progress(static_cast<int>(done_), total);
    turn_.start(done_ < job_.pages.size() ? std::chrono::milliseconds(0) : settle_);
    return;
  }
  // Cleared before the signal, so a slot connected to finished() can start the next job.
  running_ = false;
  lastWritten_ = last_;
  emit finished(job_.first, job_.first + total);
}

}  // namespace document
