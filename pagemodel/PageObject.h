// An editable object of a page as the page model and the package hand it
// over: a text block with its formatted, laid-out text, or a picture file.
// Plain data without widgets: the document controller turns these records
// into the views of the page. One thread at a time.
#pragma once

#include "platform/Rect.h"
#include "platform/richtext/TextBox.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace pagemodel {

struct PageObject {
  enum class Kind { TextBlock, Picture };

  Kind kind = Kind::TextBlock;
  platform::Rect frame;      // page pixels
  int32_t rotation = 0;      // degrees, 0 to 359
  int64_t pageNumber = 0;    // from 1
  int64_t objectIndex = 0;   // stacking index on the page
  int64_t textId = 0;        // the page model's text object, 0 when none
  bool visible = false;      // shown as soon as it is made
  // A text block's text, laid out in a box at `frame`.
  std::unique_ptr<richtext::TextBox> text;
  // A picture's file in the work folder; the picture's view owns it.
  QString picturePath;
};

using PageObjects = std::vector<PageObject>;

// A text block at `frame` holding no text yet.
PageObject newTextBlock(const platform::Rect& frame);

// A file name stem no other page object file of this run has.
QString newObjectFileToken();

}  // namespace pagemodel
