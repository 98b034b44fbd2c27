// Page documents of N text objects (N = 100 .. 10,000), each with two
// paragraphs of two styled spans whose texts carry escaped characters:
//   LoadUnescapeSave  load the file, unescape span texts, save it back;
//   ReadTextObjects   read every text object (font question answered by a
//                     stand-in main window on the same thread);
// Both must grow linearly with N (element searches continue from the last
// match). RemoveCovered compares every pair of objects, as the covering rule
// asks, and grows with N squared.
#include "pagemodel/FontFallbacks.h"
#include "pagemodel/PageTree.h"
#include "pagemodel/PageDocument.h"
#include "pagemodel/Vocabulary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string pageDocument(int objects) {
  std::string doc =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg:svg xmlns:svg=\"http://www.w3.org/2000/svg\" width=\"816\" height=\"1056\">\n";
  for (int i = 0; i < objects; ++i) {
    const std::string x = std::to_string((i * 37) % 700);
    const std::string y = std::to_string((i * 53) % 1000);
    doc += "<svg:text atIndex=\"" + std::to_string(i) + "\">\n <svg:textObject x=\"" + x +
           ".25\" y=\"" + y + ".5\" width=\"40\" height=\"20\" textid=\"" + std::to_string(i) +
           "\"/>\n";
    for (int p = 0; p < 2; ++p) {
      doc += " <svg:paragraph align=\"left\">"
             "<svg:tspan font-family=\"Liberation Serif\" font-size=\"11.5\" fill=\"#203040\">"
             "Object " + std::to_string(i) + " &amp;amp;lt;tag&amp;amp;gt; Tom &amp;apos;s</svg:tspan>"
             "<svg:tspan font-family=\"Arial bold\">and more text, \xC3\xA9t\xC3\xA9 &quot;quoted&quot;"
             "</svg:tspan></svg:paragraph>\n";
    }
    doc += "</svg:text>\n";
  }
  doc += "</svg:svg>\n";
  return doc;
}

struct Page {
  explicit Page(int objects) : path(dir.filePath(QStringLiteral("Bench_1.svg"))) {
    bytes = QByteArray::fromStdString(pageDocument(objects));
    rewrite();
  }
  void rewrite() {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(bytes);
  }
  QTemporaryDir dir;
  QString path;
  QByteArray bytes;
};

struct OfferedFonts : pagemodel::FontQuestion {
  int answer(const QString&) const override { return pagemodel::kFamilyOffered; }  // every family is offered
};

void LoadUnescapeSave(benchmark::State& state) {
  Page page(static_cast<int>(state.range(0)));
  pagemodel::PageDocument helper;
  for (auto _ : state) {
    state.PauseTiming();
    page.rewrite();  // every round starts from the engine's file
    state.ResumeTiming();
    if (!helper.loadPage(page.path)) state.SkipWithError("load failed");
    helper.unescapeSpanTexts();
    if (!helper.savePage()) state.SkipWithError("save failed");
    helper.releasePage();
  }
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(state.iterations() * page.bytes.size());
}

void ReadTextObjects(benchmark::State& state) {
  Page page(static_cast<int>(state.range(0)));
  OfferedFonts fonts;
  pagemodel::setFontQuestion(&fonts);
  pagemodel::PageDocument helper;
  helper.loadPage(page.path);
  helper.unescapeSpanTexts();
  pagemodel::Node* tree = helper.tree();
  for (auto _ : state) {
    int characters = 0;
    for (pagemodel::Node* text = pagemodel::firstElement(tree, pagemodel::svg::kText); text;
         text = pagemodel::findElementAfter(text, tree, pagemodel::svg::kText))
      characters += static_cast<int>(helper.readTextObject(text).size());
    benchmark::DoNotOptimize(characters);
  }
  pagemodel::setFontQuestion(nullptr);
  state.SetComplexityN(state.range(0));
}

void RemoveCovered(benchmark::State& state) {
  Page page(static_cast<int>(state.range(0)));
  pagemodel::PageDocument helper;
  for (auto _ : state) {
    state.PauseTiming();
    helper.loadPage(page.path);
    state.ResumeTiming();
    helper.removeCoveredTextObjects(helper.tree());
    state.PauseTiming();
    helper.releasePage();
    state.ResumeTiming();
  }
  state.SetComplexityN(state.range(0));
}

}  // namespace

BENCHMARK(LoadUnescapeSave)->RangeMultiplier(10)->Range(100, 10000)->Arg(3000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(ReadTextObjects)->RangeMultiplier(10)->Range(100, 10000)->Arg(3000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(RemoveCovered)->RangeMultiplier(10)->Range(100, 10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oNSquared);

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
