// Every corpus file the engine reads, exported to PDF through the controller
// and the real libraries: the page count and sizes, each text block's text
// once and in order, and the pages rendered against the picture export of
// the same pages and against what the page panel shows; and the command
// line's .pdf target.
#include "tests/support/OutsideLibraries.h"
#include "tests/support/Corpus.h"
#include "PdfProbe.h"

#include "document/ConversionPipeline.h"
#include "document/PrintPipeline.h"
#include "document/DocumentController.h"
#include "engines/EntryTable.h"
#include "platform/ScreenDpi.h"
#include "shell/HeadlessDriver.h"
#include "views/TextBlockView.h"

#include <QDirIterator>
#include <QFileInfo>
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
  void TearDown() override { engines::EntryTable::instance().unloadAll(); }
  QTemporaryDir dir;
};

// Per text block of the page with text, in list order: the packed text the
// block shows (the lines that fit its height; nothing when the block reaches
// beyond the page) and its whole packed text.
std::vector<std::pair<QString, QString>> blockTexts(const document::PageRecord& page) {
  std::vector<std::pair<QString, QString>> texts;
  const QRect pageRect(0, 0, page.pageWidth, page.pageHeight);
  for (const auto& view : page.views)
    if (view->isTextBlock()) {
      const auto& block = static_cast<const views::TextBlockView&>(*view);
      if (!block.edit || block.edit->textLength() == 0) continue;
      const QString text = block.edit->text();
      const views::Rect f = block.frame();
      const bool onPage = pageRect.contains(QRect(QPoint(f.left - 10, f.top - 10),
                                                  QPoint(f.right - 11, f.bottom - 11)));
      const int fits = onPage ? block.edit->fittingLength({}) : 0;
      texts.emplace_back(pdf_test::packed(text.left(fits)), pdf_test::packed(text));
    }
  return texts;
}

// What the page panel shows of page `index`, without the frame.
QImage screen(shell::HeadlessDriver& driver, int index) {
  document::DocumentController& controller = driver.controller();
  // Built pages may leave other pages' views shown until a page is picked.
  for (int j = 0; j < controller.pageList().count(); ++j)
    if (j != index)
      for (const auto& view : controller.pageList().page(j)->views) view->setVisible(false);
  controller.showPagePicture(index);
  controller.showPageObjects(index);
  const document::PageRecord* page = controller.pageList().page(index);
  QImage image(page->pageWidth, page->pageHeight, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  driver.pagePanel().render(&painter, QRectF(image.rect()),
                            QRectF(10, 10, page->pageWidth, page->pageHeight));
  return image;
}

TEST_F(PdfCorpus, EveryReadableFileConvertsWithItsPagesTextsAndLooks) {
  shell::HeadlessDriver driver(false, shell::HeadlessDriver::OpenStage::Pages);
  document::DocumentController& controller = driver.controller();
  int converted = 0;
  for (const QString& file : corpusFiles()) {
    SCOPED_TRACE(file.toStdString());
    const auto outcome = driver.openAndWait(file);
    if (!outcome.ok()) {  // what the engine cannot read is the open's business
      controller.closeDocument();
      continue;
    }
    const QString out = dir.path() + "/" + QFileInfo(file).completeBaseName() + ".pdf";
    document::ConversionPipeline& pdf = controller.conversion();
    ASSERT_TRUE(pdf.exportPdf(out));
    pdf.waitForWorker();
    ASSERT_TRUE(pdf.lastExportWritten());
    ++converted;

    const int count = controller.pageList().count();
    // The picture export of the same pages, for the looks.
    const QString pictures = dir.path() + "/" + QFileInfo(file).completeBaseName() + ".png";
    ASSERT_TRUE(controller.exportPageImages(pictures, 0, 0));
    controller.pageImageWorker().wait();
    const std::vector<QSize> sizes = pdf_test::pageSizes(out);
    ASSERT_EQ(int(sizes.size()), count);
    for (int i = 0; i < count; ++i) {
      SCOPED_TRACE("page " + std::to_string(i + 1));
      const document::PageRecord& page = *controller.pageList().page(i);
      const QmSize points = document::pageSizeInPoints(page.pageWidth, page.pageHeight, 96, 96);
      EXPECT_EQ(sizes[size_t(i)], QSize(points.width, points.height));

      // The background's own text, then each block's text in list order as
      // one run: at least what the block shows, at most all of it; nothing
      // twice and nothing else.
      const QString written = pdf_test::packed(pdf_test::pageText(out, i + 1));
      const QString background = pdf_test::packed(pdf_test::pageText(page.pdfFile(), 1));
      EXPECT_TRUE(written.startsWith(background)) << written.toStdString();
      qsizetype at = background.size();
      for (const auto& [shown, text] : blockTexts(page)) {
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
      for (const Reference& ref : {Reference{"picture export", exported, 4.0, 0.01},
                                   Reference{"page panel", screen(driver, i), 6.0, 0.04}}) {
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

TEST_F(PdfCorpus, TheCommandLineWritesThePdfAndFailsOnAFolderThatIsNotThere) {
  const QString file = kCorpus + "/3.0/testv3.PUB";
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
