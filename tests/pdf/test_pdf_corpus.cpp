// Every corpus file the engine reads, exported to PDF through the controller
// and the real libraries: the page count and sizes, each text block's text
// once and in order, and the pages rendered against the picture export of
// the same pages and against what the page panel shows; every word of the
// text blocks in the text a reader takes from the PDF; and the command
// line's .pdf target.
#include "tests/support/OutsideLibraries.h"
#include "tests/support/Corpus.h"
#include "tests/support/ShownPage.h"
#include "PdfProbe.h"

#include "document/ConversionPipeline.h"
#include "document/PrintPipeline.h"
#include "document/DocumentController.h"
#include "engines/LibraryLoader.h"
#include "platform/ScreenDpi.h"
#include "shell/HeadlessDriver.h"
#include "views/TextBlockView.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QSet>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kCorpus = QStringLiteral(QUILLMARK_CORPUS);

using testsupport::corpusFiles;

class PdfCorpus : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!QFileInfo(kCorpus).isDir())
      GTEST_SKIP() << "the Publisher corpus is not at " << kCorpus.toStdString();
    ASSERT_TRUE(dir.isValid());
    qputenv("APPDATA", (dir.path() + "/appdata").toUtf8());
    platform::setScreenDpi(96, 96);
    ASSERT_TRUE(testsupport::reloadOutsideLibraries(
        {engines::Library::Kestrel, engines::Library::Wren, engines::Library::Finch,
         engines::Library::Osprey}));
  }
  void TearDown() override { engines::LibraryLoader::instance().unloadAll(); }
  QTemporaryDir dir;
};

// Per text block of the page with text, in list order: the text the block
// shows (the lines that fit its height; nothing when the block reaches
// beyond the page) and its whole text.
std::vector<std::pair<QString, QString>> blockTexts(const document::PageRecord& page) {
  std::vector<std::pair<QString, QString>> texts;
  const QRect pageRect(0, 0, page.pageWidth, page.pageHeight);
  for (const auto& item : page.items)
    if (item->isTextBlock()) {
      if (item->textLength() == 0) continue;
      const QString text = item->text()->text();
      const document::Rect f = item->frame();
      const bool onPage = pageRect.contains(QRect(QPoint(f.left, f.top), QPoint(f.right - 1, f.bottom - 1)));
      const int fits = onPage ? item->text()->fittingLength({}) : 0;
      texts.emplace_back(text.left(fits), text);
    }
  return texts;
}

