// The controller's printing and picture export (the page-image worker and
// the page compositor), the thumbnails of pages built by the user, and the
// text blocks and pictures the user adds to the current page.
#include "document/DocumentController.h"

#include "views/PictureView.h"
#include "views/SelectionFrame.h"
#include "views/TextBlockView.h"

#include <QFile>

namespace document {

namespace {

constexpr int kNewTextHalfWidth = 80;
constexpr int kNewTextHalfHeight = 32;

QString recordToken(const PageRecord* record) {
  return QString::number(reinterpret_cast<quintptr>(record), 16);
}

}  // namespace

bool DocumentController::exportPageImages(const QString& output, int first, int count) {
  const bool print = first != 0 || count != 0;
  if (!print) return exportPageImages(output, 0, pages_.count(), PageImageMode::Images);
  return exportPageImages(output, first, count, PageImageMode::Print);
}

bool DocumentController::exportPageImages(const QString& output, int first, int count, PageImageMode mode) {
  if (pageImages_.running() || first < 0 || count < 1 || first + count > pages_.count()) return false;
  exportPath_ = output;
  exportFirst_ = mode == PageImageMode::Print ? first : 0;
  exportCount_ = mode == PageImageMode::Print ? count : 0;
  PageImageWorker::Job job;
  job.output = output;
  job.mode = mode;
  job.first = first;
  job.count = count;
  for (int i = first; i < first + count; ++i) job.pages.push_back(pages_.page(i));
  return pageImages_.start(std::move(job));
}

int DocumentController::composePageImage(const PageRecord* page) {
  if (!page) return 0;
  // A print draws its text itself, as text: its pages are composed without.
  const bool print = exportFirst_ != 0 || exportCount_ != 0;
  return composePage(*page, pages_.outputPath, pages_.workFolder(), !print) ? 1 : 0;
}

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
        item.imageIndex = k;
        pages_.thumbnails().setItem(k, item);
      }
    }
    QFile::remove(composed);
  }
  return pages_.currentPage();
}

views::TextBlockView* DocumentController::addTextBlock(int x, int y) {
  PageRecord* page = pages_.current();
  if (!page) return nullptr;
  auto block = std::make_unique<views::TextBlockView>(
      pagePanel_,
      views::Rect{x - kNewTextHalfWidth, y - kNewTextHalfHeight, x + kNewTextHalfWidth, y + kNewTextHalfHeight},
      /*visible=*/true, /*focus=*/true);
  views::TextBlockView* added = block.get();
  views::setSelected(added, true);
  // The edit stays disabled until the user starts editing; the default
  // font applies to the text still to be typed.
  added->edit->setDefaultFont();
  added->edit->caretToEnd();
  views::setSelectionEvents(added, true);
  if (selectionFrame_) {
    selectionFrame_->attach(added);
    selectionFrame_->showHandles(true);
  }
  repaintNeighbours(added);
  raiseOnPanel(added);
  page->views.push_back(std::move(block));
  return added;
}

views::PictureView* DocumentController::addImage(const QString& path, int x, int y) {
  PageRecord* page = pages_.current();
  if (!page) return nullptr;
  std::unique_ptr<views::PictureView> image =
      views::newPictureView(pagePanel_, path, x, y, pages_.workFolder(), selectionFrame_);
  if (!image) return nullptr;
  views::PictureView* added = image.get();
  raiseOnPanel(added);
  page->views.push_back(std::move(image));
  return added;
}

}  // namespace document
