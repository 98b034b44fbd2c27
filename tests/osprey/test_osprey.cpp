#include "engines/LibraryLoader.h"
#include "platform/richtext/RichEditItem.h"

#include <QDir>
#include <QTextDocument>
#include <QFile>
#include <QFontDatabase>
#include <QGraphicsScene>
#include <QImage>
#include <QImageWriter>
#include <QFileInfo>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cairo-pdf.h>
#include <cmath>
#include <cairo.h>
#include <gtest/gtest.h>

#include <utility>

#include <climits>
#include <cmath>

#include <functional>
#include <iostream>
#include <future>
#include <memory>
#include <thread>
#include <vector>

namespace {

using engines::Library;

// The fallback table the export hands over.
const QStringList kFallbackNames = {"Times New Roman", "Arial", "Meiryo UI", "Arial Unicode MS",
                                    "Lucida Sans Unicode"};

// A text block's rich text, formatted as the views format it.
struct TextBlock {
  TextBlock(const QString& text, const QString& face, int points, const QColor& color = {})
      : item(QRect(0, 0, 200, 100)) {
    item.setText(text);
    item.setCharFormat(richtext::fontFormat(face, points), false);
    if (color.isValid()) item.setTextColor(color, false);
  }
  const QTextDocument& document() const { return *item.document(); }
  richtext::RichEditItem item;
};

// The output the helpers below work on: the one the last begin() made. The
// helpers answer whether the call succeeded.
std::unique_ptr<engines::PdfOutput> current;

bool begin(const QString& path) {
  current = engines::pdfLibrary()->begin(path);
  return current != nullptr;
}
bool addPage(const QString& background, QSize size) {
  return current && current->addPage(background, size).ok();
}
bool drawText(const QTextDocument& text, const QRect& box, int degrees = 0,
              const QStringList& fallbackFamilies = kFallbackNames) {
  return current && current->drawText(text, box, degrees, fallbackFamilies).ok();
}
// The JPEG file `jpeg` with the mask picture file `mask` (none when empty).
bool drawImage(const QString& jpeg, const QString& mask, const QRect& box) {
  QFile file(jpeg);
  const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  return current && current->drawImage(bytes, mask.isEmpty() ? QImage() : QImage(mask), box).ok();
}
bool endPage() { return current && current->endPage().ok(); }
// Ends the output and lets it go.
bool end() {
  const std::unique_ptr<engines::PdfOutput> output = std::move(current);
  return output && output->end().ok();
}

// ---- reading the output back with poppler-utils -------------------------

QString run(const QString& program, const QStringList& args) {
  QProcess process;
  process.start(program, args);
  const bool finished = process.waitForFinished(60000);
  EXPECT_TRUE(finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
      << program.toStdString() << " " << args.join(' ').toStdString() << ": "
      << process.readAllStandardError().toStdString();
  return QString::fromUtf8(process.readAllStandardOutput());
}

int pageCount(const QString& pdf) {
  const QRegularExpressionMatch m =
      QRegularExpression(R"(Pages:\s+(\d+))").match(run("pdfinfo", {pdf}));
  return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QSizeF pageSize(const QString& pdf, int page) {
  const QString n = QString::number(page);
  const QRegularExpressionMatch m = QRegularExpression(R"(size:\s+([\d.]+) x ([\d.]+) pts)")
                                        .match(run("pdfinfo", {"-f", n, "-l", n, pdf}));
  return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

QString pageText(const QString& pdf, int page) {
  const QString n = QString::number(page);
  return run("pdftotext", {"-f", n, "-l", n, "-enc", "UTF-8", pdf, "-"});
}

struct Font {
  QString name;
  bool embedded;
};
std::vector<Font> fonts(const QString& pdf) {
  std::vector<Font> result;
  const QStringList lines = run("pdffonts", {pdf}).split('\n', Qt::SkipEmptyParts);
  // name, type (may hold blanks), encoding, emb, sub, uni, object number, generation
  for (qsizetype i = 2; i < lines.size(); ++i) {
    const QStringList cells = lines[i].split(' ', Qt::SkipEmptyParts);
    if (cells.size() < 7) continue;
    result.push_back({cells.first(), cells[cells.size() - 5] == "yes"});
  }
  return result;
}
bool hasFont(const std::vector<Font>& list, const QString& part) {
  for (const Font& f : list)
    if (f.name.contains(part)) return true;
  return false;
}

// `pdfimages -list` rows of one page: the image kinds ("image", "smask", "stencil").
QStringList imageKinds(const QString& pdf, int page) {
  const QString n = QString::number(page);
  QStringList kinds;
  const QStringList lines =
      run("pdfimages", {"-list", "-f", n, "-l", n, pdf}).split('\n', Qt::SkipEmptyParts);
  for (qsizetype i = 2; i < lines.size(); ++i) {
    const QStringList cells = lines[i].split(' ', Qt::SkipEmptyParts);
    if (cells.size() > 2) kinds.append(cells[2]);
  }
  return kinds;
}

// `pdfimages -list` rows of kind "image" in the whole PDF: the number of the
// object each placement shows.
std::vector<int> imageObjects(const QString& pdf) {
  std::vector<int> objects;
  const QStringList lines = run("pdfimages", {"-list", pdf}).split('\n', Qt::SkipEmptyParts);
  for (qsizetype i = 2; i < lines.size(); ++i) {
    const QStringList cells = lines[i].split(' ', Qt::SkipEmptyParts);
    if (cells.size() > 10 && cells[2] == "image") objects.push_back(cells[10].toInt());
  }
  return objects;
}

// The page rendered at 72 dots per inch: one pixel per point.
QImage render(const QString& pdf, int page, const QString& prefix) {
  const QString n = QString::number(page);
  run("pdftoppm", {"-r", "72", "-png", "-singlefile", "-f", n, "-l", n, pdf, prefix});
  return QImage(prefix + ".png").convertToFormat(QImage::Format_RGB32);
}

bool near(QRgb pixel, QColor expected, int tolerance = 40) {
  return std::abs(qRed(pixel) - expected.red()) <= tolerance &&
         std::abs(qGreen(pixel) - expected.green()) <= tolerance &&
         std::abs(qBlue(pixel) - expected.blue()) <= tolerance;
}
std::string describe(QRgb p) {
  return QStringLiteral("rgb(%1,%2,%3)").arg(qRed(p)).arg(qGreen(p)).arg(qBlue(p)).toStdString();
}

// Dark pixels of a rendered page: their extent and how many lie outside `inside`.
struct Ink {
  QRect extent;
  int outside = 0;
  int red = 0;  // of them, clearly red
};
Ink inkOf(const QImage& image, const QRect& inside) {
  Ink ink;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = image.pixel(x, y);
      if (qGray(p) >= 160 && !(qRed(p) > 150 && qGreen(p) < 110 && qBlue(p) < 110)) continue;
      ink.extent |= QRect(x, y, 1, 1);
      if (!inside.contains(x, y)) ++ink.outside;
      if (qRed(p) > 150 && qGreen(p) < 110 && qBlue(p) < 110) ++ink.red;
    }
  return ink;
}

class OspreyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    for (const char* tool : {"pdfinfo", "pdftotext", "pdffonts", "pdftoppm", "pdfimages"})
      if (QStandardPaths::findExecutable(tool).isEmpty())
        GTEST_SKIP() << tool << " is missing: install poppler-utils (scripts/setup-deps)";
    // The library's temporary files go to a folder of their own, so that the
    // tests can see that none is left behind.
    oldTmp_ = qgetenv("TMPDIR");
    ASSERT_TRUE(QDir().mkpath(tmp()));
    qputenv("TMPDIR", QFile::encodeName(tmp()));
    const platform::Result loaded = engines::LibraryLoader::instance().load(Library::Osprey, QUILLMARK_BIN_DIR);
    ASSERT_TRUE(loaded.ok()) << loaded.text().toStdString();
    ASSERT_NE(engines::pdfLibrary(), nullptr);
  }
  void TearDown() override {
    current.reset();  // whatever a failed test left open
    if (oldTmp_.isNull()) qunsetenv("TMPDIR");
    else qputenv("TMPDIR", oldTmp_);
  }

  QString path(const QString& name) const { return dir.filePath(name); }
  QString tmp() const { return dir.filePath("tmp"); }
  QStringList leftInTmp() const { return QDir(tmp()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden); }

  // A one-page PDF of `size` points drawn by cairo as libfinch draws pages:
  // a blue rectangle and, when given, `words` as text, in its own units.
  QString background(const QString& name, QSizeF size, QRectF blue, const char* words = nullptr,
                     QPointF wordsAt = {}, double wordsSize = 0, QColor fill = Qt::white) {
    const QString file = path(name);
    cairo_surface_t* surface =
        cairo_pdf_surface_create(QFile::encodeName(file).constData(), size.width(), size.height());
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, fill.redF(), fill.greenF(), fill.blueF());
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0, 0, 1);
    cairo_rectangle(cr, blue.x(), blue.y(), blue.width(), blue.height());
    cairo_fill(cr);
    if (words) {
      cairo_set_source_rgb(cr, 0, 0, 0);
      cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
      cairo_set_font_size(cr, wordsSize);
      cairo_move_to(cr, wordsAt.x(), wordsAt.y());
      cairo_show_text(cr, words);
    }
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    EXPECT_EQ(cairo_surface_status(surface), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(surface);
    return file;
  }

