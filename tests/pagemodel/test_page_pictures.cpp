// Pictures in page documents: data URI prefixes, polygon boxes, Base64,
// which pictures are found (patterns shared by two frames, pictures in
// groups and patterns, empty boxes), the picture objects the build step makes
// and the files it leaves, what the strip step removes, and every picture of
// the corpus converted through libwren.
#include "../kestrel/EngineHarness.h"
#include "pagemodel/PagePictures.h"
#include "pagemodel/PageTree.h"
#include "pagemodel/PageObject.h"

#include "engines/LibraryLoader.h"
#include "engines/PictureFiles.h"

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QImage>
#include <QImageReader>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace {

using namespace pagemodel;

// A parsed page document, released at the end of the test.
struct Tree {
  Node* root = nullptr;
  explicit Tree(const std::string& inner) {
    const std::string doc = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                            "<svg:svg xmlns:svg=\"http://www.w3.org/2000/svg\" "
                            "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"816\" height=\"1056\">" +
                            inner + "</svg:svg>\n";
    root = parsePageDocument(doc).tree;
  }
  ~Tree() { releaseTree(root); }
  int count(const char* name) const {
    int n = 0;
    for (Node* e = firstElement(root, name); e; e = findElement(e, root, name)) ++n;
    return n;
  }
  Node* withAttribute(const char* name, const char* attr, const char* value) const {
    for (Node* e = firstElement(root, name); e; e = findElement(e, root, name))
      if (const char* v = attribute(e, attr); v && std::string(v) == value) return e;
    return nullptr;
  }
};

std::string image(const std::string& href, const std::string& box = "x=\"1\" y=\"2\" width=\"3\" height=\"4\"",
                  const std::string& extra = "") {
  return "<svg:image " + box + " " + extra + " xlink:href=\"" + href + "\"/>";
}

// The picture as a data URI of `format` ("png", "jpeg").
std::string dataUri(const QImage& picture, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  picture.save(&buffer, format);
  return std::string("data:image/") + format + ";base64," + bytes.toBase64().toStdString();
}

std::string pngData(int width, int height, QColor colour = Qt::darkGreen) {
  QImage picture(width, height, QImage::Format_RGB32);
  picture.fill(colour);
  picture.setPixelColor(0, 0, Qt::white);  // not one colour only
  return dataUri(picture, "png");
}

// ---- Data URIs, polygon boxes, Base64 ---------------------------------------

TEST(PagePictures, DataUriPrefixesAndKinds) {
  const struct {
    const char* href;  // null: no xlink:href at all
    int prefix, kind;
  } cases[] = {
      {"data:image/png;base64,iVBO", 22, 0},  {"data:image/jpeg;base64,/9j/", 23, 1},
      {"data:image/bmp;base64,Qk0=", 22, 2},  {"data:image/tiff;base64,SUkq", 23, 3},
      {"data:image/pict;base64,AAAA", 23, 4}, {"data:image/wmf;base64,AQAJ", 22, 5},
      {"data:image/emf;base64,AQAA", 22, 6},  {"data:image/gif;base64,R0lG", 22, 7},
      {"data:image/ico;base64,AAAB", 22, 8},  {"data:image/tga;base64,AAAC", 22, 9},
      {"data:image/jpeg;base64,", 23, 1},                 // prefix alone
      {"data:image/svg+xml;base64,PHN2Zz4=", 26, -1},     // a type not in the table
      {"data:image/PNG;base64,iVBO", 22, -1},             // byte for byte: case matters
      {"data:image/png,raw,more", 15, -1},                // up to the first comma
      {"picture.png", 0, -1},                             // no comma
      {"", 0, -1},
      {nullptr, 0, -1},
  };
  for (const auto& c : cases) {
    Tree tree(c.href ? image(c.href) : "<svg:image x=\"1\" y=\"1\" width=\"1\" height=\"1\"/>");
    ASSERT_TRUE(tree.root);
    const auto [prefix, kind] = dataUriPrefix(firstElement(tree.root, "svg:image"));
    EXPECT_EQ(prefix, c.prefix) << (c.href ? c.href : "(none)");
    EXPECT_EQ(kind, c.kind) << (c.href ? c.href : "(none)");
  }
}

