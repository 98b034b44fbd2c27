// Reads the text and pictures of a PDF page by page into the plain model of
// PageContent.h, on poppler-glib. One object per document; any single
// thread.
#pragma once

#include "libraries/heron/PageContent.h"

#include <QString>

#include <memory>
#include <optional>

namespace heron {

class PdfContent {
 public:
  // The document at `path`, or null when it is missing, not a PDF, damaged
  // or locked by a password.
  static std::unique_ptr<PdfContent> open(const QString& path);
  ~PdfContent();
  PdfContent(const PdfContent&) = delete;
  PdfContent& operator=(const PdfContent&) = delete;

  int pageCount() const;

  // Page `index` (from 0): its size, its lines of text in reading order with
  // runs of one format each, and its pictures: first its backdrop (its vector
  // drawings, see PageBackdrop.h) when it has any, then its raster pictures.
  // Nothing when the page cannot be read.
  std::optional<PageContent> readPage(int index) const;

 private:
  struct Document;
  explicit PdfContent(std::unique_ptr<Document> document);
  std::unique_ptr<Document> document_;
};

}  // namespace heron
