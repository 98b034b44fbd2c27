// libheron through its interface: PDFs made here are converted to Word and
// PowerPoint on the library's worker; the reports are recorded as the
// application receives them and the packages are read back part by part.
#include "engines/LibraryLoader.h"
#include "engines/records.h"
#include "package/ZipArchive.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPen>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <ostream>
#include <tuple>
#include <vector>

// Readable QString values in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

using engines::Library;
using engines::OfficeReport;

constexpr double kEmuPerPoint = 12700;

// ---- the application's side of the exchange --------------------------------

// A report as recorded: its kind and, for Page, the page and page count (the
// produced document's path is kept apart).
struct Report {
  OfficeReport::Kind kind;
  int page = 0, pages = 0;
  bool operator==(const Report&) const = default;
  friend void PrintTo(const Report& r, std::ostream* os) {
    static const char* const kNames[] = {"Started", "SourceRead", "Page", "Written", "Produced", "Completed"};
    *os << kNames[r.kind];
    if (r.kind == OfficeReport::Page) *os << ' ' << r.page << '/' << r.pages;
  }
};
const Report kStarted{OfficeReport::Started}, kSourceRead{OfficeReport::SourceRead},
    kWritten{OfficeReport::Written}, kProduced{OfficeReport::Produced}, kCompleted{OfficeReport::Completed};
Report pageOf(int page, int pages) { return {OfficeReport::Page, page, pages}; }

// Receives the reports on the library's worker, as the main window would:
// keeps the produced path, calls finish() on Completed.
struct Window {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<Report> reports;
  std::vector<QString> produced;
  bool completed = false;
  std::function<void(OfficeReport::Kind)> onReport;  // runs before recording, outside the lock

  void receive(const OfficeReport& report) {
    if (onReport) onReport(report.kind);
    std::lock_guard lock(mutex);
    reports.push_back({report.kind, report.page, report.pages});
    if (report.kind == OfficeReport::Produced) produced.push_back(report.produced);
    if (report.kind == OfficeReport::Completed) {
      engines::officeLibrary()->finish();
      completed = true;
      changed.notify_all();
    }
  }

  bool waitForCompletion() {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, std::chrono::seconds(120), [this] { return completed; });
  }
};

// A request of one source, as the page list fills it; `kind` 0 is Word, 1
// PowerPoint.
engines::OfficeRequest request(const QString& source, const QString& outputFolder, const QString& tempFolder,
                               int kind, Window& window) {
  engines::OfficeRequest request;
  request.sources.push_back({source, outputFolder, static_cast<engines::OfficeKind>(kind)});
  request.tempFolder = tempFolder;
  request.report = [&window](const OfficeReport& report) { window.receive(report); };
  return request;
}

// Whether the export started; why not, when it did not.
::testing::AssertionResult start(const engines::OfficeRequest& request) {
  const platform::Result started = engines::officeLibrary()->start(request);
  if (started.ok()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "not started: " << started.text().toStdString();
}

// The PDF library, loaded from the build.
engines::PdfLibrary* pdfLibrary() {
  const platform::Result loaded = engines::LibraryLoader::instance().load(Library::Osprey, QUILLMARK_BIN_DIR);
  EXPECT_TRUE(loaded.ok()) << loaded.text().toStdString();
  return engines::pdfLibrary();
}

// ---- the test PDF ------------------------------------------------------------

struct LineSpec {
  QString text;
  QString family;
  int points;
  bool bold, italic;
  QColor colour;
  bool underline = false;
};

// Page 1 (612 x 792 points): five lines in two families, sizes, bold, italic,
// a red run after a black one, a small run before a big one, underlined
// words amid plain ones, two cells of a table row, white text, and a 40 x 30 picture drawn at (300, 400) as 120 x 90 points. Page 2 (400 x 300 points): one line.
const QRectF kPictureArea(300, 400, 120, 90);
const QRectF kRepeatedArea(20, 200, 40, 30);

void writeTestPdf(const QString& path) {
  QPdfWriter writer(path);
  writer.setResolution(72);  // painter units are points
  writer.setPageSize(QPageSize(QSizeF(612, 792), QPageSize::Point));
  writer.setPageMargins(QMarginsF(0, 0, 0, 0));
  QPainter painter(&writer);
  auto draw = [&](const LineSpec& line, QPointF at) {
    QFont font(line.family);
    font.setPointSize(line.points);
    font.setBold(line.bold);
    font.setItalic(line.italic);
    font.setUnderline(line.underline);
    painter.setFont(font);
    painter.setPen(line.colour);
    painter.drawText(at, line.text);
    return at.x() + QFontMetricsF(font, &writer).horizontalAdvance(line.text);
  };
  draw({"Plain sans line", "Liberation Sans", 12, false, false, Qt::black}, {72, 100});
  draw({"Bold serif heading", "Liberation Serif", 18, true, false, Qt::black}, {72, 160});
  draw({"Italic sans words", "Liberation Sans", 14, false, true, Qt::black}, {72, 220});
  const double after = draw({"Mixed colours ", "Liberation Sans", 12, false, false, Qt::black}, {72, 280});
  draw({"redtail", "Liberation Sans", 12, false, false, QColor(255, 0, 0)}, {after, 280});
  // Poppler ends a line where the size jumps; the library joins it again.
  const double bigAt = draw({"Small then ", "Liberation Sans", 10, false, false, Qt::black}, {72, 340});
  draw({"BIG", "Liberation Sans", 28, true, false, Qt::black}, {bigAt, 340});
  // Qt draws underlines as rules, which poppler does not report.
  double at = draw({"Some ", "Liberation Serif", 12, false, false, Qt::black}, {72, 380});
  at = draw({"underlined words", "Liberation Serif", 12, false, false, Qt::black, true}, {at, 380});
  draw({" then plain", "Liberation Serif", 12, false, false, Qt::black}, {at, 380});
  // Cells of a table row: poppler gives one line without blanks; the
  // library keeps them apart.
  draw({"Cell", "Liberation Sans", 10, false, false, Qt::black}, {72, 600});
  draw({"Far", "Liberation Sans", 10, false, false, Qt::black}, {300, 600});
  // White on the white page: there is no telling a rule under it.
  draw({"White on white", "Liberation Sans", 12, false, false, Qt::white}, {72, 700});
  QImage picture(40, 30, QImage::Format_RGB32);
  picture.fill(QColor(20, 120, 200));
  painter.drawImage(kPictureArea, picture);

  writer.setPageSize(QPageSize(QSizeF(400, 300), QPageSize::Point));
  writer.newPage();
  draw({"Second page text", "Liberation Sans", 16, false, false, Qt::black}, {50, 60});
  painter.drawImage(kRepeatedArea, picture);  // the same picture again, stored once
}

const QStringList kLines = {"Plain sans line", "Bold serif heading", "Italic sans words",
                            "Mixed colours redtail", "Small then BIG",
                            "Some underlined words then plain", "Cell", "White on white", "Far",
                            "Second page text"};

// ---- reading the package back ------------------------------------------------

QByteArray readAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList filesBelow(const QString& folder) {
  QStringList files;
  QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) files << QDir(folder).relativeFilePath(it.next());
  files.sort();
  return files;
}

