// The page passes:
//   CorpusPages     buildPage then stripPage on every page the engine makes
//                   of the corpus files (reported per page); the engine runs
//                   once, before timing, and every iteration starts from
//                   fresh copies of its page documents;
//   TextObjects/N   buildPage on a page of N text objects of three wrapped
//                   lines each, to show how the time grows with N.
// The corpus is the one the build was configured with, or the folder named
// by the environment variable QUILLMARK_CORPUS. The engine's work folders go
// to a temporary APPDATA.
#include "engines/LibraryLoader.h"
#include "pagemodel/PageDocument.h"
#include "shell/HeadlessDriver.h"

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

QString corpusFolder = QStringLiteral(QUILLMARK_CORPUS);

// The page documents of every corpus file, as the engine wrote them.
struct CorpusPages {
  QTemporaryDir copies;
  QStringList originals;  // kept in `copies`, never passed over
};

CorpusPages& corpusPages() {
  static CorpusPages pages = [] {
    CorpusPages result;
    engines::LibraryLoader::instance().loadStartupLibraries(QStringLiteral(QUILLMARK_BIN_DIR));
    QDirIterator it(corpusFolder, QDir::Files, QDirIterator::Subdirectories);
    int file = 0;
    while (it.hasNext()) {
      const QString path = it.next();
      if (!path.endsWith(QStringLiteral(".pub"), Qt::CaseInsensitive)) continue;
      shell::HeadlessDriver driver;
      const auto outcome = driver.openAndWait(path);
      if (!outcome.ok()) continue;
      for (int n = 1; n <= driver.controller().pageCount(); ++n) {
        const QString page = driver.controller().pageDocumentPath(n);
        const QString kept = result.copies.filePath(QStringLiteral("%1_%2.svg").arg(file).arg(n));
        if (QFile::copy(page, kept)) result.originals << kept;
      }
      ++file;
    }
    return result;
  }();
  return pages;
}

void CorpusPagePasses(benchmark::State& state) {
  CorpusPages& pages = corpusPages();
  if (pages.originals.isEmpty()) {
    state.SkipWithError("no corpus pages (is the corpus there, and libkestrel.so built?)");
    return;
  }
  QTemporaryDir work;
  const QString workFolder = work.path() + "/";
  for (auto _ : state) {
    state.PauseTiming();
    QStringList paths;
    for (const QString& original : pages.originals) {
      const QString path = work.filePath(QFileInfo(original).fileName());
      QFile::remove(path);
      QFile::copy(original, path);
      paths << path;
    }
    state.ResumeTiming();
    pagemodel::PageDocument helper;
    for (int i = 0; i < paths.size(); ++i) {
      pagemodel::PageObjects views;
      pagemodel::ChainList chains;
      helper.buildPage(paths[i], workFolder, i + 1, views, chains);
      helper.releasePage();
      helper.stripPage(paths[i]);
    }
  }
  state.counters["pages"] = static_cast<double>(pages.originals.size());
  state.counters["per page"] = benchmark::Counter(static_cast<double>(pages.originals.size()),
                                                  benchmark::Counter::kIsIterationInvariantRate |
                                                      benchmark::Counter::kInvert);
}

std::string pageOfTextObjects(int objects) {
  std::string doc =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg:svg xmlns:svg=\"http://www.w3.org/2000/svg\" width=\"816\" height=\"1056\">";
  for (int i = 0; i < objects; ++i) {
    // Side by side, none covering another.
    const std::string x = std::to_string((i % 8) * 100);
    const std::string y = std::to_string((i / 8) * 40);
    doc += "<svg:text atIndex=\"" + std::to_string(i) + "\"><svg:textObject x=\"" + x + "\" y=\"" + y +
           "\" width=\"96\" height=\"36\"/><svg:paragraph align=\"left\">"
           "<svg:tspan font-family=\"Liberation Sans\" font-size=\"8\" fill=\"#000000\">Object " +
           std::to_string(i) +
           " holds a text of three lines </svg:tspan><svg:tspan font-family=\"Liberation Serif\" "
           "font-size=\"8\" font-weight=\"bold\">in two styles.</svg:tspan></svg:paragraph></svg:text>";
  }
  return doc + "</svg:svg>\n";
}

void TextObjects(benchmark::State& state) {
  const int objects = static_cast<int>(state.range(0));
  QTemporaryDir work;
  const QString path = work.filePath(QStringLiteral("Page_1.svg"));
  const QByteArray document = QByteArray::fromStdString(pageOfTextObjects(objects));
  for (auto _ : state) {
    state.PauseTiming();
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(document) != document.size()) {
      state.SkipWithError("cannot write the page document");
      return;
    }
    file.close();
    state.ResumeTiming();
    pagemodel::PageDocument helper;
    pagemodel::PageObjects views;
    pagemodel::ChainList chains;
    helper.buildPage(path, work.path() + "/", 1, views, chains);
    helper.releasePage();
    state.PauseTiming();
    views.clear();
    state.ResumeTiming();
  }
  state.SetComplexityN(objects);
}

}  // namespace

BENCHMARK(CorpusPagePasses)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(TextObjects)->RangeMultiplier(4)->Range(4, 256)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (!qEnvironmentVariableIsEmpty("QUILLMARK_CORPUS")) corpusFolder = qEnvironmentVariable("QUILLMARK_CORPUS");
  QTemporaryDir appData;
  qputenv("APPDATA", appData.path().toUtf8());
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
