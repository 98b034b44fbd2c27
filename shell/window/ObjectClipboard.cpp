/*
 * Carries the selected page object to the system clipboard and builds page objects from what the
 * clipboard holds. Copy and Cut turn the object into an ObjectCopy and put it out in the own
 * format beside an image or HTML, RTF and plain text. Paste tries the own format first, then an
 * image, then text. The own form is rebuilt here through the controller, while images and text
 * from elsewhere go to ObjectEditing, which places them. ours_ remembers the data last put out, so
 * that clear leaves alone what another program placed there.
 */
#include "shell/window/ObjectClipboard.h"

#include "document/DocumentController.h"
#include "document/EditSteps.h"
#include "engines/PictureFiles.h"
#include "shell/window/EditHistory.h"
#include "shell/window/ObjectEditing.h"
#include "shell/window/WindowActions.h"
#include "views/PageViews.h"
#include "views/TextBlockView.h"

#include "platform/richtext/PastedText.h"
#include "platform/richtext/TextBox.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QAction>
#include <QTextDocument>
#include <QWidget>

#include <algorithm>

namespace window {

namespace {

// Far enough for any page: a paste gives up moving on after this many.
constexpr int kMostOffsets = 200;

// The data belongs to the clipboard and may go when its contents change, so it is fetched afresh
// for each use.
const QMimeData* clipboardData() { return QGuiApplication::clipboard()->mimeData(); }

QString ownType() { return QString::fromLatin1(document::kObjectMimeType); }

}  // namespace

ObjectClipboard::ObjectClipboard(const Parts& parts, QObject* parent) : QObject(parent), parts_(parts) {
  // The buttons and the keys (an editor with the focus takes the keys first).
  connect(parts_.actions.cut, &QAction::triggered, this, &ObjectClipboard::cut);
  connect(parts_.actions.copy, &QAction::triggered, this, &ObjectClipboard::copy);
  connect(parts_.actions.paste, &QAction::triggered, this, &ObjectClipboard::paste);
}

bool ObjectClipboard::hasSelectedObject() const { return selectedObject() != nullptr; }

views::PageObjectView* ObjectClipboard::selectedObject() const {
  if (!parts_.objects.editMode()) return nullptr;
  views::PageObjectView* view = parts_.objects.currentView();
  // Current and selected are separate states: ObjectEditing::deselectCurrent clears the flag but
  // leaves the view current.
  if (!view || !view->selected) return nullptr;
  if (const views::TextBlockView* block = view->asTextBlock(); block && block->editing) return nullptr;
  return view;
}

bool ObjectClipboard::holdsObject() const {
  const QMimeData* data = clipboardData();
  return data && data->hasFormat(ownType());
}

// Tests for the same three forms as paste, but not for the page, the mode or an open text editor.
bool ObjectClipboard::canPaste() const {
  const QMimeData* data = clipboardData();
  return data && (data->hasFormat(ownType()) || data->hasImage() || richtext::holdsText(*data));
}

void ObjectClipboard::clear() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  const QMimeData* data = clipboard->mimeData();
  if (!ours_ || data != ours_ || !data->hasFormat(ownType())) return;
  // The clipboard hands out its data read-only, so a new set is filled with the formats that stay.
  auto* kept = new QMimeData;
  for (const QString& type : data->formats())
    if (type != ownType()) kept->setData(type, data->data(type));
  if (data->hasImage()) kept->setImageData(data->imageData());
  // The old data may be deleted by this call, so everything has been copied out of it before.
  // ours_ is not moved on to the new set, so a second call returns early.
  clipboard->setMimeData(kept);
}

std::optional<document::ObjectCopy> ObjectClipboard::clipboardCopy() const {
  const QMimeData* data = clipboardData();
  if (!data || !data->hasFormat(ownType())) return std::nullopt;
  return document::decodeCopy(data->data(ownType()));
}