// Every element of `xml` named `name`, as its attribute map (qualified names).
std::vector<std::map<QString, QString>> elements(const QByteArray& xml, const QString& name) {
  std::vector<std::map<QString, QString>> found;
  QXmlStreamReader reader(xml);
  while (!reader.atEnd()) {
    if (reader.readNext() == QXmlStreamReader::StartElement && reader.qualifiedName() == name) {
      std::map<QString, QString> attributes;
      for (const QXmlStreamAttribute& a : reader.attributes())
        attributes[a.qualifiedName().toString()] = a.value().toString();
      found.push_back(attributes);
    }
  }
  EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
  return found;
}

// One run of text with its properties (attribute maps of its children).
struct TextRun {
  QString text;
  std::map<QString, std::map<QString, QString>> properties;
};
// The runs of each paragraph: `paragraph` element, `run` element, `text`
// element, `properties` element whose children are collected.
std::vector<std::vector<TextRun>> paragraphs(const QByteArray& xml, const QString& paragraph,
                                         const QString& run, const QString& text,
                                         const QString& properties) {
  std::vector<std::vector<TextRun>> result;
  QXmlStreamReader reader(xml);
  bool inProperties = false;
  while (!reader.atEnd()) {
    reader.readNext();
    const QString name = reader.qualifiedName().toString();
    if (reader.isStartElement()) {
      if (name == paragraph) result.emplace_back();
      else if (name == run && !result.empty()) result.back().emplace_back();
      else if (name == properties && !result.empty() && !result.back().empty()) {
        inProperties = true;
        std::map<QString, QString> own;
        for (const QXmlStreamAttribute& a : reader.attributes())
          own[a.qualifiedName().toString()] = a.value().toString();
        result.back().back().properties[name] = own;
      } else if (inProperties) {
        std::map<QString, QString> attributes;
        for (const QXmlStreamAttribute& a : reader.attributes())
          attributes[a.qualifiedName().toString()] = a.value().toString();
        result.back().back().properties[name] = attributes;
      } else if (name == text && !result.empty() && !result.back().empty()) {
        result.back().back().text += reader.readElementText();
      }
    } else if (reader.isEndElement() && name == properties) {
      inProperties = false;
    }
  }
  EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
  // Runs with neither text nor properties hold drawings (Word's text boxes).
  for (auto& runs : result)
    std::erase_if(runs, [](const TextRun& r) { return r.text.isEmpty() && r.properties.empty(); });
  std::erase_if(result, [](const std::vector<TextRun>& runs) { return runs.empty(); });
  return result;
}

// A drawing of a page or slide: a picture or a text box, its upright area
// (points), its turn (degrees clockwise) and, for a text box, its
// paragraphs with their alignment (as Word names it) and text, a line break
// read as '\n'.
struct Drawing {
  QRectF area;
  int degrees = 0;
  bool textBox = false;
  std::vector<std::pair<QString, QString>> paragraphs;  // alignment, text
};

// The drawings of a Word document (`word`) or of a slide, in order.
std::vector<Drawing> drawingsOf(const QByteArray& xml, bool word) {
  const QString drawing = word ? "wp:anchor" : "p:sp";
  const std::map<QString, QString> alignNames = {{"l", "left"}, {"ctr", "center"}, {"r", "right"}, {"just", "both"}};
  std::vector<Drawing> found;
  QXmlStreamReader reader(xml);
  bool in = false;
  int offsets = 0;
  while (!reader.atEnd()) {
    reader.readNext();
    const QString name = reader.qualifiedName().toString();
    const auto attribute = [&](const char* key) { return reader.attributes().value(QLatin1String(key)).toString(); };
    if (reader.isEndElement() && (name == drawing || (!word && name == "p:pic"))) {
      in = false;
      continue;
    }
    if (!reader.isStartElement()) continue;
    if (name == drawing || (!word && name == "p:pic")) {
      found.emplace_back();
      in = true;
      offsets = 0;
    }
    if (!in) continue;
    Drawing& d = found.back();
    if (name == "wp:posOffset") {
      const double points = reader.readElementText().toDouble() / kEmuPerPoint;
      if (offsets++ == 0) d.area.moveLeft(points); else d.area.moveTop(points);
    } else if (name == "wp:extent" || (!word && name == "a:ext")) {
      d.area.setSize(QSizeF(attribute("cx").toDouble(), attribute("cy").toDouble()) / kEmuPerPoint);
    } else if (!word && name == "a:off") {
      d.area.moveTopLeft(QPointF(attribute("x").toDouble(), attribute("y").toDouble()) / kEmuPerPoint);
    } else if (name == "a:xfrm") {
      d.degrees = attribute("rot").toInt() / 60000;
    } else if (name == "wps:txbx" || name == "p:txBody") {
      d.textBox = true;
    } else if (name == (word ? "w:p" : "a:p")) {
      d.paragraphs.emplace_back(word ? "left" : "", "");
    } else if (name == "w:jc" && !d.paragraphs.empty()) {
      d.paragraphs.back().first = attribute("w:val");
    } else if (name == "a:pPr" && !d.paragraphs.empty()) {
      d.paragraphs.back().first = alignNames.count(attribute("algn")) ? alignNames.at(attribute("algn")) : "";
    } else if ((name == "w:t" || name == "a:t") && !d.paragraphs.empty()) {
      d.paragraphs.back().second += reader.readElementText();
    } else if ((name == "w:br" || name == "a:br") && !d.paragraphs.empty()) {
      d.paragraphs.back().second += '\n';
    }
  }
  EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
  return found;
}

std::vector<Drawing> only(const std::vector<Drawing>& drawings, bool textBoxes) {
  std::vector<Drawing> kept;
  for (const Drawing& d : drawings)
    if (d.textBox == textBoxes) kept.push_back(d);
  return kept;
}

QString joined(const std::vector<TextRun>& runs) {
  QString text;
  for (const TextRun& run : runs) text += run.text;
  return text.trimmed();
}

const TextRun* runWith(const std::vector<std::vector<TextRun>>& all, const QString& part) {
  for (const auto& runs : all)
    for (const TextRun& run : runs)
      if (run.text.contains(part)) return &run;
  return nullptr;
}

