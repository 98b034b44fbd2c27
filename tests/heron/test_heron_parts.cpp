// libheron's parts on their own: the faces PDF font names stand for, and the
// Word and PowerPoint writers over a page model made here (texts that need
// escaping or hold characters XML does not allow, underlines, sizes out of
// range), and the backdrop of pages whose drawings, text and pictures sit in
// a form XObject shown on two pages.
#include "libraries/common/TextBlockMarks.h"
#include "libraries/heron/DocxWriter.h"
#include "libraries/heron/FontName.h"
#include "libraries/heron/PageBackdrop.h"
#include "libraries/heron/PptxWriter.h"
#include "libraries/heron/TableGrouping.h"
#include "package/ZipArchive.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

namespace {

using namespace heron;

struct FontCase {
  const char* pdfName;
  const char* family;
  bool bold, italic;
};

TEST(HeronFontName, NamesGiveFamilyBoldAndItalic) {
  const FontCase cases[] = {
      {"ABCDEF+LiberationSans-BoldItalic", "Arial", true, true},
      {"LiberationSerif", "Times New Roman", false, false},
      {"Arial-BoldMT", "Arial", true, false},
      {"TimesNewRomanPS-ItalicMT", "Times New Roman", false, true},
      {"Helvetica-Oblique", "Arial", false, true},
      {"NimbusSans-Regular", "Arial", false, false},
      {"Times-Roman", "Times New Roman", false, false},
      {"QWERTY+Carlito", "Calibri", false, false},
      {"Calibri,Bold", "Calibri", true, false},
      {"DejaVuSans-BoldOblique", "DejaVu Sans", true, true},
      {"GillSans", "Gill Sans", false, false},
      {"", "Arial", false, false},
  };
  for (const FontCase& c : cases) {
    const FontFace face = fontFaceFromPdfName(QString::fromLatin1(c.pdfName));
    EXPECT_EQ(face.family.toStdString(), c.family) << c.pdfName;
    EXPECT_EQ(face.bold, c.bold) << c.pdfName;
    EXPECT_EQ(face.italic, c.italic) << c.pdfName;
  }
}

// One page with one block of one paragraph of two runs: a text to escape with characters XML
// does not allow, then an underlined run of a size below any allowed.
std::vector<PageContent> pages() {
  TextFormat plain{QStringLiteral("Fish & <Chips>"), 11, false, false, false, 0x123456};
  TextFormat tiny{QStringLiteral("Arial"), 0.01, false, false, true, 0};
  const QString text = QStringLiteral("a < b & \"c\" > d") + QChar(0x01) + QChar(0xFFFE) +
                       QChar(0xD800) + QStringLiteral(" é");
  PageContent page;
  page.size = QSizeF(300, 200);
  Paragraph paragraph{{}, {{text, plain}, {QStringLiteral("under"), tiny}}};
  page.blocks.push_back({QRectF(10, 20, 100, 12), 0, {}, {paragraph}});
  return {page};
}

struct ReadRun {
  QString text;
  std::map<QString, QString> attributes;  // of every element inside the run, by qualified name
};

// The runs of `xml`, which must be well formed.
std::vector<ReadRun> runsOf(const QByteArray& xml, const QString& run, const QString& text) {
  std::vector<ReadRun> runs;
  QXmlStreamReader reader(xml);
  bool inRun = false;
  while (!reader.atEnd()) {
    reader.readNext();
    const QString name = reader.qualifiedName().toString();
    if (reader.isStartElement() && name == run) {
      runs.emplace_back();
      inRun = true;
    } else if (reader.isEndElement() && name == run) {
      inRun = false;
    } else if (reader.isStartElement() && inRun) {
      for (const QXmlStreamAttribute& a : reader.attributes())
        runs.back().attributes[name + QLatin1Char('@') + a.qualifiedName().toString()] =
            a.value().toString();
      if (name == text) runs.back().text += reader.readElementText();
    }
  }
  EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
  // Not the runs that hold a drawing (a Word text box) but those inside it.
  std::erase_if(runs, [](const ReadRun& r) { return r.attributes.count(QStringLiteral("wp:anchor@distT")); });
  return runs;
}

QByteArray entry(const QString& archive, const QString& folder, const QString& name) {
  const auto result = package::extractArchive(archive, folder);
  EXPECT_TRUE(result.opened && result.complete);
  QFile file(folder + QLatin1Char('/') + name);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(HeronWriters, TextIsEscapedInvalidCharactersDroppedFormatsKept) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString wanted = QStringLiteral("a < b & \"c\" > d é");

  const QString docx = dir.filePath(QStringLiteral("t.docx"));
  ASSERT_TRUE(DocxWriter::write(pages(), docx));
  const auto wordRuns = runsOf(entry(docx, dir.filePath(QStringLiteral("w")),
                                     QStringLiteral("word/document.xml")),
                               QStringLiteral("w:r"), QStringLiteral("w:t"));
  ASSERT_EQ(wordRuns.size(), 2u);
  // A lone surrogate may come out as U+FFFD; nothing else is added or lost.
  EXPECT_EQ(QString(wordRuns[0].text).remove(QChar(0xFFFD)), wanted);
  EXPECT_EQ(wordRuns[0].attributes.at(QStringLiteral("w:rFonts@w:ascii")), "Fish & <Chips>");
  EXPECT_EQ(wordRuns[0].attributes.at(QStringLiteral("w:color@w:val")), "123456");
  EXPECT_EQ(wordRuns[0].attributes.at(QStringLiteral("w:sz@w:val")), "22");
  EXPECT_FALSE(wordRuns[0].attributes.count(QStringLiteral("w:u@w:val")));
  EXPECT_EQ(wordRuns[1].attributes.at(QStringLiteral("w:u@w:val")), "single");
  EXPECT_EQ(wordRuns[1].attributes.at(QStringLiteral("w:sz@w:val")), "2");

  const QString pptx = dir.filePath(QStringLiteral("t.pptx"));
  ASSERT_TRUE(PptxWriter::write(pages(), pptx));
  const auto slideRuns = runsOf(entry(pptx, dir.filePath(QStringLiteral("p")),
                                      QStringLiteral("ppt/slides/slide1.xml")),
                                QStringLiteral("a:r"), QStringLiteral("a:t"));
  ASSERT_EQ(slideRuns.size(), 2u);
  EXPECT_EQ(QString(slideRuns[0].text).remove(QChar(0xFFFD)), wanted);
  EXPECT_EQ(slideRuns[0].attributes.at(QStringLiteral("a:latin@typeface")), "Fish & <Chips>");
  EXPECT_EQ(slideRuns[0].attributes.at(QStringLiteral("a:srgbClr@val")), "123456");
  EXPECT_EQ(slideRuns[0].attributes.at(QStringLiteral("a:rPr@sz")), "1100");
  EXPECT_FALSE(slideRuns[0].attributes.count(QStringLiteral("a:rPr@u")));
  EXPECT_EQ(slideRuns[1].attributes.at(QStringLiteral("a:rPr@u")), "sng");
  EXPECT_EQ(slideRuns[1].attributes.at(QStringLiteral("a:rPr@sz")), "100");
}

TEST(HeronWriters, ADocumentThatCannotBeWrittenLeavesNoFile) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString missingFolder = dir.filePath(QStringLiteral("missing/t"));
  EXPECT_FALSE(DocxWriter::write(pages(), missingFolder + QStringLiteral(".docx")));
  EXPECT_FALSE(PptxWriter::write(pages(), missingFolder + QStringLiteral(".pptx")));
  EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("missing"))));
}

