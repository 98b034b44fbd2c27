// Every corpus file the engine reads, written by the command line to a Word
// document and to a PowerPoint presentation through the real export library:
// the exit status, a ZIP package with one section per page (Word) or one
// slide per page (PowerPoint), the words of every text block each page
// shows on its own page or slide, one text box per text block holding the
// block's words in order, and a page's drawings as one picture.
#include "tests/support/Corpus.h"

#include "document/DocumentController.h"
#include "engines/LibraryLoader.h"
#include "engines/records.h"
#include "package/ZipArchive.h"
#include "platform/ScreenDpi.h"
#include "shell/HeadlessDriver.h"
#include "platform/richtext/RichEditItem.h"
#include "views/TextBlockView.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <iostream>
#include <vector>

namespace {

const QString kCorpus = QStringLiteral(QUILLMARK_CORPUS);
const QString kBin = QStringLiteral(QUILLMARK_BIN_DIR);

// Text compared without white space and with compatibility forms folded
// (a ligature read back from a PDF is its letters).
QString packed(const QString& text) {
  QString folded;
  for (const QChar c : text.normalized(QString::NormalizationForm_KC))
    if (!c.isSpace()) folded += c;
  return folded;
}

// The pieces of the first `limit` positions of `document` a reader sees
// whole: text between white space, each piece on one line and in one format
// (a word the layout wraps, or whose letters change size, is drawn as
// several pieces).
QStringList piecesOf(const QTextDocument& document, int limit) {
  QStringList list;
  QString piece;
  const auto flush = [&] {
    if (!piece.isEmpty()) list << packed(piece);
    piece.clear();
  };
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    flush();
    const QTextLayout* layout = block.layout();
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      flush();
      const QString text = fragment.text();
      for (int k = 0; k < text.size(); ++k) {
        const int position = fragment.position() + k;
        if (position >= limit) {
          flush();
          return list;
        }
        const QTextLine line = layout ? layout->lineForTextPosition(position - block.position()) : QTextLine();
        if (line.isValid() && line.textStart() == position - block.position()) flush();
        if (text[k].isSpace())
          flush();
        else
          piece += text[k];
      }
    }
  }
  flush();
  return list;
}

// A text block of a page with text: all of it, and the pieces it shows.
struct ShownBlock {
  QString text;  // packed
  QStringList pieces;
  bool cell = false;  // laid out in a table's cell
};

// The text blocks with text each page shows, in list order: the lines that
// fit the block, for blocks inside the page.
std::vector<std::vector<ShownBlock>> shownBlocks(const document::PageList& pages) {
  std::vector<std::vector<ShownBlock>> result;
  for (int i = 0; i < pages.count(); ++i) {
    const document::PageRecord& page = *pages.page(i);
    const QRect pageRect(0, 0, page.pageWidth, page.pageHeight);
    std::vector<ShownBlock> blocks;
    for (const auto& item : page.items) {
      if (!item->isTextBlock() || item->textLength() == 0) continue;
      const document::Rect f = item->frame();
      if (!pageRect.contains(QRect(QPoint(f.left, f.top), QPoint(f.right - 1, f.bottom - 1)))) continue;
      const QTextDocument& text = *item->text()->document();
      blocks.push_back({packed(text.toPlainText()), piecesOf(text, item->text()->fittingLength({})),
                        text.property(QM_TABLE_CELL_PROPERTY).isValid()});
    }
    result.push_back(blocks);
  }
  return result;
}

// The character data of the elements named `tag` in `xml`, in order.
QString elementText(const QString& xml, const QString& tag) {
  const QRegularExpression element(QStringLiteral("<%1(?:\\s[^>]*)?>([^<]*)</%1>").arg(tag));
  QString text;
  for (auto it = element.globalMatch(xml); it.hasNext();) {
    QString part = it.next().captured(1);
    part.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    part.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    part.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    part.replace(QStringLiteral("&apos;"), QStringLiteral("'"));
    part.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    text += part;
  }
  return packed(text);
}