// Checks that every part of the extracted package has a content type and
// that every relationship's target exists.
void expectWellFormedPackage(const QString& folder) {
  const QByteArray types = readAll(folder + "/[Content_Types].xml");
  ASSERT_FALSE(types.isEmpty());
  std::map<QString, QString> defaults, overrides;
  for (const auto& d : elements(types, "Default")) defaults[d.at("Extension")] = d.at("ContentType");
  for (const auto& o : elements(types, "Override")) overrides[o.at("PartName")] = o.at("ContentType");
  for (const QString& file : filesBelow(folder)) {
    if (file == "[Content_Types].xml") continue;
    EXPECT_TRUE(overrides.count("/" + file) || defaults.count(QFileInfo(file).suffix()))
        << "no content type for " << file.toStdString();
    if (!file.endsWith(".rels")) continue;
    // "word/_rels/document.xml.rels" describes "word/document.xml".
    const QString base = QFileInfo(QFileInfo(file).path()).path();
    for (const auto& r : elements(readAll(folder + "/" + file), "Relationship")) {
      const QString target = QDir::cleanPath(folder + "/" + base + "/" + r.at("Target"));
      EXPECT_TRUE(QFileInfo::exists(target)) << file.toStdString() << " -> " << r.at("Target").toStdString();
    }
  }
  for (const auto& [part, type] : overrides)
    EXPECT_TRUE(QFileInfo::exists(folder + part)) << "override for a missing part " << part.toStdString();
}

void expectUnzipAccepts(const QString& archive) {
  const QString unzip = QStandardPaths::findExecutable("unzip");
  if (unzip.isEmpty()) return;
  QProcess test;
  test.start(unzip, {"-t", archive});
  ASSERT_TRUE(test.waitForFinished(30000));
  EXPECT_EQ(test.exitCode(), 0) << test.readAllStandardOutput().toStdString();
}

// ---- the fixture ---------------------------------------------------------------

class Heron : public ::testing::Test {
 public:
  QString sourcePath() const { return source; }
  QString outputPath() const { return output; }

 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    const platform::Result loaded = engines::LibraryLoader::instance().load(Library::Heron, QUILLMARK_BIN_DIR);
    ASSERT_TRUE(loaded.ok()) << loaded.text().toStdString();
    ASSERT_NE(engines::officeLibrary(), nullptr);
    source = dir.filePath("Flyer.pdf");
    output = dir.filePath("docx");
    temp = dir.filePath("Temp");
  }

  // Runs one conversion to completion; the reports it sent.
  std::vector<Report> convert(const QString& pdf, int kind) {
    const ::testing::AssertionResult started = start(request(pdf, output, temp, kind, window));
    EXPECT_TRUE(started);
    if (!started) return {};  // no report will come
    EXPECT_TRUE(window.waitForCompletion());
    std::lock_guard lock(window.mutex);
    return window.reports;
  }

  // The package produced from `source`, extracted; its folder.
  QString extractProduced(const QString& extension) {
    const QString produced = QDir(output).filePath("Flyer." + extension);
    EXPECT_EQ(window.produced, std::vector<QString>{produced});
    expectUnzipAccepts(produced);
    const QString folder = dir.filePath("unpacked");
    const auto result = package::extractArchive(produced, folder);
    EXPECT_TRUE(result.opened && result.complete);
    EXPECT_TRUE(filesBelow(temp).isEmpty()) << filesBelow(temp).join(' ').toStdString();
    return folder;
  }

  QTemporaryDir dir;
  QString source, output, temp;
  Window window;
};

const std::vector<Report> kSuccessReports = {kStarted,  kSourceRead, pageOf(1, 2), pageOf(2, 2),
                                            kWritten, kProduced,   kCompleted};
const std::vector<Report> kOnePageReports = {kStarted, kSourceRead, pageOf(1, 1), kWritten, kProduced, kCompleted};

TEST_F(Heron, WordDocumentHasEveryLineWithItsFormatPageSizesAndThePicture) {
  writeTestPdf(source);
  // A document already at the target is replaced.
  QDir().mkpath(output);
  QFile old(QDir(output).filePath("Flyer.docx"));
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("an older document");
  old.close();

  EXPECT_EQ(convert(source, 0), kSuccessReports);
  // The document has the permissions any new file there gets.
  QFile reference(dir.filePath("reference"));
  ASSERT_TRUE(reference.open(QIODevice::WriteOnly));
  EXPECT_EQ(QFileInfo(old.fileName()).permissions(), reference.permissions());
  const QString folder = extractProduced("docx");
  expectWellFormedPackage(folder);
  for (const char* part : {"_rels/.rels", "word/document.xml", "word/_rels/document.xml.rels",
                           "word/styles.xml", "word/media/image1.png", "word/media/image2.png"})
    EXPECT_TRUE(QFileInfo::exists(folder + "/" + part)) << part;

  const QByteArray document = readAll(folder + "/word/document.xml");
  const auto paras = paragraphs(document, "w:p", "w:r", "w:t", "w:rPr");
  QStringList texts;
  for (const auto& runs : paras)
    if (!joined(runs).isEmpty()) texts << joined(runs);  // not the paragraphs holding pictures
  EXPECT_EQ(texts, kLines);

  const TextRun* heading = runWith(paras, "Bold serif");
  ASSERT_TRUE(heading);
  EXPECT_EQ(heading->properties.at("w:sz").at("w:val"), "36");
  EXPECT_TRUE(heading->properties.count("w:b"));
  EXPECT_FALSE(heading->properties.count("w:i"));
  EXPECT_EQ(heading->properties.at("w:rFonts").at("w:ascii"), "Times New Roman");
  const TextRun* italic = runWith(paras, "Italic");
  ASSERT_TRUE(italic);
  EXPECT_TRUE(italic->properties.count("w:i"));
  EXPECT_FALSE(italic->properties.count("w:b"));
  EXPECT_EQ(italic->properties.at("w:sz").at("w:val"), "28");
  EXPECT_EQ(italic->properties.at("w:rFonts").at("w:ascii"), "Arial");
  const TextRun* red = runWith(paras, "redtail");
  const TextRun* black = runWith(paras, "Mixed");
  ASSERT_TRUE(red && black);
  EXPECT_NE(red, black);
  EXPECT_EQ(red->properties.at("w:color").at("w:val"), "FF0000");
  EXPECT_EQ(black->properties.at("w:color").at("w:val"), "000000");
  const auto& underlinedLine = paras[5];
  ASSERT_EQ(underlinedLine.size(), 3u);
  EXPECT_EQ(underlinedLine[1].text, "underlined words");
  EXPECT_EQ(underlinedLine[1].properties.at("w:u").at("w:val"), "single");
  EXPECT_FALSE(underlinedLine[0].properties.count("w:u"));
  EXPECT_FALSE(underlinedLine[2].properties.count("w:u"));
  for (const auto& runs : paras)  // nothing else is underlined
    for (const TextRun& run : runs)
      if (&runs != &underlinedLine) {
        EXPECT_FALSE(run.properties.count("w:u")) << run.text.toStdString();
      }
  const TextRun* big = runWith(paras, "BIG");
  ASSERT_TRUE(big);
  EXPECT_EQ(big->properties.at("w:sz").at("w:val"), "56");
  EXPECT_TRUE(big->properties.count("w:b"));

  // Here every line is a block of its own: a text box at the line's place;
  // the plain line's top lies a little above its baseline at 100 points.
  const std::vector<Drawing> boxes = only(drawingsOf(document, true), true);
  ASSERT_EQ(boxes.size(), size_t(kLines.size()));
  EXPECT_NEAR(boxes[0].area.left(), 72, 2);
  EXPECT_NEAR(boxes[0].area.top(), 100 - 10, 4);
  EXPECT_NEAR(boxes[8].area.left(), 300, 2);  // "Far", read after the column at 72
  for (int i = 0; i < kLines.size(); ++i) {
    ASSERT_EQ(boxes[size_t(i)].paragraphs.size(), 1u) << i;
    EXPECT_EQ(boxes[size_t(i)].paragraphs[0].second.trimmed(), kLines[i]);
  }

  const auto pageSizes = elements(document, "w:pgSz");
  ASSERT_EQ(pageSizes.size(), 2u);
  EXPECT_EQ(pageSizes[0].at("w:w"), "12240");
  EXPECT_EQ(pageSizes[0].at("w:h"), "15840");
  EXPECT_EQ(pageSizes[1].at("w:w"), "8000");
  EXPECT_EQ(pageSizes[1].at("w:h"), "6000");

  // The picture: its pixels in the package, its area on the page. Page 1
  // has a backdrop first (the underline rules are drawings); the text-only
  // page 2 has none.
  EXPECT_EQ(QImage(folder + "/word/media/image1.png").size(), QSize(1275, 1650));
  EXPECT_EQ(QImage(folder + "/word/media/image2.png").size(), QSize(40, 30));
  const std::vector<Drawing> pictures = only(drawingsOf(document, true), false);
  ASSERT_EQ(pictures.size(), 3u);
  EXPECT_EQ(pictures[0].area.topLeft(), QPointF(0, 0));
  EXPECT_NEAR(pictures[1].area.left(), kPictureArea.left(), 1);
  EXPECT_NEAR(pictures[1].area.top(), kPictureArea.top(), 1);
  EXPECT_NEAR(pictures[1].area.width(), kPictureArea.width(), 1);
  EXPECT_NEAR(pictures[1].area.height(), kPictureArea.height(), 1);
  EXPECT_NEAR(pictures[2].area.left(), kRepeatedArea.left(), 1);
  EXPECT_NEAR(pictures[2].area.top(), kRepeatedArea.top(), 1);
  EXPECT_FALSE(QFileInfo::exists(folder + "/word/media/image3.png"));
}

