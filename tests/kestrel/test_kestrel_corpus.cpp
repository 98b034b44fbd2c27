// The engine through its C interface on the real Publisher files: page
// counts, texts, page documents that parse and render, stories, tables,
// pictures, resolution, and every way an open can fail.
#include "EngineHarness.h"
#include "ReferenceText.h"

#include <libmspub/libmspub.h>
#include <librevenge-stream/librevenge-stream.h>
#include <librsvg/rsvg.h>
#include <mxml.h>

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using kestrel_test::Harness;
using kestrel_test::WordCount;

const fs::path kCorpus = QUILLMARK_CORPUS;
const fs::path kFixtures = QUILLMARK_TEST_DATA;

// ---- Reading page documents --------------------------------------------------

struct XmlTree {
  mxml_node_t* root = nullptr;
  explicit XmlTree(const fs::path& path) {
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
      root = mxmlLoadFile(nullptr, f, MXML_OPAQUE_CALLBACK);
      std::fclose(f);
    }
  }
  ~XmlTree() {
    if (root) mxmlDelete(root);
  }
  std::vector<mxml_node_t*> all(const char* name, mxml_node_t* top = nullptr) const {
    std::vector<mxml_node_t*> nodes;
    if (!top) top = root;
    for (mxml_node_t* n = mxmlFindElement(top, top, name, nullptr, nullptr, MXML_DESCEND); n;
         n = mxmlFindElement(n, top, name, nullptr, nullptr, MXML_DESCEND))
      nodes.push_back(n);
    return nodes;
  }
};

std::string attr(mxml_node_t* node, const char* name) {
  const char* v = mxmlElementGetAttr(node, name);
  return v ? v : "";
}

std::string spanText(mxml_node_t* tspan) {
  mxml_node_t* child = mxmlGetFirstChild(tspan);
  const char* text = child ? mxmlGetOpaque(child) : nullptr;
  return text ? text : "";
}

// The text of each paragraph of one svg:text.
std::vector<std::string> paragraphs(const XmlTree& tree, mxml_node_t* text) {
  std::vector<std::string> out;
  for (mxml_node_t* p : tree.all("svg:paragraph", text)) {
    std::string s;
    for (mxml_node_t* span : tree.all("svg:tspan", p)) s += spanText(span);
    out.push_back(s);
  }
  return out;
}

WordCount pageWords(const XmlTree& tree) {
  WordCount words;
  for (mxml_node_t* text : tree.all("svg:text"))
    for (const std::string& p : paragraphs(tree, text)) kestrel_test::addWords(p, words);
  return words;
}

std::string renderError(const fs::path& path) {
  GError* error = nullptr;
  RsvgHandle* handle = rsvg_handle_new_from_file(path.c_str(), &error);
  if (!handle) {
    std::string message = error ? error->message : "no handle";
    if (error) g_error_free(error);
    return message;
  }
  gdouble width = 0, height = 0;
  rsvg_handle_get_intrinsic_size_in_pixels(handle, &width, &height);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(1, int(width / 4)),
                                                        std::max(1, int(height / 4)));
  cairo_t* cr = cairo_create(surface);
  const RsvgRectangle viewport{0, 0, width / 4, height / 4};
  const bool ok = rsvg_handle_render_document(handle, cr, &viewport, &error);
  std::string message = ok ? "" : (error ? error->message : "render failed");
  if (error) g_error_free(error);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  g_object_unref(handle);
  return message;
}

// ---- Fixture ---------------------------------------------------------------

