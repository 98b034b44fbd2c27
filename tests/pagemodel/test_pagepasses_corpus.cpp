// The page passes on every corpus file the engine converts: every page is
// built and stripped, each story's text is shown once across its frames,
// text stays inside its box unless twelve reductions were not enough, and
// the stripped pages hold no text and no converted picture.
#include "tests/support/OutsideLibraries.h"
#include "tests/support/Corpus.h"
#include "PassFixtures.h"

#include "engines/LibraryLoader.h"
#include "pagemodel/NumberRules.h"
#include "pagemodel/PagePictures.h"
#include "shell/HeadlessDriver.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace pagemodel;
using namespace pagemodel::testing;

// Corpus paths read as paths in test listings.
void PrintTo(const QString& text, std::ostream* out) { *out << text.toStdString(); }

namespace {

// Converts each corpus file with the headless driver, records the text objects of its pages, then
// links, builds and strips those pages and compares the results with the record. The order matters
// because the passes rewrite the page files in place: readBefore has to see them first,
// linkPagesText runs before the first buildPage, and stripping comes last. Blocks are matched to
// the record by page and atIndex, and stories by text id.
const QString kCorpus = QStringLiteral(QUILLMARK_CORPUS);

using testsupport::corpusFiles;

// What a text object of a page document held before the passes.
struct Original {
  Box box;
  bool table = false;
  int largestSize = 0;  // rounded points
};

// The page in an object's key is its position in the list of existing page files, counted from 1,
// and the test's build loop counts the same way.
struct Before {
  std::map<int, QString> stories;                    // text id -> whole story
  std::map<std::pair<int, int>, Original> objects;  // (page, atIndex) -> object
};

Before readBefore(const QStringList& pages) {
  Before before;
  for (int p = 0; p < pages.size(); ++p) {
    PageDocument reader;
    // A page that does not load adds nothing here, so a text block built from it later would fail
    // the lookup by page and index.
    if (!reader.loadPage(pages[p])) continue;
    // buildPage unescapes span texts too, so the recorded stories must be unescaped to compare
    // equal.
    reader.unescapeSpanTexts();
    for (Node* text : elements(reader.tree(), svg::kText)) {
      Node* textObject = firstElement(text, svg::kTextObject);
      // paragraphs() takes no object, so the sizes below are read straight after this call, while
      // the reader still holds this object's text.
      const QString plain = reader.readTextObject(text);
      Original original;
      original.box = PageDocument::readBox(textObject);
      original.table = reader.readTableSize(textObject);
      for (const auto& paragraph : reader.paragraphs())
        for (const TextSpan& span : paragraph->spans)
          original.largestSize = std::max(original.largestSize, roundFontSize(span.fontSize));
      if (const char* index = attribute(text, svg::kAtIndex))
        before.objects[{p + 1, readInteger(index)}] = original;
      // emplace keeps the story from the first frame met and ignores the later frames with the
      // same id.
      if (const char* id = attribute(textObject, svg::kTextId))
        before.stories.emplace(readInteger(id), plain);  // every frame holds the whole story
    }
  }
  return before;
}

// Selects one character at a time, so that each format read belongs to a single character and
// mixed sizes cannot hide the largest. This moves the block's selection, which is collapsed at the
// end; empty text gives 0.
int largestSize(const PageObject& block) {
  int largest = 0;
  for (int i = 0; i < block.text->textLength(); ++i) {
    block.text->selectRange(i, 1);
    largest = std::max(largest, richtext::pointsOf(block.text->charFormat(true)));
  }
  block.text->collapseSelection();
  return largest;
}

class PagePassesCorpus : public ::testing::TestWithParam<QString> {
 protected:
  void SetUp() override {
    if (!QFileInfo(kCorpus).isDir()) GTEST_SKIP() << "corpus not found at " << kCorpus.toStdString();
    ASSERT_TRUE(appData.isValid());
    // Set before the engine library is reloaded, so that a read of the variable during loading
    // already sees the temporary folder.
    qputenv("APPDATA", appData.path().toUtf8());
    ASSERT_TRUE(testsupport::reloadOutsideLibraries({engines::Library::Kestrel}));
  }
  QTemporaryDir appData;
};

TEST_P(PagePassesCorpus, PassesShowEachStoryOnceAndStripWhatBecameEditable) {
  shell::HeadlessDriver driver;
  const auto outcome = driver.openAndWait(GetParam());
  if (!outcome.ok()) GTEST_SKIP() << "the engine does not convert this file: " << outcome.text().toStdString();
  document::DocumentController& controller = driver.controller();

  QStringList pages;
  // Page numbers without a document are passed over, so a position in this list can be lower than
  // the controller's page number.
  for (int n = 1; n <= driver.controller().pageCount(); ++n)
    if (QFileInfo::exists(controller.pageDocumentPath(n))) pages << controller.pageDocumentPath(n);
  ASSERT_FALSE(pages.isEmpty());
  const Before before = readBefore(pages);

  PageDocument helper;
  helper.linkPagesText(controller.linkTextIds(), controller.linkFlags(), controller.linkPageNumbers(), pages);

  std::map<int, std::vector<std::string>> shown;  // text id -> texts of its blocks
  for (int p = 1; p <= pages.size(); ++p) {
    SCOPED_TRACE(::testing::Message() << "page " << p);
    PageObjects views;
    ChainList chains;
    const PageSize size = helper.buildPage(pages[p - 1], controller.workFolder(), p, views, chains);
    EXPECT_GT(size.width, 0);
    EXPECT_GT(size.height, 0);
    // The views are examined after the tree is gone, so they must not depend on its nodes.
    helper.releasePage();

    for (const auto& view : views) {
      if (view.kind != PageObject::Kind::TextBlock) continue;
      const auto& block = view;
      // Id 0 marks a block outside the story check; it still has to pass the box check below.
      if (block.textId != 0) shown[static_cast<int>(block.textId)].push_back(blockText(block));

      const auto original = before.objects.find({p, static_cast<int>(block.objectIndex)});
      ASSERT_NE(original, before.objects.end());
      // A table is measured against the frame the build gave it, other text against the box
      // recorded beforehand.
      const Box box = original->second.table
                          ? Box{block.frame.left, block.frame.top, block.frame.right, block.frame.bottom}
                          : original->second.box;
      // Overflow is accepted only once the reductions are used up: with twelve of them, text that
      // began at 30 points may run over at 18 points or less.
      if (!PageDocument::textFits(*block.text, box))
        EXPECT_LE(largestSize(block), original->second.largestSize - PageDocument::kMaxReductions)
            << "lines below the box although fewer than 12 reductions were made: " << blockText(block);
    }
  }

  for (const auto& [id, texts] : shown) {
    SCOPED_TRACE(::testing::Message() << "story " << id);
    const std::string story = before.stories.at(id).toStdString();
    // Finding each text in the story does not reveal repeats, so the lengths are summed as well.
    // For a story "abcdef", frames "abc" and "def" total 6 and pass; a second "abc" makes 9 and
    // fails.
    size_t total = 0;
    for (const std::string& text : texts) {
      total += text.size();
      EXPECT_NE(story.find(text), std::string::npos) << text;
    }
    EXPECT_LE(total, story.size()) << "a frame repeats text that another frame shows";
  }

  for (int n = 1; n <= driver.controller().pageCount(); ++n) {
    for (const QString& path : {controller.pageDocumentPath(n), controller.pagePdfDocumentPath(n)}) {
      if (!QFileInfo::exists(path)) continue;
      SCOPED_TRACE(path.toStdString());
      helper.stripPage(path);
      PageDocument check;
      ASSERT_TRUE(check.loadPage(path));
      EXPECT_TRUE(elements(check.tree(), svg::kText).empty());
      const auto pictures = collectImages(check.tree());
      // A record without an image is allowed: collectImages also reports frames for which it found
      // no picture, and stripping leaves those frames in place.
      EXPECT_TRUE(std::none_of(pictures.begin(), pictures.end(), [](const PictureRecord& i) { return i.image; }));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Corpus, PagePassesCorpus, ::testing::ValuesIn(corpusFiles()),
                         [](const ::testing::TestParamInfo<QString>& info) {
                           // Test names must be unique and may hold only letters, digits and
                           // underscores. The folder name tells apart files of the same name, and
                           // other characters are replaced: "set/my-file.v2.pub" gives
                           // "set_my_file_v2".
                           QString name = QFileInfo(info.param).dir().dirName() + "_" +
                                          QFileInfo(info.param).completeBaseName();
                           for (QChar& c : name)
                             if (!c.isLetterOrNumber()) c = QChar('_');
                           return name.toStdString();
                         });
// With no corpus files there are no parameters, which GoogleTest would otherwise report as a
// failure.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(PagePassesCorpus);

}  // namespace