TEST_F(Heron, PresentationHasASlidePerPageWithTextBoxesAndThePicture) {
  writeTestPdf(source);
  EXPECT_EQ(convert(source, 1), kSuccessReports);
  const QString folder = extractProduced("pptx");
  expectWellFormedPackage(folder);
  for (const char* part : {"ppt/presentation.xml", "ppt/slides/slide1.xml", "ppt/slides/slide2.xml",
                           "ppt/slideMasters/slideMaster1.xml", "ppt/slideLayouts/slideLayout1.xml",
                           "ppt/theme/theme1.xml", "ppt/media/image1.png", "ppt/media/image2.png"})
    EXPECT_TRUE(QFileInfo::exists(folder + "/" + part)) << part;
  EXPECT_FALSE(QFileInfo::exists(folder + "/ppt/slides/slide3.xml"));

  const QByteArray presentation = readAll(folder + "/ppt/presentation.xml");
  const auto size = elements(presentation, "p:sldSz");
  ASSERT_EQ(size.size(), 1u);
  EXPECT_EQ(size[0].at("cx"), QString::number(612 * 12700));
  EXPECT_EQ(size[0].at("cy"), QString::number(792 * 12700));
  EXPECT_EQ(elements(presentation, "p:sldId").size(), 2u);

  QStringList texts;
  std::vector<std::vector<TextRun>> all;
  for (const char* slide : {"/ppt/slides/slide1.xml", "/ppt/slides/slide2.xml"}) {
    const auto paras = paragraphs(readAll(folder + slide), "a:p", "a:r", "a:t", "a:rPr");
    for (const auto& runs : paras) texts << joined(runs);
    all.insert(all.end(), paras.begin(), paras.end());
  }
  EXPECT_EQ(texts, kLines);
  const TextRun* heading = runWith(all, "Bold serif");
  ASSERT_TRUE(heading);
  EXPECT_EQ(heading->properties.at("a:rPr").at("sz"), "1800");
  EXPECT_EQ(heading->properties.at("a:rPr").at("b"), "1");
  EXPECT_EQ(heading->properties.at("a:latin").at("typeface"), "Times New Roman");
  const TextRun* italic = runWith(all, "Italic");
  ASSERT_TRUE(italic);
  EXPECT_EQ(italic->properties.at("a:rPr").at("i"), "1");
  const TextRun* red = runWith(all, "redtail");
  ASSERT_TRUE(red);
  EXPECT_EQ(red->properties.at("a:srgbClr").at("val"), "FF0000");

  // Slide 1: its backdrop (the underline rules are drawings), then the
  // picture; slide 2 (text only) the picture alone.
  const QByteArray slide1 = readAll(folder + "/ppt/slides/slide1.xml");
  EXPECT_EQ(elements(slide1, "p:pic").size(), 2u);
  EXPECT_EQ(elements(readAll(folder + "/ppt/slides/slide2.xml"), "p:pic").size(), 1u);
  EXPECT_FALSE(QFileInfo::exists(folder + "/ppt/media/image3.png"));
  EXPECT_EQ(QImage(folder + "/ppt/media/image2.png").size(), QSize(40, 30));
  // After the group's a:off come the backdrop's and the picture's.
  const auto offsets = elements(slide1, "a:off");
  ASSERT_GE(offsets.size(), 3u);
  EXPECT_NEAR(offsets[2].at("x").toDouble() / kEmuPerPoint, kPictureArea.left(), 1);
  EXPECT_NEAR(offsets[2].at("y").toDouble() / kEmuPerPoint, kPictureArea.top(), 1);
}

// ---- a page with drawings ------------------------------------------------------

// Page 1 (400 x 300 points): a filled panel with text over it, a stroked
// frame with a raster picture inside it. Page 2: text only.
const QSizeF kDrawingsPage(400, 300);
const QRectF kPanel(40, 40, 200, 120);
const QColor kPanelColour(200, 40, 40);
const QRectF kFrame(260, 150, 100, 100);
const QRectF kPhoto(280, 170, 60, 60);