// ---- backdrops -------------------------------------------------------------------

// A PDF of `objects` (object 1 the catalog), with its cross-reference table.
QByteArray pdfOf(const std::vector<QByteArray>& objects) {
  QByteArray pdf("%PDF-1.4\n");
  std::vector<qsizetype> offsets;
  for (size_t i = 0; i < objects.size(); ++i) {
    offsets.push_back(pdf.size());
    pdf += QByteArray::number(qint64(i + 1)) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const qsizetype xref = pdf.size();
  pdf += "xref\n0 " + QByteArray::number(qint64(objects.size() + 1)) + "\n0000000000 65535 f \n";
  for (qsizetype offset : offsets) pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
  pdf += "trailer\n<< /Size " + QByteArray::number(qint64(objects.size() + 1)) +
         " /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
  return pdf;
}

QByteArray stream(const QByteArray& dictionary, const QByteArray& data) {
  return "<< " + dictionary + " /Length " + QByteArray::number(data.size()) + " >>\nstream\n" + data +
         "\nendstream";
}

// Three 612 x 792 pages. Pages 1 and 2 show one form (page 2 at half size):
// a red panel; a text object that sets a green fill, shows "Hello" and is
// followed by a square in that fill; a magenta image XObject; a cyan inline
// image; blue painted through the letters of a clipping text. Page 3 shows
// text only.
QByteArray formPdf() {
  const QByteArray form =
      "1 0 0 rg 50 600 200 100 re f\n"
      "BT /F1 36 Tf 0 0.6 0 rg 60 500 Td (Hello) Tj [(Wor) 20 (ld)] TJ ET\n"
      "300 300 50 50 re f\n"
      "q 100 0 0 100 100 100 cm /Im1 Do Q\n"
      "q 100 0 0 100 400 100 cm BI /W 2 /H 2 /CS /RGB /BPC 8 ID " +
      QByteArray::fromHex("00ffff00ffff00ffff00ffff") + " EI Q\n"
      "q BT 7 Tr /F1 48 Tf 60 400 Td (Clip) Tj ET 0 0 1 rg 0 0 612 792 re f Q\n";
  const QByteArray magenta = QByteArray::fromHex("ff00ffff00ffff00ffff00ff");
  return pdfOf({
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources 6 0 R /Contents 7 0 R >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources 6 0 R /Contents 8 0 R >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources 6 0 R /Contents 9 0 R >>",
      "<< /XObject << /Fm1 10 0 R >> /Font << /F1 12 0 R >> >>",
      stream("", "/Fm1 Do\n"),
      stream("", "q 0.5 0 0 0.5 0 0 cm /Fm1 Do Q\n"),
      stream("", "BT /F1 24 Tf 72 700 Td (Only text) Tj ET\n"),
      stream("/Type /XObject /Subtype /Form /BBox [0 0 612 792] "
             "/Resources << /XObject << /Im1 11 0 R >> /Font << /F1 12 0 R >> >>",
             form),
      stream("/Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceRGB /BitsPerComponent 8",
             magenta),
      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
  });
}

// Pixels of `image` in `area` (points from the top-left, 612 x 792 page)
// for which `test` holds.
template <typename Test>
int countPixels(const QImage& image, const QRectF& area, Test test) {
  const double scale = image.width() / 612.0;
  const QRect pixels = QRectF(area.topLeft() * scale, area.size() * scale).toAlignedRect() & image.rect();
  int count = 0;
  for (int y = pixels.top(); y <= pixels.bottom(); ++y)
    for (int x = pixels.left(); x <= pixels.right(); ++x)
      if (test(image.pixelColor(x, y))) ++count;
  return count;
}

TEST(HeronBackdrop, FormsLoseTheirTextAndPicturesAndKeepTheirDrawings) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("forms.pdf"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(formPdf());
  file.close();

  const auto backdrop = PageBackdrop::open(path);
  ASSERT_TRUE(backdrop);
  auto isRed = [](const QColor& c) { return c.red() > 200 && c.green() < 50 && c.blue() < 50; };
  auto isGreen = [](const QColor& c) { return c.green() > 100 && c.red() < 60 && c.blue() < 60; };
  auto isMagenta = [](const QColor& c) { return c.red() > 200 && c.blue() > 200 && c.green() < 80; };
  auto isCyan = [](const QColor& c) { return c.green() > 200 && c.blue() > 200 && c.red() < 80; };
  auto isBlue = [](const QColor& c) { return c.blue() > 200 && c.red() < 80 && c.green() < 80; };
  auto isWhite = [](const QColor& c) { return c.red() > 250 && c.green() > 250 && c.blue() > 250; };
  const QRectF whole(0, 0, 612, 792);

  for (const double scale : {1.0, 0.5}) {
    SCOPED_TRACE(scale);
    const std::optional<Picture> page = backdrop->render(scale == 1 ? 0 : 1);
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->backdrop);
    EXPECT_EQ(page->area, whole);
    EXPECT_EQ(page->pixelSize, QSize(1275, 1650));
    const QImage image = QImage::fromData(page->png, "PNG");
    ASSERT_EQ(image.size(), page->pixelSize);
    // Form coordinates (from the bottom) to page points from the top.
    auto place = [&](double x, double y, double w, double h) {
      return QRectF(x * scale, 792 - (y + h) * scale, w * scale, h * scale);
    };
    const QRectF panel = place(52, 602, 196, 96);
    EXPECT_EQ(countPixels(image, panel, isRed), countPixels(image, panel, [](const QColor&) { return true; }));
    // The text's fill reaches the square drawn after the text object.
    const QRectF square = place(302, 302, 46, 46);
    EXPECT_EQ(countPixels(image, square, isGreen), countPixels(image, square, [](const QColor&) { return true; }));
    EXPECT_EQ(countPixels(image, place(55, 490, 245, 50), isWhite),
              countPixels(image, place(55, 490, 245, 50), [](const QColor&) { return true; }));
    EXPECT_EQ(countPixels(image, whole, isMagenta), 0);
    EXPECT_EQ(countPixels(image, whole, isCyan), 0);
    EXPECT_EQ(countPixels(image, whole, isBlue), 0);
  }
  EXPECT_FALSE(backdrop->render(2));  // text only: entirely white
  EXPECT_FALSE(backdrop->render(3));
  EXPECT_FALSE(backdrop->render(-1));
}