TEST(PagePictures, PolygonBoxes) {
  const struct {
    const char* points;  // null: no points attribute
    Box box;
  } cases[] = {
      {"100,200 50,200 50,80 100,80", {50, 80, 100, 200}},
      {"105.6036,116.4020 325.4965,116.4020 325.4965,181.0027 105.6036,181.0027 105.6036,116.4020",
       {106, 116, 325, 181}},                                      // as the engine writes frames
      {"10.49999,0 0,0 0.4999,20.5 0,0", {0, 0, 11, 21}},          // truncate(v + 0.50001)
      {"-3.7,-10 0,0 7,5 0,0", {-3, -9, 7, 5}},                    // truncation toward zero
      {"100, 200  50,200,50 , 80 100,80", {50, 80, 100, 200}},     // commas and blanks mixed
      {"100,200 50,200 50,80", {}},                                // three points
      {"", {}},
      {nullptr, {}},
  };
  for (const auto& c : cases) {
    Tree tree(c.points ? std::string("<svg:polygon points=\"") + c.points + "\"/>" : "<svg:polygon/>");
    ASSERT_TRUE(tree.root);
    EXPECT_EQ(polygonBox(firstElement(tree.root, "svg:polygon")), c.box) << (c.points ? c.points : "(none)");
  }
}

TEST(PagePictures, Base64DecodesEveryLengthWithAndWithoutPadding) {
  QRandomGenerator random(7);
  for (int length = 0; length <= 40; ++length) {
    QByteArray bytes(length, '\0');
    for (char& b : bytes) b = static_cast<char>(random.bounded(256));
    for (const auto option : {QByteArray::Base64Encoding | QByteArray::KeepTrailingEquals,
                              QByteArray::Base64Encoding | QByteArray::OmitTrailingEquals}) {
      const std::string text = bytes.toBase64(option).toStdString();
      const std::vector<unsigned char> decoded = decodeBase64(text);
      ASSERT_EQ(QByteArray(reinterpret_cast<const char*>(decoded.data()), qsizetype(decoded.size())), bytes)
          << text;
    }
  }
}

TEST(PagePictures, Base64RefusesWhatIsNotItsAlphabet) {
  using namespace std::string_view_literals;
  const struct {
    std::string_view text, bytes;
  } cases[] = {
      {"QUI="sv, "AB"sv},        {"QQ=="sv, "A"sv},  {"QQ"sv, "A"sv},  {"+/8="sv, "\xfb\xff"sv},
      {"QU I="sv, ""sv},         {"QUI-"sv, ""sv},   {"QUI_"sv, ""sv}, {"Q\0I="sv, ""sv},
      {""sv, ""sv},
      // Only two '=' are dropped; Boost's decoder reads one left inside as zero bits.
      {"QQ==="sv, "A\0"sv},
  };
  for (const auto& c : cases) {
    const std::vector<unsigned char> decoded = decodeBase64(c.text);
    EXPECT_EQ(std::string(decoded.begin(), decoded.end()), std::string(c.bytes)) << c.text;
  }
}

// ---- Which pictures are found ---------------------------------------------

// Two frames share pattern "a", one frame's pattern is missing, frames that
// do not count, a defs without pattern, a pattern without image, plain
// pictures at the top, in a group, and with an empty box.
const std::string kMixedPage =
    "<svg:polygon id=\"p1\" style=\"fill: url(#a); stroke: none\" points=\"10,20 60,20 60,70 10,70\" atIndex=\"4\"/>"
    "<svg:polygon id=\"p2\" style=\"fill: url(#a)\" points=\"100,20 160,20 160,70 100,70\"/>"
    "<svg:polygon id=\"p3\" style=\"fill: url(#missing)\" points=\"0,0 5,0 5,5 0,5\"/>"
    "<svg:polygon id=\"flat\" style=\"fill: url(#a)\" points=\"0,0 0,0 0,0 0,0\"/>"
    "<svg:polygon id=\"open\" style=\"fill: url(#a\" points=\"0,0 5,0 5,5 0,5\"/>"
    "<svg:polygon id=\"plain\" style=\"fill:url(#a)\" points=\"0,0 5,0 5,5 0,5\"/>"
    "<svg:polygon id=\"colour\" style=\"fill: #ff0000\" points=\"0,0 5,0 5,5 0,5\"/>"
    "<svg:defs><svg:linearGradient/></svg:defs>"
    "<svg:defs><svg:pattern id=\"b\"><svg:rect/></svg:pattern></svg:defs>"
    "<svg:defs><svg:pattern id=\"a\">" +
    image("data:image/wmf;base64,AQAJ", "x=\"10\" y=\"20\" width=\"50\" height=\"50\"", "id=\"in-pattern\"") +
    "</svg:pattern><svg:pattern id=\"missing\">" + image("data:image/png;base64,AAAA") +
    "</svg:pattern></svg:defs>" +
    image("data:image/png;base64,AAAA", "x=\"5\" y=\"6\" width=\"7.5\" height=\"8\"", "id=\"top\"") +
    "<svg:g>" + image("data:image/svg+xml;base64,AAAA", "x=\"1\" y=\"1\" width=\"2\" height=\"2\"", "id=\"grouped\"") +
    "</svg:g>" + image("data:image/png;base64,AAAA", "x=\"0\" y=\"0\" width=\"0\" height=\"0\"", "id=\"empty\"");