void writeDrawingsPdf(const QString& path) {
  QPdfWriter writer(path);
  writer.setResolution(72);
  writer.setPageSize(QPageSize(kDrawingsPage, QPageSize::Point));
  writer.setPageMargins(QMarginsF(0, 0, 0, 0));
  QPainter painter(&writer);
  painter.fillRect(kPanel, kPanelColour);
  painter.setPen(QPen(Qt::black, 4));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(kFrame);
  QFont font("Liberation Sans");
  font.setPointSize(22);
  painter.setFont(font);
  painter.setPen(QColor(0, 0, 255));
  painter.drawText(QPointF(50, 110), "Over the panel");
  QImage photo(30, 30, QImage::Format_RGB32);
  photo.fill(QColor(20, 160, 60));
  painter.drawImage(kPhoto, photo);
  writer.newPage();
  painter.drawText(QPointF(50, 60), "Only text here");
}

// The backdrop holds the panel and the frame, and nothing of the text or the
// raster picture: the panel is its colour all over, the picture's place is
// white, no pixel has the text's or the picture's colour.
void expectDrawingsOnly(const QImage& backdrop) {
  ASSERT_FALSE(backdrop.isNull());
  EXPECT_NEAR(double(backdrop.width()) / backdrop.height(), kDrawingsPage.width() / kDrawingsPage.height(), 0.01);
  EXPECT_NEAR(backdrop.width(), kDrawingsPage.width() * 150 / 72, 1);
  const double scale = backdrop.width() / kDrawingsPage.width();
  auto at = [&](double x, double y) { return backdrop.pixelColor(int(x * scale), int(y * scale)); };
  auto near = [](const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) <= 3 && std::abs(a.green() - b.green()) <= 3 && std::abs(a.blue() - b.blue()) <= 3;
  };
  int offPanel = 0, textColoured = 0, photoColoured = 0;
  for (int y = 0; y < backdrop.height(); ++y)
    for (int x = 0; x < backdrop.width(); ++x) {
      const QColor c = backdrop.pixelColor(x, y);
      const QPointF point(x / scale, y / scale);
      if (kPanel.adjusted(1, 1, -1, -1).contains(point) && !near(c, kPanelColour)) ++offPanel;
      if (c.blue() > 150 && c.red() < 120 && c.green() < 120) ++textColoured;
      if (c.green() > 120 && c.red() < 80 && c.blue() < 100) ++photoColoured;
    }
  EXPECT_EQ(offPanel, 0);
  EXPECT_EQ(textColoured, 0);
  EXPECT_EQ(photoColoured, 0);
  EXPECT_TRUE(near(at(kPhoto.center().x(), kPhoto.center().y()), Qt::white));
  EXPECT_LT(at(kFrame.left(), kFrame.center().y()).lightness(), 80);  // the frame's line
  EXPECT_TRUE(near(at(380, 20), Qt::white));
}

// The target of relationship `id` in a .rels part.
QString relationTarget(const QByteArray& rels, const QString& id) {
  for (const auto& r : elements(rels, "Relationship"))
    if (r.at("Id") == id) return r.at("Target");
  return {};
}

TEST_F(Heron, WordPagesHaveTheirDrawingsBehindEverythingAsOnePicture) {
  writeDrawingsPdf(source);
  EXPECT_EQ(convert(source, 0), kSuccessReports);
  const QString folder = extractProduced("docx");
  expectWellFormedPackage(folder);
  const QByteArray document = readAll(folder + "/word/document.xml");

  // Two pictures, both on page 1: the backdrop first, at 0,0 with the page's
  // size, behind the text; then the raster picture. Page 2 has none. The
  // text boxes lie over both.
  const auto anchors = elements(document, "wp:anchor");
  ASSERT_EQ(anchors.size(), 4u);
  EXPECT_EQ(anchors[0].at("behindDoc"), "1");
  EXPECT_LT(anchors[0].at("relativeHeight").toInt(), anchors[1].at("relativeHeight").toInt());
  EXPECT_LT(anchors[1].at("relativeHeight").toInt(), anchors[2].at("relativeHeight").toInt());
  EXPECT_EQ(anchors[2].at("behindDoc"), "0");
  EXPECT_TRUE(elements(document, "wp:docPr")[0].at("name").startsWith("Drawings"));
  const std::vector<Drawing> pictures = only(drawingsOf(document, true), false);
  ASSERT_EQ(pictures.size(), 2u);
  EXPECT_EQ(pictures[0].area, QRectF(QPointF(0, 0), kDrawingsPage));
  EXPECT_NEAR(pictures[1].area.left(), kPhoto.left(), 1);

  const auto blips = elements(document, "a:blip");
  ASSERT_EQ(blips.size(), 2u);
  const QString target = relationTarget(readAll(folder + "/word/_rels/document.xml.rels"), blips[0].at("r:embed"));
  expectDrawingsOnly(QImage(folder + "/word/" + target));
}

TEST_F(Heron, SlidesHaveTheirDrawingsAsTheirFirstPicture) {
  writeDrawingsPdf(source);
  EXPECT_EQ(convert(source, 1), kSuccessReports);
  const QString folder = extractProduced("pptx");
  expectWellFormedPackage(folder);
  const QByteArray slide1 = readAll(folder + "/ppt/slides/slide1.xml");
  ASSERT_EQ(elements(slide1, "p:pic").size(), 2u);
  EXPECT_TRUE(elements(slide1, "p:cNvPr")[1].at("name").startsWith("Drawings"));
  // After the group's a:off and a:ext: the backdrop's, over the whole slide.
  const auto offsets = elements(slide1, "a:off");
  const auto extents = elements(slide1, "a:ext");
  ASSERT_GE(offsets.size(), 3u);
  ASSERT_GE(extents.size(), 3u);
  EXPECT_EQ(offsets[1].at("x"), "0");
  EXPECT_EQ(offsets[1].at("y"), "0");
  EXPECT_EQ(extents[1].at("cx"), QString::number(qint64(kDrawingsPage.width() * kEmuPerPoint)));
  EXPECT_EQ(extents[1].at("cy"), QString::number(qint64(kDrawingsPage.height() * kEmuPerPoint)));
  EXPECT_NEAR(offsets[2].at("x").toDouble() / kEmuPerPoint, kPhoto.left(), 1);
  EXPECT_TRUE(elements(readAll(folder + "/ppt/slides/slide2.xml"), "p:pic").empty());

  const auto blips = elements(slide1, "a:blip");
  ASSERT_EQ(blips.size(), 2u);
  const QString target =
      relationTarget(readAll(folder + "/ppt/slides/_rels/slide1.xml.rels"), blips[0].at("r:embed"));
  expectDrawingsOnly(QImage(QDir::cleanPath(folder + "/ppt/slides/" + target)));
}

// ---- text blocks ---------------------------------------------------------------

