// What libheron takes from a PDF page: the plain model the Word and
// PowerPoint writers work from. Lengths are points, positions points from
// the page's top-left corner.
#pragma once

#include <QByteArray>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <cstdint>
#include <vector>

namespace heron {

// One format of text.
struct TextFormat {
  QString family;  // as word processors name it, e.g. "Arial"
  double size = 0; // points
  bool bold = false;
  bool italic = false;
  bool underline = false;
  uint32_t rgb = 0;  // 0xRRGGBB

  bool operator==(const TextFormat&) const = default;
};

struct TextRun {
  QString text;
  TextFormat format;
};

// A line of text as the PDF places it: its box and its runs, in order.
struct TextLine {
  QRectF box;
  std::vector<TextRun> runs;
};

// A picture of the page, as PNG, with its area on the page.
struct Picture {
  QRectF area;
  QSize pixelSize;
  QByteArray png;
  // The page's vector drawings rendered as one picture of the whole page:
  // written behind everything else on the page, before its other pictures.
  bool backdrop = false;
};

struct PageContent {
  QSizeF size;
  std::vector<TextLine> lines;
  std::vector<Picture> pictures;
};

// The page's pictures in the order they are placed, bottom first: its
// backdrop before the others, which keep their order.
inline std::vector<const Picture*> picturesInPlacingOrder(const PageContent& page) {
  std::vector<const Picture*> ordered;
  for (const Picture& picture : page.pictures)
    if (picture.backdrop) ordered.push_back(&picture);
  for (const Picture& picture : page.pictures)
    if (!picture.backdrop) ordered.push_back(&picture);
  return ordered;
}

}  // namespace heron
