// Writes pages as a Word document (.docx): one section per page with that
// page's size, each text block a text box anchored to the page at its place
// holding its paragraphs, each picture anchored at its area.
#pragma once

#include "libraries/heron/PageContent.h"

#include <QString>

#include <vector>

namespace heron {

class DocxWriter {
 public:
  // Writes the document to `path`; false (and no file) when it cannot.
  static bool write(const std::vector<PageContent>& pages, const QString& path);
};

}  // namespace heron
