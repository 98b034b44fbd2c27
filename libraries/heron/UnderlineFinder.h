// Finds the words of a page that are underlined. Poppler's text attributes
// do not tell (its text pages collect no rules), so the page is rendered and
// a word counts as underlined when a row of its colour runs under nearly its
// whole width, between its baseline and its box's bottom.
#pragma once

#include <QRectF>

#include <cstdint>
#include <memory>

typedef struct _PopplerPage PopplerPage;

namespace heron {

class UnderlineFinder {
 public:
  // Renders `page`; with no rendering, no word is underlined.
  explicit UnderlineFinder(PopplerPage* page);
  ~UnderlineFinder();
  UnderlineFinder(const UnderlineFinder&) = delete;
  UnderlineFinder& operator=(const UnderlineFinder&) = delete;

  // Whether the word whose letters cover `box` (points) in colour `rgb`
  // (0xRRGGBB) is underlined.
  bool underlined(const QRectF& box, uint32_t rgb) const;

 private:
  struct Rendering;
  std::unique_ptr<Rendering> rendering_;
};

}  // namespace heron
