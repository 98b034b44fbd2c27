// Writes one page of the model as a page document: the `svg:` vocabulary the
// page model reads (text objects, pictures, picture-filled frames) and plain
// SVG for everything else, so that any SVG renderer draws the page.
#pragma once

#include "PageModel.h"

#include <set>
#include <string>

namespace kestrel {

// The page document of `page` (UTF-8).
std::string writePageSvg(const Page& page);

// The text ids of the story frames on `page`, ascending.
std::set<int> pageTextIds(const Page& page);

// Escapes the five XML special characters and drops the characters XML 1.0
// forbids (controls other than tab, line feed and carriage return).
std::string xmlEscape(const std::string& utf8);

}  // namespace kestrel