// A text block drawn on a 612 x 792 point page: its paragraphs (alignment
// code of the rich-text layer: 1 left, 2 right, 3 centre, 4 justify), where
// its text lands in points, its turn.
struct DrawnBlock {
  std::vector<std::pair<int, QString>> paragraphs;
  QRect rect;
  int degrees = 0;
};

// A text box as a reader expects it: its paragraphs (Word's alignment name,
// text) and its turn.
struct ExpectedBox {
  std::vector<std::pair<QString, QString>> paragraphs;
  int degrees = 0;
};

struct BlockCase {
  const char* name;
  std::vector<DrawnBlock> blocks;
  std::vector<ExpectedBox> boxes;
  bool byGeometryToo;  // also when the PDF holds no notes of its blocks
};

const QString kLong = "The first paragraph runs on long enough to wrap onto a second and a third line of its block.";
const QString kFilling = "Text that fills its lines, wrapping twice, before a centred and a right-aligned line.";

const std::vector<BlockCase>& blockCases() {
  static const std::vector<BlockCase> cases = {
      {"two paragraphs in one block",
       {{{{1, kLong}, {1, "The second one is short."}}, QRect(72, 72, 220, 200)}},
       {{{{"left", kLong}, {"left", "The second one is short."}}}},
       true},
      {"centred and right-aligned paragraphs",
       {{{{1, kFilling}, {3, "A centred line"}, {2, "Signed on the right"}}, QRect(72, 72, 260, 200)}},
       {{{{"left", kFilling}, {"center", "A centred line"}, {"right", "Signed on the right"}}}},
       true},
      {"a line that ends with a hyphen",
       {{{{1, "Our well-known bread"}}, QRect(72, 72, 62, 100)}},
       {{{{"left", "Our well-known bread"}}}},
       true},
      {"two blocks side by side",
       {{{{1, kLong}}, QRect(72, 72, 200, 200)}, {{{1, "The column on the right has words of its own to show."}}, QRect(312, 72, 200, 200)}},
       {{{{"left", kLong}}}, {{{"left", "The column on the right has words of its own to show."}}}},
       true},
      {"a turned block",
       {{{{1, "Turned text reads downwards"}}, QRect(300, 100, 40, 300), 90}},
       {{{{"left", "Turned text reads downwards"}}, 90}},
       false},
  };
  return cases;
}

// The block's rich text as the views hold it: Liberation Sans 12, no margin.
std::unique_ptr<QTextDocument> blockDocument(const DrawnBlock& block) {
  auto document = std::make_unique<QTextDocument>();
  document->setDocumentMargin(0);
  QTextCursor cursor(document.get());
  QTextCharFormat format;
  format.setFont(QFont("Liberation Sans", 12));
  for (size_t i = 0; i < block.paragraphs.size(); ++i) {
    QTextBlockFormat paragraph;
    static const std::map<int, Qt::Alignment> kAlign = {
        {1, Qt::AlignLeft}, {2, Qt::AlignRight}, {3, Qt::AlignHCenter}, {4, Qt::AlignJustify}};
    paragraph.setAlignment(kAlign.at(block.paragraphs[i].first) | Qt::AlignAbsolute);
    if (i == 0) cursor.setBlockFormat(paragraph);
    else cursor.insertBlock(paragraph, format);
    cursor.insertText(block.paragraphs[i].second, format);
  }
  return document;
}

// The blocks drawn by the PDF library, as the PDF export draws them.
void writeBlocksThroughPdfLibrary(const QString& path, const std::vector<DrawnBlock>& blocks) {
  engines::PdfLibrary* const library = pdfLibrary();
  ASSERT_NE(library, nullptr);
  const std::unique_ptr<engines::PdfOutput> pdf = library->begin(path);
  ASSERT_NE(pdf, nullptr);
  ASSERT_TRUE(pdf->addPage({}, {612, 792}).ok());
  const QStringList fallback(5, QStringLiteral("Arial"));
  for (const DrawnBlock& block : blocks) {
    const auto document = blockDocument(block);
    ASSERT_TRUE(pdf->drawText(*document, block.rect, block.degrees, fallback).ok());
  }
  ASSERT_TRUE(pdf->endPage().ok());
  ASSERT_TRUE(pdf->end().ok());
}

// The same blocks drawn by QPdfWriter alone: text without notes of its blocks.
void writeBlocksPlainly(const QString& path, const std::vector<DrawnBlock>& blocks) {
  QPdfWriter writer(path);
  writer.setResolution(72);
  writer.setPageSize(QPageSize(QSizeF(612, 792), QPageSize::Point));
  writer.setPageMargins(QMarginsF(0, 0, 0, 0));
  QPainter painter(&writer);
  for (const DrawnBlock& block : blocks) {
    const auto document = blockDocument(block);
    document->documentLayout()->setPaintDevice(&writer);  // laid out in points
    document->setTextWidth(block.rect.width());
    painter.save();
    painter.translate(block.rect.topLeft());
    document->drawContents(&painter);
    painter.restore();
  }
}

class HeronBlocks : public Heron, public ::testing::WithParamInterface<std::tuple<int, bool, int>> {};

// Each text block becomes one text box holding its paragraphs, whole and in
// order, with their alignment and the block's turn; in Word and PowerPoint,
// from the PDF library's output and, where geometry tells, from any PDF.
TEST_P(HeronBlocks, BlocksBecomeTextBoxesWithTheirParagraphs) {
  const auto [index, marked, kind] = GetParam();
  const BlockCase& c = blockCases()[size_t(index)];
  SCOPED_TRACE(c.name);
  if (marked) writeBlocksThroughPdfLibrary(source, c.blocks);
  else writeBlocksPlainly(source, c.blocks);
  ASSERT_EQ(convert(source, kind), kOnePageReports);
  const QString folder = extractProduced(kind == 0 ? "docx" : "pptx");
  const QByteArray xml = readAll(folder + (kind == 0 ? "/word/document.xml" : "/ppt/slides/slide1.xml"));
  const std::vector<Drawing> boxes = only(drawingsOf(xml, kind == 0), true);
  ASSERT_EQ(boxes.size(), c.boxes.size());
  for (size_t b = 0; b < boxes.size(); ++b) {
    EXPECT_EQ(boxes[b].paragraphs, c.boxes[b].paragraphs) << "box " << b;
    EXPECT_EQ(boxes[b].degrees, c.boxes[b].degrees) << "box " << b;
    if (!marked) continue;
    // At the block's place and size: turned blocks are laid out upright in
    // a box as wide as the rectangle they land in is high.
    const QRectF rect(c.blocks[b].rect);
    const QSizeF upright = c.blocks[b].degrees % 180 ? rect.size().transposed() : rect.size();
    EXPECT_NEAR(boxes[b].area.center().x(), rect.center().x(), 1) << "box " << b;
    EXPECT_NEAR(boxes[b].area.center().y(), rect.center().y(), 1) << "box " << b;
    EXPECT_NEAR(boxes[b].area.width(), upright.width(), 1) << "box " << b;
    EXPECT_NEAR(boxes[b].area.height(), upright.height(), 1) << "box " << b;
  }
}

