// The document controller: opens a document through the document engine (or
// from a package), keeps its work folder and the engine's bookkeeping, and
// names every per-page file in the work folder.
//
// An open has three stages: openDocument() prepares the work folder and the
// EngineRequest on the main thread and starts the open worker; the worker
// calls the engine, whose events reach the main thread as queued calls
// (onEngineEvent; the worker never waits for them); when the worker has
// ended, the main thread builds the pages as far as the open stage asks and
// emits opened() or openFailed(). The window and the headless runs follow
// an open, and every export, through these signals alone.
//
// Its pages and their items are the document: no widget and no view. Every
// change it makes to them is told by a signal (an item added, leaving or
// changed; a page inserted, leaving or moved; all of them dropped), which
// the views of the page shown follow.
#pragma once

#include "document/ConversionPipeline.h"
#include "document/PageList.h"
#include "document/PrintPipeline.h"
#include "engines/DocumentEngine.h"
#include "engines/OfficeLibrary.h"
#include "pagemodel/PageGeometry.h"
#include "pagemodel/ConnectedTextObject.h"
#include "platform/Result.h"

#include <QImage>
#include <QObject>
#include <QRectF>
#include <QString>
#include <QUndoStack>

#include <atomic>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

class QPrinter;

namespace pagemodel {
class PageDocument;
}

namespace package {
class FolxPackage;
}

namespace document {

// The failure of an open that the engine reported (a QmOpenFailure), with
// its text for the user.
platform::Result engineOpenFailure(int failure);

// The document base name: the file name without the text after its last dot
// ("Flyer.v2.pub" gives "Flyer.v2"; a name without a dot is used whole).
QString documentBaseName(const QString& path);

// What an export makes.
enum class ExportKind { Pdf, Office, Images, Print };

class DocumentController : public QObject {
  Q_OBJECT
 public:
  // How far an open goes: the engine's page documents only, on to the built
  // pages, or to the first page alone (a preview). A package's pages are
  // always made.
  enum class OpenStage { PageDocuments, Pages, FirstPage };

  explicit DocumentController(QObject* parent = nullptr);
  // Ends a running open or export; pagesDropping() goes first.
  ~DocumentController() override;
  DocumentController(const DocumentController&) = delete;
  DocumentController& operator=(const DocumentController&) = delete;

  void setOpenStage(OpenStage stage) { openStage_ = stage; }
  OpenStage openStage() const { return openStage_; }

  // Main thread. Makes a new work folder, fills the request and starts the
  // open worker without waiting for it; the open ends with opened() or
  // openFailed(). A failure here means nothing was started (no signal
  // follows). Paths may be of any length.
  platform::Result openDocument(const QString& path);
  // True from openDocument() until opened() or openFailed().
  bool opening() const { return opening_; }

  // Main thread: an event of the engine, in the order the engine sent it.
  void onEngineEvent(const engines::EngineEvent& event);
  // The request handed to the engine by the last open.
  const engines::EngineRequest& engineRequest() const { return request_; }

  int pageCount() const { return pageCount_; }
  int cursor() const { return cursor_; }
  QString workFolder() const { return workFolder_; }
  QString sourcePath() const;
  QString pageDocumentPath(int pageNumber) const;
  QString pagePdfDocumentPath(int pageNumber) const;
  // The page document as it was before its text was stripped: the source of
  // the page's thumbnail (page document + ".whole.svg").
  QString wholePageDocumentPath(int pageNumber) const;

  // The text links reported by the engine since the last OS_BEGIN.
  const std::vector<int>& linkTextIds() const { return linkTextIds_; }
  const std::vector<int>& linkPageNumbers() const { return linkPageNumbers_; }
  const std::vector<int>& linkFlags() const { return linkFlags_; }

  // --- Pages (main thread) ---------------------------------------------