TEST(PagePictures, CollectFindsFramesThenPlainPictures) {
  Tree tree(kMixedPage);
  ASSERT_TRUE(tree.root);
  const std::vector<PictureRecord> found = collectImages(tree.root);
  ASSERT_EQ(found.size(), 5u);

  EXPECT_EQ(found[0].polygon, tree.withAttribute("svg:polygon", "id", "p1"));
  EXPECT_EQ(found[0].image, tree.withAttribute("svg:image", "id", "in-pattern"));
  EXPECT_EQ(found[0].patternId, "a");
  EXPECT_EQ(found[0].box, (Box{10, 20, 60, 70}));
  EXPECT_EQ(found[0].prefixLength, 22);
  EXPECT_EQ(found[0].kind, kImageWmf);

  // The second frame of the same pattern gets nothing.
  EXPECT_EQ(found[1].polygon, tree.withAttribute("svg:polygon", "id", "p2"));
  EXPECT_EQ(found[1].image, nullptr);
  EXPECT_EQ(found[1].prefixLength, 0);
  EXPECT_EQ(found[1].kind, kImageUnknown);
  // Only the first pattern of a defs counts: "missing" sits second.
  EXPECT_EQ(found[2].polygon, tree.withAttribute("svg:polygon", "id", "p3"));
  EXPECT_EQ(found[2].image, nullptr);

  EXPECT_EQ(found[3].polygon, nullptr);
  EXPECT_EQ(found[3].image, tree.withAttribute("svg:image", "id", "top"));
  EXPECT_TRUE(found[3].patternId.empty());
  EXPECT_EQ(found[3].box, (Box{5, 6, 13, 14}));
  EXPECT_EQ(found[3].kind, kImagePng);
  EXPECT_EQ(found[4].image, tree.withAttribute("svg:image", "id", "grouped"));
  EXPECT_EQ(found[4].kind, kImageUnknown);
  EXPECT_EQ(found[4].prefixLength, 26);
}

TEST(PagePictures, PatternIdsAreHeldTo63Bytes) {
  const std::string longId(80, 'x');
  Tree tree("<svg:polygon style=\"fill: url(#" + longId + ")\" points=\"0,0 5,0 5,5 0,5\"/>"
            "<svg:defs><svg:pattern id=\"" + longId + "\">" + image("data:image/png;base64,AAAA") +
            "</svg:pattern></svg:defs>");
  const std::vector<PictureRecord> found = collectImages(tree.root);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].patternId, std::string(63, 'x'));
  EXPECT_NE(found[0].image, nullptr);
}

TEST(PagePictures, StripRemovesFoundPicturesAndTheirFramesOnly) {
  Tree tree(kMixedPage);
  stripPagePictures(tree.root);
  for (const char* gone : {"p1"}) EXPECT_EQ(tree.withAttribute("svg:polygon", "id", gone), nullptr);
  for (const char* kept : {"p2", "p3", "flat", "open", "plain", "colour"})
    EXPECT_NE(tree.withAttribute("svg:polygon", "id", kept), nullptr) << kept;
  for (const char* gone : {"in-pattern", "top", "grouped"})
    EXPECT_EQ(tree.withAttribute("svg:image", "id", gone), nullptr) << gone;
  EXPECT_NE(tree.withAttribute("svg:image", "id", "empty"), nullptr);
  // The image of the pattern nobody found stays in its defs.
  EXPECT_EQ(tree.count("svg:image"), 2);
}

