#include "document/PageObjectViews.h"

#include "views/PictureView.h"
#include "views/TextBlockView.h"

#include <QImageReader>

namespace document {

namespace {

std::unique_ptr<views::PageObjectView> makeView(pagemodel::PageObject&& object, QGraphicsScene* panel) {
  std::unique_ptr<views::PageObjectView> view;
  if (object.kind == pagemodel::PageObject::Kind::TextBlock) {
    if (!object.edit) return nullptr;
    view = std::make_unique<views::TextBlockView>(panel, std::move(object.edit));
  } else {
    auto picture = std::make_unique<views::PictureView>(panel, object.frame, object.visible);
    picture->loadPicture(object.picturePath);
    view = std::move(picture);
  }
  view->rotation = object.rotation;
  view->pageNumber = object.pageNumber;
  view->objectIndex = object.objectIndex;
  view->textId = object.textId;
  return view;
}

}  // namespace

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
    // The shown picture stands in only for a file whose size cannot be read.
    if (picture->imageControl && !QImageReader(picture->imagePath).size().isValid())
      saved.shownSize = picture->imageControl->picture().size();
  } else if (const views::TextBlockView* block = view.asTextBlock()) {
    saved.kind = package::SavedObject::Kind::TextBlock;
    if (block->edit && block->edit->textLength() > 0) block->edit->saveRtf(&saved.rtf);
  } else {
    return std::nullopt;
  }
  return saved;
}

}  // namespace document
