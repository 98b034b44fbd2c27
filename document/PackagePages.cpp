// The document controller's side of the FOLX package: the package open (its
// files unpacked on the open worker, its pages and items made on the main
// thread once the worker has ended), and the save.
#include "document/DocumentController.h"
#include "document/PageItems.h"

#include "document/PagePlacement.h"
#include "document/PageRendering.h"
#include "engines/LibraryLoader.h"
#include "package/FolxPackage.h"
#include "platform/Folders.h"
#include "platform/ScreenDpi.h"
#include "platform/Text.h"

#include <QCoreApplication>
#include <QFile>
#include <QImageReader>
#include <QFileInfo>

namespace document {

namespace {

constexpr int kPointsPerInch = 72;

int32_t pagePair(int cursor, int count) {
  return static_cast<int32_t>((static_cast<uint32_t>(cursor + 1) << 16) | static_cast<uint32_t>(count));
}

// The page's files in the work folder, named by the page number.
QString pageFile(const QString& workFolder, int pageIndex, const char* name) {
  return workFolder + QString::number(pageIndex + 1) + QLatin1Char('-') + QLatin1String(name);
}

// A page the user inserted has no background files of its own: a white PDF
// page and a white picture of its size are made beside `base`, so that the
// package holds it like any other page. False when either could not be made.
bool writeBlankBackground(const PageRecord& page, const QString& base, const QString& pdf,
                          const QString& jpeg) {
  const QString svg = base + QStringLiteral(".svg");
  QFile file(svg);
  const QByteArray width = QByteArray::number(page.pageWidth);
  const QByteArray height = QByteArray::number(page.pageHeight);
  const bool written =
      file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
      file.write("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + width + "\" height=\"" +
                 height + "\" viewBox=\"0 0 " + width + " " + height + "\"/>\n") > 0;
  file.close();
  const bool pdfMade = written && renderPageToPdf(svg, pdf);
  QFile::remove(svg);
  engines::PictureLibrary* pictures = engines::pictureLibrary();
  const bool pictureMade = pictures && pictures->blank(jpeg, QSize(page.pageWidth, page.pageHeight), Qt::white);
  return pdfMade && pictureMade && QFile::exists(jpeg);
}

void moveInto(const QString& from, const QString& to) {
  QFile::remove(to);
  if (!QFile::rename(from, to) && QFile::copy(from, to)) QFile::remove(from);
}

// The page picture as the package's JPEG background. A page picture that is
// a JPEG already (a reopened package's) is stored as it is: compressing it
// again would lose detail at every save.
bool storeBackgroundJpeg(package::FolxPackage& folx, int pageIndex, const PageRecord& page) {
  const QString image = page.pageImageFile();
  if (QImageReader::imageFormat(image) == "jpeg") return folx.copyBackgroundJpeg(pageIndex, image);
  const QString jpeg = page.pageImagePath + QStringLiteral(".jpg");
  QFile::remove(jpeg);
  engines::PictureLibrary* pictures = engines::pictureLibrary();
  bool copied = false;
  if (pictures && pictures->toJpeg(image, jpeg) && QFile::exists(jpeg)) copied = folx.copyBackgroundJpeg(pageIndex, jpeg);
  else copied = folx.copyBackgroundJpeg(pageIndex, page.pageImagePath);
  QFile::remove(jpeg);
  return copied;
}

}  // namespace

package::FolxPackage& DocumentController::packageHelper() {
  // The helper's folders live in the work folder, which every open makes
  // anew.
  if (!folx_ || folx_->workFolder() != platform::withTrailingSlash(workFolder_))
    folx_ = std::make_unique<package::FolxPackage>(workFolder_);
  return *folx_;
}

// On the open worker: its progress goes to the main thread as the engine's
// events would; what it finds is read there once the worker has ended.
void DocumentController::openPackage() {
  const auto report = [this](int code, int32_t value = 0) {
    const engines::EngineEvent event{code, value, 0};
    onMainThread([this, event] { onEngineEvent(event); });
  };
  report(OS_BEGIN);

  package::FolxPackage& folx = packageHelper();
  madeOnWindows_ = false;
  QString why;
  const int count = folx.openPackage(sourcePath(), madeOnWindows_, &why);
  packageCount_ = count;
  if (count <= 0)
    setFailure(platform::Failure::Damaged,
               why.isEmpty()
                   ? QCoreApplication::translate("DocumentController", "it is not a complete Quillmark package")
                   : why);

  const int dpiX = platform::screenDpiX();
  const int dpiY = platform::screenDpiY();
  for (int i = 0; i < count; ++i) {
    report(OS_PAGE, pagePair(i, count));
    moveInto(folx.backgroundPdfPath(i), pageFile(workFolder_, i, "background.pdf"));
    // Packages written elsewhere hold page pictures at 72 dpi.
    if (!madeOnWindows_ && (dpiX != kPointsPerInch || dpiY != kPointsPerInch) &&
        QFile::exists(folx.backgroundJpegPath(i))) {
      // A picture that cannot be scaled stays at its size.
      if (engines::PictureLibrary* pictures = engines::pictureLibrary())
        (void)pictures->scaleInPlace(folx.backgroundJpegPath(i),
                                     dpiX == kPointsPerInch ? 1.0 : dpiX / double(kPointsPerInch),
                                     dpiY == kPointsPerInch ? 1.0 : dpiY / double(kPointsPerInch));
    }
    moveInto(folx.backgroundJpegPath(i), pageFile(workFolder_, i, "background.jpg"));
    moveInto(folx.thumbnailPath(i), pageFile(workFolder_, i, "thumbnail.png"));
    report(OS_PAGE_DONE, pagePair(i, count));
  }
  report(OS_PAGES_DONE);
  report(OS_FOLX_DONE);
}

void DocumentController::loadPackagePage(int pageIndex) {
  if (pageIndex < 0 || pageIndex >= pageCount_) return;
  const QString pdf = pageFile(workFolder_, pageIndex, "background.pdf");
  const QString image = pageFile(workFolder_, pageIndex, "background.jpg");
  const QString thumbnail = pageFile(workFolder_, pageIndex, "thumbnail.png");
  int recordIndex = -1;
  if (QFile::exists(pdf) && QFile::exists(image) && QFile::exists(thumbnail)) {
    // The files are all there; their pictures are read when first needed
    // (the thumbnail file stays for that until the work folder goes).
    PageSources sources;
    const QSize size = QImageReader(image).size();
    sources.pageSize = size.isValid() ? size : QSize(0, 0);
    recordIndex = pages_.insertPageRecord(pages_.count(), pdf, image, thumbnail, false, &sources);
    pageSizes_[static_cast<size_t>(pageIndex)] = {sources.pageSize.width(), sources.pageSize.height()};
  }

  pagemodel::PageObjects objects;
  if (folx_) folx_->loadPageObjects(pageIndex, objects);
  pageItems_.push_back(itemsOf(std::move(objects)));
  builtPageNumbers_.push_back(recordIndex + 1);  // 0: no record for this page
}

void DocumentController::finishPackagePages() {
  emit pagesDropping();

  for (size_t k = 0; k < pageItems_.size(); ++k) {
    PageRecord* record = k < builtPageNumbers_.size() ? pages_.page(builtPageNumbers_[k] - 1) : nullptr;
    for (auto& item : pageItems_[k]) {
      if (!record) break;  // the rest of the list goes with it
      if (item->rotation != 0) item->turnTo(item->rotation);  // as it was saved
      record->items.push_back(std::move(item));
    }
  }
  pageItems_.clear();
  builtPageNumbers_.clear();
  resetHistory();
}

platform::Result DocumentController::saveDocument(const QString& path) {
  const int count = pages_.count();
  if (count == 0)
    return platform::Result::failure(platform::Failure::NoDocument,
                                     QCoreApplication::translate("DocumentController", "No document is open."));
  package::FolxPackage& folx = packageHelper();
  const auto failed = [&](const QString& reason) {
    package::resetFolder(folx.packageFolder());
    return platform::Result::failure(
        platform::Failure::Write,
        QCoreApplication::translate("DocumentController", "Cannot save %1: %2.").arg(path, reason));
  };
  if (package::FolxPackage::documentName(path).isEmpty())
    return failed(QCoreApplication::translate("DocumentController", "the file name gives no document name"));
  if (!folx.preparePackage(path, count))
    return failed(QCoreApplication::translate("DocumentController", "the package folders could not be made"));

  for (int i = 0; i < count; ++i) {
    const PageRecord* page = pages_.page(i);
    const QString number = QString::number(i + 1);
    if (!folx.saveThumbnail(i, page->thumbnail()))
      return failed(QCoreApplication::translate("DocumentController", "the thumbnail of page %1 could not be written")
                        .arg(number));
    bool copied = false;
    if (page->blank) {
      const QString base = workFolder_ + QStringLiteral("blank-") + number;
      const QString pdf = base + QStringLiteral(".pdf");
      const QString jpeg = base + QStringLiteral(".jpg");
      copied = writeBlankBackground(*page, base, pdf, jpeg) && folx.copyBackgroundPdf(i, pdf) &&
               folx.copyBackgroundJpeg(i, jpeg);
      QFile::remove(pdf);
      QFile::remove(jpeg);
      if (!copied)
        return failed(QCoreApplication::translate("DocumentController", "the background of page %1 could not be made")
                          .arg(number));
    } else {
      if (!folx.copyBackgroundPdf(i, page->pdfFile()))
        return failed(QCoreApplication::translate("DocumentController", "page %1 has no PDF background").arg(number));

      copied = storeBackgroundJpeg(folx, i, *page);
    }
    if (!copied)
      return failed(
          QCoreApplication::translate("DocumentController", "the picture of page %1 could not be written").arg(number));

    std::vector<package::SavedObject> saved;
    for (const auto& item : page->items) saved.push_back(savedObject(*item));
    if (!folx.writePageObjects(i, saved))
      return failed(
          QCoreApplication::translate("DocumentController", "the objects of page %1 could not be written").arg(number));
  }

  QString why;
  if (!folx.packPackage(&why))
    return platform::Result::failure(
        platform::Failure::Write,
        QCoreApplication::translate("DocumentController", "Cannot save %1: %2.").arg(path, why));
  history_.setClean();
  setEditUnderWay(false);
  return {};
}

}  // namespace document