  QString writeImage(const QString& name, const QImage& image, const char* format) {
    const QString file = path(name);
    EXPECT_TRUE(image.save(file, format, 100)) << name.toStdString();
    return file;
  }

  QTemporaryDir dir;
  QByteArray oldTmp_;
};

// ---- pages -----------------------------------------------------------------

TEST_F(OspreyTest, PagesHaveTheirSizesBlankOrOverTheirBackgroundKeptAsVectors) {
  // The background page is twice the size of the page it goes under: it is
  // scaled to the page, its rectangle lands at half its coordinates.
  const QString bg = background("bg.pdf", {1224, 1584}, {200, 200, 200, 200},
                                "Background words", {200, 1000}, 40);
  const QString out = path("pages.pdf");
  struct Case {
    QString background;
    QSize size;
  };
  const Case cases[] = {{{}, {612, 792}}, {bg, {612, 792}}, {{}, {792, 612}}, {{}, {100, 50}}};
  ASSERT_TRUE(begin(out));
  for (const Case& c : cases) {
    ASSERT_TRUE(addPage(c.background, c.size));
    ASSERT_TRUE(endPage());
  }
  ASSERT_TRUE(end());

  ASSERT_EQ(pageCount(out), 4);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(pageSize(out, i + 1), QSizeF(cases[i].size))
        << "page " << i + 1;

  EXPECT_TRUE(pageText(out, 1).trimmed().isEmpty());
  EXPECT_TRUE(pageText(out, 2).contains("Background words")) << pageText(out, 2).toStdString();
  EXPECT_TRUE(hasFont(fonts(out), "DejaVuSans"));
  EXPECT_TRUE(imageKinds(out, 2).isEmpty()) << "the background was turned into a picture";

  const QImage blank = render(out, 1, path("blank"));
  ASSERT_FALSE(blank.isNull());
  EXPECT_EQ(inkOf(blank, QRect()).extent, QRect()) << "a blank page shows something";

  const QImage page = render(out, 2, path("page2"));
  ASSERT_EQ(page.size(), QSize(612, 792));
  for (const auto& [point, colour] : std::vector<std::pair<QPoint, QColor>>{
           {{150, 150}, Qt::blue}, {{103, 103}, Qt::blue}, {{196, 196}, Qt::blue},
           {{96, 150}, Qt::white}, {{204, 150}, Qt::white}, {{400, 400}, Qt::white}}) {
    EXPECT_TRUE(near(page.pixel(point), colour))
        << point.x() << "," << point.y() << ": " << describe(page.pixel(point));
  }
  EXPECT_TRUE(leftInTmp().isEmpty()) << leftInTmp().join(' ').toStdString();
}