TEST(HeronBackdrop, NoDrawingsFromWhatIsNotAPdf) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("not.pdf"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("%PDF-1.4\nnothing after it\n");
  file.close();
  EXPECT_FALSE(PageBackdrop::open(path));
  EXPECT_FALSE(PageBackdrop::open(dir.filePath(QStringLiteral("missing.pdf"))));
}

// The notes of a page's text blocks read back as written; damaged notes are
// no notes at all, and the reader does not throw.
TEST(HeronTextMarks, BlocksReadBackAsWrittenAndDamagedNotesAsNone) {
  using namespace textmarks;
  auto pdf = QPDF::create();
  pdf->emptyPDF();
  QPDFPageDocumentHelper(*pdf).addPage(
      QPDFPageObjectHelper(pdf->makeIndirectObject(QPDFObjectHandle::parse("<< /Type /Page >>"))), false);
  QPDFPageObjectHelper page = QPDFPageDocumentHelper(*pdf).getAllPages().front();
  EXPECT_TRUE(read(page).empty());
  const std::vector<MarkedBlock> blocks = {
      {QRectF(72.5, 100, 200, 60.25), 270,
       {{Align::Center, LineRule::Single, 0, 0, 0}, {Align::Justify, LineRule::Exact, 14.5, 3, 6}},
       {{0, QRectF(10, 0, 180, 14.125), true, true}, {0, QRectF(0, 14.125, 200, 14), true, false},
        {1, QRectF(0, 40, 150, 14), false, false}}},
      {QRectF(72, 200, 100, 40), 0, {{}}, {{0, QRectF(0, 0, 60, 14), true, false}}, {1, 2, 0, 3, 4}}};
  write(page, blocks);
  EXPECT_EQ(read(page), blocks);

  const std::vector<std::pair<const char*, const char*>> damage = {
      {"/Lines", "[[2 0 0 1 1 1]]"},  // a paragraph the block does not have
      {"/Box", "[0 0 1]"},
      {"/Paragraphs", "[[7 0 0 0 0]]"},  // no such alignment
      {"/Turn", "(ninety)"},
      {"/Cell", "[0 3 0 3 4]"},  // a row the table does not have
      {"/Cell", "[0 1 1]"},
  };
  for (const auto& [key, value] : damage) {
    write(page, blocks);
    page.getObjectHandle().getKey("/PieceInfo").getKey("/Quillmark").getKey("/Private")
        .getKey("/TextBlocks").getArrayItem(1).replaceKey(key, QPDFObjectHandle::parse(value));
    EXPECT_TRUE(read(page).empty()) << key;
  }
}