TEST(PagePictures, StripDeletesAPatternPictureInAGroupOnce) {
  // The pattern's first image is inside a group: it is both the frame's
  // picture and a plain picture.
  Tree tree("<svg:polygon style=\"fill: url(#a)\" points=\"0,0 5,0 5,5 0,5\"/>"
            "<svg:defs><svg:pattern id=\"a\"><svg:g>" + image("data:image/png;base64,AAAA") +
            "</svg:g></svg:pattern></svg:defs>");
  ASSERT_EQ(collectImages(tree.root).size(), 2u);
  stripPagePictures(tree.root);
  EXPECT_EQ(tree.count("svg:image"), 0);
  EXPECT_EQ(tree.count("svg:polygon"), 0);
}

// ---- Building image views ---------------------------------------------------

class BuildPictures : public ::testing::Test {
 protected:
  void SetUp() override {
    const platform::Result loaded = engines::LibraryLoader::instance().load(engines::Library::Wren, QUILLMARK_BIN_DIR);
    ASSERT_TRUE(loaded.ok()) << loaded.text().toStdString();
    ASSERT_TRUE(work_.isValid());
  }
  QString folder() const { return work_.path() + QLatin1Char('/'); }
  QStringList files(const QString& pattern) const { return QDir(work_.path()).entryList({pattern}, QDir::Files); }

  QTemporaryDir work_;
};

TEST_F(BuildPictures, EveryDecodablePictureBecomesAPictureObjectAfterTheObjectsThere) {
  const std::string png = pngData(6, 3);
  const std::string other = "data:application/octet-stream;base64," + png.substr(22);
  Tree tree(
      "<svg:polygon style=\"fill: url(#a)\" points=\"10,20 60,20 60,70 10,70\" atIndex=\"4\"/>"
      "<svg:defs><svg:pattern id=\"a\">" + image(pngData(5, 5)) + "</svg:pattern></svg:defs>" +
      image(png, "x=\"100\" y=\"200\" width=\"60\" height=\"30\"", "atIndex=\"7\" id=\"plain\"") +
      image(other, "x=\"1\" y=\"1\" width=\"6\" height=\"3\"", "id=\"other-type\""));
  PageObjects list(1);  // one object already there

  buildPagePictures(tree.root, folder(), 3, list);

  ASSERT_EQ(list.size(), 4u);
  const struct {
    platform::Rect frame;
    int64_t objectIndex;
    QSize picture;
  } expected[] = {
      {{10, 20, 60, 70}, 0, {5, 5}},  // atIndex is read from the svg:image only
      {{100, 200, 160, 230}, 7, {6, 3}},
      {{1, 1, 7, 4}, 0, {6, 3}},      // an unknown type with a comma is decoded after it
  };
  QSet<QString> paths;
  for (int i = 0; i < 3; ++i) {
    const PageObject& picture = list[static_cast<size_t>(i + 1)];
    EXPECT_EQ(picture.kind, PageObject::Kind::Picture);
    EXPECT_TRUE(picture.visible);
    EXPECT_EQ(picture.frame, expected[i].frame) << i;
    EXPECT_EQ(picture.pageNumber, 3);
    EXPECT_EQ(picture.objectIndex, expected[i].objectIndex) << i;
    EXPECT_EQ(QFileInfo(picture.picturePath).absolutePath() + '/', folder());
    EXPECT_TRUE(picture.picturePath.endsWith(".png"));
    EXPECT_EQ(QImage(picture.picturePath).size(), expected[i].picture) << i;
    paths.insert(picture.picturePath);
  }
  EXPECT_EQ(paths.size(), 3);
  EXPECT_TRUE(files("*.pic").isEmpty());
  EXPECT_EQ(files("*").size(), 3);
  EXPECT_EQ(tree.count("svg:image"), 3) << "the pictures stay for the thumbnail";
  EXPECT_EQ(tree.count("svg:polygon"), 1);
}