// ---- text ------------------------------------------------------------------

TEST_F(OspreyTest, TextIsSearchableInReadingOrderWithEmbeddedFontsColourAndSize) {
  TextBlock words(QStringLiteral("Quillmark writes real text\nSecond paragraph follows"),
                  "Liberation Serif", 14, QColor(255, 0, 0));
  TextBlock capital(QStringLiteral("H"), "Liberation Serif", 36);
  const QRect wordsBox(72, 72, 300, 100), capitalBox(72, 300, 100, 100);
  const QString out = path("text.pdf");
  ASSERT_TRUE(begin(out));
  ASSERT_TRUE(addPage({}, {612, 792}));
  ASSERT_TRUE(drawText(words.document(), wordsBox));
  ASSERT_TRUE(drawText(capital.document(), capitalBox));
  ASSERT_TRUE(endPage());
  ASSERT_TRUE(end());

  const QString text = pageText(out, 1);
  const qsizetype first = text.indexOf("Quillmark writes real text");
  const qsizetype second = text.indexOf("Second paragraph follows");
  EXPECT_GE(first, 0) << text.toStdString();
  EXPECT_GT(second, first) << text.toStdString();

  const std::vector<Font> used = fonts(out);
  ASSERT_FALSE(used.empty());
  EXPECT_TRUE(hasFont(used, "LiberationSerif"));
  for (const Font& f : used) EXPECT_TRUE(f.embedded) << f.name.toStdString();
  EXPECT_TRUE(imageKinds(out, 1).isEmpty()) << "text was drawn as a picture";

  const QImage page = render(out, 1, path("text"));
  const Ink ink = inkOf(page.copy(0, 0, 612, 250), wordsBox);
  EXPECT_EQ(ink.outside, 0);
  EXPECT_GT(ink.red, 50) << "the text's own colour is lost";
  // Two lines of 14-point text from the top of the box.
  EXPECT_LT(ink.extent.bottom(), 72 + 40) << ink.extent.bottom();

  // A 36-point capital H of Liberation Serif is 0.66 em high: 24 points.
  QImage lower = page.copy(0, 250, 612, 542);
  const Ink h = inkOf(lower, capitalBox.translated(0, -250));
  EXPECT_EQ(h.outside, 0);
  EXPECT_NEAR(h.extent.height(), 24, 2) << "the font size is not in points";
}

// Text readers get the block's words as they are: the letters of ligatures
// ("ti", "fi", "fl", "ff", "ffi" in these fonts) and the blanks between
// single letters, which pdftotext otherwise reads as one word ("abc").
TEST_F(OspreyTest, TextReadsBackWordForWordWithLigaturesAndSingleLetters) {
  const QString words = QStringLiteral("Testing fine flow stuff office");
  const QString letters = QStringLiteral("a b c d");
  struct Case {
    QString face;
    int points;
    QString text;
    int degrees;
  };
  std::vector<Case> cases;
  for (const char* face : {"Carlito", "Liberation Sans", "Liberation Serif", "DejaVu Sans"}) {
    cases.push_back({face, 14, words, 0});
    cases.push_back({face, 6, letters, 0});
  }
  cases.push_back({"Carlito", 14, words, 90});
  cases.push_back({"DejaVu Sans", 6, "a b " + words, 270});

  const QString out = path("words.pdf");
  ASSERT_TRUE(begin(out));
  std::vector<std::unique_ptr<TextBlock>> blocks;
  for (const Case& c : cases) {
    blocks.push_back(std::make_unique<TextBlock>(c.text, c.face, c.points));
    ASSERT_TRUE(addPage({}, {300, 300}));
    ASSERT_TRUE(drawText(blocks.back()->document(), {10, 10, 280, 280}, c.degrees));
    ASSERT_TRUE(endPage());
  }
  ASSERT_TRUE(end());

  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.face.toStdString() + " " + std::to_string(c.points) + " points, " +
                 std::to_string(c.degrees) + " degrees");
    if (!QFontDatabase::families().contains(c.face)) {
      std::cout << "[  SKIPPED ] " << c.face.toStdString() << " is not installed\n";
      continue;
    }
    EXPECT_EQ(pageText(out, int(i) + 1).simplified().toStdString(), c.text.toStdString());
  }
}