class KestrelCorpus : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::is_directory(kCorpus)) GTEST_SKIP() << "corpus not found at " << kCorpus;
    ASSERT_TRUE(engine.convert) << "libkestrel.so did not load from " QUILLMARK_BIN_DIR;
    ASSERT_NE(engine.start(), 0) << "kestrel-convert is missing next to libkestrel.so";
    engine.setResolution(96, 96);
    out = fs::temp_directory_path() / ("kestrel-corpus-" + std::to_string(::getpid()));
    fs::remove_all(out);
    fs::create_directories(out);
  }
  void TearDown() override {
    if (!out.empty()) fs::remove_all(out);
  }

  Harness::Run convert(const fs::path& source, const std::string& base = "doc") {
    return engine.run(source.string(), (out / base).string());
  }
  fs::path page(int n, const std::string& base = "doc", bool pdf = false) const {
    return out / (base + "_" + std::to_string(n) + (pdf ? "_4pdf.svg" : ".svg"));
  }

  // A well-formed run: 100, per page 200 / 201s / 202, then 101 and 102; or
  // 100, 300, 101, 102 with no page file.
  void expectWellFormed(const Harness::Run& run, const std::string& base = "doc") {
    const std::vector<int> codes = run.codes();
    ASSERT_GE(codes.size(), 3u);
    EXPECT_EQ(codes.front(), OS_BEGIN);
    EXPECT_EQ(codes[codes.size() - 2], OS_PAGES_DONE);
    EXPECT_EQ(codes.back(), OS_DONE);
    if (run.failure() >= 0) {
      EXPECT_EQ(codes, (std::vector<int>{OS_BEGIN, OS_FAILED, OS_PAGES_DONE, OS_DONE}));
      EXPECT_FALSE(fs::exists(page(1, base)));
      EXPECT_FALSE(fs::exists(page(1, base, true)));
      return;
    }
    int expectedPage = 1;
    bool inPage = false;
    for (size_t i = 1; i + 2 < codes.size(); ++i) {
      const EngineEvent& e = run.events[i];
      if (e.code == OS_PAGE) {
        EXPECT_FALSE(inPage);
        EXPECT_EQ(e.value1 >> 16, expectedPage);
        EXPECT_EQ(e.value1 & 0xFFFF, run.pages());
        inPage = true;
      } else if (e.code == OS_TEXT_LINK) {
        EXPECT_TRUE(inPage);
        EXPECT_EQ(e.value2, 0);
      } else {
        EXPECT_EQ(e.code, OS_PAGE_DONE);
        EXPECT_TRUE(inPage);
        inPage = false;
        ++expectedPage;
      }
    }
    EXPECT_EQ(expectedPage - 1, run.pages());
  }

  Harness engine;
  fs::path out;
};

struct Reference {
  bool readable = false;
  std::vector<WordCount> pages;
};

Reference readReference(const fs::path& file) {
  Reference ref;
  librevenge::RVNGFileStream stream(file.c_str());
  kestrel_test::ReferenceText text;
  if (!libmspub::MSPUBDocument::isSupported(&stream)) return ref;
  ref.readable = libmspub::MSPUBDocument::parse(&stream, &text);
  ref.pages = text.pages;
  return ref;
}

