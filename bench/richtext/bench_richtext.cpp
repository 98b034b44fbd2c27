// The text engine on a 10,000-character formatted text: setting and laying it
// out, fittingLength, and an RTF round trip.
#include "platform/richtext/RichEditItem.h"
#include "platform/richtext/RichTextEdit.h"

#include <QApplication>
#include <QGraphicsScene>

#include <benchmark/benchmark.h>

namespace {

// The text is cut to exactly this length, so formatSpans covers it in 10,000 / 50 = 200 whole
// spans, the last starting at 9,950.
constexpr int kLength = 10000;
constexpr int kSpan = 50;  // a new format every 50 characters

QString sampleText() {
  static const QString words = QString::fromUtf16(
      u"Quillmark lays out café text over the page, wrapping at the box width; ");
  QString text;
  while (text.size() < kLength) text += words;
  text.truncate(kLength);
  // Overwriting characters 997, 1997 and so on up to 9997, instead of inserting breaks, keeps the
  // length at kLength.
  for (int i = 997; i < kLength; i += 1000) text[i] = QChar(u'\n');  // ten paragraphs
  return text;
}

// Gives every span of the text its own font, size, effects and colour.
void formatSpans(richtext::RichTextEdit& edit) {
  static const char* const faces[] = {"Liberation Serif", "Liberation Sans", "DejaVu Sans"};
  for (int start = 0, k = 0; start < kLength; start += kSpan, ++k) {
    edit.selectRange(start, kSpan);
    // The size runs from 9 to 16, so neighbouring spans always differ. Span k = 4 starts at 200
    // and gets Liberation Sans, size 13, with only the first flag set.
    edit.setCharFormat(richtext::fontFormat(faces[k % 3], 9 + k % 8, {k % 2 == 0, k % 3 == 0, k % 5 == 0, false}, 0),
                       true);
    // k reaches 196 here, which raises only the blue byte, from 0x20 to at most 0xE4.
    if (k % 4 == 0) edit.setTextColor(QColor::fromRgb(0x804020u + uint32_t(k)), true);
    edit.collapseSelection();
  }
}

// The edit takes the scene's address, so the scene is declared first and destroyed last.
struct Block {
  QGraphicsScene scene;
  richtext::RichTextEdit edit{&scene};
  Block() { edit.create({0, 0, 400, 3000}, true, false); }
};

void BM_SetTextFormatAndLayout(benchmark::State& state) {
  const QString text = sampleText();
  Block block;
  for (auto _ : state) {
    // The block is reused: from the second round on, this also replaces the previous round's
    // formatted text.
    block.edit.setText(text);
    formatSpans(block.edit);
    benchmark::DoNotOptimize(block.edit.lineCount());  // finishes the layout
  }
  state.counters["lines"] = block.edit.lineCount();
}
BENCHMARK(BM_SetTextFormatAndLayout)->Unit(benchmark::kMillisecond);

void BM_FittingLength(benchmark::State& state) {
  Block block;
  block.edit.setText(sampleText());
  formatSpans(block.edit);
  int fitting = 0;
  for (auto _ : state) {
    // Text and formats are set before the loop, so only this query repeats, at the block's width
    // and half its height.
    fitting = block.edit.fittingLength(platform::Rect{0, 0, 400, 1500});
    benchmark::DoNotOptimize(fitting);
  }
  state.counters["fitting"] = fitting;
}
BENCHMARK(BM_FittingLength)->Unit(benchmark::kMillisecond);

void BM_RtfRoundTrip(benchmark::State& state) {
  Block source;
  source.edit.setText(sampleText());
  formatSpans(source.edit);
  // Loading into a second block leaves the source as formatted for the next round.
  Block target;
  qsizetype bytes = 0;
  for (auto _ : state) {
    QByteArray rtf;
    source.edit.saveRtf(&rtf);
    target.edit.loadRtf(rtf);
    bytes = rtf.size();
    benchmark::DoNotOptimize(target.edit.textLength());
  }
  state.counters["rtf_bytes"] = double(bytes);
}
BENCHMARK(BM_RtfRoundTrip)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
