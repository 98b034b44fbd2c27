// An item of a page: what the document holds of one editable object, a text
// item (its laid-out text, its place in a connected story, its table cell
// note on the text) or a picture item (its picture file). Items are plain
// data without widgets, in page pixels; the window's views show them and
// write the user's changes into them. Main thread only.
#pragma once

#include "platform/Rect.h"
#include "platform/richtext/TextBox.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace pagemodel {
struct PageObject;
}

namespace document {

using platform::Rect;

// The grey frame around a page picture on the page panel: a page point
// (x, y) is shown at (x + 10, y + 10).
inline constexpr int kPageMargin = 10;

// An item's stable id: unique in the run, never reused, kept while the item
// is out of its page (held by an undo step). 0 names no item.
using ItemId = uint64_t;

class PageItem {
 public:
  enum class Kind { TextBlock, Picture };

  // A text item over `text`; its frame is the text's box.
  explicit PageItem(std::unique_ptr<richtext::TextBox> text);
  // A picture item at `frame` over the file at `picturePath`, which it owns.
  PageItem(const QString& picturePath, const Rect& frame);
  // Deletes a picture item's file.
  ~PageItem();
  PageItem(const PageItem&) = delete;
  PageItem& operator=(const PageItem&) = delete;

  ItemId id() const { return id_; }
  Kind kind() const { return kind_; }
  bool isTextBlock() const { return kind_ == Kind::TextBlock; }
  bool isPicture() const { return kind_ == Kind::Picture; }

  // Page pixels, as shown (turned).
  Rect frame() const;
  void setFrame(const Rect& frame);
  // Absolute angle 0, 90, 180 or 270: the frame is turned about its centre
  // (width and height swap) and a text turned with it.
  void turnTo(int degrees);

  // A text item's text (null for a picture).
  richtext::TextBox* text() const { return text_.get(); }
  int textLength() const { return text_ ? text_->textLength() : 0; }
  // A picture item's file in the work folder (empty for a text).
  const QString& picturePath() const { return picturePath_; }
  // A picture item's picture as it is shown: its file's, turned by its
  // rotation (the file's as it is when it cannot be turned). Decoded when
  // first asked for and kept for that rotation, so that showing its page
  // again costs no decoding; null when the file cannot be read.
  const QImage& shownPicture() const;

  int32_t rotation = 0;        // degrees, 0 to 359
  int64_t pageNumber = 0;      // from 1
  int64_t objectIndex = 0;     // stacking index on the page
  int64_t textId = 0;          // the story (the page model's text object), 0 for none
  int32_t placementValue = 0;  // owned by the page-objects placement

 private:
  const Kind kind_;
  const ItemId id_;
  Rect frame_;  // a picture's
  std::unique_ptr<richtext::TextBox> text_;
  QString picturePath_;
  mutable QImage shown_;
  mutable int shownRotation_ = -1;  // the rotation shown_ is turned by
};

// A page's items in stacking order, the last on top.
using ItemList = std::vector<std::unique_ptr<PageItem>>;

// The item of a page object as the page model or a package hands it over
// (null for a text block without text).
std::unique_ptr<PageItem> itemOf(pagemodel::PageObject&& object);
ItemList itemsOf(std::vector<pagemodel::PageObject>&& objects);

// A text item at `frame` holding no text yet.
std::unique_ptr<PageItem> newTextItem(const Rect& frame);

// `frame` turned by a quarter about its centre: width and height swap.
Rect turnedAboutCentre(const Rect& frame);

}  // namespace document
