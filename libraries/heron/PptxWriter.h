// Writes pages as a PowerPoint presentation (.pptx): one slide per page, the
// slide size that of the first page, each text block in a text box holding its paragraphs and
// each picture at its place; with the one master, layout and theme a
// presentation needs.
#pragma once

#include "libraries/heron/PageContent.h"

#include <QString>

#include <vector>

namespace heron {

class PptxWriter {
 public:
  // Writes the presentation to `path`; false (and no file) when it cannot.
  static bool write(const std::vector<PageContent>& pages, const QString& path);
};

}  // namespace heron