QString readText(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The body of a Word document cut into its pages: each ends with the
// paragraph that holds its section's properties and its pictures and text
// boxes (whose own paragraphs lie inside it), the last with the body.
QStringList wordPageParts(const QString& body) {
  const QRegularExpression paragraphTag(QStringLiteral("<w:p[ >]|</w:p>"));
  QStringList parts;
  qsizetype from = 0;
  for (qsizetype at = body.indexOf("<w:sectPr"); at >= 0; at = body.indexOf("<w:sectPr", at + 1)) {
    qsizetype end = body.size();
    int depth = 1;  // inside the paragraph holding the section's properties
    for (auto it = paragraphTag.globalMatch(body, at); it.hasNext();) {
      const QRegularExpressionMatch tag = it.next();
      depth += tag.captured(0).startsWith(QLatin1String("</")) ? -1 : 1;
      if (depth == 0) {
        end = tag.capturedEnd();
        break;
      }
    }
    if (end <= from) continue;  // a section inside the part already cut
    parts << body.mid(from, end - from);
    from = end;
  }
  return parts;
}

// The packed text of each page of a Word document.
std::vector<QString> wordPages(const QString& folder) {
  std::vector<QString> pages;
  for (const QString& part : wordPageParts(readText(folder + "/word/document.xml")))
    pages.push_back(elementText(part, "w:t"));
  return pages;
}

// The pictures holding each page's drawings in a Word document, by section:
// the paths of their media in the package (a page has one at most).
std::vector<QStringList> wordBackdrops(const QString& folder) {
  const QString body = readText(folder + "/word/document.xml");
  const QString rels = readText(folder + "/word/_rels/document.xml.rels");
  const QRegularExpression backdrop(QStringLiteral("name=\"Drawings \\d+\".*?r:embed=\"([^\"]+)\""),
                                    QRegularExpression::DotMatchesEverythingOption);
  auto target = [&](const QString& id) {
    const QRegularExpression relation(
        QStringLiteral("<Relationship\\s[^>]*Id=\"%1\"[^>]*Target=\"([^\"]+)\"").arg(id));
    return folder + "/word/" + relation.match(rels).captured(1);
  };
  std::vector<QStringList> pages;
  for (const QString& part : wordPageParts(body)) {
    QStringList media;
    for (auto it = backdrop.globalMatch(part); it.hasNext();) media << target(it.next().captured(1));
    pages.push_back(media);
  }
  return pages;
}

// The packed text of each element `box` in `xml` (its `text` elements).
QStringList boxTexts(const QString& xml, const QString& box, const QString& text) {
  const QRegularExpression element(QStringLiteral("<%1(?:\\s[^>]*)?>(.*?)</%1>").arg(box),
                                   QRegularExpression::DotMatchesEverythingOption);
  QStringList boxes;
  for (auto it = element.globalMatch(xml); it.hasNext();) boxes << elementText(it.next().captured(1), text);
  return boxes;
}

// What a page of an Office document holds: the packed text of each text box,
// and of each table cell with text, tables in order, cells row by row.
struct PageBoxes {
  QStringList boxes;
  QStringList cells;
};

// A Word document's text boxes, a box that holds a table giving its cells.
std::vector<PageBoxes> wordBoxes(const QString& folder) {
  std::vector<PageBoxes> pages;
  for (const QString& part : wordPageParts(readText(folder + "/word/document.xml"))) {
    PageBoxes page;
    const QRegularExpression element(QStringLiteral("<wps:txbx>(.*?)</wps:txbx>"),
                                     QRegularExpression::DotMatchesEverythingOption);
    for (auto it = element.globalMatch(part); it.hasNext();) {
      const QString content = it.next().captured(1);
      if (!content.contains(QStringLiteral("<w:tbl>"))) {
        page.boxes << elementText(content, "w:t");
        continue;
      }
      for (const QString& cell : boxTexts(content, "w:tc", "w:t"))
        if (!cell.isEmpty()) page.cells << cell;
    }
    pages.push_back(page);
  }
  return pages;
}

// Each slide's text boxes and table cells.
std::vector<PageBoxes> slideBoxes(const QString& folder) {
  std::vector<PageBoxes> pages;
  for (int n = 1; QFileInfo::exists(folder + QString("/ppt/slides/slide%1.xml").arg(n)); ++n) {
    const QString slide = readText(folder + QString("/ppt/slides/slide%1.xml").arg(n));
    PageBoxes page{boxTexts(slide, "p:sp", "a:t"), {}};
    for (const QString& cell : boxTexts(slide, "a:tc", "a:t"))
      if (!cell.isEmpty()) page.cells << cell;
    pages.push_back(page);
  }
  return pages;
}

// Each box holds the beginning of one block's text, the blocks taken in
// order: at least everything the block shows on screen, its last word too
// (the PDF lays the lines out as the window does). Blocks with no box show
// nothing, or the box would have been theirs.
void expectBoxPerBlock(const QStringList& boxes, const std::vector<ShownBlock>& blocks, size_t page) {
  size_t next = 0;
  for (const QString& box : boxes) {
    const size_t from = next;
    while (next < blocks.size() && !(blocks[next].text.startsWith(box) && !box.isEmpty())) ++next;
    ASSERT_LT(next, blocks.size()) << "page " << page + 1 << ": a box that is no block's: " << box.toStdString();
    for (size_t skipped = from; skipped < next; ++skipped)
      EXPECT_TRUE(blocks[skipped].pieces.isEmpty())
          << "page " << page + 1 << ": no box for " << blocks[skipped].text.toStdString();
    const QStringList& pieces = blocks[next].pieces;
    const QString required = pieces.join(QString());
    EXPECT_GE(box.size(), required.size()) << "page " << page + 1 << ": " << box.toStdString();
    ++next;
  }
  for (; next < blocks.size(); ++next)
    EXPECT_TRUE(blocks[next].pieces.isEmpty()) << "page " << page + 1 << ": no box for " << blocks[next].text.toStdString();
}

// The packed text of each slide of a presentation, in slide order.
std::vector<QString> slidePages(const QString& folder) {
  std::vector<QString> pages;
  for (int n = 1; QFileInfo::exists(folder + QString("/ppt/slides/slide%1.xml").arg(n)); ++n)
    pages.push_back(elementText(readText(folder + QString("/ppt/slides/slide%1.xml").arg(n)), "a:t"));
  return pages;
}

// Whether `page` holds `piece`, whole or in two parts: the PDF lays text out
// in points, and a line may break one piece earlier or later than on screen.
bool holds(const QString& page, const QString& piece) {
  if (page.contains(piece)) return true;
  for (qsizetype k = 1; k < piece.size(); ++k)
    if (page.contains(piece.left(k)) && page.contains(piece.mid(k))) return true;
  return false;
}

TEST(OfficeCorpus, EveryReadableFileBecomesAWordDocumentAndAPresentation) {
  if (!QFileInfo(kCorpus).isDir()) GTEST_SKIP() << "the Publisher corpus is not at " << kCorpus.toStdString();
  if (!QFileInfo::exists(kBin + "/libheron.so")) GTEST_SKIP() << "libheron.so is not built in " << kBin.toStdString();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  qputenv("APPDATA", (dir.path() + "/appdata").toUtf8());
  platform::setScreenDpi(96, 96);
  auto& table = engines::LibraryLoader::instance();
  table.unloadAll();
  table.loadStartupLibraries(kBin);

  shell::HeadlessDriver driver(false, shell::HeadlessDriver::OpenStage::Pages);
  int converted = 0;
  for (const QString& file : testsupport::corpusFiles()) {
    SCOPED_TRACE(file.toStdString());
    // What each page shows, as the application builds it.
    const auto outcome = driver.openAndWait(file);
    if (!outcome.ok()) {  // what the engine cannot read is the open's business
      driver.controller().closeDocument();
      continue;
    }
    const std::vector<std::vector<ShownBlock>> blocks = shownBlocks(driver.controller().pageList());
    std::vector<QStringList> expected;
    for (const auto& page : blocks) {
      expected.emplace_back();
      for (const ShownBlock& block : page) expected.back() << block.pieces;
    }
    driver.controller().closeDocument();

    for (const char* suffix : {"docx", "pptx"}) {
      SCOPED_TRACE(suffix);
      const QString out = dir.path() + "/" + QFileInfo(file).completeBaseName() + "." + suffix;
      QProcess process;
      QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
      env.insert("QT_QPA_PLATFORM", "offscreen");
      env.insert("APPDATA", dir.path() + "/appdata");
      process.setProcessEnvironment(env);
      process.start(kBin + "/quillmark", {"--convert", file, "--to", out});
      ASSERT_TRUE(process.waitForFinished(300000));
      const QString err = QString::fromUtf8(process.readAllStandardError());
      ASSERT_EQ(process.exitCode(), 0) << err.toStdString();

      const QString unpacked = out + ".unpacked";
      const package::ExtractResult zip = package::extractArchive(out, unpacked);
      ASSERT_TRUE(zip.opened && zip.complete) << out.toStdString();
      const std::vector<QString> pages =
          QLatin1String(suffix) == QLatin1String("docx") ? wordPages(unpacked) : slidePages(unpacked);
      ASSERT_EQ(pages.size(), expected.size());
      for (size_t i = 0; i < pages.size(); ++i)
        for (const QString& word : expected[i])
          EXPECT_TRUE(holds(pages[i], word)) << "page " << i + 1 << ": \"" << word.toStdString()
                                               << "\" not in: " << pages[i].toStdString();
      const std::vector<PageBoxes> boxes =
          QLatin1String(suffix) == QLatin1String("docx") ? wordBoxes(unpacked) : slideBoxes(unpacked);
      ASSERT_EQ(boxes.size(), blocks.size());
      // Text blocks become text boxes, the blocks of a table's cells the
      // table's cells.
      for (size_t i = 0; i < boxes.size(); ++i) {
        std::vector<ShownBlock> plain, cells;
        for (const ShownBlock& block : blocks[i]) (block.cell ? cells : plain).push_back(block);
        expectBoxPerBlock(boxes[i].boxes, plain, i);
        expectBoxPerBlock(boxes[i].cells, cells, i);
      }
      if (QLatin1String(suffix) == QLatin1String("docx")) {
        // The drawings of a page come as one picture at most; on the first
        // page of REG-TST2 they are a dark panel and a framed box.
        const std::vector<QStringList> backdrops = wordBackdrops(unpacked);
        for (size_t i = 0; i < backdrops.size(); ++i) EXPECT_LE(backdrops[i].size(), 1) << "page " << i + 1;
        if (file.contains("REG-TST2")) {
          // A cell whose last word sits on its last line keeps it.
          EXPECT_TRUE(boxes[0].cells.contains(QStringLiteral("ListwithTitle1style"))) << boxes[0].cells.join('|').toStdString();
          ASSERT_FALSE(backdrops.empty());
          ASSERT_EQ(backdrops[0].size(), 1);
          const QImage drawings(backdrops[0][0]);
          int dark = 0;
          for (int y = 0; y < drawings.height(); ++y)
            for (int x = 0; x < drawings.width(); ++x) dark += drawings.pixelColor(x, y).lightness() < 100;
          EXPECT_GT(dark, 5000);
        }
      }
    }
    ++converted;
    qsizetype pieces = 0;
    for (const QStringList& page : expected) pieces += page.size();
    std::cout << "  " << QFileInfo(file).fileName().toStdString() << ": " << expected.size()
              << " pages, " << pieces << " pieces of text\n";
  }
  EXPECT_GT(converted, 0);
}

// A table saved to a package and reopened is still a table: exported to
// Word, its cells become a Word table's cells, not loose text boxes.
TEST(OfficeCorpus, ATableKeepsItsCellsThroughAPackage) {
  const QString file = kCorpus + "/14.0/REG-TST2-pub2010.pub";
  if (!QFileInfo::exists(file)) GTEST_SKIP() << "no " << file.toStdString();
  if (!QFileInfo::exists(kBin + "/libheron.so")) GTEST_SKIP() << "libheron.so is not built in " << kBin.toStdString();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const auto run = [&](const QString& from, const QString& to) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("APPDATA", dir.path() + "/appdata");
    process.setProcessEnvironment(env);
    process.start(kBin + "/quillmark", {"--convert", from, "--to", to});
    EXPECT_TRUE(process.waitForFinished(300000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
  };
  const QString package = dir.path() + "/doc.folx";
  run(file, package);
  const QString direct = dir.path() + "/direct.docx";
  const QString reopened = dir.path() + "/reopened.docx";
  run(file, direct);
  run(package, reopened);

  std::vector<std::vector<PageBoxes>> exports;
  for (const QString& docx : {direct, reopened}) {
    const package::ExtractResult zip = package::extractArchive(docx, docx + ".unpacked");
    ASSERT_TRUE(zip.opened && zip.complete) << docx.toStdString();
    exports.push_back(wordBoxes(docx + ".unpacked"));
  }
  ASSERT_FALSE(exports[0].empty());
  ASSERT_EQ(exports[1].size(), exports[0].size());
  EXPECT_TRUE(exports[0][0].cells.contains(QStringLiteral("ListwithTitle1style")));
  for (size_t page = 0; page < exports[0].size(); ++page) {
    EXPECT_EQ(exports[1][page].cells, exports[0][page].cells) << "page " << page + 1;
    EXPECT_EQ(exports[1][page].boxes.size(), exports[0][page].boxes.size()) << "page " << page + 1;
  }
}

}  // namespace