  // At the end of an open, as far as its stage asks: runs the page passes
  // over the page documents, renders the thumbnails, page pictures and PDF
  // backgrounds, and makes the page records with their items. Afterwards no
  // page document is left in the work folder and pageCount() is the number of page documents found.
  // With `firstPages`, only that many pages are built (a preview needs the
  // first alone); the rest stay page documents until the document closes.
  void buildPages(int firstPages = std::numeric_limits<int>::max());
  // Drops every page with its files and items and deletes the work folder.
  // Does nothing when no document is open.
  void closeDocument();

  PageList& pageList() { return pages_; }
  const PageList& pageList() const { return pages_; }
  // Per page index, as the page passes measured it (built documents).
  const std::vector<pagemodel::PageSize>& pageSizes() const { return pageSizes_; }

  // Page commands; each answers the index the shell then selects.
  // A blank page after the current one, of its size (612 x 792 without one).
  int insertPage();
  int deletePage();  // the current page; -1 when none is left
  int movePageDown();
  int movePageUp();
  // Page `index` out of the document with its files, picture, thumbnail and
  // items, which stay alive for the caller (pageRemoving() first); the page
  // after it (or before it, for the last) becomes current. Null for an index out of
  // range, and for the only page: a document never loses its last page.
  std::unique_ptr<PageRecord> takePage(int index);
  // A page taken out before back at `index`; it becomes the current page
  // (pageInserted() follows). Returns its index.
  int putPage(int index, std::unique_ptr<PageRecord> page);

  // Page `index` becomes the current page, the one the user works on (the
  // window shows it). False for an index out of range.
  bool setCurrentPage(int index);

  // --- Items of any page ------------------------------------------------

  // The page holding the item `id`, and where in its stacking order (-1:
  // no page holds it).
  struct ItemPlace {
    int page = -1;
    size_t position = 0;
  };
  ItemPlace placeOf(ItemId id) const;
  // The item `id` on any page (null when no page holds it).
  PageItem* itemById(ItemId id) const;
  // Takes the item `id` out of its page, after itemRemoving(). The caller
  // owns the item (null when no page holds it).
  std::unique_ptr<PageItem> takeItem(ItemId id);
  // Puts `item` on page `page` at `position` of its stacking order
  // (clamped); itemAdded() follows. Returns the item (null, with the item
  // destroyed, when there is no such page).
  PageItem* putItem(int page, size_t position, std::unique_ptr<PageItem> item);
  // Moves item `id` to `position` of its page's stacking order (clamped):
  // itemRemoving() and itemAdded() follow. False when no page holds it or
  // it is there already.
  bool restackItem(ItemId id, size_t position);
  // Places item `id` at `frame` (page pixels) turned by `rotation`: turned
  // first when its rotation differs, then put exactly at `frame`;
  // itemChanged() follows. False when no page holds it.
  bool placeItem(ItemId id, const Rect& frame, int rotation);
  // Replaces text item `id`'s content with `rtf`; itemTextReplaced() and
  // itemChanged() follow. False when no page holds such an item.
  bool setItemText(ItemId id, const QByteArray& rtf);
  // An undo step has changed page `index`, or item `id` on page `page` (0:
  // an item went): pageStepShown() or itemStepShown() tell the window.
  void stepShowsPage(int index) { emit pageStepShown(index); }
  void stepShowsItem(int page, ItemId id) { emit itemStepShown(page, id); }

  // `item` on top of the current page's others (itemAdded() follows).
  // Returns it (null, with the item destroyed, without a current page).
  PageItem* addItem(std::unique_ptr<PageItem> item);

  // --- Packages (main thread) ----------------------------------------

  // Once a package open's worker has ended, for each page: the page record
  // of page `pageIndex` from its files in the work folder, then its views
  // from the package's objects.dat.
  void loadPackagePage(int pageIndex);
  // After the last page: turns the package's views as they were saved, moves
  // them onto the framed page pictures and hands them to their pages.
  void finishPackagePages();

  // Writes the open document to the package `path`. A failed save leaves
  // any file at `path` as it was.
  platform::Result saveDocument(const QString& path);

