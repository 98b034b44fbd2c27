// After buildPage a plain SVG renderer (librsvg) shows the text where the
// text blocks show it: the same lines, at the same places, at the same
// (shrunk) sizes. Both are rendered and their lines of ink compared inside
// the blocks' boxes.
#include "PassFixtures.h"

#include "libraries/common/SvgDocument.h"
#include "platform/richtext/RichEditItem.h"

#include <QGraphicsScene>
#include <QImage>
#include <QPainter>

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdlib>

using namespace pagemodel;
using namespace pagemodel::testing;

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 300;

// One row band of ink: a rendered line of text.
struct Band {
  int top, bottom, left, right;
};

std::vector<Band> inkBands(const QImage& image) {
  std::vector<Band> bands;
  bool inside = false;
  for (int y = 0; y < image.height(); ++y) {
    int left = -1, right = -1;
    for (int x = 0; x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < 160) {
        if (left < 0) left = x;
        right = x;
      }
    if (left < 0) {
      inside = false;
    } else if (!inside) {
      bands.push_back({y, y, left, right});
      inside = true;
    } else {
      Band& band = bands.back();
      band.bottom = y;
      band.left = std::min(band.left, left);
      band.right = std::max(band.right, right);
    }
  }
  return bands;
}

// Only what lies inside the text blocks counts: a block clips its text to its
// box (a last line may hang below it), a plain renderer does not.
QImage insideBlocks(const QImage& image, const PageObjects& views) {
  QImage masked(image.size(), image.format());
  masked.fill(Qt::white);
  QPainter painter(&masked);
  for (const auto& view : views) {
    const platform::Rect f = view.frame;
    const QRect box(f.left, f.top, f.width(), f.height());
    painter.drawImage(box.topLeft(), image.copy(box));
  }
  return masked;
}

QImage renderSvg(const QByteArray& data) {
  QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  qm::SvgDocument document;
  if (!document.loadData(data.constData(), static_cast<size_t>(data.size()), {10000, 1e8}, 96)) return image;
  cairo_surface_t* surface = cairo_image_surface_create_for_data(image.bits(), CAIRO_FORMAT_ARGB32, kWidth,
                                                                 kHeight, static_cast<int>(image.bytesPerLine()));
  cairo_t* cr = cairo_create(surface);
  document.render(cr, kWidth, kHeight);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return image;
}

std::string page(const std::string& inner) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg:svg xmlns:svg=\"http://www.w3.org/2000/svg\" width=\"" +
         std::to_string(kWidth) + "\" height=\"" + std::to_string(kHeight) + "\" viewBox=\"0 0 " +
         std::to_string(kWidth) + " " + std::to_string(kHeight) + "\">" + inner + "</svg:svg>\n";
}

std::string styled(const std::string& text, const std::string& size, const std::string& extra) {
  return "<svg:tspan font-family=\"Liberation Serif\" font-size=\"" + size + "\" " + extra + ">" + text +
         "</svg:tspan>";
}

TEST(LayoutRendering, ThePageDocumentShowsTheTextWhereTheTextBlocksShowIt) {
  const struct {
    const char* name;
    std::string inner;
  } cases[] = {
      {"wrapped paragraphs",
       textObject({20, 30, 300, 200},
                  paragraph(span("Hello world, this is a longer line of text that wraps", "20") +
                            span(kParagraphEnd, "20")) +
                      paragraph(span("Second gy", "14"), "center"))},
      {"shrunk to fit",
       textObject({30, 40, 180, 60}, paragraph(span("Too much text for this small box at twenty", "20")))},
      {"styles and alignment",
       textObject({10, 10, 380, 120},
                  paragraph(styled("Bold ", "16", "font-weight=\"bold\"") +
                                styled("italic", "16", "font-style=\"italic\"") + span(kParagraphEnd, "16"),
                            "right") +
                      paragraph(span(std::string("forced") + kLineEnd + "break", "11")))},
      {"table cells",
       textObject({20, 150, 361, 101}, paragraph(span("Cell one text", "18")) + paragraph(span("Two", "12")),
                  "rownum=\"1\" colnum=\"2\"")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FontAnswers fonts;
    PageFile file(page(c.inner));
    QGraphicsScene scene;
    PageDocument helper;
    PageObjects views;
    ChainList chains;
    helper.buildPage(file.path(), file.folder() + "/", 1, views, chains);
    ASSERT_FALSE(views.empty());
    // Each block's text shown as the window shows it: a rich-edit item over its text box.
    for (PageObject& view : views) {
      auto* item = new richtext::RichEditItem(std::move(view.text));
      scene.addItem(item);
    }

    QImage shown(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    shown.fill(Qt::white);
    {
      QPainter painter(&shown);
      scene.render(&painter, QRectF(0, 0, kWidth, kHeight), QRectF(0, 0, kWidth, kHeight));
    }
    const std::vector<Band> expected = inkBands(insideBlocks(shown, views));
    const std::vector<Band> rendered = inkBands(insideBlocks(renderSvg(file.contents()), views));
    ASSERT_FALSE(expected.empty());
    ASSERT_EQ(rendered.size(), expected.size()) << "the same lines";
    for (size_t i = 0; i < expected.size(); ++i) {
      SCOPED_TRACE(::testing::Message() << "line " << i);
      const Band& e = expected[i];
      const Band& r = rendered[i];
      EXPECT_LE(std::abs(r.top - e.top), 2);
      EXPECT_LE(std::abs(r.bottom - e.bottom), 2);
      EXPECT_LE(std::abs(r.left - e.left), 2);
      // Shaping differs slightly between the two engines along a line.
      EXPECT_LE(std::abs(r.right - e.right), std::max(4, (e.right - e.left) / 50));
    }
  }
}

}  // namespace