// The blocks of a table's cells become one table when they lie on its grid;
// otherwise they stay text blocks.
struct GroupingCase {
  const char* name;
  std::vector<TextBlock> blocks;
  size_t tables;      // tables found
  size_t blocksLeft;  // text blocks that stay
};

TextBlock cellBlock(int table, int row, int column, int rows, int columns, QRectF box = {}, int degrees = 0) {
  // Cells of 100 x 40 points, a line's width apart, from (72, 72).
  if (box.isNull()) box = QRectF(72.75 + column * 100.75, 72.75 + row * 40.75, 100, 40);
  TextBlock block;
  block.box = box;
  block.degrees = degrees;
  block.cell = {table, row, column, rows, columns};
  return block;
}

TEST(HeronTables, CellsOnTheirGridBecomeATable) {
  TextBlock plain;
  plain.box = QRectF(300, 500, 100, 40);
  const std::vector<GroupingCase> cases = {
      {"cells on the grid, others empty",
       {cellBlock(0, 0, 0, 2, 3), plain, cellBlock(0, 0, 2, 2, 3), cellBlock(0, 1, 1, 2, 3)}, 1, 1},
      {"a single cell", {cellBlock(0, 1, 1, 2, 2)}, 1, 0},
      {"two tables", {cellBlock(0, 0, 0, 1, 2), cellBlock(1, 0, 1, 1, 2, QRectF(172.75, 300, 100, 40))}, 2, 0},
      {"a cell moved off the grid",
       {cellBlock(0, 0, 0, 2, 2), cellBlock(0, 1, 1, 2, 2, QRectF(190, 140, 100, 40))}, 0, 2},
      {"a cell resized", {cellBlock(0, 0, 0, 2, 2), cellBlock(0, 0, 1, 2, 2, QRectF(173.5, 72.75, 160, 40))}, 0, 2},
      {"a turned cell", {cellBlock(0, 0, 0, 1, 1, {}, 90)}, 0, 1},
      {"a cell claimed twice", {cellBlock(0, 0, 0, 1, 2), cellBlock(0, 0, 0, 1, 2)}, 0, 2},
      {"cells disagreeing on the table's size", {cellBlock(0, 0, 0, 1, 2), cellBlock(0, 0, 1, 1, 3)}, 0, 2},
  };
  for (const GroupingCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<TextBlock> blocks = c.blocks;
    const std::vector<Table> tables = takeTables(blocks);
    EXPECT_EQ(tables.size(), c.tables);
    EXPECT_EQ(blocks.size(), c.blocksLeft);
  }

  std::vector<TextBlock> blocks = cases[0].blocks;
  const std::vector<Table> tables = takeTables(blocks);
  ASSERT_EQ(tables.size(), 1u);
  const Table& table = tables[0];
  EXPECT_EQ(table.rows, 2);
  EXPECT_EQ(table.columns, 3);
  EXPECT_NEAR(table.box.left(), 72.75, 0.01);
  EXPECT_NEAR(table.box.top(), 72.75, 0.01);
  EXPECT_NEAR(table.box.width(), 3 * 100.75, 0.01);
  EXPECT_NEAR(table.box.height(), 2 * 40.75, 0.01);
  for (int r = 0; r < 2; ++r)
    for (int col = 0; col < 3; ++col)
      EXPECT_EQ(table.cell(r, col).has_value(), (r == 0 && col != 1) || (r == 1 && col == 1)) << r << "," << col;
  EXPECT_EQ(blocks[0].box, plain.box);
}

}  // namespace