  // --- Edit history and unsaved changes (main thread) ------------------

  // The open document's steps, for undo and redo: emptied when a document
  // is built or closed, marked clean when it is saved.
  QUndoStack& history() { return history_; }
  // True when the history is not at the state last built or saved, or an
  // edit is under way that is not a step yet (typing).
  bool hasUnsavedChanges() const { return editUnderWay_ || !history_.isClean(); }
  // An edit under way that becomes a step later (typing in a text block).
  void markChanged() { setEditUnderWay(true); }
  // The edit under way is a step now, or came to nothing.
  void editRecorded() { setEditUnderWay(false); }

  // Why the last open produced no pages; success when nothing went wrong.
  const platform::Result& openFailure() const { return openFailure_; }

  // --- Exports (main thread) -----------------------------------------
  // Each starts and returns at once, false (with nothing started, and no
  // signal) while an open or an export runs or when it cannot start; an
  // export started ends with exportFinished().

  // The PDF of pages first to first + count - 1 (count below 0: to the last).
  bool exportPdf(const QString& target, int first = 0, int count = -1);
  // A Word or PowerPoint document of the same pages.
  bool exportOffice(const QString& target, engines::OfficeKind kind, int first = 0, int count = -1);
  // (0, 0): every page into pictures named from `output`; otherwise the
  // print files of pages first (index) to first + count - 1.
  bool exportPageImages(const QString& output, int first, int count);
  // The same with the mode given: a picture export of a part of the pages.
  // A print is sent to the printer set, when there is one, at its end.
  bool exportPageImages(const QString& output, int first, int count, PageImageMode mode);
  // The printer a print goes to (none: its print files are left in the
  // work folder). It must outlive the print.
  void setPrinter(QPrinter* printer) { printer_ = printer; }
  bool exporting() const { return exportKind_.has_value(); }

  // The PDF export and the Office export's stages.
  ConversionPipeline& conversion() { return conversion_; }
  PageImageRun& pageImageRun() { return pageImages_; }
  // Recomposes the thumbnails of the pages the user inserted, with their
  // items; answers the current page.
  int refreshBlankThumbnails();

  // --- Added items (the current page; null without one) ---------------

  // A 160 x 64 text item centred on page point (x, y), empty, its text
  // taking the default font.
  PageItem* addTextItem(int x, int y);
  // The picture in `path` centred on page point (x, y) (see
  // newPictureItem); null when it cannot be read.
  PageItem* addPictureItem(const QString& path, int x, int y);
  // The same from a picture in memory (a pasted one), kept as a PNG file.
  PageItem* addPictureItem(const QImage& picture, int x, int y);

  // XML-escapes a UTF-8 text for the engine's page documents.
  static QByteArray escapeText(const QByteArray& utf8);

 signals:
  void openStarted();
  // The engine reads page `page` (from 1) of `pages`.
  void pageReading(int page, int pages);
  // The engine has read page `page` of `pages` (0, 0 for no page).
  void openProgress(int page, int pages);
  // Every page has been read; page building follows.
  void pagesRead();
  void buildingPages(int count);
  void opened();
  void openFailed(const platform::Result& failure);

  void exportStarted(document::ExportKind kind);
  // Pages done of the PDF (an Office export's first stage), or of the pictures.
  void exportProgress(int done, int total);
  // An Office export's second stage: a step of the export library, and its pages.
  void conversionStep(document::OfficeStep step);
  void conversionProgress(int done, int total);
  // `result` says why an export wrote nothing; its text is the reason alone.
  void exportFinished(const platform::Result& result);