std::vector<fs::path> corpusFiles() {
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(kCorpus)) {
    std::string ext = entry.path().extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (entry.is_regular_file() && ext == ".pub") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

TEST_F(KestrelCorpus, EveryReadableFileConvertsWithItsPagesTextsAndValidDocuments) {
  int converted = 0;
  for (const fs::path& file : corpusFiles()) {
    SCOPED_TRACE(file.string());
    const Reference ref = readReference(file);
    if (!ref.readable || ref.pages.empty()) continue;
    const std::string base = "c" + std::to_string(converted++);
    const Harness::Run run = convert(file, base);
    expectWellFormed(run, base);
    ASSERT_EQ(run.failure(), -1);
    ASSERT_EQ(run.pages(), static_cast<int>(ref.pages.size()));
    for (int n = 1; n <= run.pages(); ++n) {
      SCOPED_TRACE(n);
      for (bool pdf : {false, true}) {
        const XmlTree tree(page(n, base, pdf));
        ASSERT_NE(tree.root, nullptr) << "Mini-XML cannot parse " << page(n, base, pdf);
        const auto svg = tree.all("svg:svg");
        ASSERT_EQ(svg.size(), 1u);
        EXPECT_GT(std::stod(attr(svg[0], "width")), 0);
        EXPECT_GT(std::stod(attr(svg[0], "height")), 0);
        const WordCount words = pageWords(tree);
        for (const auto& [word, count] : ref.pages[n - 1]) {
          const auto found = words.find(word);
          EXPECT_GE(found == words.end() ? 0 : found->second, count) << "word \"" << word << "\"";
        }
        EXPECT_EQ(renderError(page(n, base, pdf)), "");
      }
    }
  }
  EXPECT_GE(converted, 15);
}

// What a reader can count on a page: letters (characters that are not white
// space), pictures, drawn objects and those that lie wholly off the page.
struct Figures {
  int letters = 0, pictures = 0, objects = 0, offPage = 0;
};

std::vector<double> numbersIn(const std::string& text) {
  std::vector<double> numbers;
  const char* p = text.c_str();
  while (*p) {
    if (std::isdigit(static_cast<unsigned char>(*p)) || ((*p == '-' || *p == '.') && p[1] &&
                                                         (std::isdigit(static_cast<unsigned char>(p[1])) || p[1] == '.'))) {
      char* end = nullptr;
      numbers.push_back(std::strtod(p, &end));
      p = end > p ? end : p + 1;
    } else {
      ++p;
    }
  }
  return numbers;
}

Figures pageFigures(const fs::path& path) {
  Figures f;
  const XmlTree tree(path);
  if (!tree.root) return f;
  mxml_node_t* svg = tree.all("svg:svg").at(0);
  const double width = std::stod(attr(svg, "width")), height = std::stod(attr(svg, "height"));
  for (mxml_node_t* span : tree.all("svg:tspan")) {
    const std::string text = spanText(span);
    for (size_t i = 0; i < text.size(); ++i) {
      const unsigned char c = static_cast<unsigned char>(text[i]);
      if ((c & 0xC0) == 0x80 || std::isspace(c)) continue;  // continuation bytes, ASCII white space
      if (text.compare(i, 3, "\xE2\x80\xA9") == 0 || text.compare(i, 3, "\xE2\x80\xA8") == 0 ||
          text.compare(i, 2, "\xC2\xA0") == 0)
        continue;
      ++f.letters;
    }
  }
  f.pictures = static_cast<int>(tree.all("svg:image").size());
  const auto count = [&](double x0, double y0, double x1, double y1) {
    ++f.objects;
    if (x1 < 0 || y1 < 0 || x0 > width || y0 > height) ++f.offPage;
  };
  const auto countPoints = [&](const std::vector<double>& v) {
    if (v.size() < 2) return;
    double x0 = v[0], y0 = v[1], x1 = v[0], y1 = v[1];
    for (size_t i = 0; i + 1 < v.size(); i += 2) {
      x0 = std::min(x0, v[i]), x1 = std::max(x1, v[i]);
      y0 = std::min(y0, v[i + 1]), y1 = std::max(y1, v[i + 1]);
    }
    count(x0, y0, x1, y1);
  };
  for (mxml_node_t* o : tree.all("svg:textObject")) {
    const double x = std::stod(attr(o, "x")), y = std::stod(attr(o, "y"));
    count(x, y, x + std::stod(attr(o, "width")), y + std::stod(attr(o, "height")));
  }
  for (const char* name : {"svg:polygon", "svg:polyline"})
    for (mxml_node_t* o : tree.all(name)) countPoints(numbersIn(attr(o, "points")));
  for (mxml_node_t* o : tree.all("svg:path")) countPoints(numbersIn(attr(o, "d")));
  const auto number = [](mxml_node_t* o, const char* name) {
    const std::string value = attr(o, name);
    return value.empty() ? 0.0 : std::stod(value);
  };
  for (mxml_node_t* o : tree.all("svg:rect"))
    count(number(o, "x"), number(o, "y"), number(o, "x") + number(o, "width"), number(o, "y") + number(o, "height"));
  for (mxml_node_t* o : tree.all("svg:ellipse"))
    count(number(o, "cx") - number(o, "rx"), number(o, "cy") - number(o, "ry"), number(o, "cx") + number(o, "rx"),
          number(o, "cy") + number(o, "ry"));
  for (mxml_node_t* o : tree.all("svg:line"))
    countPoints({number(o, "x1"), number(o, "y1"), number(o, "x2"), number(o, "y2")});
  return f;
}

// Each version folder of the corpus, file by file, as the vendored fork
// reads it. Where the fork reads more than libmspub 0.1.4 did, the old figure
// is given beside the new one. A Publisher 98 file no longer gains a blank
// first page (its empty master page), 2.0 objects are on their pages, 97 and
// 98 pictures and clip art are kept, and Publisher 1.0 opens. The files of
// Publisher 2000 and later read as before, letter for letter, but for the
// numbers of the numbered list in REG-TXT1, which are now shown.
TEST_F(KestrelCorpus, EveryVersionReadsItsPagesLettersPicturesAndObjects) {
  struct Case {
    const char* file;
    int pages;
    int letters;   // at least (exactly for Publisher 2000 and later)
    int pictures;  // at least
    int objects;   // at least
  };
  const Case cases[] = {
      // EMPTY1.PUB is an empty Publisher 1.0 document: one empty page, as
      // Publisher shows it (0.1.4 refused the file).
      {"1.0/EMPTY1.PUB", 1, 0, 0, 0},
      {"2.0/essai3.pub", 3, 280, 3, 120},    // 0.1.4: 4 pages, 0 letters, 10 of 21 objects off the page
      {"2.0/origami.pub", 2, 0, 3, 3},       // 0.1.4: 3 pages, no picture
      {"2.0/wizard3.pub", 3, 171, 12, 175},  // 0.1.4: 4 pages, 12 letters, 29 of 39 objects off the page
      {"3.0/tablev3.PUB", 2, 0, 0, 416},     // 0.1.4: 1 page, nothing on it; its table is empty
      {"3.0/testv3.PUB", 1, 214, 0, 2},      // 0.1.4: a blank first page, 194 letters
      {"8.0/essai97.pub", 4, 394, 5, 130},   // 0.1.4: 5 pages, 384 letters, no picture
      {"8.0/test97.pub", 3, 280, 2, 160},    // 0.1.4: 5 pages, 192 letters; a date field (its length varies)
      {"8.5/essai98.pub", 2, 178, 17, 62},   // 0.1.4: a blank first page, 162 letters, 3 pictures
      {"8.5/pub98.t2.pub", 4, 20003, 74, 209},  // 0.1.4: a blank first page, 19,872 letters, no picture
      {"8.5/pub98t1.pub", 2, 6254, 3, 33},   // 0.1.4: a blank first page, 6,242 letters, no picture
      {"9.0/text-format.pub", 1, 397, 0, 1},
      {"9.0/text-style.pub", 2, 60, 0, 1},
      {"10.0/tables.pub", 1, 41, 0, 2},
      {"11.0/table-merged.pub", 1, 24, 0, 1},
      {"12.0/REG-TXT1-pub97-to-pub2007-with-pub2007.pub", 1, 1640, 0, 2},  // 1,622 + "1." to "9."
      {"12.0/fonts.pub", 1, 25, 0, 1},
      {"14.0/REG-TST2-pub2010.pub", 4, 120, 18, 76},
  };
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string base = "v" + std::to_string(index++);
    const Harness::Run run = convert(kCorpus / c.file, base);
    ASSERT_EQ(run.failure(), -1);
    EXPECT_EQ(run.pages(), c.pages);
    Figures total;
    for (int n = 1; n <= run.pages(); ++n) {
      const Figures f = pageFigures(page(n, base));
      total.letters += f.letters;
      total.pictures += f.pictures;
      total.objects += f.objects;
      total.offPage += f.offPage;
    }
    const bool since2000 = std::stod(fs::path(c.file).parent_path().string()) >= 9.0;
    if (since2000)
      EXPECT_EQ(total.letters, c.letters);
    else
      EXPECT_GE(total.letters, c.letters);
    EXPECT_GE(total.pictures, c.pictures);
    EXPECT_GE(total.objects, c.objects);
    EXPECT_EQ(total.offPage, 0);
  }
}

