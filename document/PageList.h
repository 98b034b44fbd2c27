// The page list: the open document's page records in page order, the
// current page, and the thumbnail model kept in step with them.
//
// Invariants after every operation: item k shows image k and is captioned
// k + 1; there are as many items as images as page records. Main thread only.
#pragma once

#include "document/PageRecord.h"
#include "document/ThumbnailModel.h"

#include <QString>

#include <memory>
#include <vector>

namespace document {

class PageList {
 public:
  enum class Direction { Up, Down };

  PageList();
  ~PageList();
  PageList(const PageList&) = delete;
  PageList& operator=(const PageList&) = delete;

  // Makes a page record from the three files and inserts it at `index`
  // (below 0: after the current page, or 0 without one); it becomes the
  // current page. Returns its index. With `sources`, the files are rendered
  // from them when first needed (the thumbnail when first shown).
  int insertPageRecord(int index, const QString& pdfPath, const QString& pageImagePath,
                       const QString& thumbnailPath, bool blank, const PageSources* sources = nullptr);

  // Writes a white width x height "blank.png" into the work folder and
  // inserts a blank record from it. Returns
  // its index, or the current page when the image could not be written.
  int insertBlankPage(int index, int width, int height);

  // Destroys the record at `index` (below 0: the current page) with its
  // files and items. Returns the page to show next, -1 when none is left,
  // and makes it the current page. An index out of range changes nothing.
  int deletePage(int index);

  // Takes the record at `index` out of the list with its thumbnail, as
  // deletePage does, without destroying it: its files and items stay for
  // the caller, who owns it (null for an index out of range). The page to
  // show next becomes the current page.
  std::unique_ptr<PageRecord> takePage(int index);
  // Puts a record taken out before back at `index` (clamped), with its
  // thumbnail; it becomes the current page. Returns its index.
  int putPage(int index, std::unique_ptr<PageRecord> record);

  // Swaps the current page with its neighbour; returns the neighbour's
  // index. The current page is left for the caller to select. Without a
  // neighbour in that direction nothing moves and the current page returns.
  int movePage(Direction direction);

  // Destroys every record; the current page becomes -1. The items and
  // images are left for the caller to clear.
  void removeAllPages();

  int count() const { return static_cast<int>(pages_.size()); }
  PageRecord* page(int index) const;
  int currentPage() const { return currentPage_; }
  void setCurrentPage(int index) { currentPage_ = index; }
  PageRecord* current() const { return page(currentPage_); }
  // Page `index` is shown: its page picture is kept, with those of the
  // pages shown just before it (kPicturesKept in all); older pictures are
  // released, to be made again when shown again, so that a long document
  // costs the pictures of a few pages, not of every page visited.
  static constexpr size_t kPicturesKept = 4;
  void pictureShown(int index);

  // Lives as long as the page list; the window's list view shows it.
  ThumbnailModel& thumbnails() { return model_; }
  const ThumbnailModel& thumbnails() const { return model_; }

  QString workFolder() const { return workFolder_; }
  void setWorkFolder(const QString& folder) { workFolder_ = folder; }
  QString blankImagePath() const { return workFolder_ + QStringLiteral("blank.png"); }

 private:
  // Inserts `record` at `index` (clamped) with its thumbnail item.
  int insertRecord(int index, std::unique_ptr<PageRecord> record);

  std::vector<std::unique_ptr<PageRecord>> pages_;
  int currentPage_ = -1;
  std::vector<const PageRecord*> shownPictures_;  // the most recently shown last
  ThumbnailModel model_;
  QString workFolder_;
};

}  // namespace document