TEST_F(BuildPictures, PicturesThatFailLeaveNoViewAndOnlyUnconvertedDataBehind) {
  Tree tree(image("picture.png") +                                  // no data URI
            image("data:image/png;base64,!!!!") +                    // not Base64
            image("data:image/png;base64,") +                        // no data
            image("data:image/png;base64,aGVsbG8gd29ybGQ=") +        // not a picture
            "<svg:polygon style=\"fill: url(#a)\" points=\"0,0 5,0 5,5 0,5\"/>" +
            "<svg:polygon style=\"fill: url(#a)\" points=\"0,0 9,0 9,9 0,9\"/>" +
            "<svg:defs><svg:pattern id=\"a\">" + image("data:image/png;base64,aGVsbG8=") +
            "</svg:pattern></svg:defs>");
  PageObjects list;
  buildPagePictures(tree.root, folder(), 1, list);
  EXPECT_TRUE(list.empty());
  // Pictures that decoded but did not convert keep their data as ".pic"
  // files, under names no later picture takes.
  const QStringList left = files("*");
  EXPECT_FALSE(left.isEmpty());
  EXPECT_EQ(files("*.pic"), left) << left.join(' ').toStdString();
}

// A metafile too large or damaged to convert fails alone: the page's other
// pictures still become views.
TEST_F(BuildPictures, AMetafileThatCannotBeConvertedFailsAlone) {
  QFile bomb(QStringLiteral(QUILLMARK_TEST_DATA "/../../wren/data/wmf-3.5-gb-allocation.wmf"));
  ASSERT_TRUE(bomb.open(QIODevice::ReadOnly));
  Tree tree(image(pngData(4, 4), "x=\"1\" y=\"1\" width=\"4\" height=\"4\"") +
            image("data:image/wmf;base64," + bomb.readAll().toBase64().toStdString()) +
            image(pngData(6, 3), "x=\"10\" y=\"10\" width=\"6\" height=\"3\""));
  PageObjects list;
  buildPagePictures(tree.root, folder(), 1, list);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].frame, (platform::Rect{1, 1, 5, 5}));
  EXPECT_EQ(list[1].frame, (platform::Rect{10, 10, 16, 13}));
}

// A JPEG and a WMF are kept as the document held them: nothing is converted
// while the page is built, and they read at the size they were measured at.
TEST_F(BuildPictures, PicturesOtherThanPngAreKeptAndReadWhenNeeded) {
  QImage photo(12, 7, QImage::Format_RGB32);
  photo.fill(Qt::darkBlue);
  QFile wmf(QStringLiteral(QUILLMARK_TEST_DATA "/../../wren/data/rectangles.wmf"));
  ASSERT_TRUE(wmf.open(QIODevice::ReadOnly));
  Tree tree(image(dataUri(photo, "jpeg"), "x=\"1\" y=\"1\" width=\"12\" height=\"7\"") +
            image("data:image/wmf;base64," + wmf.readAll().toBase64().toStdString(),
                  "x=\"20\" y=\"20\" width=\"96\" height=\"48\""));
  PageObjects list;
  buildPagePictures(tree.root, folder(), 1, list);
  ASSERT_EQ(list.size(), 2u);
  const QSize sizes[] = {{12, 7}, {96, 48}};
  for (size_t i = 0; i < list.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(engines::isKeptPicture(list[i].picturePath));
    EXPECT_EQ(engines::pictureFileSize(list[i].picturePath), sizes[i]);
    EXPECT_EQ(engines::readPictureFile(list[i].picturePath).size(), sizes[i]);
  }
  EXPECT_TRUE(files("*.png").isEmpty());
  EXPECT_EQ(files("*.pic").size(), 2);
}

TEST_F(BuildPictures, AWorkFolderThatCannotBeWrittenSkipsThePicture) {
  Tree tree(image(pngData(4, 4)));
  PageObjects list;
  buildPagePictures(tree.root, folder() + "missing/", 1, list);
  EXPECT_TRUE(list.empty());
  EXPECT_TRUE(files("*").isEmpty());
}

// ---- The corpus --------------------------------------------------------------

namespace fs = std::filesystem;

// Raster pictures have their own size; a metafile is drawn at its own frame,
// or at the extent of what it draws (libwmf's scan of a WMF without a frame),
// when its drawing reaches all four edges of the PNG.
QSize rasterSize(const QByteArray& bytes) {
  QBuffer buffer;
  buffer.setData(bytes);
  QImageReader reader(&buffer);
  return reader.size();
}

// The box of the pixels that are not fully transparent.
QRect drawnBox(const QImage& picture) {
  QRect box;
  const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < argb.height(); ++y)
    for (int x = 0; x < argb.width(); ++x)
      if (qAlpha(argb.pixel(x, y)) > 0) box |= QRect(x, y, 1, 1);
  return box;
}