TEST_F(PdfCorpus, EveryReadableFileConvertsWithItsPagesTextsAndLooks) {
  shell::HeadlessDriver driver(false, shell::HeadlessDriver::OpenStage::Pages);
  document::DocumentController& controller = driver.controller();
  test_support::ShownPage shown(controller);
  int converted = 0;
  for (const QString& file : corpusFiles()) {
    SCOPED_TRACE(file.toStdString());
    const auto outcome = driver.openAndWait(file);
    if (!outcome.ok()) {  // what the engine cannot read is the open's business
      controller.closeDocument();
      continue;
    }
    const QString out = dir.path() + "/" + QFileInfo(file).completeBaseName() + ".pdf";
    ASSERT_TRUE(controller.exportPdf(out));
    ASSERT_TRUE(driver.waitForExport().ok());
    ++converted;

    const int count = controller.pageList().count();
    // The picture export of the same pages, for the looks.
    const QString pictures = dir.path() + "/" + QFileInfo(file).completeBaseName() + ".png";
    ASSERT_TRUE(controller.exportPageImages(pictures, 0, 0));
    driver.waitForExport();
    const std::vector<QSize> sizes = pdf_test::pageSizes(out);
    ASSERT_EQ(int(sizes.size()), count);
    for (int i = 0; i < count; ++i) {
      SCOPED_TRACE("page " + std::to_string(i + 1));
      const document::PageRecord& page = *controller.pageList().page(i);
      EXPECT_EQ(sizes[size_t(i)], document::pageSizeInPoints(page.pageWidth, page.pageHeight, 96, 96));

      // The background's own text, then each block's text in list order as
      // one run: at least what the block shows, at most all of it; nothing
      // twice and nothing else.
      const QString written = pdf_test::packed(pdf_test::pageText(out, i + 1));
      const QString background = pdf_test::packed(pdf_test::pageText(page.pdfFile(), 1));
      EXPECT_TRUE(written.startsWith(background)) << written.toStdString();
      qsizetype at = background.size();
      for (const auto& [shownText, wholeText] : blockTexts(page)) {
        const QString shown = pdf_test::packed(shownText), text = pdf_test::packed(wholeText);
        qsizetype n = 0;
        while (n < text.size() && at + n < written.size() && written[at + n] == text[n]) ++n;
        EXPECT_GE(n, shown.size()) << "\"" << text.toStdString() << "\" at " << at
                                   << " of: " << written.toStdString();
        at += n;
      }
      EXPECT_EQ(at, written.size()) << "left over: " << written.mid(at).toStdString();

      const QImage rendered = pdf_test::render(out, i + 1, 96, dir.path() + "/page");
      // Against the picture export of the page and against the page panel.
      // Anti-aliasing and a glyph moved by a pixel stay below these; a
      // picture or a block missing or misplaced does not. The page panel
      // draws the frame of a large picture a little lighter than both
      // exports, hence its wider margin.
      const QImage exported =
          QImage(document::pageImageFile(pictures, count, i + 1)).convertToFormat(QImage::Format_RGB32);
      ASSERT_FALSE(exported.isNull());
      struct Reference {
        const char* what;
        QImage image;
        double mean, far;
      };
      // test97's first page: the clip art the reader now finds lies over a
      // table; the page panel still draws the picture's white box over the
      // table's lines, where both exports keep the picture transparent.
      const bool whiteBoxOverTable = QFileInfo(file).fileName() == QLatin1String("test97.pub") && i == 0;
      for (const Reference& ref : {Reference{"picture export", exported, 4.0, 0.01},
                                   Reference{"page panel", shown.screen(i), whiteBoxOverTable ? 7.0 : 6.0, 0.04}}) {
        const auto d = pdf_test::compare(rendered, ref.image);
        EXPECT_LT(d.mean, ref.mean) << ref.what;
        EXPECT_LT(d.farShare, ref.far) << ref.what;
        std::cout << "  " << QFileInfo(file).fileName().toStdString() << " page " << i + 1
                  << " against the " << ref.what << ": mean " << d.mean << ", far " << d.farShare
                  << "\n";
      }
    }
    controller.closeDocument();
  }
  EXPECT_GT(converted, 0);
}

// The words of `text`, split at any white space (line separators too).
QStringList wordsOf(const QString& text) {
  QStringList words(QString{});
  for (const QChar c : text) {
    if (!c.isSpace()) words.last() += c;
    else if (!words.last().isEmpty()) words.append(QString());
  }
  if (words.last().isEmpty()) words.removeLast();
  return words;
}

// Whether `word`, not itself among the words pdftotext read from the page,
// was cut into pieces that it reads as words of their own: by a line or
// frame break, or by a change of size within the word (the pieces then land
// in different places of the reading order); or whether it was joined
// across a line break after a hyphen, which pdftotext drops.
bool cutOnThePage(const QString& word, const QSet<QString>& pageWords) {
  for (qsizetype i = word.indexOf('-'); i >= 0; i = word.indexOf('-', i + 1))
    if (pageWords.contains(QString(word).remove(i, 1))) return true;
  std::vector<bool> made(size_t(word.size()) + 1, false);  // prefixes made of page words
  made[0] = true;
  for (qsizetype end = 1; end <= word.size(); ++end)
    for (qsizetype start = 0; start < end && !made[size_t(end)]; ++start)
      made[size_t(end)] = made[size_t(start)] && pageWords.contains(word.mid(start, end - start));
  return made.back();
}