// Every case from the PDF library's output, and from a plain PDF where
// geometry alone tells; to Word and to PowerPoint.
std::vector<std::tuple<int, bool, int>> blockRuns() {
  std::vector<std::tuple<int, bool, int>> runs;
  for (int index = 0; index < int(blockCases().size()); ++index)
    for (bool marked : {false, true})
      for (int kind : {0, 1})
        if (marked || blockCases()[size_t(index)].byGeometryToo) runs.emplace_back(index, marked, kind);
  return runs;
}

INSTANTIATE_TEST_SUITE_P(Cases, HeronBlocks, ::testing::ValuesIn(blockRuns()));

// The text of each cell of each table in a Word document or slide: tables,
// rows, cells.
using CellTexts = std::vector<std::vector<std::vector<QString>>>;

CellTexts tablesOf(const QByteArray& xml, bool word) {
  const QString prefix = word ? "w:" : "a:";
  CellTexts tables;
  QXmlStreamReader reader(xml);
  while (!reader.atEnd()) {
    reader.readNext();
    if (!reader.isStartElement()) continue;
    const QString name = reader.qualifiedName().toString();
    if (name == prefix + "tbl") tables.emplace_back();
    else if (name == prefix + "tr" && !tables.empty()) tables.back().emplace_back();
    else if (name == prefix + "tc" && !tables.empty() && !tables.back().empty()) tables.back().back().emplace_back();
    else if (name == prefix + "t" && !tables.empty() && !tables.back().empty() && !tables.back().back().empty())
      tables.back().back().back() += reader.readElementText();
  }
  return tables;
}

class HeronTables : public Heron, public ::testing::WithParamInterface<int> {};

// The blocks the PDF library drew as cells of a table become that table's
// cells, empty cells kept; a table whose cell was moved off its grid stays
// text boxes, as does text outside tables.
TEST_P(HeronTables, CellsOfATableBecomeATable) {
  const int kind = GetParam();
  const bool word = kind == 0;
  struct Cell {
    int table, row, column, rows, columns;
    QString text;
    QRect rect;
  };
  // Cells of 100 x 40 points a point apart; the second table's (1, 1) cell was moved.
  const auto at = [](int x, int y, int row, int column) { return QRect(x + column * 101, y + row * 41, 100, 40); };
  const std::vector<Cell> cells = {
      {0, 0, 0, 2, 3, "Name", at(72, 72, 0, 0)},
      {0, 0, 2, 2, 3, "Price", at(72, 72, 0, 2)},
      {0, 1, 1, 2, 3, "Bread", at(72, 72, 1, 1)},
      {1, 0, 0, 2, 2, "Left", at(72, 400, 0, 0)},
      {1, 1, 1, 2, 2, "Moved", at(72, 400, 1, 1).translated(60, 90)},
  };
  engines::PdfLibrary* const library = pdfLibrary();
  ASSERT_NE(library, nullptr);
  const std::unique_ptr<engines::PdfOutput> pdf = library->begin(source);
  ASSERT_NE(pdf, nullptr);
  ASSERT_TRUE(pdf->addPage({}, {612, 792}).ok());
  const QStringList fallback(5, QStringLiteral("Arial"));
  std::vector<std::pair<QString, QRect>> drawn;
  for (const Cell& c : cells) drawn.emplace_back(c.text, c.rect);
  drawn.emplace_back("Outside any table", QRect(300, 600, 200, 40));
  for (size_t i = 0; i < drawn.size(); ++i) {
    const auto document = blockDocument({{{1, drawn[i].first}}, drawn[i].second});
    if (i < cells.size()) {
      const Cell& c = cells[i];
      document->setProperty(QM_TABLE_CELL_PROPERTY, QVariant::fromValue(QList<int>{c.table, c.row, c.column, c.rows, c.columns}));
    }
    ASSERT_TRUE(pdf->drawText(*document, drawn[i].second, 0, fallback).ok());
  }
  ASSERT_TRUE(pdf->endPage().ok());
  ASSERT_TRUE(pdf->end().ok());

  ASSERT_EQ(convert(source, kind), kOnePageReports);
  const QString folder = extractProduced(word ? "docx" : "pptx");
  const QByteArray xml = readAll(folder + (word ? "/word/document.xml" : "/ppt/slides/slide1.xml"));
  const CellTexts tables = tablesOf(xml, word);
  ASSERT_EQ(tables.size(), 1u);
  EXPECT_EQ(tables[0], (std::vector<std::vector<QString>>{{"Name", "", "Price"}, {"", "Bread", ""}}));

  // The table at the grid's place; the other blocks are text boxes (in Word,
  // the table sits in a text box of its own, written last).
  std::vector<Drawing> boxes = only(drawingsOf(xml, word), true);
  if (word) {
    ASSERT_FALSE(boxes.empty());
    const QRectF area = boxes.back().area;
    EXPECT_NEAR(area.left(), 72, 1.5);
    EXPECT_NEAR(area.top(), 72, 1.5);
    EXPECT_NEAR(area.width(), 303, 1.5);
    EXPECT_NEAR(area.height(), 82, 1.5);
    boxes.pop_back();
  }
  QStringList texts;
  for (const Drawing& box : boxes)
    for (const auto& paragraph : box.paragraphs) texts << paragraph.second;
  EXPECT_EQ(texts, (QStringList{"Left", "Moved", "Outside any table"}));
}

INSTANTIATE_TEST_SUITE_P(WordAndPowerPoint, HeronTables, ::testing::Values(0, 1));

// A conversion that fails reports its start and its completion only, and
// leaves no file in the output or temporary folder.
struct FailureCase {
  const char* name;
  std::function<void(Heron&)> prepare;
  std::vector<Report> reports;
};

class HeronFailure : public Heron, public ::testing::WithParamInterface<int> {};

const std::vector<FailureCase>& failureCases() {
  static const std::vector<FailureCase> cases = {
      {"missing source", [](Heron&) {}, {kStarted, kCompleted}},
      {"source not a PDF",
       [](Heron& t) {
         QFile file(t.sourcePath());
         ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         file.write("%PDF-1.4 but nothing after it\n");
       },
       {kStarted, kCompleted}},
      {"output folder cannot be made",
       [](Heron& t) {
         writeTestPdf(t.sourcePath());
         QFile blocker(t.outputPath());  // a file where the folder should be
         ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
       },
       {kStarted, kSourceRead, pageOf(1, 2), pageOf(2, 2), kCompleted}},
  };
  return cases;
}