  // hasUnsavedChanges() has turned.
  void modifiedChanged(bool modified);
  // Page `index` is new in the document (inserted, or put back); page
  // `index` is about to be taken out; a page moved from `from` to `to`.
  void pageInserted(int index);
  void pageRemoving(int index);
  void pageMoved(int from, int to);
  // Every page and item of the document is about to be replaced (pages
  // built) or to go (the document closes, the controller goes).
  void pagesDropping();
  // The document has been closed: no page is left.
  void closed();
  // Item `id` is new on page `page`; it is about to leave its page.
  void itemAdded(int page, document::ItemId id);
  void itemRemoving(document::ItemId id);
  // Item `id` was changed by the document (an undo step), not through a
  // view of it: its frame and turn, or its text (then itemTextReplaced()
  // comes first).
  void itemChanged(document::ItemId id);
  void itemTextReplaced(document::ItemId id);
  // An undo step has changed page `index` / item `id` on page `page` (0: an
  // item went): the window shows that page, with that item selected.
  void pageStepShown(int index);
  void itemStepShown(int page, document::ItemId id);

 private:
  void runOpen();
  void openPackage();
  // Main thread: the open worker has ended; builds the pages and ends the open.
  void openWorkerEnded();
  void joinOpenWorker();
  // Any thread: `call` on the main thread, unless another open has begun meanwhile.
  void onMainThread(std::function<void()> call);
  void finishExport(const platform::Result& result);
  void finishPageImages(int first, int end);
  // Ends what runs (an open, an export) before the document goes.
  void stopWork();
  // The start of an open (OS_BEGIN): clears the last one's progress, failure
  // and text links and emits openStarted().
  void beginOpenReport();
  // The package helper, made anew when the work folder changed.
  package::FolxPackage& packageHelper();
  void setFailure(platform::Failure kind, const QString& reason);
  platform::Result openFailureOf(platform::Failure kind, const QString& reason) const;
  // Page building, the last part: stacking, page records and their views.
  void placePageObjects();
  // After page `pageNumber` was built: its whole page document kept, the
  // page document stripped of what became editable.
  void keepWholeAndStrip(int pageNumber);
  // The record of Publisher page `pageNumber` at `index`, when its three
  // files exist (null otherwise); its thumbnail file is deleted.
  PageRecord* insertPublisherPage(int index, int pageNumber);
  // A new document state: no history, nothing under way.
  void resetHistory();
  void setEditUnderWay(bool underWay);
  void reportChanges();
  int movePage(PageList::Direction direction);

  QString workFolder_;
  engines::EngineRequest request_;
  OpenStage openStage_ = OpenStage::PageDocuments;
  bool opening_ = false;
  bool openEnded_ = false;               // the engine's OS_DONE, or the package open's end
  std::atomic<int> openRun_{0};          // counts opens; a queued event of an earlier one is ignored
  platform::Result workerFailure_;       // set by the worker, read once it has ended
  int packageCount_ = 0;                 // the same
  QString sourcePath_;             // the document being opened or open
  int cursor_ = -1;
  int pageCount_ = 0;
  std::vector<int> linkTextIds_;
  std::vector<int> linkPageNumbers_;
  std::vector<int> linkFlags_;
  platform::Result openFailure_;

  // Pages. The page model helper is made anew by every Publisher build.
  std::unique_ptr<pagemodel::PageDocument> pageDocument_;
  PageList pages_;
  std::vector<pagemodel::PageSize> pageSizes_;
  std::vector<pagemodel::PageSize> renderedSizes_;  // the page pictures', during buildPages
  std::vector<ItemList> pageItems_;                 // during buildPages only
  std::vector<pagemodel::ChainList> pageChains_;    // during buildPages only
  std::vector<int> builtPageNumbers_;               // page number of each item list

  PageImageRun pageImages_;
  QPrinter* printer_ = nullptr;
  std::optional<ExportKind> exportKind_;

  // The package helper of the current work folder; made by the first
  // package open or save.
  std::unique_ptr<package::FolxPackage> folx_;
  bool madeOnWindows_ = false;

  QUndoStack history_;
  bool editUnderWay_ = false;
  bool reportedChanges_ = false;  // what modifiedChanged() last said

  std::thread worker_;
  ConversionPipeline conversion_{pages_};  // goes first: its worker uses the pages
};

}  // namespace document