// Whether `word` was read glued to a word of another block that the page
// draws right against it (boxes of the document that overlap, such as a
// caption over the end of a column): pdftotext then reads the two as one.
bool gluedOnThePage(const QString& word, const QSet<QString>& pageWords, const QSet<QString>& shownWords) {
  for (const QString& read : pageWords) {
    if (read.size() <= word.size()) continue;
    if (read.startsWith(word) && shownWords.contains(read.mid(word.size()))) return true;
    if (read.endsWith(word) && shownWords.contains(read.left(read.size() - word.size()))) return true;
  }
  return false;
}

// Each word that a text block shows is found whole among the words a reader
// takes from the PDF (pdftotext in its reading order, which also decides
// where one word ends), except where the page itself cuts it.
TEST_F(PdfCorpus, EveryWordOfTheTextBlocksIsFoundWholeInThePdfText) {
  shell::HeadlessDriver driver(false, shell::HeadlessDriver::OpenStage::Pages);
  document::DocumentController& controller = driver.controller();
  test_support::ShownPage shown(controller);
  int converted = 0;
  for (const QString& file : corpusFiles()) {
    SCOPED_TRACE(file.toStdString());
    if (!driver.openAndWait(file).ok()) {
      controller.closeDocument();
      continue;
    }
    const QString out = dir.path() + "/words.pdf";
    ASSERT_TRUE(controller.exportPdf(out));
    ASSERT_TRUE(driver.waitForExport().ok());
    ++converted;

    int words = 0, cut = 0;
    QStringList missing;
    for (int i = 0; i < controller.pageList().count(); ++i) {
      const QStringList read = wordsOf(pdf_test::readingText(out, i + 1));
      const QSet<QString> pageWords(read.begin(), read.end());
      const auto blocks = blockTexts(*controller.pageList().page(i));
      QSet<QString> shownWords;
      for (const auto& [shown, whole] : blocks)
        for (const QString& word : wordsOf(shown)) shownWords.insert(word);
      for (const auto& [shown, whole] : blocks)
        for (const QString& word : wordsOf(shown)) {
          ++words;
          if (pageWords.contains(word)) continue;
          if (cutOnThePage(word, pageWords) || gluedOnThePage(word, pageWords, shownWords)) ++cut;
          else missing.append(QString("page %1: \"%2\"").arg(i + 1).arg(word));
        }
    }
    EXPECT_TRUE(missing.isEmpty()) << missing.join(", ").toStdString();
    std::cout << "  " << QFileInfo(file).fileName().toStdString() << ": " << words << " words, "
              << cut << " cut or glued by the page, " << missing.size() << " not found\n";
    controller.closeDocument();
  }
  EXPECT_GT(converted, 0);
}

TEST_F(PdfCorpus, TheCommandLineWritesThePdfAndFailsOnAFolderThatIsNotThere) {
  const QString file = kCorpus + "/9.0/text-style.pub";
  if (!QFileInfo::exists(file)) GTEST_SKIP() << file.toStdString() << " is not in the corpus";
  const QString bin = QStringLiteral(QUILLMARK_BIN_DIR) + "/quillmark";
  struct Case {
    QString target;
    QStringList extra;
    int status;
    int pages;  // in the written file
  };
  const Case cases[] = {
      {dir.path() + "/all.pdf", {}, 0, 2},
      {dir.path() + "/second.pdf", {"--pages", "2"}, 0, 1},
      {dir.path() + "/nowhere/out.pdf", {}, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target.toStdString());
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("APPDATA", dir.path() + "/appdata");
    process.setProcessEnvironment(env);
    process.start(bin, QStringList{"--convert", file, "--to", c.target} + c.extra);
    ASSERT_TRUE(process.waitForFinished(120000));
    const QString err = QString::fromUtf8(process.readAllStandardError());
    EXPECT_EQ(process.exitCode(), c.status) << err.toStdString();
    if (c.status == 0) {
      EXPECT_EQ(int(pdf_test::pageSizes(c.target).size()), c.pages);
      EXPECT_TRUE(err.contains("Writing page 1 of " + QString::number(c.pages))) << err.toStdString();
    } else {
      EXPECT_FALSE(QFileInfo::exists(c.target));
      EXPECT_TRUE(err.contains(c.target)) << err.toStdString();
    }
  }
}

}  // namespace
