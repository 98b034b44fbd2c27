// Picture export of every corpus file the engine reads, through the real
// libraries: one picture per page, of the page size, with the text drawn
// where the text blocks lie.
#include "tests/support/OutsideLibraries.h"
#include "tests/support/Corpus.h"
#include "document/DocumentController.h"
#include "engines/LibraryLoader.h"
#include "shell/HeadlessDriver.h"
#include "views/TextBlockView.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

const QString kCorpus = QStringLiteral(QUILLMARK_CORPUS);

using testsupport::corpusFiles;

int distance(const QColor& a, const QColor& b) {
  return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// The colour of a block's first character (black when it has none of its own).
QColor textColour(const document::PageItem& item) {
  QTextCursor cursor(item.text()->document());
  cursor.setPosition(1);
  const QBrush brush = cursor.charFormat().foreground();
  return brush.style() == Qt::NoBrush ? QColor(Qt::black) : brush.color();
}

// Pixels of `composed` inside `box` that differ clearly from `background`.
int changedPixels(const QImage& composed, const QImage& background, const QRect& box) {
  int changed = 0;
  const QRect inside = box.intersected(composed.rect()).intersected(background.rect());
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    for (int x = inside.left(); x <= inside.right(); ++x) {
      if (distance(composed.pixelColor(x, y), background.pixelColor(x, y)) > 60) ++changed;
    }
  return changed;
}

class ImageExportCorpus : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!QFileInfo(kCorpus).isDir())
      GTEST_SKIP() << "the Publisher corpus is not at " << kCorpus.toStdString();
    ASSERT_TRUE(appData.isValid() && out.isValid());
    qputenv("APPDATA", appData.path().toUtf8());
    ASSERT_TRUE(testsupport::reloadOutsideLibraries(
        {engines::Library::Kestrel, engines::Library::Wren, engines::Library::Finch}));
  }
  void TearDown() override { engines::LibraryLoader::instance().unloadAll(); }
  QTemporaryDir appData;
  QTemporaryDir out;
};

TEST_F(ImageExportCorpus, EveryPageBecomesAPictureWithItsText) {
  shell::HeadlessDriver driver(false, shell::HeadlessDriver::OpenStage::Pages);
  document::DocumentController& controller = driver.controller();
  int exported = 0;
  int index = 0;
  for (const QString& file : corpusFiles()) {
    SCOPED_TRACE(file.toStdString());
    const auto outcome = driver.openAndWait(file);
    if (!outcome.ok()) {
      controller.closeDocument();
      continue;
    }
    const int pages = controller.pageList().count();
    const QString output = out.path() + QStringLiteral("/doc%1.png").arg(++index);
    ASSERT_TRUE(controller.exportPageImages(output, 0, 0));
    EXPECT_TRUE(driver.waitForExport().ok());
    EXPECT_EQ(controller.pageImageRun().filesWritten(), pages);

    for (int i = 0; i < pages; ++i) {
      SCOPED_TRACE("page " + std::to_string(i + 1));
      const document::PageRecord* record = controller.pageList().page(i);
      const QString name = pages == 1 ? output : out.path() + QStringLiteral("/doc%1_%2.png").arg(index).arg(i + 1);
      const QImage composed(name);
      ASSERT_FALSE(composed.isNull()) << name.toStdString();
      EXPECT_EQ(composed.size(), QSize(record->pageWidth, record->pageHeight));
      const QImage background(record->pageImageFile());
      ASSERT_EQ(background.size(), composed.size());

      // Every text block with visible text shows it over the background.
      for (const auto& item : record->items) {
        if (!item->isTextBlock()) continue;
        const QString text = item->text()->text();
        if (text.trimmed().size() < 3) continue;
        const QRect box = item->frame().toQRect();
        // Boxes larger than the page (a few old files give absurd ones) have
        // their text laid out far off the page.
        if (!box.intersects(composed.rect()) || box.width() > composed.width() ||
            box.height() > composed.height())
          continue;
        // Text of the background's own colour (white on a shape the
        // background lacks) cannot be seen either way.
        const QColor ink = textColour(*item);
        const QColor under = background.pixelColor(box.intersected(background.rect()).center());
        if (distance(ink, under) <= 60) continue;
        EXPECT_GT(changedPixels(composed, background, box), 0)
            << "no text drawn for \"" << text.left(40).toStdString() << "\"";
      }
    }
    ++exported;
    controller.closeDocument();
  }
  EXPECT_GE(exported, 15);
}

}  // namespace
