/*
 * Keeps the page records and the thumbnail model in step while pages are inserted, taken out,
 * moved and cleared. New and returning records both go through insertRecord(), and deletePage() is
 * takePage() with the record dropped. Positions belong to the rows of the list, so inserting and
 * removing hand them on from item to item within one model update. The image makers and
 * shownPictures_ hold plain pointers to records, so they must let go of a record before it is
 * destroyed.
 */
#include "document/PageList.h"

#include "engines/LibraryLoader.h"
#include "platform/Text.h"

#include <QPoint>

#include <algorithm>

#include <utility>

namespace document {

namespace {
QString caption(int index) { return QString::number(index + 1); }
}  // namespace

PageList::PageList() = default;

PageList::~PageList() = default;


PageRecord* PageList::page(int index) const {
  if (index < 0 || index >= count()) return nullptr;
  return pages_[static_cast<size_t>(index)].get();
}

int PageList::insertPageRecord(int index, const QString& pdfPath, const QString& pageImagePath,
                               const QString& thumbnailPath, bool blank, const PageSources* sources) {
  const QSize size = model_.imageSize();
  auto record = sources ? std::make_unique<PageRecord>(pdfPath, pageImagePath, thumbnailPath, size.width(),
                                                        size.height(), *sources)
                        : std::make_unique<PageRecord>(pdfPath, pageImagePath, thumbnailPath, size.width(),
                                                        size.height(), blank);
  if (index < 0) index = currentPage_ < 0 ? 0 : currentPage_ + 1;
  index = insertRecord(index, std::move(record));
  // A record made from files has read its thumbnail already.
  if (!sources) model_.image(index);
  return index;
}

// A negative index means the front here, not the place after the current page as in
// insertPageRecord().
int PageList::putPage(int index, std::unique_ptr<PageRecord> record) {
  if (!record) return currentPage_;
  return insertRecord(std::max(index, 0), std::move(record));
}

int PageList::insertRecord(int index, std::unique_ptr<PageRecord> record) {
  if (index > count()) index = count();
  currentPage_ = index;

  // The maker below keeps this pointer. It stays good when pages_ shifts or grows, since that
  // moves the owning pointers and not the record.
  const PageRecord* made = record.get();
  pages_.insert(pages_.begin() + index, std::move(record));

  model_.insertImage(index, [made, size = model_.imageSize()] {
    QImage thumbnail = made->thumbnail();
    if (thumbnail.isNull()) {
      // A thumbnail that could not be made is shown as an empty image.
      thumbnail = QImage(size, QImage::Format_ARGB32);
      thumbnail.fill(Qt::transparent);
    }
    return thumbnail;
  });

  model_.beginUpdate();
  model_.insertItem(index, caption(index), index);
  const int n = model_.itemCount();
  const QPoint saved = model_.item(index).position;
  if (index < n - 1) {
    // Items from `index` on take the position of the item after them, and the last takes the
    // inserted item's. Inserting at 0 with positions N, a, b ends as a, b, N. Going upwards reads
    // a position before it is overwritten.
    for (int k = index; k <= n - 2; ++k)
      model_.setItem(k, {caption(k), k, model_.item(k + 1).position});
    model_.setItem(n - 1, {caption(n - 1), n - 1, saved});
  }
  model_.endUpdate();
  return index;
}

int PageList::insertBlankPage(int index, int width, int height) {
  const QString path = blankImagePath();
  engines::PictureLibrary* pictures = engines::pictureLibrary();
  if (!pictures || !pictures->blank(path, QSize(width, height), Qt::white)) return currentPage_;

  return insertPageRecord(index, QString(), path, path, true);
}

int PageList::deletePage(int index) {
  if (index < 0) index = currentPage_;
  if (index < 0 || index >= count()) return currentPage_;
  // The returned record is not kept, so it is destroyed at once.
  takePage(index);
  return currentPage_;
}

std::unique_ptr<PageRecord> PageList::takePage(int index) {
  if (index < 0 || index >= count()) return nullptr;

  std::unique_ptr<PageRecord> taken = std::move(pages_[static_cast<size_t>(index)]);
  pages_.erase(pages_.begin() + index);
  // The caller may destroy the record, and pictureShown() would later release a picture through a
  // dangling pointer.
  std::erase(shownPictures_, taken.get());
  model_.removeImage(index);

  model_.beginUpdate();
  std::vector<QPoint> positions;
  // Positions are noted before the removal so that later items can move up into them. With page 2
  // of 4 taken, the item captioned 3 becomes 2, shows image 1 and gets the second position.
  for (int k = 0; k < model_.itemCount(); ++k) positions.push_back(model_.item(k).position);
  model_.removeItem(index);
  for (int k = index; k < model_.itemCount(); ++k) {
    const ThumbnailModel::Item& item = model_.item(k);
    model_.setItem(k, {QString::number(item.caption.toInt() - 1), item.imageIndex - 1,
                       positions[static_cast<size_t>(k)]});
  }
  model_.endUpdate();

  const int left = model_.itemCount();
  int next = -1;
  // Taking the last of three pages leaves two and selects index 1; taking the middle one also
  // selects 1, now the page that followed it.
  if (left > 0) next = index == left ? index - 1 : index;
  currentPage_ = next;
  return taken;
}

int PageList::movePage(Direction direction) {
  const int c = currentPage_;
  const int d = direction == Direction::Down ? c + 1 : c - 1;
  if (c < 0 || c >= count() || d < 0 || d >= count()) return c;

  std::swap(pages_[static_cast<size_t>(c)], pages_[static_cast<size_t>(d)]);
  model_.moveImage(c, d);

  model_.beginUpdate();
  const QPoint atC = model_.item(c).position;
  const QPoint atD = model_.item(d).position;
  // The records and images have changed places, so the two items keep their captions and positions
  // and the pictures change under them.
  model_.setItem(c, {caption(c), c, atC});
  model_.setItem(d, {caption(d), d, atD});
  model_.endUpdate();
  return d;
}

void PageList::removeAllPages() {
  // The makers point at the records, so they go before the records do.
  model_.dropImageMakers();
  shownPictures_.clear();
  while (!pages_.empty()) pages_.erase(pages_.begin());
  currentPage_ = -1;
}

void PageList::pictureShown(int index) {
  const PageRecord* shown = page(index);
  if (!shown) return;
  // Removing the page first moves it to the end without a duplicate. With A, B, C, D kept, showing
  // A gives B, C, D, A, and showing E then releases B.
  std::erase(shownPictures_, shown);
  shownPictures_.push_back(shown);
  while (shownPictures_.size() > kPicturesKept) {
    shownPictures_.front()->releasePicture();
    shownPictures_.erase(shownPictures_.begin());
  }
}

}  // namespace document
