// The second half of a Publisher open (the page passes, the rendering of
// thumbnails, page pictures and PDF backgrounds, the page records and their
// items) and the closing of a document.
#include "document/PagePlacement.h"
#include "document/PageRendering.h"
#include "document/DocumentController.h"
#include "document/PageItem.h"

#include "package/FolxPackage.h"
#include "pagemodel/PageDocument.h"
#include "platform/Folders.h"

#include <QFile>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <map>

namespace document {

namespace {

void removeIfExists(const QString& path) {
  if (QFile::exists(path)) QFile::remove(path);
}

// `target` replaced by a copy of `source` (through a file beside it, renamed
// over it); false, with `target` as it was, when that cannot be done. Work
// files: not synced to disk, as QFile::copy would.
bool replaceByCopy(const QString& source, const QString& target) {
  QFile from(source);
  if (!from.open(QIODevice::ReadOnly)) return false;
  const QByteArray bytes = from.readAll();
  const QString copy = target + QStringLiteral(".copy");
  QFile to(copy);
  const bool written = to.open(QIODevice::WriteOnly | QIODevice::Truncate) && to.write(bytes) == bytes.size() &&
                       to.flush();
  to.close();
  if (written && std::rename(QFile::encodeName(copy).constData(), QFile::encodeName(target).constData()) == 0)
    return true;
  QFile::remove(copy);
  return false;
}

}  // namespace

void DocumentController::buildPages(int firstPages) {
  pageDocument_ = std::make_unique<pagemodel::PageDocument>();

  const int engineCount = pageCount_;
  QStringList paths;
  for (int n = 1; n <= engineCount; ++n)
    if (QFile::exists(pageDocumentPath(n))) paths << pageDocumentPath(n);
  if (!paths.isEmpty())
    pageDocument_->linkPagesText(linkTextIds_, linkFlags_, linkPageNumbers_, paths);

  pageSizes_.assign(static_cast<size_t>(std::max(engineCount, 0)), {});
  renderedSizes_.assign(pageSizes_.size(), {});
  pageItems_.clear();
  pageChains_.clear();
  builtPageNumbers_.clear();

  for (int i = 0; i < engineCount && int(builtPageNumbers_.size()) < firstPages; ++i) {
    const QString page = pageDocumentPath(i + 1);
    if (!QFile::exists(page)) continue;
    pagemodel::PageObjects objects;
    pagemodel::ChainList chains;
    pageSizes_[static_cast<size_t>(i)] =
        pageDocument_->buildPage(page, workFolder_, i + 1, objects, chains);
    renderedSizes_[static_cast<size_t>(i)] = pageDocument_->renderedPageSize();
    pageItems_.push_back(itemsOf(std::move(objects)));
    pageChains_.push_back(std::move(chains));
    builtPageNumbers_.push_back(i + 1);
    keepWholeAndStrip(i + 1);
    pageDocument_->releasePage();
  }
  pageCount_ = static_cast<int>(builtPageNumbers_.size());

  // The passes go over the pages built: a missing page leaves the count
  // smaller but must not cost the pages after it. The engine wrote the PDF
  // background's document as a copy of the page's, and building changes only
  // what stripping removes: the stripped page document, copied, is the
  // background stripped, without parsing it again.
  for (int n : builtPageNumbers_) {
    const QString background = pagePdfDocumentPath(n);
    if (!QFile::exists(background) || replaceByCopy(pageDocumentPath(n), background)) continue;
    pageDocument_->stripPage(background);
    pageDocument_->releasePage();
  }

  for (pagemodel::ChainList& chains : pageChains_)
    for (auto& chain : chains)
      std::stable_sort(chain->frames.begin(), chain->frames.end(),
                       [](const auto& a, const auto& b) { return a->box.left < b->box.left; });

  placePageObjects();

  pageItems_.clear();
  pageChains_.clear();
  // The size table follows the pages that were built.
  std::vector<pagemodel::PageSize> built;
  for (int n : builtPageNumbers_) built.push_back(pageSizes_[static_cast<size_t>(n - 1)]);
  pageSizes_ = std::move(built);
  renderedSizes_.clear();
  builtPageNumbers_.clear();
  resetHistory();
}

void DocumentController::keepWholeAndStrip(int pageNumber) {
  // The pictures of a page are rendered when something first needs them
  // (see PageSources): each page keeps its whole page document for the
  // thumbnail, and the two documents stripped of text for its backgrounds.
  // The page just built becomes the whole document as it is (renamed, not
  // copied), and its tree, still loaded, is stripped and saved as the page.
  const QString page = pageDocumentPath(pageNumber);
  const QString whole = wholePageDocumentPath(pageNumber);
  removeIfExists(whole);
  if (!pageDocument_->tree() || !QFile::exists(page) || !QFile::rename(page, whole)) {
    // Nothing built to keep, or a rename that failed: a copy, stripped from the file.
    if (QFile::exists(page)) QFile::copy(page, whole);
    pageDocument_->stripPage(page);
    return;
  }
  pageDocument_->stripLoadedPage();
  (void)pageDocument_->savePage();
}

PageRecord* DocumentController::insertPublisherPage(int index, int pageNumber) {
  PageSources sources;
  sources.pageDocument = pageDocumentPath(pageNumber);
  sources.pdfPageDocument = pagePdfDocumentPath(pageNumber);
  sources.wholePageDocument = wholePageDocumentPath(pageNumber);
  const pagemodel::PageSize size = renderedSizes_[static_cast<size_t>(pageNumber - 1)];
  sources.pageSize = QSize(size.width, size.height);
  if (!QFile::exists(sources.pageDocument) || !QFile::exists(sources.pdfPageDocument) ||
      !QFile::exists(sources.wholePageDocument) || sources.pageSize.isEmpty()) {
    for (const QString& file : {sources.pageDocument, sources.pdfPageDocument, sources.wholePageDocument})
      removeIfExists(file);
    return nullptr;
  }
  const QString pdf = pagePdfDocumentPath(pageNumber) + QStringLiteral(".pdf");
  const QString image = pageDocumentPath(pageNumber) + QStringLiteral(".page.png");
  const QString thumbnail = pageDocumentPath(pageNumber) + QStringLiteral(".thumb.png");
  return pages_.page(pages_.insertPageRecord(index, pdf, image, thumbnail, false, &sources));
}

void DocumentController::placePageObjects() {
  for (size_t i = 0; i < pageChains_.size() && i < pageItems_.size(); ++i)
    completeChainFrames(pageItems_[i], pageChains_[i], builtPageNumbers_[i]);

  emit pagesDropping();

  for (ItemList& list : pageItems_) {
    sortByStacking(list);
    wrapPageObjects(list);
  }

  // Page records in page order, each with its items. A page whose files are
  // not all there gets no record and its items are destroyed, as are empty
  // text items.
  for (size_t k = 0; k < pageItems_.size(); ++k) {
    const int pageNumber = builtPageNumbers_[k];
    const int pageHeight = pageSizes_[static_cast<size_t>(pageNumber - 1)].height;
    PageRecord* record = insertPublisherPage(pages_.count(), pageNumber);
    ItemList& list = pageItems_[k];
    for (auto& item : list) {
      if (!record) break;
      if (item->isTextBlock()) {
        if (item->textLength() < 1) continue;
        fillPageNumber(*item, pageNumber, pageHeight);
      }
      if (item->rotation != 0) item->turnTo(360 - item->rotation);
      record->items.push_back(std::move(item));
    }
    list.clear();  // destroys what was not attached
  }
}

void DocumentController::closeDocument() {
  if (workFolder_.isEmpty() && pages_.count() == 0) return;
  // The engine must not be writing into the folder, nor an export reading
  // the pages: what runs ends first.
  stopWork();
  // The steps hold pages and items taken out of the document: they go
  // while the work folder and the page panel are still there.
  resetHistory();
  emit pagesDropping();
  // All at once: the thumbnail list is reset once, not told of each page.
  pages_.removeAllPages();
  pages_.thumbnails().clearItems();
  pages_.thumbnails().clearImages();
  if (folx_) folx_->removePackageFolder();

  pageCount_ = 0;
  pageSizes_.clear();
  cursor_ = -1;

  if (!workFolder_.isEmpty()) platform::removeFolder(workFolder_);
  workFolder_.clear();
  emit closed();
}

}  // namespace document