TEST_F(KestrelCorpus, FailedOpensEndCleanlyWithTheirReason) {
  const fs::path empty = out / "empty.pub";
  std::ofstream(empty).close();
  const fs::path text = out / "letter.pub";
  std::ofstream(text) << "Dear reader,\nthis is a plain text file.\n";
  const fs::path folder = out / "folder.pub";
  fs::create_directories(folder);
  const fs::path locked = out / "locked.pub";
  fs::copy_file(kCorpus / "8.0/test97.pub", locked);
  fs::permissions(locked, fs::perms::none);
  const bool rootCanRead = ::access(locked.c_str(), R_OK) == 0;

  struct Case {
    fs::path file;
    int reason;
  };
  std::vector<Case> cases = {
      {kCorpus / "10.0/metadata.pub", QM_FAIL_NO_PAGES},
      // Two bytes of the Publisher 1.0 signature, then text; and the whole
      // signature with a zone table that points past the end.
      {kFixtures / "e7ac-but-text.pub", QM_FAIL_NOT_PUBLISHER},
      {kFixtures / "v1-zones-outside-file.pub", QM_FAIL_DAMAGED},
      {empty, QM_FAIL_NOT_PUBLISHER},
      {text, QM_FAIL_NOT_PUBLISHER},
      {folder, QM_FAIL_UNREADABLE},
      {out / "absent.pub", QM_FAIL_UNREADABLE},
  };
  if (!rootCanRead) cases.push_back({locked, QM_FAIL_UNREADABLE});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.string());
    const Harness::Run run = convert(c.file);
    expectWellFormed(run);
    EXPECT_EQ(run.failure(), c.reason);
  }
}