void ObjectClipboard::putOnClipboard(const document::ObjectCopy& copy, const views::PageObjectView& view) {
  auto* data = new QMimeData;
  data->setData(ownType(), document::encodeCopy(copy));
  // A picture that cannot be read still goes out in the own form, only without an image for other
  // programs.
  if (copy.kind == document::ObjectCopy::Kind::Picture) {
    // Read as the window reads it: a kept picture through the picture library.
    if (const QImage picture = engines::readPictureFile(view.item().picturePath()); !picture.isNull())
      data->setImageData(picture);
  } else if (const richtext::TextBox* text = view.item().text()) {
    data->setHtml(text->document()->toHtml());
    data->setData(QString::fromLatin1(richtext::kRtfMimeType), copy.rtf);
    data->setText(text->document()->toPlainText());
  }
  // The clipboard takes ownership here. ours_ is a QPointer, so it turns null by itself once the
  // data is deleted.
  QGuiApplication::clipboard()->setMimeData(data);
  ours_ = data;
}

void ObjectClipboard::copy() {
  if (views::PageObjectView* view = selectedObject())
    if (std::optional<document::ObjectCopy> made = document::copyOf(view->item())) putOnClipboard(*made, *view);
}

// The object is copied before it is removed, and stays on the page when no copy can be made.
// Recording the Remove step is what takes it off the page.
void ObjectClipboard::cut() {
  views::PageObjectView* view = selectedObject();
  if (!view) return;
  std::optional<document::ObjectCopy> made = document::copyOf(view->item());
  if (!made) return;
  putOnClipboard(*made, *view);
  parts_.history.prepare();
  parts_.history.record(new document::ObjectStep(parts_.controller, tr("Cut"),
                                                 document::ObjectStep::Change::Remove, view->id()));
}

void ObjectClipboard::paste() {
  const document::PageRecord* page = parts_.controller.pageList().current();
  if (!page || !parts_.objects.editMode()) return;
  if (views::PageObjectView* view = parts_.objects.currentView())
    if (const views::TextBlockView* block = view->asTextBlock(); block && block->editing) return;
  const QMimeData* data = clipboardData();
  if (!data) return;
  // An own copy ends the paste here, even if pasteCopy can make no item of it; without one, the
  // image and the text get their turn.
  if (std::optional<document::ObjectCopy> copy = clipboardCopy()) {
    pasteCopy(*copy);
    return;
  }
  const QString step = tr("Paste");
  if (data->hasImage()) {
    // When addPicture refuses, for example because the image is null, the paste goes on to the
    // text.
    if (parts_.objects.addPicture(qvariant_cast<QImage>(data->imageData()), step)) return;
  }
  if (richtext::holdsText(*data)) parts_.objects.addTextBlock(*data, step);
}

// Relies on paste having checked that there is a current page.
void ObjectClipboard::pasteCopy(const document::ObjectCopy& copy) {
  document::DocumentController& controller = parts_.controller;
  const document::PageRecord* page = controller.pageList().current();
  const auto taken = [page](const document::Rect& frame) {
    return std::any_of(page->items.begin(), page->items.end(),
                       [&frame](const auto& item) { return item->frame() == frame; });
  };
  // Only an exactly equal frame counts as occupied. With the original at left 100 and an earlier
  // paste at 110, the frame moves to 110, then to 120, and stays there. After kMostOffsets moves
  // it is used even if taken.
  document::Rect frame = copy.frame;
  for (int k = 0; k < kMostOffsets && taken(frame); ++k)
    frame = {frame.left + kPasteOffset, frame.top + kPasteOffset, frame.right + kPasteOffset,
             frame.bottom + kPasteOffset};

  std::unique_ptr<document::PageItem> made = document::itemFromCopy(copy, frame, controller.pageList().workFolder());
  if (!made) return;
  // Typing under way becomes its own step before the page gains the item.
  parts_.history.prepare();
  const document::PageItem* item = controller.addItem(std::move(made));
  views::PageObjectView* pasted = item ? parts_.shown.reveal(item->id()) : nullptr;
  if (!pasted) return;
  parts_.history.record(new document::ObjectStep(parts_.controller, tr("Paste"),
                                                 document::ObjectStep::Change::Add, pasted->id()));
  parts_.objects.showChanged(pasted);
}

}  // namespace window
