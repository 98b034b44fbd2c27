// Whole opens of the real Publisher files through the controller, the real
// engine and the picture libraries, checked against what libmspub itself
// reads: page counts, page pictures and thumbnails, the text of the views,
// and closing.
#include "tests/support/OutsideLibraries.h"
#include "tests/support/Corpus.h"
#include "../kestrel/ReferenceText.h"

#include "document/DocumentController.h"
#include "engines/LibraryLoader.h"
#include "shell/HeadlessDriver.h"
#include "views/TextBlockView.h"

#include <libmspub/libmspub.h>
#include <librevenge-stream/librevenge-stream.h>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

#include <set>

namespace {

const QString kCorpus = QStringLiteral(QUILLMARK_CORPUS);

// The defaults describe a file that libmspub does not support: not readable, no pages, no words.
struct Reference {
  bool readable = false;
  int pages = 0;
  std::set<std::string> words;
};

Reference readReference(const QString& file) {
  Reference ref;
  const QByteArray name = file.toLocal8Bit();
  librevenge::RVNGFileStream stream(name.constData());
  kestrel_test::ReferenceText text;
  // The format is checked first, and an unsupported file returns the defaults without being
  // parsed.
  if (!libmspub::MSPUBDocument::isSupported(&stream)) return ref;
  ref.readable = libmspub::MSPUBDocument::parse(&stream, &text);
  ref.pages = static_cast<int>(text.pages.size());
  // The words of all pages go into one set and their counts are dropped: the comparison asks
  // whether a word appears, not where or how often.
  for (const auto& page : text.pages)
    for (const auto& [word, count] : page) ref.words.insert(word);
  return ref;
}

using testsupport::corpusFiles;

// The text of every text block of the document in page and stacking order,
// white space taken out: a story cut between connected frames may break a
// long word, whose halves then follow each other here.
std::string viewText(const document::DocumentController& controller) {
  QString all;
  for (int i = 0; i < controller.pageList().count(); ++i)
    for (const auto& item : controller.pageList().page(i)->items)
      if (item->isTextBlock()) all += item->text()->text();
  QString packed;
  for (const QChar c : all)
    if (!c.isSpace() && c != QChar(0x2028) && c != QChar(0x2029)) packed += c;
  return packed.toStdString();
}

class PagesCorpus : public ::testing::Test {
 protected:
  // Without the corpus folder the tests are skipped, not failed. APPDATA is pointed at a temporary
  // folder before the libraries are loaded, so code that reads it from then on does not reach the
  // user's own data.
  void SetUp() override {
    if (!QFileInfo(kCorpus).isDir())
      GTEST_SKIP() << "the Publisher corpus is not at " << kCorpus.toStdString();
    ASSERT_TRUE(appData.isValid());
    qputenv("APPDATA", appData.path().toUtf8());
    ASSERT_TRUE(testsupport::reloadOutsideLibraries(
        {engines::Library::Kestrel, engines::Library::Wren, engines::Library::Finch}));
  }
  // The driver is a local of the test body, so it and its controller are already destroyed when
  // the libraries are unloaded.
  void TearDown() override { engines::LibraryLoader::instance().unloadAll(); }
  QTemporaryDir appData;
};

TEST_F(PagesCorpus, EveryFileOpensWithItsPagesPicturesAndTextAndClosesClean) {
  shell::HeadlessDriver driver(false, shell::HeadlessDriver::OpenStage::Pages);
  document::DocumentController& controller = driver.controller();
  int opened = 0;
  for (const QString& file : corpusFiles()) {
    SCOPED_TRACE(file.toStdString());
    const Reference ref = readReference(file);
    const auto outcome = driver.openAndWait(file);
    const QString folder = controller.workFolder();
    if (!ref.readable || ref.pages == 0) {
      EXPECT_FALSE(outcome.ok());
      EXPECT_TRUE(outcome.text().contains(QFileInfo(file).fileName())) << outcome.text().toStdString();
      EXPECT_EQ(controller.pageList().count(), 0);
    } else {
      ++opened;
      ASSERT_TRUE(outcome.ok()) << outcome.text().toStdString();
      EXPECT_EQ(controller.pageCount(), ref.pages);
      ASSERT_EQ(controller.pageList().count(), ref.pages);
      ASSERT_EQ(controller.pageSizes().size(), static_cast<size_t>(ref.pages));
      for (int i = 0; i < ref.pages; ++i) {
        SCOPED_TRACE("page " + std::to_string(i + 1));
        const document::PageRecord* record = controller.pageList().page(i);
        EXPECT_GT(record->pageWidth, 0);
        EXPECT_GT(record->pageHeight, 0);
        EXPECT_EQ(record->pageWidth, controller.pageSizes()[static_cast<size_t>(i)].width);
        EXPECT_EQ(record->pageHeight, controller.pageSizes()[static_cast<size_t>(i)].height);
        EXPECT_EQ(record->pagePicture().size(), QSize(record->pageWidth + 20, record->pageHeight + 20));
        EXPECT_EQ(record->thumbnail().size(), QSize(72, 96));
        // A page of pictures alone shows them in its thumbnail: its page
        // document no longer holds them once they are items.
        const bool picturesOnly =
            !record->items.empty() &&
            std::all_of(record->items.begin(), record->items.end(), [](const auto& item) { return item->isPicture(); });
        if (picturesOnly) {
          const QImage thumbnail = record->thumbnail().convertToFormat(QImage::Format_RGB32);
          int marked = 0;
          for (int y = 0; y < thumbnail.height(); ++y)
            for (int x = 0; x < thumbnail.width(); ++x) marked += thumbnail.pixel(x, y) != qRgb(255, 255, 255);
          EXPECT_GT(marked, 0) << "the thumbnail of a page of pictures is blank";
        }
        EXPECT_TRUE(QFileInfo::exists(record->pdfFile()));
        EXPECT_TRUE(QFileInfo::exists(record->pageImageFile()));
      }
      const std::string text = viewText(controller);
      for (const std::string& word : ref.words) {
        if (word == "#") continue;  // a page-number field: it shows its page's number
        // The view text has no white space; nor may the word (a no-break
        // space stays inside a word of the reference).
        QString packed;
        for (const QChar c : QString::fromStdString(word))
          if (!c.isSpace()) packed += c;
        if (packed.isEmpty()) continue;
        EXPECT_NE(text.find(packed.toStdString()), std::string::npos) << "word \"" << word << "\" is in no view";
      }
      EXPECT_TRUE(QDir(folder).entryList({QStringLiteral("*.svg")}, QDir::Files).isEmpty());
    }
    controller.closeDocument();
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_EQ(controller.pageCount(), 0);
    EXPECT_EQ(controller.pageList().count(), 0);
  }
  EXPECT_GE(opened, 15);
}

TEST_F(PagesCorpus, TheSameFileOpensTwiceInARow) {
  const QString file = kCorpus + QStringLiteral("/8.5/pub98t1.pub");
  // Both rounds use the same driver, so the second open follows a close in the same controller and
  // not a fresh start.
  shell::HeadlessDriver driver(false, shell::HeadlessDriver::OpenStage::Pages);
  std::string first;
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE("open " + std::to_string(round + 1));
    const auto outcome = driver.openAndWait(file);
    ASSERT_TRUE(outcome.ok()) << outcome.text().toStdString();
    EXPECT_EQ(driver.controller().pageList().count(), 2);  // no blank master page
    const std::string text = viewText(driver.controller());
    // Without this check, two opens that both gave no text would count as equal.
    EXPECT_FALSE(text.empty());
    if (round == 0) first = text;
    else EXPECT_EQ(text, first);
    driver.controller().closeDocument();
  }
}

}  // namespace