TEST_P(HeronFailure, ReportsNoDocumentAndLeavesNoFile) {
  const FailureCase& c = failureCases()[size_t(GetParam())];
  SCOPED_TRACE(c.name);
  c.prepare(*this);
  EXPECT_EQ(convert(source, 0), c.reports);
  EXPECT_TRUE(window.produced.empty());
  if (QFileInfo(output).isDir()) {
    EXPECT_TRUE(filesBelow(output).isEmpty());
  }
  EXPECT_TRUE(filesBelow(temp).isEmpty()) << filesBelow(temp).join(' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, HeronFailure, ::testing::Range(0, 3));

TEST_F(Heron, BadRequestsAreRefusedWithoutReports) {
  writeTestPdf(source);
  const std::vector<std::pair<const char*, std::function<void(engines::OfficeRequest&)>>> cases = {
      {"no sources", [](engines::OfficeRequest& r) { r.sources.clear(); }},
      {"no source path", [](engines::OfficeRequest& r) { r.sources[0].sourcePdf.clear(); }},
      {"no output folder", [](engines::OfficeRequest& r) { r.sources[0].outputFolder.clear(); }},
      {"no temporary folder", [](engines::OfficeRequest& r) { r.tempFolder.clear(); }},
      {"kind 2", [](engines::OfficeRequest& r) { r.sources[0].kind = static_cast<engines::OfficeKind>(2); }},
      {"no report function", [](engines::OfficeRequest& r) { r.report = nullptr; }},
  };
  for (const auto& [name, spoil] : cases) {
    engines::OfficeRequest spoilt = request(source, output, temp, 0, window);
    spoil(spoilt);
    EXPECT_FALSE(start(spoilt)) << name;
  }
  std::lock_guard lock(window.mutex);
  EXPECT_TRUE(window.reports.empty());
  EXPECT_FALSE(QFileInfo::exists(output));
}

TEST_F(Heron, ASecondExportIsRefusedWhileOneRuns) {
  writeTestPdf(source);
  std::mutex gate;
  std::unique_lock hold(gate);  // the worker waits in its first report
  window.onReport = [&gate](OfficeReport::Kind kind) {
    if (kind == OfficeReport::Started) std::lock_guard pass(gate);
  };
  ASSERT_TRUE(start(request(source, output, temp, 0, window)));
  Window other;
  const engines::OfficeRequest second = request(source, dir.filePath("pptx"), temp, 1, other);
  EXPECT_FALSE(start(second));
  hold.unlock();
  ASSERT_TRUE(window.waitForCompletion());
  EXPECT_EQ(window.produced.size(), 1u);
  EXPECT_TRUE(other.reports.empty());

  // Once it completed, the next export runs.
  EXPECT_TRUE(start(second));
  ASSERT_TRUE(other.waitForCompletion());
  EXPECT_EQ(other.produced, std::vector<QString>{dir.filePath("pptx/Flyer.pptx")});
}

TEST_F(Heron, TheNextExportMayStartFromInsideTheCompletionReport) {
  // The export ends with its completion report, while its worker is still
  // inside that report: starting the next one there must neither be refused
  // nor wait for the worker that is sending it.
  writeTestPdf(source);
  Window other;
  const engines::OfficeRequest second = request(source, dir.filePath("pptx"), temp, 1, other);
  std::atomic<int> started{-1};
  window.onReport = [&](OfficeReport::Kind kind) {
    if (kind == OfficeReport::Completed) started = start(second) ? 1 : 0;
  };
  ASSERT_TRUE(start(request(source, output, temp, 0, window)));
  ASSERT_TRUE(window.waitForCompletion());
  EXPECT_EQ(started.load(), 1);
  ASSERT_TRUE(other.waitForCompletion());
  EXPECT_EQ(other.produced, std::vector<QString>{dir.filePath("pptx/Flyer.pptx")});
}

// LibreOffice, when installed with the part that reads the kind, opens the
// document: printed back to PDF it shows every line, on pages of the size
// that page or slide has.
class HeronInLibreOffice : public Heron, public ::testing::WithParamInterface<int> {};

TEST_P(HeronInLibreOffice, PrintsEveryLineOnPagesOfTheirSize) {
  const int kind = GetParam();
  const QString office = QStandardPaths::findExecutable("soffice");
  const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
  if (office.isEmpty() || pdftotext.isEmpty()) GTEST_SKIP() << "soffice or pdftotext is not installed";
  const QString registry = QFileInfo(QFileInfo(office).canonicalFilePath()).dir().filePath(
      kind == 0 ? "../share/registry/writer.xcd" : "../share/registry/impress.xcd");
  if (!QFileInfo::exists(registry)) GTEST_SKIP() << "LibreOffice has no " << (kind == 0 ? "Writer" : "Impress");
  writeTestPdf(source);
  ASSERT_EQ(convert(source, kind), kSuccessReports);
  const QString back = dir.filePath("back");
  QProcess convertBack;
  convertBack.start(office, {"-env:UserInstallation=file://" + dir.filePath("profile"), "--headless",
                             "--convert-to", "pdf", "--outdir", back,
                             QDir(output).filePath(kind == 0 ? "Flyer.docx" : "Flyer.pptx")});
  ASSERT_TRUE(convertBack.waitForFinished(120000));
  const QString pdf = back + "/Flyer.pdf";
  ASSERT_TRUE(QFileInfo::exists(pdf)) << convertBack.readAllStandardError().toStdString();
  QProcess text;
  text.start(pdftotext, {"-layout", pdf, "-"});
  ASSERT_TRUE(text.waitForFinished(30000));
  // Blanks as pdftotext lays them out may differ; the words must not.
  const QString read = QString::fromUtf8(text.readAllStandardOutput()).simplified();
  for (const QString& line : kLines) EXPECT_TRUE(read.contains(line)) << line.toStdString() << "\n" << read.toStdString();
  const std::vector<QSizeF> sizes = {{612, 792}, kind == 0 ? QSizeF(400, 300) : QSizeF(612, 792)};
  for (int page = 1; page <= 2; ++page) {
    QProcess info;
    info.start("pdfinfo", {"-f", QString::number(page), "-l", QString::number(page), pdf});
    ASSERT_TRUE(info.waitForFinished(30000));
    const QString answer = QString::fromUtf8(info.readAllStandardOutput());
    EXPECT_TRUE(answer.contains(QRegularExpression("Pages:\\s+2\\b"))) << answer.toStdString();
    const QRegularExpressionMatch size =
        QRegularExpression("size:\\s+([\\d.]+) x ([\\d.]+) pts").match(answer);
    ASSERT_TRUE(size.hasMatch()) << answer.toStdString();
    EXPECT_NEAR(size.captured(1).toDouble(), sizes[size_t(page - 1)].width(), 0.5);
    EXPECT_NEAR(size.captured(2).toDouble(), sizes[size_t(page - 1)].height(), 0.5);
  }
}

INSTANTIATE_TEST_SUITE_P(WordAndPowerPoint, HeronInLibreOffice, ::testing::Values(0, 1));

}  // namespace
