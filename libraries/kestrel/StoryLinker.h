// Gives the frames of one story a shared text id.
//
// libmspub gives every frame of a story the whole story, so the frames of a
// story are text boxes with identical content (texts and formats of every
// span). Identical content alone is no proof: a heading or an address block
// repeated on every page is identical too. What tells them apart is that a
// story only continues into another frame when it does not fit the frame it
// is in: frames are chained when their common text overflows at least one of
// them, by an estimate of the text's height in the frame's width. Repeated
// boxes hold text that fits each of them and stay unchained.
#pragma once

#include "PageModel.h"

namespace kestrel {

// Estimated height in page units of the paragraphs laid out in `width` page
// units (average glyph width half the font size, lines 1.2 times the size).
double estimatedTextHeight(const std::vector<Paragraph>& paragraphs, double width, double dpiY);

// Sets TextBox::textId (1, 2, ...) on the frames of every story, tables
// excluded; other text boxes keep 0.
void linkStories(DocumentModel& model, double dpiY);

}  // namespace kestrel
