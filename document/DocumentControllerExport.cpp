// The controller's printing and picture export (the page-image worker and
// the page compositor), the thumbnails of pages built by the user, and the
// text items and pictures the user adds to the current page.
#include "document/DocumentController.h"

#include "document/PageItems.h"

#include <QCoreApplication>
#include <QFile>

namespace document {

namespace {

// Offsets from the centre, so the block measures twice these values. Centred on (200, 100), it
// spans 120 to 280 across and 68 to 132 down.
constexpr int kNewTextHalfWidth = 80;
constexpr int kNewTextHalfHeight = 32;

// The record's address in hexadecimal. Two live records cannot share one, so the name stays unique
// wherever the page stands in the list.
QString recordToken(const PageRecord* record) {
  return QString::number(reinterpret_cast<quintptr>(record), 16);
}

}  // namespace

// The kind is set before the pipeline starts because finishExport() drops a result that arrives
// while no kind is set. When the start fails, the kind is cleared again without a signal, and the
// next export can begin.
bool DocumentController::exportPdf(const QString& target, int first, int count) {
  if (opening_ || exporting()) return false;
  exportKind_ = ExportKind::Pdf;
  if (conversion_.exportPdf(target, first, count)) return true;
  exportKind_.reset();
  return false;
}

bool DocumentController::exportOffice(const QString& target, engines::OfficeKind kind, int first, int count) {
  if (opening_ || exporting()) return false;
  exportKind_ = ExportKind::Office;
  if (conversion_.exportOffice(target, kind, first, count)) return true;
  exportKind_.reset();
  return false;
}

// Only the pair (0, 0) means pictures of every page. The pair (0, 1) prints the first page alone.
// With no pages, the picture call passes a count of 0, which the overload below refuses.
bool DocumentController::exportPageImages(const QString& output, int first, int count) {
  const bool print = first != 0 || count != 0;
  if (!print) return exportPageImages(output, 0, pages_.count(), PageImageMode::Images);
  return exportPageImages(output, first, count, PageImageMode::Print);
}

bool DocumentController::exportPageImages(const QString& output, int first, int count, PageImageMode mode) {
  // The range must lie wholly inside the document; unlike exportPdf(), a negative count is refused
  // here. With 5 pages, first 3 and count 2 pass, since 5 is not above 5, while count 3 is
  // refused.
  if (opening_ || exporting() || pageImages_.running() || first < 0 || count < 1 ||
      first + count > pages_.count())
    return false;
  PageImageRun::Job job;
  job.output = output;
  job.workFolder = pages_.workFolder();
  job.mode = mode;
  job.first = first;
  // The job takes the records themselves, not their indexes, so those records have to stay alive
  // until the run has ended.
  for (int i = first; i < first + count; ++i) job.pages.push_back(pages_.page(i));
  exportKind_ = mode == PageImageMode::Print ? ExportKind::Print : ExportKind::Images;
  if (pageImages_.start(std::move(job))) return true;
  exportKind_.reset();
  return false;
}

void DocumentController::finishPageImages(int first, int end) {
  if (!exportKind_) return;
  const int count = end - first;
  const int made = pageImages_.filesWritten();
  if (*exportKind_ == ExportKind::Print && printer_) {
    // The composed pages go to the printer, their text drawn over them.
    const bool printed = printPages(*printer_, pages_, first, end) > 0;
    finishExport(printed ? platform::Result{}
                         : platform::Result::failure(
                               platform::Failure::Other,
                               QCoreApplication::translate("DocumentController", "no page could be printed")));
    return;
  }
  finishExport(made == count ? platform::Result{}
                             : platform::Result::failure(
                                   platform::Failure::Write,
                                   QCoreApplication::translate("DocumentController", "%1 of %2 pages could be written")
                                       .arg(made)
                                       .arg(count)));
}

void DocumentController::finishExport(const platform::Result& result) {
  if (!exportKind_) return;  // an export ended by closing the document
  // The kind is cleared before the signal goes out, so a directly connected slot already finds
  // exporting() false and may start the next export.
  exportKind_.reset();
  emit exportFinished(result);
}

// Each blank page is composed into a temporary picture in the work folder and scaled to the
// record's thumbnail size. The result goes to both the record and the thumbnail model. A page that
// cannot be composed or read back keeps the thumbnail it had.
int DocumentController::refreshBlankThumbnails() {
  for (int k = 0; k < pages_.count(); ++k) {
    PageRecord* record = pages_.page(k);
    if (!record->blank) continue;
    const QString composed = pages_.workFolder() + recordToken(record) + QStringLiteral(".png");
    if (composePage(*record, composed, pages_.workFolder())) {
      const QImage thumbnail =
          scaledPicture(composed, QSize(record->thumbnailWidth, record->thumbnailHeight));
      if (!thumbnail.isNull()) {
        record->setThumbnail(thumbnail);
        pages_.thumbnails().replaceImage(k, thumbnail);
        ThumbnailModel::Item item = pages_.thumbnails().item(k);
        // The new image was stored at position k, so the item of page k has to point there too.
        item.imageIndex = k;
        pages_.thumbnails().setItem(k, item);
      }
    }
    // This stands outside the test so that a file left by a failed composition goes as well.
    QFile::remove(composed);
  }
  return pages_.currentPage();
}

PageItem* DocumentController::addTextItem(int x, int y) {
  if (!pages_.current()) return nullptr;
  std::unique_ptr<PageItem> item = newTextItem(
      Rect{x - kNewTextHalfWidth, y - kNewTextHalfHeight, x + kNewTextHalfWidth, y + kNewTextHalfHeight});
  // The default font applies to the text still to be typed.
  item->text()->setDefaultFont();
  return addItem(std::move(item));
}

PageItem* DocumentController::addPictureItem(const QString& path, int x, int y) {
  if (!pages_.current()) return nullptr;
  std::unique_ptr<PageItem> item = newPictureItem(path, x, y, pages_.workFolder());
  return item ? addItem(std::move(item)) : nullptr;
}

PageItem* DocumentController::addPictureItem(const QImage& picture, int x, int y) {
  if (!pages_.current()) return nullptr;
  std::unique_ptr<PageItem> item = newPictureItem(picture, x, y, pages_.workFolder());
  return item ? addItem(std::move(item)) : nullptr;
}

}  // namespace document
