/*
 * Turns plain page objects into views on the panel, and views back into plain data for saving or
 * for cut, copy and paste. Loading and pasting share one path: viewFromCopy builds a list of one
 * object and sends it through makeViews. A save record refers to a picture by its path, while an
 * ObjectCopy carries the file's bytes, which viewFromCopy writes out to a new file.
 */
#include "document/PageObjectViews.h"

#include "engines/PictureFiles.h"
#include "engines/records.h"
#include "views/PictureView.h"
#include "views/TextBlockView.h"

#include <QFile>
#include <QFileInfo>
#include <QTextDocument>

#include <algorithm>
#include <limits>

namespace document {

namespace {

// The table cell a text block's text notes (QM_TABLE_CELL_PROPERTY), if any.
std::optional<package::CellNote> cellNote(const views::TextBlockView& block) {
  if (!block.edit || !block.edit->window) return std::nullopt;
  // Without the property the list is empty, so the size test below also covers text outside a
  // table.
  const QList<int> cell = block.edit->window->document()->property(QM_TABLE_CELL_PROPERTY).value<QList<int>>();
  if (cell.size() != 5) return std::nullopt;
  // Clamped first because a bare cast to 16 bits would wrap: 40000 becomes 32767 instead of
  // -25536, and -7 becomes -1.
  const auto narrow = [](int v) { return static_cast<int16_t>(std::clamp(v, -1, 32767)); };
  return package::CellNote{narrow(cell[0]), narrow(cell[1]), narrow(cell[2]), narrow(cell[3]), narrow(cell[4])};
}

std::unique_ptr<views::PageObjectView> makeView(pagemodel::PageObject&& object, QGraphicsScene* panel) {
  std::unique_ptr<views::PageObjectView> view;
  if (object.kind == pagemodel::PageObject::Kind::TextBlock) {
    // A text block without an edit gives no view, and makeViews leaves it out.
    if (!object.text) return nullptr;
    view = std::make_unique<views::TextBlockView>(panel, std::move(object.text));
  } else {
    auto picture = std::make_unique<views::PictureView>(panel, object.frame, object.visible);
    picture->loadPicture(object.picturePath);
    view = std::move(picture);
  }
  // This only records the angle; for pages being opened, placePageObjects does the turning later.
  view->rotation = object.rotation;
  view->pageNumber = object.pageNumber;
  // sortByStacking orders views by objectIndex, and the flow of connected text matches frames by
  // textId.
  view->objectIndex = object.objectIndex;
  view->textId = object.textId;
  return view;
}

}  // namespace

// The result can be shorter than `objects`, so positions in the two lists need not match.
// `objects` is left empty.
views::ViewList makeViews(pagemodel::PageObjects&& objects, QGraphicsScene* panel) {
  views::ViewList list;
  list.reserve(objects.size());
  for (pagemodel::PageObject& object : objects)
    if (auto view = makeView(std::move(object), panel)) list.push_back(std::move(view));
  objects.clear();
  return list;
}

std::optional<package::SavedObject> savedObject(const views::PageObjectView& view) {
  package::SavedObject saved;
  saved.rect = view.exportRect;
  saved.rotation = view.rotation;
  if (const views::PictureView* picture = view.asPicture()) {
    saved.kind = package::SavedObject::Kind::Picture;
    saved.picturePath = picture->imagePath;
  } else if (const views::TextBlockView* block = view.asTextBlock()) {
    saved.kind = package::SavedObject::Kind::TextBlock;
    if (block->edit && block->edit->textLength() > 0) block->edit->saveRtf(&saved.rtf);
    // Limited to what 32 bits can hold. A negative id becomes 0, which storyFrom treats as text
    // with no further frames.
    saved.storyId = static_cast<int32_t>(std::clamp<int64_t>(block->textId, 0, std::numeric_limits<int32_t>::max()));
    saved.cell = cellNote(*block);
  } else {
    return std::nullopt;
  }
  return saved;
}

std::optional<ObjectCopy> copyOf(const views::PageObjectView& view) {
  ObjectCopy copy;
  copy.frame = view.frame();
  copy.rotation = view.rotation;
  if (const views::TextBlockView* block = view.asTextBlock()) {
    copy.kind = ObjectCopy::Kind::TextBlock;
    if (block->edit) block->edit->saveRtf(&copy.rtf);
  } else if (const views::PictureView* picture = view.asPicture()) {
    copy.kind = ObjectCopy::Kind::Picture;
    QFile file(picture->imagePath);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    copy.picture = file.readAll();
    const QString suffix = QFileInfo(picture->imagePath).suffix();
    // QFileInfo gives the suffix without its dot: "a.png" yields "png", stored as ".png". A name
    // without a suffix stores nothing, so no stray dot ends up in the new file's name.
    copy.pictureSuffix = suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix;
  } else {
    return std::nullopt;
  }
  return copy;
}

std::unique_ptr<views::PageObjectView> viewFromCopy(const ObjectCopy& copy, const views::Rect& frame,
                                                    QGraphicsScene* panel, const QString& workFolder) {
  pagemodel::PageObjects objects;
  if (copy.kind == ObjectCopy::Kind::TextBlock) {
    pagemodel::PageObject block = pagemodel::newTextBlock(frame);
    if (!copy.rtf.isEmpty()) block.text->loadRtf(copy.rtf);
    objects.push_back(std::move(block));
  } else {
    const QString path = workFolder + pagemodel::newObjectFileToken() + copy.pictureSuffix;
    QFile file(path);
    // A short write counts as a failure too, so a truncated picture is never used.
    const bool written = file.open(QIODevice::WriteOnly) && file.write(copy.picture) == copy.picture.size();
    // Closing flushes the data, which must be on disk before canReadPictureFile opens the file by
    // its path.
    file.close();
    if (!written || !engines::canReadPictureFile(path)) {
      QFile::remove(path);
      return nullptr;
    }
    pagemodel::PageObject picture;
    picture.kind = pagemodel::PageObject::Kind::Picture;
    picture.frame = frame;
    picture.picturePath = path;
    objects.push_back(std::move(picture));
  }
  // The copy holds no textId or objectIndex, so the view takes these from the new object, not from
  // the view that was copied.
  views::ViewList made = makeViews(std::move(objects), panel);
  if (made.empty()) return nullptr;
  std::unique_ptr<views::PageObjectView> view = std::move(made.front());
  view->setVisible(false);
  // Turning turns the frame too: it is put back where it belongs.
  if (copy.rotation != 0) view->rotate(copy.rotation);
  view->moveTo(frame);
  return view;
}

}  // namespace document