// The export draws the block's box converted to points; the lines break where
// the view breaks them on the screen.
TEST_F(OspreyTest, LinesBreakWhereTheViewBreaksThem) {
  TextBlock block(QStringLiteral("The quick brown fox jumps over the lazy dog, then runs along "
                                 "the river bank until the sun goes down behind the hills."),
                  "Liberation Serif", 12);
  const QRect box(0, 0, 200, 300);  // view pixels
  block.item.setBox(box);
  ASSERT_GT(block.item.lineCount(), 2);
  QStringList viewLines;
  for (int i = 0; i < block.item.lineCount(); ++i)
    viewLines.append(
        block.item.text().mid(block.item.lineStart(i), block.item.lineLength(i)).trimmed());

  const double dpi = 96;  // the offscreen platform's
  const QRect rect(36, 36, int(box.width() * 72 / dpi), int(box.height() * 72 / dpi));
  const QString out = path("lines.pdf");
  ASSERT_TRUE(begin(out));
  ASSERT_TRUE(addPage({}, {400, 400}));
  ASSERT_TRUE(drawText(block.document(), rect));
  ASSERT_TRUE(endPage());
  ASSERT_TRUE(end());

  QStringList pdfLines = pageText(out, 1).split('\n', Qt::SkipEmptyParts);
  for (QString& line : pdfLines) line = line.trimmed();
  pdfLines.removeAll(QString());
  pdfLines.removeAll(QStringLiteral("\f"));
  EXPECT_EQ(pdfLines, viewLines) << pdfLines.join('|').toStdString() << "\n vs "
                                 << viewLines.join('|').toStdString();
}

// The box in whole points is up to a point narrower than the view's: the
// lines still break where the view breaks them, at the view's own width.
TEST_F(OspreyTest, ABoxRoundedToPointsKeepsTheViewsLineBreaks) {
  TextBlock block(QStringLiteral("Sample test here"), "Liberation Serif", 20);
  block.item.setBox(QRect(0, 0, 1000, 100));
  const int natural = int(std::ceil(block.item.document()->idealWidth()));
  block.item.setBox(QRect(0, 0, natural, 100));  // exactly one line
  ASSERT_EQ(block.item.lineCount(), 1);

  const int width = int(natural * 72 / 96.0) - 1;  // narrower than the line
  const QString out = path("rounded.pdf");
  ASSERT_TRUE(begin(out));
  ASSERT_TRUE(addPage({}, {400, 400}));
  ASSERT_TRUE(drawText(block.document(), {36, 36, width, 75}));
  ASSERT_TRUE(endPage());
  ASSERT_TRUE(end());
  QStringList lines = pageText(out, 1).split('\n', Qt::SkipEmptyParts);
  for (QString& line : lines) line = line.trimmed();
  lines.removeAll(QString());
  lines.removeAll(QStringLiteral("\f"));
  EXPECT_EQ(lines, QStringList{QStringLiteral("Sample test here")}) << lines.join('|').toStdString();
}

// The export hands over 360 minus the view's rotation (counterclockwise on the
// screen), so the library turns clockwise by the angle: the page shows a
// turned block as the screen shows it.
TEST_F(OspreyTest, TurnedTextLandsInsideTheRectangleAsTheScreenShowsIt) {
  TextBlock block(QStringLiteral("Quillmark text"), "DejaVu Sans", 12);
  struct Case {
    int degrees;  // handed to the library
    QRect rect;
    bool wide;  // the ink is wider than high
  };
  const Case cases[] = {
      {0, {20, 30, 160, 40}, true},   {90, {80, 20, 40, 160}, false},
      {180, {20, 30, 160, 40}, true}, {270, {80, 20, 40, 160}, false},
      // A block turned by 90 on the screen, exported as 270 into its swapped box.
      {270, {175, 26, 50, 198}, false},
  };
  const QString out = path("turned.pdf");
  std::vector<QImage> screens;
  ASSERT_TRUE(begin(out));
  for (const Case& c : cases) {
    ASSERT_TRUE(addPage({}, {250, 250}));
    // The view, turned as the library is asked to turn it, on a screen of
    // the page's size.
    const QRect& rect = c.rect;
    block.item.setBox(rect);
    block.item.setRotationDegrees((360 - c.degrees) % 360);
    QGraphicsScene scene(0, 0, 250, 250);
    scene.addItem(&block.item);
    QImage screen(250, 250, QImage::Format_RGB32);
    screen.fill(Qt::white);
    {
      QPainter painter(&screen);
      scene.render(&painter, QRectF(0, 0, 250, 250), QRectF(0, 0, 250, 250));
    }
    scene.removeItem(&block.item);
    screens.push_back(screen);
    ASSERT_TRUE(drawText(block.document(), c.rect, c.degrees));
    ASSERT_TRUE(endPage());
  }
  ASSERT_TRUE(end());

  int page = 0;
  for (const Case& c : cases) {
    ++page;
    SCOPED_TRACE(testing::Message() << "page " << page << ", " << c.degrees << " degrees");
    EXPECT_TRUE(pageText(out, page).contains("Quillmark")) << pageText(out, page).toStdString();
    const QRect& rect = c.rect;
    const Ink ink = inkOf(render(out, page, path(QString("turned%1").arg(page))), rect);
    ASSERT_FALSE(ink.extent.isEmpty()) << "no text drawn";
    EXPECT_EQ(ink.outside, 0);
    EXPECT_EQ(ink.extent.width() > ink.extent.height(), c.wide)
        << ink.extent.width() << " x " << ink.extent.height();
    // One line from the top of the upright box: turned clockwise by 90 its
    // top edge is on the right, by 270 on the left, by 180 at the bottom.
    const QPoint centre = ink.extent.center(), middle = rect.center();
    const QPoint onScreen = inkOf(screens[size_t(page - 1)], rect).extent.center();
    switch (c.degrees) {
      case 0:
        EXPECT_LT(centre.y(), middle.y());
        EXPECT_LT(onScreen.y(), middle.y());
        break;
      case 90:
        EXPECT_GT(centre.x(), middle.x());
        EXPECT_GT(onScreen.x(), middle.x());
        break;
      case 180:
        EXPECT_GT(centre.y(), middle.y());
        EXPECT_GT(onScreen.y(), middle.y());
        break;
      case 270:
        EXPECT_LT(centre.x(), middle.x());
        EXPECT_LT(onScreen.x(), middle.x());
        break;
    }
  }
}

