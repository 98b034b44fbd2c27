// The vector drawings of a PDF's pages (panels, frames, lines, borders) as
// one picture per page, to lie behind the text and pictures the writers
// place themselves. The drawings are what is left of a page once its text
// and its raster pictures are taken out, also inside form XObjects; that
// copy of the document is made once with qpdf and rendered page by page
// with poppler. One object per document; any single thread.
#pragma once

#include "libraries/heron/PageContent.h"

#include <QString>

#include <memory>
#include <optional>

namespace heron {

class PageBackdrop {
 public:
  // The drawings of the document at `path`, or null when qpdf or poppler
  // cannot read it.
  static std::unique_ptr<PageBackdrop> open(const QString& path);
  ~PageBackdrop();
  PageBackdrop(const PageBackdrop&) = delete;
  PageBackdrop& operator=(const PageBackdrop&) = delete;

  // Page `index` (from 0) without text and raster pictures, as a PNG
  // covering the page at 150 DPI (at most kMaxPixels on its long side),
  // flagged as a backdrop. Nothing when the page comes out entirely white
  // or cannot be rendered.
  std::optional<Picture> render(int index) const;

  static constexpr int kDpi = 150;
  static constexpr int kMaxPixels = 2500;

 private:
  struct Drawings;
  explicit PageBackdrop(std::unique_ptr<Drawings> drawings);
  std::unique_ptr<Drawings> drawings_;
};

}  // namespace heron
