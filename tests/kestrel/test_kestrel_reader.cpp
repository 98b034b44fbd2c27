// The Publisher reader on damaged files, through the engine as the child
// process runs it. Files are built here, byte by byte, to show one fault each.
#include "Converter.h"

#include <librevenge-stream/librevenge-stream.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

class Bytes {
 public:
  void u8(unsigned v) { data_.push_back(static_cast<unsigned char>(v)); }
  void u16(unsigned v) { u8(v & 0xff), u8(v >> 8); }
  void u32(unsigned v) { u16(v & 0xffff), u16(v >> 16); }
  void padTo(std::size_t size) { data_.resize(size, 0); }
  std::size_t size() const { return data_.size(); }
  void put32(std::size_t at, unsigned v) {
    for (int i = 0; i < 4; ++i) data_[at + i] = static_cast<unsigned char>(v >> (8 * i));
  }
  const std::vector<unsigned char>& data() const { return data_; }

 private:
  std::vector<unsigned char> data_;
};

// A Publisher 1.0 file of one letter page whose shape list names one
// rectangle `listings` times.
std::vector<unsigned char> versionOneFile(unsigned listings) {
  Bytes f;
  f.u32(0x002cace7);  // the 1.0 signature
  f.padTo(0xc);
  const std::size_t table = f.size();  // zone offsets: text, document, -, pages, blocks, fonts, borders, -
  f.padTo(0xc + 4 * 8);

  const unsigned document = unsigned(f.size());
  f.u16(0);
  for (unsigned id : {0xfff0u, 0xfff1u, 0xfff2u, 0xfff3u}) f.u16(id);  // main zones: no background page
  f.padTo(f.size() + 10);
  f.u16(12240), f.u16(15840);  // 8.5 x 11 inches in twentieths of a point

  const unsigned pages = unsigned(f.size());
  f.u16(1), f.u16(1), f.u16(0), f.u16(0), f.u16(10);  // zone header: one page, header of 10 bytes
  f.u16(1);                                           // the page's block id

  const unsigned fonts = unsigned(f.size());
  f.u16(0), f.u16(0), f.u16(0), f.u16(2), f.u16(10);  // no fonts

  const unsigned pageBlock = unsigned(f.size());
  f.padTo(f.size() + 24);  // the page's own data, unread
  const unsigned shape = unsigned(f.size()) - pageBlock;
  f.u16(5), f.u16(2);                                              // a rectangle, block 2
  for (unsigned v : {14904u + 720, 14904u + 720, 14904u + 2160, 14904u + 2160}) f.u16(v);  // 1 x 1 inch
  f.padTo(f.size() + 8);
  f.u8(0), f.u8(1), f.u8(0), f.u8(0), f.u8(4);  // colours, no pattern, a 4 pt line
  f.u16(0xffff);                                // no border art
  f.padTo(f.size() + 3);
  f.u16(0);

  const unsigned blocks = unsigned(f.size());
  f.u16(1 + listings), f.u16(2);
  f.u16(1), f.u16(0xffff), f.u16(pageBlock), f.u16(0xffff), f.u16(0x8100);  // the page
  for (unsigned i = 0; i < listings; ++i)
    f.u16(2), f.u16(1), f.u16(shape), f.u16(0xffff), f.u16(0x8500);  // the rectangle, on page 1

  f.put32(table + 4 * 1, document);
  f.put32(table + 4 * 3, pages);
  f.put32(table + 4 * 4, blocks);
  f.put32(table + 4 * 5, fonts);
  return f.data();
}

// The shapes of a page, out of their groups.
void collectShapes(const std::vector<kestrel::Item>& items, std::vector<const kestrel::Item*>& shapes) {
  for (const kestrel::Item& item : items) {
    if (item.kind == kestrel::Item::Kind::Group)
      collectShapes(item.children, shapes);
    else
      shapes.push_back(&item);
  }
}

int read(const std::vector<unsigned char>& file, kestrel::DocumentModel& model) {
  librevenge::RVNGStringStream stream(file.data(), unsigned(file.size()));
  return kestrel::readDocument(stream, 96, 96, model);
}

// A damaged 1.0 file listed one shape many times: each listing drew it again
// with every line added so far, so memory grew with the square of the count.
TEST(PublisherOneReader, AShapeListedManyTimesIsDrawnOnce) {
  for (unsigned listings : {1u, 3u, 20000u}) {
    SCOPED_TRACE(listings);
    kestrel::DocumentModel model;
    ASSERT_EQ(read(versionOneFile(listings), model), -1);
    ASSERT_EQ(model.pages.size(), 1u);
    std::vector<const kestrel::Item*> shapes;
    collectShapes(model.pages[0].items, shapes);
    ASSERT_EQ(shapes.size(), 1u);
    // The rectangle, one inch wide, on the page.
    ASSERT_EQ(shapes[0]->kind, kestrel::Item::Kind::Polygon);
    double left = 1e9, right = -1e9, top = 1e9, bottom = -1e9;
    for (const kestrel::Point& p : shapes[0]->points) {
      left = std::min(left, p.x), right = std::max(right, p.x);
      top = std::min(top, p.y), bottom = std::max(bottom, p.y);
    }
    EXPECT_NEAR(right - left, 96, 0.5);
    EXPECT_TRUE(left >= 0 && right <= model.pages[0].width) << left << ", " << right;
    EXPECT_TRUE(top >= 0 && bottom <= model.pages[0].height) << top << ", " << bottom;
  }
}

}  // namespace