TEST_F(OspreyTest, CharactersTheFontLacksAreDrawnWithTheFirstTableFamilyThatHasThem) {
  const bool japanese = QFontDatabase::families().contains("IPAPGothic");
  struct Case {
    const char* what;
    QString text;
    bool needsJapanese;
    QStringList expected;    // embedded font names that must be there
    QStringList unexpected;  // and must not
  };
  // Liberation Serif has neither Armenian nor kana, kanji or the snowman. The
  // table's first family with Armenian is the stand-in for "Arial Unicode MS"
  // (DejaVu Sans); with kanji, and with the snowman, the stand-in for
  // "Meiryo UI", which comes before DejaVu Sans although DejaVu Sans has a
  // snowman too.
  const Case cases[] = {
      {"Armenian", QString::fromUtf8("Latin \xd4\xb2\xd5\xa1\xd6\x80\xd5\xa5\xd6\x82"), false,
       {"LiberationSerif", "DejaVuSans"}, {}},
      {"Japanese", QString::fromUtf8("Latin \xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e"), true,
       {"LiberationSerif", "IPAPGothic"}, {}},
      {"snowman", QString::fromUtf8("Latin \xe2\x98\x83"), true, {"LiberationSerif", "IPAPGothic"},
       {"DejaVu"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.needsJapanese && !japanese) {
      std::cout << "[  SKIPPED ] " << c.what
                << ": no Japanese font (fonts-ipafont-gothic) is installed\n";
      continue;
    }
    TextBlock block(c.text, "Liberation Serif", 16);
    const QString out = path(QString("fallback-%1.pdf").arg(c.what));
    ASSERT_TRUE(begin(out));
    ASSERT_TRUE(addPage({}, {300, 100}));
    ASSERT_TRUE(drawText(block.document(), {10, 10, 280, 80}));
    ASSERT_TRUE(endPage());
    ASSERT_TRUE(end());

    EXPECT_EQ(pageText(out, 1).trimmed(), c.text);
    const std::vector<Font> used = fonts(out);
    QStringList names;
    for (const Font& f : used) {
      names.append(f.name);
      EXPECT_TRUE(f.embedded) << f.name.toStdString();
    }
    for (const QString& name : c.expected)
      EXPECT_TRUE(hasFont(used, name)) << name.toStdString() << " not in " << names.join(' ').toStdString();
    for (const QString& name : c.unexpected)
      EXPECT_FALSE(hasFont(used, name)) << name.toStdString() << " in " << names.join(' ').toStdString();
  }
  if (!japanese) GTEST_SKIP() << "Japanese cases skipped: fonts-ipafont-gothic is not installed";
}

// ---- pictures ----------------------------------------------------------------

TEST_F(OspreyTest, PicturesKeepTheirColoursAndTheMaskShowsTheBackgroundThrough) {
  // 40 x 20: red left half, blue right half.
  QImage colours(40, 20, QImage::Format_RGB32);
  colours.fill(Qt::blue);
  QPainter(&colours).fillRect(0, 0, 20, 20, Qt::red);
  const QString jpeg = writeImage("picture.jpg", colours, "JPG");
  // The mask: black (transparent) left half; white right half, except the
  // bottom quarter, half transparent.
  QImage mask(40, 20, QImage::Format_Grayscale8);
  mask.fill(Qt::white);
  {
    QPainter p(&mask);
    p.fillRect(0, 0, 20, 20, Qt::black);
    p.fillRect(20, 15, 20, 5, QColor(128, 128, 128));
  }
  const QString png = writeImage("mask.png", mask, "PNG");
  const QString green = background("green.pdf", {200, 200}, {}, nullptr, {}, 0, Qt::green);

  const QRect box(20, 40, 160, 80);  // 4 points per picture pixel
  const QString out = path("pictures.pdf");
  ASSERT_TRUE(begin(out));
  ASSERT_TRUE(addPage({}, {200, 200}));
  ASSERT_TRUE(drawImage(jpeg, {}, box));
  ASSERT_TRUE(endPage());
  ASSERT_TRUE(addPage(green, {200, 200}));
  ASSERT_TRUE(drawImage(jpeg, png, box));
  ASSERT_TRUE(endPage());
  ASSERT_TRUE(end());

  EXPECT_EQ(imageKinds(out, 1), QStringList{"image"});
  EXPECT_TRUE(imageKinds(out, 2).contains("smask")) << imageKinds(out, 2).join(' ').toStdString();

  struct Probe {
    int page;
    QPoint at;
    QColor expected;
  };
  const QColor blueOverGreen(0, 128, 128);
  const Probe probes[] = {
      {1, {50, 60}, Qt::red},    {1, {150, 60}, Qt::blue},  {1, {100, 20}, Qt::white},
      {1, {100, 150}, Qt::white}, {2, {50, 60}, Qt::green},  {2, {150, 60}, Qt::blue},
      {2, {150, 115}, blueOverGreen}, {2, {100, 20}, Qt::green},
  };
  const QImage pages[] = {render(out, 1, path("pictures1")), render(out, 2, path("pictures2"))};
  for (const Probe& p : probes) {
    const QRgb pixel = pages[p.page - 1].pixel(p.at);
    EXPECT_TRUE(near(pixel, p.expected, 48))
        << "page " << p.page << " at " << p.at.x() << "," << p.at.y() << ": " << describe(pixel);
  }
}

// The same JPEG and mask drawn again, on the page or a later one, is the
// same picture object of the PDF; another mask over the same colours makes
// another picture.
TEST_F(OspreyTest, APictureDrawnAgainIsWrittenOnceAndShownAtEachPlace) {
  QImage colours(40, 20, QImage::Format_RGB32);
  colours.fill(Qt::red);
  const QString jpeg = writeImage("again.jpg", colours, "JPG");
  QImage mask(40, 20, QImage::Format_Grayscale8);
  mask.fill(Qt::white);
  QPainter(&mask).fillRect(0, 0, 10, 20, Qt::black);  // the left quarter transparent
  const QString left = writeImage("left.png", mask, "PNG");
  const QString copy = writeImage("left-copy.png", mask, "PNG");  // the same pixels, another file
  mask.fill(Qt::white);
  const QString none = writeImage("opaque.png", mask, "PNG");

  const QString out = path("again.pdf");
  ASSERT_TRUE(begin(out));
  ASSERT_TRUE(addPage({}, {200, 200}));
  ASSERT_TRUE(drawImage(jpeg, left, {10, 10, 80, 40}));
  ASSERT_TRUE(drawImage(jpeg, copy, {10, 100, 160, 80}));
  ASSERT_TRUE(endPage());
  ASSERT_TRUE(addPage({}, {200, 200}));
  ASSERT_TRUE(drawImage(jpeg, left, {100, 10, 80, 40}));
  ASSERT_TRUE(drawImage(jpeg, none, {10, 100, 80, 40}));
  ASSERT_TRUE(endPage());
  ASSERT_TRUE(end());

  const std::vector<int> objects = imageObjects(out);
  ASSERT_EQ(objects.size(), 4u) << run("pdfimages", {"-list", out}).toStdString();
  EXPECT_EQ(objects[1], objects[0]);
  EXPECT_EQ(objects[2], objects[0]);
  EXPECT_NE(objects[3], objects[0]);

  struct Probe {
    int page;
    QPoint at;
    QColor expected;
  };
  const Probe probes[] = {
      {1, {15, 25}, Qt::white}, {1, {60, 25}, Qt::red},   {1, {20, 140}, Qt::white},
      {1, {120, 140}, Qt::red}, {2, {105, 25}, Qt::white}, {2, {150, 25}, Qt::red},
      {2, {15, 120}, Qt::red},
  };
  const QImage pages[] = {render(out, 1, path("again1")), render(out, 2, path("again2"))};
  for (const Probe& p : probes) {
    const QRgb pixel = pages[p.page - 1].pixel(p.at);
    EXPECT_TRUE(near(pixel, p.expected, 48))
        << "page " << p.page << " at " << p.at.x() << "," << p.at.y() << ": " << describe(pixel);
  }
}

// The pictures of a page as pdfimages writes them (-j: a JPEG as its own
// bytes, a soft mask as a PGM), in drawing order, each with its kind.
struct Extracted {
  QString kind;  // "image", "smask"
  QByteArray bytes;
  QImage image;
};
std::vector<Extracted> extracted(const QString& pdf, const QString& prefix) {
  run("pdfimages", {"-j", pdf, prefix});
  const QStringList kinds = imageKinds(pdf, 1);
  QDir folder = QFileInfo(prefix).dir();
  QStringList files = folder.entryList({QFileInfo(prefix).fileName() + "-*"}, QDir::Files, QDir::Name);
  std::vector<Extracted> list;
  for (qsizetype i = 0; i < files.size() && i < kinds.size(); ++i) {
    QFile file(folder.filePath(files[i]));
    Extracted e{kinds[i], file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray(), {}};
    e.image = QImage::fromData(e.bytes);
    list.push_back(std::move(e));
  }
  return list;
}

// A JPEG that a PDF can take as it is goes in as its own bytes, with its
// mask's opacity (grey times alpha) as its soft mask; one turned by its
// orientation tag goes in upright, decoded.
TEST_F(OspreyTest, AJpegGoesInAsItsOwnBytesWithTheMasksOpacityAsSoftMask) {
  QImage colours(40, 20, QImage::Format_RGB32);
  colours.fill(Qt::blue);
  QPainter(&colours).fillRect(0, 0, 20, 20, Qt::red);
  const QString jpeg = writeImage("own.jpg", colours, "JPG");
  const QString grey = writeImage("grey.jpg", colours.convertToFormat(QImage::Format_Grayscale8), "JPG");
  QFile jpegFile(jpeg), greyFile(grey);
  ASSERT_TRUE(jpegFile.open(QIODevice::ReadOnly) && greyFile.open(QIODevice::ReadOnly));
  const QByteArray jpegBytes = jpegFile.readAll(), greyBytes = greyFile.readAll();
  // A mask with alpha of its own: opacity = grey * alpha / 255.
  QImage mask(40, 20, QImage::Format_ARGB32);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x) mask.setPixel(x, y, qRgba(x * 6, x * 6, x * 6, y < 10 ? 255 : 128));
  const QString maskFile = writeImage("alpha-mask.png", mask, "PNG");
  // The same colours, tagged to be shown turned by 90 degrees.
  QImageWriter turnedWriter(path("turned.jpg"), "jpeg");
  turnedWriter.setTransformation(QImageIOHandler::TransformationRotate90);
  ASSERT_TRUE(turnedWriter.write(colours));

  struct Case {
    const char* name;
    QString jpeg;
    QString mask;
    bool asItIs;
  };
  const Case cases[] = {
      {"colours", jpeg, {}, true},
      {"colours with a mask", jpeg, maskFile, true},
      {"grey", grey, {}, true},
      {"turned by its tag", path("turned.jpg"), {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString out = path(QString("own-%1.pdf").arg(c.name).replace(' ', '-'));
    ASSERT_TRUE(begin(out));
    ASSERT_TRUE(addPage({}, {200, 200}));
    ASSERT_TRUE(drawImage(c.jpeg, c.mask, {20, 40, 160, 80}));
    ASSERT_TRUE(endPage());
    ASSERT_TRUE(end());

    const std::vector<Extracted> images = extracted(out, path(QString("x-%1").arg(c.name).replace(' ', '-')));
    ASSERT_EQ(images.size(), c.mask.isEmpty() ? 1u : 2u);
    EXPECT_EQ(images[0].kind, "image");
    if (c.asItIs) {
      EXPECT_EQ(images[0].bytes, c.jpeg == grey ? greyBytes : jpegBytes) << "the JPEG's own bytes";
    }
    if (!c.mask.isEmpty()) {
      EXPECT_EQ(images[1].kind, "smask");
      const QImage opacity = images[1].image.convertToFormat(QImage::Format_Grayscale8);
      ASSERT_EQ(opacity.size(), QSize(40, 20));
      for (const QPoint at : {QPoint(0, 0), QPoint(10, 5), QPoint(39, 9), QPoint(10, 15), QPoint(39, 19)}) {
        const int expected = qGray(mask.pixel(at)) * qAlpha(mask.pixel(at)) / 255;
        EXPECT_NEAR(qGray(opacity.pixel(at)), expected, 1) << at.x() << "," << at.y();
      }
    }
    // Shown as it should be: red left, blue right (turned: red on top).
    const QImage page = render(out, 1, path(QString("own-page-%1").arg(c.name).replace(' ', '-')));
    const bool turned = !c.asItIs;
    const QPoint first = turned ? QPoint(100, 50) : QPoint(50, 80);
    const QPoint second = turned ? QPoint(100, 110) : QPoint(150, 80);
    if (c.mask.isEmpty()) {
      const int redAsGrey = qGray(qRgb(255, 0, 0));
      const QColor left = c.jpeg == grey ? QColor(redAsGrey, redAsGrey, redAsGrey) : QColor(Qt::red);
      EXPECT_TRUE(near(page.pixel(first), left, 48)) << describe(page.pixel(first));
      if (c.jpeg != grey) {
        EXPECT_TRUE(near(page.pixel(second), Qt::blue, 48)) << describe(page.pixel(second));
      }
    } else {
      // Over white: transparent at the mask's left edge, blue where it is opaque and white.
      EXPECT_TRUE(near(page.pixel(QPoint(22, 42)), Qt::white, 48)) << describe(page.pixel(QPoint(22, 42)));
      EXPECT_TRUE(near(page.pixel(QPoint(175, 45)), Qt::blue, 60)) << describe(page.pixel(QPoint(175, 45)));
    }
  }
}

// ---- order, threads and failures ---------------------------------------------

// The export's threads: pages from a worker, drawing on the main thread while
// the worker waits.
TEST_F(OspreyTest, PagesFromAWorkerAndDrawingFromTheMainThread) {
  TextBlock block(QStringLiteral("Drawn on the main thread"), "Liberation Sans", 12);
  const QString out = path("threads.pdf");
  std::promise<bool> pageAdded;
  std::promise<void> drawn;
  std::future<void> drawnFuture = drawn.get_future();
  bool pageEnded = false, ended = false;
  std::thread worker([&] {
    pageAdded.set_value(begin(out) && addPage({}, {612, 792}));
    drawnFuture.wait();
    pageEnded = endPage();
    ended = end();
  });
  const bool added = pageAdded.get_future().get();
  const bool text = added && drawText(block.document(), {72, 72, 328, 48});
  drawn.set_value();
  worker.join();
  ASSERT_TRUE(added);
  EXPECT_TRUE(text);
  EXPECT_TRUE(pageEnded);
  ASSERT_TRUE(ended);
  EXPECT_TRUE(pageText(out, 1).contains("Drawn on the main thread"));
  EXPECT_TRUE(leftInTmp().isEmpty()) << leftInTmp().join(' ').toStdString();
}

TEST_F(OspreyTest, CallsOutOfOrderAndBadInputFailWithoutPartialOutput) {
  const QString good = background("good.pdf", {612, 792}, {10, 10, 20, 20});
  QFile validFile(good);
  ASSERT_TRUE(validFile.open(QIODevice::ReadOnly));
  const QByteArray valid = validFile.readAll();
  const auto writeFile = [&](const QString& name, const QByteArray& bytes) {
    QFile file(path(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path(name);
  };
  const QString notPdf = writeFile("text.pdf", "this is not a PDF file\n");
  const QString emptyFile = writeFile("empty.pdf", {});
  const QString truncated = writeFile("truncated.pdf", valid.left(40));
  const QString jpeg = writeImage("pixel.jpg", QImage(4, 4, QImage::Format_RGB32), "JPG");
  const QString brokenJpeg = writeFile("broken.jpg", "\xFF\xD8\xFF broken");
  TextBlock block(QStringLiteral("words"), "Liberation Serif", 12);
  const QString out = path("out.pdf");
  const QSize letter(612, 792);

  struct Case {
    const char* what;
    std::function<void()> calls;
    int pages;  // of the output; 0: there is none
  };
  const Case cases[] = {
      {"nothing before the first page",
       [&] {
         EXPECT_TRUE(begin(out));
         EXPECT_FALSE(drawText(block.document(), {0, 0, 10, 10}));
         EXPECT_FALSE(drawImage(jpeg, {}, {0, 0, 10, 10}));
         EXPECT_FALSE(endPage());
         EXPECT_FALSE(end());
       },
       0},
      {"unusable output paths",
       [&] {
         for (const QString& target : {QString(), QString(""), path("missing/out.pdf"), dir.path()})
           EXPECT_FALSE(begin(target)) << target.toStdString();
       },
       0},
      {"no page added", [&] { EXPECT_TRUE(begin(out)); EXPECT_FALSE(end()); }, 0},
      {"missing and broken backgrounds, then a blank page",
       [&] {
         EXPECT_TRUE(begin(out));
         for (const QString& bg : {path("missing.pdf"), notPdf, emptyFile, truncated, dir.path()})
           EXPECT_FALSE(addPage(bg, letter)) << bg.toStdString();
         EXPECT_FALSE(drawImage(jpeg, {}, {0, 0, 10, 10}));  // no current page
         EXPECT_FALSE(endPage());
         EXPECT_TRUE(addPage({}, letter));
         EXPECT_TRUE(endPage());
         EXPECT_TRUE(end());
       },
       1},
      {"sizes that are no sizes",
       [&] {
         EXPECT_TRUE(begin(out));
         for (const QSize size : {QSize(), QSize(0, 792), QSize(612, -1)})
           EXPECT_FALSE(addPage({}, size)) << size.width() << " x " << size.height();
         EXPECT_FALSE(end());
       },
       0},
      {"a page added twice, drawing after its end, calls after the end",
       [&] {
         ASSERT_TRUE(begin(out));
         EXPECT_TRUE(addPage(good, letter));
         EXPECT_FALSE(addPage({}, letter));
         EXPECT_TRUE(endPage());
         EXPECT_FALSE(endPage());
         EXPECT_FALSE(drawText(block.document(), {0, 0, 100, 100}));
         EXPECT_TRUE(current->end().ok());
         EXPECT_FALSE(current->addPage({}, letter).ok());
         EXPECT_FALSE(current->end().ok());
         current.reset();
       },
       1},
      {"a second output while one is open: each is its own",
       [&] {
         EXPECT_TRUE(begin(path("second.pdf")));
         const std::unique_ptr<engines::PdfOutput> second = std::move(current);
         EXPECT_TRUE(begin(out));
         EXPECT_TRUE(addPage({}, letter));
         EXPECT_TRUE(end());  // ends the open page too
         EXPECT_FALSE(QFile::exists(path("second.pdf")));
         ASSERT_TRUE(second);
         EXPECT_FALSE(second->end().ok());  // no page
         EXPECT_FALSE(QFile::exists(path("second.pdf")));
       },
       1},
      {"an output let go before its end",
       [&] {
         EXPECT_TRUE(begin(out));
         EXPECT_TRUE(addPage(good, letter));
         EXPECT_TRUE(drawText(block.document(), {0, 0, 100, 100}));
         current.reset();
       },
       0},
      {"drawing what cannot be drawn",
       [&] {
         EXPECT_TRUE(begin(out));
         EXPECT_TRUE(addPage({}, letter));
         EXPECT_FALSE(drawImage(path("missing.jpg"), {}, {0, 0, 10, 10}));
         EXPECT_FALSE(drawImage(brokenJpeg, {}, {0, 0, 10, 10}));
         EXPECT_FALSE(drawImage(jpeg, {}, {10, 10, -10, -10}));
         // From the least x to the greatest.
         EXPECT_FALSE(drawImage(jpeg, {}, QRect(QPoint(INT_MIN, 0), QPoint(INT_MAX, 9))));
         EXPECT_FALSE(drawText(block.document(), {10, 10, 0, 40}));
         EXPECT_FALSE(drawText(block.document(), QRect()));
         // No table: the text is still drawn.
         EXPECT_TRUE(drawText(block.document(), {0, 0, 100, 100}, 0, {}));
         EXPECT_TRUE(endPage());
         EXPECT_TRUE(end());
       },
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QFile::remove(out);
    const QStringList before = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    c.calls();
    EXPECT_EQ(QFile::exists(out), c.pages > 0);
    if (c.pages > 0) {
      EXPECT_EQ(pageCount(out), c.pages);
    }
    QStringList after = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    after.removeAll("out.pdf");
    EXPECT_EQ(after, before) << "files left beside the output";
    EXPECT_TRUE(leftInTmp().isEmpty()) << leftInTmp().join(' ').toStdString();
    // The library is ready for the next output.
    EXPECT_TRUE(begin(path("next.pdf")));
    EXPECT_FALSE(end());
  }
}

TEST_F(OspreyTest, AnExistingTargetIsReplacedOnlyByACompleteOutput) {
  const QString out = path("existing.pdf");
  {
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("old content");
  }
  const QString broken = path("broken.pdf");
  {
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("%PDF-1.4\nbroken");
  }
  // Failed: nothing written over the old file.
  ASSERT_TRUE(begin(out));
  EXPECT_FALSE(addPage(broken, {612, 792}));
  EXPECT_FALSE(end());
  QFile old(out);
  ASSERT_TRUE(old.open(QIODevice::ReadOnly));
  EXPECT_EQ(old.readAll(), QByteArray("old content"));
  old.close();

  ASSERT_TRUE(begin(out));
  ASSERT_TRUE(addPage({}, {612, 792}));
  ASSERT_TRUE(endPage());
  ASSERT_TRUE(end());
  EXPECT_EQ(pageCount(out), 1);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
            (QStringList{"broken.pdf", "existing.pdf"}));
}

}  // namespace
