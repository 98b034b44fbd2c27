// libheron's parts on their own: the faces PDF font names stand for, and the
// Word and PowerPoint writers over a page model made here (texts that need
// escaping or hold characters XML does not allow, underlines, sizes out of
// range).
#include "libraries/heron/DocxWriter.h"
#include "libraries/heron/FontName.h"
#include "libraries/heron/PptxWriter.h"
#include "package/ZipArchive.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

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

// One page with one line of two runs: a text to escape with characters XML
// does not allow, then an underlined run of a size below any allowed.
std::vector<PageContent> pages() {
  TextFormat plain{QStringLiteral("Fish & <Chips>"), 11, false, false, false, 0x123456};
  TextFormat tiny{QStringLiteral("Arial"), 0.01, false, false, true, 0};
  const QString text = QStringLiteral("a < b & \"c\" > d") + QChar(0x01) + QChar(0xFFFE) +
                       QChar(0xD800) + QStringLiteral(" é");
  PageContent page;
  page.size = QSizeF(300, 200);
  page.lines.push_back({QRectF(10, 20, 100, 12), {{text, plain}, {QStringLiteral("under"), tiny}}});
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

}  // namespace
