// The steps that turn a page's items, as the page passes made them, into
// what the user edits: the missing last frames of connected text, text
// flowing around objects that lie inside a text box, page-number fields;
// and the flow of an edited story through its frames. The controller runs
// the first steps in order over each page's item list (see
// DocumentController::placePageObjects). Rectangles are page pixels. Main
// thread only.
#pragma once

#include "document/PageItem.h"
#include "pagemodel/ConnectedTextObject.h"

#include <cstddef>
#include <vector>

namespace document {

// For each chain whose last (rightmost) frame has no text item of the
// chain's text id at exactly that box in `list`, appends an empty text item
// there, so that overflow can flow into it.
void completeChainFrames(ItemList& list, const pagemodel::ChainList& chains, int pageNumber);

// Sorts by stacking index, ascending; equal indexes keep their order.
void sortByStacking(ItemList& list);

// Lets text flow around objects: every picture at a position above 0, then
// every text item at a position above 0, is wrapped by the text items
// before it.
void wrapPageObjects(ItemList& list);

// Hands the text of `source` from `start` on to the next frames of its
// story in `list` (text items of the same text id further right, in list
// order), each frame keeping what fits and passing the rest on. Formats
// travel with the text, which goes in front of the frame's own text.
// `source` keeps its text when `truncate` is false, but is then destroyed
// if anything moved. Nothing happens when `source` is not in the list.
void flowChainOverflow(ItemList& list, PageItem* source, int start, bool truncate);

// The frames of `text`'s story from `text` on, within `list`: `text` first,
// then the text items of its text id whose frame lies further right, by
// their left edge (the order the story was laid out in when the page was
// built). Only `text` for an item outside any story (text id 0).
std::vector<PageItem*> storyFrom(const ItemList& list, PageItem& text);

// Lays a story out again over `frames`, in order: their text, joined
// without loss (formats and paragraphs kept), fills each frame with the
// lines that fit it and passes the rest on; the last frame keeps whatever is
// left. Edited text thus flows on into the next frames, and text deleted
// pulls the following text back. `caret` is a position in the first frame;
// returns where it is afterwards (the end of the first frame when its text
// moved on). Fewer than two frames change nothing.
int reflowStory(const std::vector<PageItem*>& frames, int caret);

// Page-number fields show `pageNumber`; a text of 6 to 8 characters
// beginning with "Page #" becomes "Page <pageNumber>".
void fillPageNumber(PageItem& text, int pageNumber, int pageHeight);

}  // namespace document