bool hasTwoColours(const QImage& picture) {
  const QRgb first = picture.pixel(0, 0);
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if (picture.pixel(x, y) != first) return true;
  return false;
}

TEST_F(BuildPictures, EveryCorpusPictureReadsAtItsSize) {
  const fs::path corpus = QUILLMARK_CORPUS;
  if (!fs::is_directory(corpus)) GTEST_SKIP() << "corpus not found at " << corpus;
  kestrel_test::Harness engine;
  if (!engine.convert) GTEST_SKIP() << "libkestrel.so is not built in " << QUILLMARK_BIN_DIR;

  int pictures = 0;
  for (const auto& entry : fs::recursive_directory_iterator(corpus)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".pub" && ext != ".PUB")) continue;
    const fs::path out = fs::path(work_.path().toStdString()) / entry.path().stem();
    fs::create_directories(out);
    const int pages = engine.run(entry.path().string(), (out / "doc").string()).pages();
    for (int page = 1; page <= pages; ++page) {
      const fs::path svg = out / ("doc_" + std::to_string(page) + ".svg");
      LoadResult loaded = loadPageDocument(svg.string());
      ASSERT_TRUE(loaded.tree) << svg << ": " << loaded.failure;
      std::unique_ptr<Node, void (*)(Node*)> tree(loaded.tree, releaseTree);
      const std::string where = entry.path().filename().string() + " page " + std::to_string(page);

      PageObjects list;
      const QString folder = QString::fromStdString(out.string()) + QLatin1Char('/');
      buildPagePictures(tree.get(), folder, page, list);
      // Objects come in record order; a record whose picture failed has none.
      size_t next = 0;
      int number = 0;
      for (const PictureRecord& record : collectImages(tree.get())) {
        if (!record.image || record.prefixLength <= 0) continue;
        ++pictures;
        const std::string picture = where + ", picture " + std::to_string(++number) + " (kind " +
                                    std::to_string(record.kind) + ")";
        const platform::Rect box{record.box.left, record.box.top, record.box.right, record.box.bottom};
        if (next >= list.size() || list[next].frame != box) {
          ADD_FAILURE() << picture << " did not convert";
          continue;
        }
        const PageObject& converted = list[next++];
        const QImage png = engines::readPictureFile(converted.picturePath);
        ASSERT_FALSE(png.isNull()) << picture;
        EXPECT_EQ(engines::pictureFileSize(converted.picturePath), png.size()) << picture;
        EXPECT_TRUE(hasTwoColours(png)) << picture << ": blank";

        const std::vector<unsigned char> bytes =
            decodeBase64(attribute(record.image, "xlink:href") + record.prefixLength);
        const QSize raster =
            rasterSize(QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
        if (record.kind == kImageWmf || record.kind == kImageEmf) {
          // Sized by what it draws, the drawing reaches all four edges;
          // sized by a frame of its own (placeable header, or the window it
          // maps onto a viewport), the picture has the proportions of the
          // frame on the page, within rounding.
          const QRect drawn = drawnBox(png);
          const int slackX = png.width() / 50 + 1, slackY = png.height() / 50 + 1;
          const bool reachesEdges = drawn.left() <= slackX && drawn.top() <= slackY &&
                                    drawn.right() >= png.width() - 1 - slackX &&
                                    drawn.bottom() >= png.height() - 1 - slackY;
          const double frameRatio = double(box.right - box.left) / (box.bottom - box.top);
          const double lowest = double(png.width() - 1) / (png.height() + 1);
          const double highest = double(png.width() + 1) / std::max(1, png.height() - 1);
          const bool framed = frameRatio * 1.02 >= lowest && frameRatio <= highest * 1.02;
          EXPECT_FALSE(drawn.isEmpty()) << picture;
          EXPECT_TRUE(reachesEdges || framed)
              << picture << ": " << png.width() << " x " << png.height() << ", drawn from ("
              << drawn.left() << ", " << drawn.top() << ") to (" << drawn.right() << ", "
              << drawn.bottom() << ") for a frame of " << box.right - box.left << " x "
              << box.bottom - box.top;
        } else {
          EXPECT_EQ(png.size(), raster) << picture;
        }
      }
      EXPECT_EQ(next, list.size()) << where;
    }
  }
  EXPECT_GT(pictures, 0) << "the corpus holds pictures (WMF and PNG)";
}

}  // namespace
