// The steps that turn a page's views, as the page passes made them, into
// what the user edits: the missing last frames of connected text, text
// flowing around objects that lie inside a text box, page-number fields.
// The controller runs them in order over each page's view list (see
// DocumentController::placePageObjects). Rectangles are page pixels until the views
// are moved onto the framed page picture. Main thread only.
#pragma once

#include "pagemodel/ConnectedTextObject.h"
#include "views/PageObjectView.h"

#include <cstddef>
#include <vector>

class QGraphicsItem;
class QGraphicsScene;

namespace views {
class TextBlockView;
}

namespace document {

// A view's box: its contentRect moved by the top-left corner of its frame.
views::Rect viewBox(const views::PageObjectView& view);

// The item that carries a view on the page panel: the container of an image
// object, the edit window of a text block; null for anything else.
QGraphicsItem* panelItem(views::PageObjectView* view);

// For each chain whose last (rightmost) frame has no text block of the
// chain's text id at exactly that box in `list`, appends an empty, hidden
// text block there, so that overflow can flow into it.
void completeChainFrames(views::ViewList& list, const pagemodel::ChainList& chains, int pageNumber,
                         QGraphicsScene* panel);

// Sorts by stacking index, ascending; equal indexes keep their order.
void sortByStacking(views::ViewList& list);

// Lets text flow around objects: every image object at a position above 0,
// then every text block at a position above 0, is wrapped by the text
// blocks before it.
void wrapPageObjects(views::ViewList& list, QGraphicsScene* panel);

// Hands the text of `source` from `start` on to the next frames of its
// story in `list` (text blocks of the same text id further right, in list
// order), each frame keeping what fits and passing the rest on. Formats
// travel with the text, which goes in front of the frame's own text.
// `source` keeps its text when `truncate` is false, but is then destroyed
// if anything moved. Nothing happens when `source` is not in the list.
void flowChainOverflow(views::ViewList& list, views::TextBlockView* source, int start, bool truncate);

// The frames of `block`'s story from `block` on, within `list`: `block`
// first, then the text blocks of its text id whose frame lies further right,
// by their left edge (the order the story was laid out in when the page was
// built). Only `block` for a block outside any story (text id 0).
std::vector<views::TextBlockView*> storyFrom(const views::ViewList& list, views::TextBlockView& block);

// Lays a story out again over `frames`, in order: their text, joined
// without loss (formats and paragraphs kept), fills each frame with the
// lines that fit it and passes the rest on; the last frame keeps whatever is
// left, and shows the more-text tip when selected. Edited text thus flows on
// into the next frames, and text deleted pulls the following text back.
void reflowStory(const std::vector<views::TextBlockView*>& frames);

// Page-number fields show `pageNumber`; a text of 6 to 8 characters
// beginning with "Page #" becomes "Page <pageNumber>".
void fillPageNumber(views::TextBlockView& block, int pageNumber, int pageHeight);

}  // namespace document