TEST_F(KestrelCorpus, DamagedCopiesEndCleanly) {
  const fs::path sources[] = {kCorpus / "8.5/pub98t1.pub", kCorpus / "14.0/REG-TST2-pub2010.pub",
                              kCorpus / "2.0/origami.pub"};
  const std::set<int> reasons = {-1, QM_FAIL_DAMAGED, QM_FAIL_UNSUPPORTED_VERSION, QM_FAIL_NOT_PUBLISHER,
                                 QM_FAIL_NO_PAGES, QM_FAIL_TIME_LIMIT};
  int index = 0;
  for (const fs::path& source : sources) {
    std::ifstream in(source, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> variants = {bytes.substr(0, 600), bytes.substr(0, 4096),
                                         bytes.substr(0, bytes.size() / 2), bytes.substr(0, bytes.size() - 1)};
    for (int stride : {97, 1009, 7919}) {  // flip one bit every `stride` bytes past the header
      std::string flipped = bytes;
      for (size_t i = 512; i < flipped.size(); i += stride) flipped[i] = static_cast<char>(flipped[i] ^ 0x10);
      variants.push_back(flipped);
    }
    for (const std::string& variant : variants) {
      const std::string base = "d" + std::to_string(index++);
      const fs::path file = out / (base + ".pub");
      std::ofstream(file, std::ios::binary) << variant;
      SCOPED_TRACE(source.string() + " as " + file.string());
      const Harness::Run run = convert(file, base);
      expectWellFormed(run, base);
      EXPECT_TRUE(reasons.count(run.failure())) << run.failure();
      if (run.failure() == -1) {
        EXPECT_TRUE(fs::exists(page(run.pages(), base)));
      }
    }
  }
}

// The frames of a text box, by page: (text id, first paragraph).
struct Frame {
  std::string textId, first;
};

std::vector<Frame> frames(const fs::path& path) {
  const XmlTree tree(path);
  std::vector<Frame> out;
  for (mxml_node_t* text : tree.all("svg:text")) {
    mxml_node_t* object = mxmlFindElement(text, text, "svg:textObject", nullptr, nullptr, MXML_DESCEND);
    const auto ps = paragraphs(tree, text);
    out.push_back({object ? attr(object, "textid") : "", ps.empty() ? "" : ps.front()});
  }
  return out;
}

TEST_F(KestrelCorpus, StoryFramesShareATextIdAndRepeatedBoxesDoNot) {
  // Publisher 98 files no longer gain a blank first page (their empty master
  // page): the story's page, once page 3 of 3, is page 2 of 2.
  const Harness::Run run = convert(kCorpus / "8.5/pub98t1.pub");
  ASSERT_EQ(run.pages(), 2);
  // Page 2 holds two frames of the "Secondary Heading" story.
  std::set<std::string> storyIds;
  for (const Frame& f : frames(page(2)))
    if (f.first.rfind("Secondary Heading", 0) == 0) storyIds.insert(f.textId);
  ASSERT_EQ(storyIds.size(), 1u);
  const std::string id = *storyIds.begin();
  EXPECT_FALSE(id.empty());
  // It is reported on page 2, and nothing else is.
  int pageNumber = 0;
  std::vector<std::pair<int, int>> links;
  for (const EngineEvent& e : run.events) {
    if (e.code == OS_PAGE) pageNumber = e.value1 >> 16;
    if (e.code == OS_TEXT_LINK) links.push_back({pageNumber, e.value1});
  }
  EXPECT_EQ(links, (std::vector<std::pair<int, int>>{{2, std::stoi(id)}}));

  // "Business Name" on pages 1 and 2, and "osnola" twice on one page of
  // essai98, are separate boxes with the same short text.
  for (int n : {1, 2}) {
    for (const Frame& f : frames(page(n))) {
      if (f.first == "Business Name") {
        EXPECT_EQ(f.textId, "") << "page " << n;
      }
    }
  }
  const Harness::Run other = convert(kCorpus / "8.5/essai98.pub", "e");
  int osnola = 0;
  for (const Frame& f : frames(page(1, "e")))
    if (f.first == "osnola") {
      ++osnola;
      EXPECT_EQ(f.textId, "");
    }
  EXPECT_EQ(osnola, 2);
}

TEST_F(KestrelCorpus, MergedTableCellsKeepTheirTextInTheTopLeftCell) {
  const Harness::Run run = convert(kCorpus / "11.0/table-merged.pub");
  ASSERT_EQ(run.pages(), 1);
  const XmlTree tree(page(1));
  mxml_node_t* table = nullptr;
  for (mxml_node_t* object : tree.all("svg:textObject"))
    if (!attr(object, "rownum").empty()) table = object;
  ASSERT_NE(table, nullptr);
  const int rows = std::stoi(attr(table, "rownum")), columns = std::stoi(attr(table, "colnum"));
  EXPECT_EQ(columns, 6);
  const auto cells = paragraphs(tree, mxmlGetParent(table));
  ASSERT_EQ(static_cast<int>(cells.size()), rows * columns);
  // Row 0: "a b c" spans three columns, "d", then "e f k l q r" spans two
  // columns and three rows; row 1 starts with "g m" over two rows.
  EXPECT_EQ(cells[0], "a b c");
  EXPECT_EQ(cells[1], "");
  EXPECT_EQ(cells[2], "");
  EXPECT_EQ(cells[3], "d");
  EXPECT_EQ(cells[4], "e f k l q r");
  EXPECT_EQ(cells[5], "");
  EXPECT_EQ(cells[columns + 0], "g m");
  EXPECT_EQ(cells[columns + 1], "h");
  EXPECT_EQ(cells[columns + 4], "");
  EXPECT_EQ(cells[2 * columns + 0], "");
}

TEST_F(KestrelCorpus, PicturesAreEmbeddedWithTheirType) {
  struct Case {
    const char* file;
    const char* prefix;
  };
  for (const Case c : {Case{"8.5/essai98.pub", "data:image/wmf;base64,"},
                       Case{"14.0/REG-TST2-pub2010.pub", "data:image/png;base64,"}}) {
    SCOPED_TRACE(c.file);
    const Harness::Run run = convert(kCorpus / c.file, "p");
    int framed = 0;
    for (int n = 1; n <= run.pages(); ++n) {
      const XmlTree tree(page(n, "p"));
      std::set<std::string> patterns;
      for (mxml_node_t* pattern : tree.all("svg:pattern")) {
        mxml_node_t* image = mxmlFindElement(pattern, pattern, "svg:image", nullptr, nullptr, MXML_DESCEND);
        if (image && attr(image, "xlink:href").rfind(c.prefix, 0) == 0) patterns.insert(attr(pattern, "id"));
      }
      for (mxml_node_t* polygon : tree.all("svg:polygon")) {
        const std::string style = attr(polygon, "style");
        if (style.rfind("fill: url(#", 0) != 0) continue;
        const std::string id = style.substr(11, style.find(')') - 11);
        if (!patterns.count(id)) continue;
        ++framed;
        // Four corners.
        int items = 0;
        for (char ch : attr(polygon, "points")) items += ch == ',' ? 1 : 0;
        EXPECT_EQ(items, 4);
      }
    }
    EXPECT_GT(framed, 0);
  }
}

TEST_F(KestrelCorpus, PageUnitsFollowTheResolutionAndFontSizesArePoints) {
  engine.setResolution(120, 144);
  const Harness::Run run = convert(kCorpus / "8.5/essai98.pub");
  engine.setResolution(96, 96);
  // Two pages: the blank master page is no longer a page of its own, and
  // the page with the "osnola" boxes comes first as the fork reads it.
  ASSERT_EQ(run.pages(), 2);
  const XmlTree tree(page(1));
  mxml_node_t* svg = tree.all("svg:svg").at(0);
  EXPECT_DOUBLE_EQ(std::stod(attr(svg, "width")), 8.5 * 120);
  EXPECT_DOUBLE_EQ(std::stod(attr(svg, "height")), 11 * 144);
  // The "osnola" box: 2 x 0.25 inches, 10-point text.
  bool found = false;
  for (mxml_node_t* text : tree.all("svg:text")) {
    if (paragraphs(tree, text).front() != "osnola") continue;
    found = true;
    mxml_node_t* object = tree.all("svg:textObject", text).at(0);
    EXPECT_NEAR(std::stod(attr(object, "width")), 2 * 120, 0.01);
    EXPECT_NEAR(std::stod(attr(object, "height")), 0.25 * 144, 0.01);
    EXPECT_NEAR(std::stod(attr(tree.all("svg:tspan", text).at(0), "font-size")), 10, 0.01);
  }
  EXPECT_TRUE(found);
}

}  // namespace
