// libheron on a 30-page PDF made at start-up with QPdfWriter, each page with
// 40 lines of text in two families and three sizes (bold, italic and
// coloured runs among them) over a coloured panel and a frame, and a
// 600 x 400 photo-like picture:
//   ReadPdf     poppler reading every page into the page model, backdrops
//               included.
//   Backdrops   the pages' drawings alone: the filtered copy made and every
//               page rendered and encoded.
//   WriteDocx   the model written as a Word document.
//   WritePptx   the model written as a PowerPoint presentation.
#include "libraries/heron/DocxWriter.h"
#include "libraries/heron/PageBackdrop.h"
#include "libraries/heron/PdfContent.h"
#include "libraries/heron/PptxWriter.h"

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kPages = 30;
constexpr int kLinesPerPage = 40;

struct Fixture {
  QTemporaryDir dir;
  QString pdf;
  std::vector<heron::PageContent> pages;

  Fixture() : pdf(dir.filePath(QStringLiteral("bench.pdf"))) {
    QImage photo(600, 400, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y)
      for (int x = 0; x < photo.width(); ++x)
        photo.setPixel(x, y, qRgb((x * 7 + y) % 256, (y * 3) % 256, (x ^ y) % 256));
    QPdfWriter writer(pdf);
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    for (int page = 0; page < kPages; ++page) {
      if (page > 0) writer.newPage();
      painter.fillRect(QRectF(30, 40, 420, 300), QColor(230, 240, 255));
      painter.setPen(QPen(Qt::darkGray, 2));
      painter.drawRect(QRectF(290, 490, 260, 180));
      for (int line = 0; line < kLinesPerPage; ++line) {
        QFont font(line % 3 ? QStringLiteral("Liberation Sans") : QStringLiteral("Liberation Serif"));
        font.setPointSize(8 + line % 3 * 2);
        font.setBold(line % 5 == 0);
        font.setItalic(line % 7 == 0);
        painter.setFont(font);
        painter.setPen(line % 4 ? Qt::black : Qt::darkBlue);
        painter.drawText(QPointF(40, 60 + line * 18),
                         QStringLiteral("Line %1 of page %2: the quick brown fox jumps over the lazy dog")
                             .arg(line + 1)
                             .arg(page + 1));
      }
      painter.drawImage(QRectF(300, 500, 240, 160), photo);
    }
    painter.end();
    const auto content = heron::PdfContent::open(pdf);
    for (int i = 0; content && i < content->pageCount(); ++i) pages.push_back(*content->readPage(i));
  }
};

Fixture& fixture() {
  static Fixture instance;
  return instance;
}

void ReadPdf(benchmark::State& state) {
  for (auto _ : state) {
    const auto content = heron::PdfContent::open(fixture().pdf);
    if (!content) {
      state.SkipWithError("the PDF cannot be read");
      return;
    }
    for (int i = 0; i < content->pageCount(); ++i) benchmark::DoNotOptimize(content->readPage(i));
  }
  state.SetItemsProcessed(state.iterations() * kPages);
}

void Backdrops(benchmark::State& state) {
  for (auto _ : state) {
    const auto backdrop = heron::PageBackdrop::open(fixture().pdf);
    if (!backdrop) {
      state.SkipWithError("the PDF cannot be read");
      return;
    }
    for (int i = 0; i < kPages; ++i) benchmark::DoNotOptimize(backdrop->render(i));
  }
  state.SetItemsProcessed(state.iterations() * kPages);
}

template <bool (*write)(const std::vector<heron::PageContent>&, const QString&)>
void Write(benchmark::State& state, const char* name) {
  const QString path = fixture().dir.filePath(QString::fromLatin1(name));
  for (auto _ : state) {
    if (!write(fixture().pages, path)) {
      state.SkipWithError("the document cannot be written");
      return;
    }
  }
  state.SetItemsProcessed(state.iterations() * kPages);
}

void WriteDocx(benchmark::State& state) { Write<&heron::DocxWriter::write>(state, "bench.docx"); }
void WritePptx(benchmark::State& state) { Write<&heron::PptxWriter::write>(state, "bench.pptx"); }

BENCHMARK(ReadPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(Backdrops)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteDocx)->Unit(benchmark::kMillisecond);
BENCHMARK(WritePptx)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
