// libwren on the pictures the application meets:
//   CorpusPicturesToPng  every picture embedded in the corpus page documents
//                        (WMF and PNG), from its decoded ".pic" file to PNG,
//                        as building a page does; one iteration converts all.
//   CorpusBase64         decoding the data URIs of those pictures.
//   BuildPagePictures    the whole picture step of building the corpus pages:
//                        decode, write, convert, make the image views.
//   Large/RotateToPng, Large/ScaleToPng, Large/AddMargin
//                        a 4000 x 3000 JPEG photo turned by 90 degrees,
//                        scaled to 2000 x 1500 and given a 10-pixel margin,
//                        each written as PNG.
// The corpus is converted once at start-up with libkestrel; without it (or
// without the corpus) the corpus benchmarks report an error and the others run.
#include "engines/LibraryLoader.h"
#include "pagemodel/PagePictures.h"
#include "pagemodel/PageTree.h"

#include <QByteArray>
#include <QFile>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct CorpusPicture {
  std::string dataUri;  // the xlink:href value
  // Number of characters before the base64 data in dataUri; collectCorpus keeps only pictures
  // where it is above zero.
  int prefixLength = 0;
  QString picPath;      // the decoded bytes
};

// The constructor loads libwren first, then makes the JPEG, then collects the corpus. If libwren
// fails, pictures, pages and largeJpeg all stay empty, and each benchmark checks one of them
// before it uses the null wren pointer. If only the corpus or its engine is missing, the JPEG is
// already there and the Large benchmarks still run.
struct Fixture {
  QTemporaryDir dir;
  std::vector<CorpusPicture> pictures;
  std::vector<std::string> pages;  // page documents with pictures
  QString largeJpeg;
  // Why the set-up stopped early. It stays empty when the corpus was read but held no pictures, so
  // the corpus benchmarks have a text of their own for that case.
  std::string failure;
  engines::PictureLibrary* wren = nullptr;

  Fixture() {
    const platform::Result loaded = engines::LibraryLoader::instance().load(engines::Library::Wren, QUILLMARK_BIN_DIR);
    if (!loaded) {
      failure = "libwren: " + loaded.text().toStdString();
      return;
    }
    wren = engines::pictureLibrary();
    makeLargeJpeg();
    collectCorpus();
  }

  void makeLargeJpeg() {
    // A photo-like picture: gradients, shapes and noise, so that neither
    // JPEG nor PNG gets it for free.
    QImage picture(4000, 3000, QImage::Format_RGB32);
    QLinearGradient gradient(0, 0, 4000, 3000);
    gradient.setColorAt(0, QColor(30, 80, 160));
    gradient.setColorAt(1, QColor(240, 200, 90));
    QPainter painter(&picture);
    painter.fillRect(picture.rect(), gradient);
    // The fixed seed repeats the same shapes and noise from run to run, so timings can be
    // compared.
    QRandomGenerator random(42);
    for (int i = 0; i < 400; ++i) {
      painter.setBrush(QColor::fromRgb(random.generate()));
      painter.drawEllipse(random.bounded(4000), random.bounded(3000), 40 + random.bounded(400),
                          40 + random.bounded(400));
    }
    // The painter has to let go of the image before its pixels are written directly through
    // scanLine().
    painter.end();
    for (int y = 0; y < picture.height(); y += 1) {
      auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
      for (int x = 0; x < picture.width(); ++x) {
        // Gives -8 to 7. The three channels share one value, so the noise changes brightness
        // rather than hue.
        const int n = int(random.bounded(16)) - 8;
        // Without the bounds a channel would wrap: 250 + 7 = 257 would be stored as 1 instead of
        // 255.
        line[x] = qRgb(qBound(0, qRed(line[x]) + n, 255), qBound(0, qGreen(line[x]) + n, 255),
                       qBound(0, qBlue(line[x]) + n, 255));
      }
    }
    largeJpeg = dir.filePath("large.jpg");
    picture.save(largeJpeg, "JPEG", 90);
  }

  // The number of pages libkestrel makes of `source`, as page documents
  // named from `outputBase`.
  static int convert(engines::DocumentEngine& engine, const fs::path& source, const fs::path& outputBase) {
    int pages = 0;
    engines::EngineRequest request;
    request.sourcePath = QString::fromStdString(source.string());
    request.outputBase = QString::fromStdString(outputBase.string());
    request.report = [&pages](const engines::EngineEvent& event) {
      if (event.code == OS_PAGE) pages = event.value1 & 0xFFFF;
    };
    // Decodes the UTF-8, replaces markup characters such as & and < with entities, and encodes the
    // result again.
    request.escapeText = [](const QByteArray& utf8) { return QString::fromUtf8(utf8).toHtmlEscaped().toUtf8(); };
    return engine.convert(request) ? pages : 0;
  }

  void collectCorpus() {
    const fs::path corpus = QUILLMARK_CORPUS;
    engines::DocumentEngine* engine =
        engines::LibraryLoader::instance().load(engines::Library::Kestrel, QUILLMARK_BIN_DIR)
            ? engines::documentEngine()
            : nullptr;
    // The null test must come before isReady(), because engine is null when the library did not
    // load.
    if (!fs::is_directory(corpus) || !engine || !engine->isReady()) {
      failure = "corpus, libkestrel.so or kestrel-convert missing";
      return;
    }
    // Counts across all documents, so that no two .pic files, which share one folder, get the same
    // name.
    int n = 0;
    for (const auto& entry : fs::recursive_directory_iterator(corpus)) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".pub" && ext != ".PUB")) continue;
      const fs::path out = fs::path(dir.path().toStdString()) / entry.path().stem();
      fs::create_directories(out);
      const int count = convert(*engine, entry.path(), out / "doc");
      for (int page = 1; page <= count; ++page) {
        // Pages are numbered from 1: base "doc" gives doc_1.svg, doc_2.svg and so on.
        const std::string svg = (out / ("doc_" + std::to_string(page) + ".svg")).string();
        pagemodel::LoadResult loaded = pagemodel::loadPageDocument(svg);
        if (!loaded.tree) continue;
        bool any = false;
        for (const pagemodel::PictureRecord& record : pagemodel::collectImages(loaded.tree)) {
          // A prefix length of zero or less is passed over; a negative one would turn into a huge
          // offset and make substr() below throw.
          if (!record.image || record.prefixLength <= 0) continue;
          any = true;
          CorpusPicture picture;
          // The string is the picture's own copy, so it outlives the tree released at the end of
          // this page.
          picture.dataUri = pagemodel::attribute(record.image, "xlink:href");
          picture.prefixLength = record.prefixLength;
          picture.picPath = dir.filePath(QStringLiteral("corpus_%1.pic").arg(n++));
          const auto bytes =
              pagemodel::decodeBase64(std::string_view(picture.dataUri).substr(picture.prefixLength));
          QFile file(picture.picPath);
          if (file.open(QIODevice::WriteOnly))
            file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
          pictures.push_back(std::move(picture));
        }
        // Listed once however many pictures the page has. Only the path is kept, since
        // BuildPagePictures loads the page again.
        if (any) pages.push_back(svg);
        // The picture records point into the tree, so it is released only after the loop over
        // them.
        pagemodel::releaseTree(loaded.tree);
      }
    }
  }
};

// Built on the first call. Every benchmark makes that call before its timing loop, so the set-up
// is not in the measured time.
Fixture& fixture() {
  static Fixture f;
  return f;
}

void CorpusPicturesToPng(benchmark::State& state) {
  Fixture& f = fixture();
  if (f.pictures.empty()) return state.SkipWithError(f.failure.empty() ? "no pictures" : f.failure.c_str());
  // All pictures are written to this one file, each replacing the last, so the folder does not
  // grow with the iterations.
  const QString target = f.dir.filePath("corpus.png");
  int failed = 0;
  for (auto _ : state) {
    // Reset each round, so the counter shows the failures of one pass: 2 bad pictures are reported
    // as 2 after 50 iterations, not as 100.
    failed = 0;
    for (const CorpusPicture& picture : f.pictures)
      if (!f.wren->toPng(picture.picPath, target)) ++failed;
  }
  state.SetItemsProcessed(state.iterations() * int64_t(f.pictures.size()));
  state.counters["pictures"] = double(f.pictures.size());
  state.counters["failed"] = failed;
}

void CorpusBase64(benchmark::State& state) {
  Fixture& f = fixture();
  if (f.pictures.empty()) return state.SkipWithError(f.failure.empty() ? "no pictures" : f.failure.c_str());
  int64_t bytes = 0;
  for (auto _ : state) {
    for (const CorpusPicture& picture : f.pictures) {
      const std::string_view data = std::string_view(picture.dataUri).substr(picture.prefixLength);
      benchmark::DoNotOptimize(pagemodel::decodeBase64(data));
      // Counts the encoded characters read, not the bytes produced; four characters yield three
      // bytes, so the decoded rate is about three quarters of the one reported.
      bytes += int64_t(data.size());
    }
  }
  state.SetBytesProcessed(bytes);
}

void BuildPagePictures(benchmark::State& state) {
  Fixture& f = fixture();
  if (f.pages.empty()) return state.SkipWithError(f.failure.empty() ? "no pages" : f.failure.c_str());
  // filePath() adds no closing slash, so it is appended here.
  const QString work = f.dir.filePath("work") + QLatin1Char('/');
  QDir().mkpath(work);
  for (auto _ : state) {
    for (const std::string& page : f.pages) {
      // Loading and releasing the tree are part of the measured time, and each round starts from
      // the document as it is on disk.
      pagemodel::LoadResult loaded = pagemodel::loadPageDocument(page);
      pagemodel::PageObjects list;
      pagemodel::buildPagePictures(loaded.tree, work, 1, list);
      pagemodel::releaseTree(loaded.tree);
      // The list is still needed after the tree is gone, for the paths of the files just made.
      // Removing them keeps the work folder from filling up, and this too is timed.
      for (const pagemodel::PageObject& picture : list) QFile::remove(picture.picturePath);
    }
  }
  state.counters["pages"] = double(f.pages.size());
}

// Runs `operation` on the large JPEG each iteration; stops at its first failure.
template <typename Operation>
void onLargeJpeg(benchmark::State& state, Operation operation) {
  Fixture& f = fixture();
  // The path is empty only when libwren did not load, so this test also protects the use of f.wren
  // below, and failure holds the reason.
  if (f.largeJpeg.isEmpty()) return state.SkipWithError(f.failure.c_str());
  for (auto _ : state) {
    const platform::Result done = operation(*f.wren, f.largeJpeg);
    if (!done) return state.SkipWithError(done.text().toStdString().c_str());
  }
}

void RotateToPng(benchmark::State& state) {
  const QString dst = fixture().dir.filePath("rotated.png");
  onLargeJpeg(state, [&](engines::PictureLibrary& wren, const QString& src) { return wren.rotateToPng(src, dst, 90); });
}

void ScaleToPng(benchmark::State& state) {
  const QString dst = fixture().dir.filePath("scaled.png");
  // Half of each side keeps the 4:3 shape and leaves a quarter of the pixels, 3 million of 12
  // million.
  onLargeJpeg(state,
              [&](engines::PictureLibrary& wren, const QString& src) { return wren.toPng(src, dst, QSize(2000, 1500)); });
}

void AddMargin(benchmark::State& state) {
  const QString dst = fixture().dir.filePath("margin.png");
  onLargeJpeg(state, [&](engines::PictureLibrary& wren, const QString& src) {
    // Ten pixels on each side make 4020 x 3020 of the 4000 x 3000 photo.
    return wren.addMargins(src, dst, Qt::white, QMargins(10, 10, 10, 10));
  });
}

BENCHMARK(CorpusPicturesToPng)->Unit(benchmark::kMillisecond);
BENCHMARK(CorpusBase64)->Unit(benchmark::kMicrosecond);
BENCHMARK(BuildPagePictures)->Unit(benchmark::kMillisecond);
// The given name replaces the function's own, so a benchmark filter of "Large/" picks just these
// three.
BENCHMARK(RotateToPng)->Name("Large/RotateToPng")->Unit(benchmark::kMillisecond);
BENCHMARK(ScaleToPng)->Name("Large/ScaleToPng")->Unit(benchmark::kMillisecond);
BENCHMARK(AddMargin)->Name("Large/AddMargin")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Must be set before QApplication is constructed, which is when Qt chooses its platform; a value
  // from the caller is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);  // the image views are scene items
  benchmark::Initialize(&argc, argv);
  // The fixture is first built in here, while the application object exists. Benchmarks that skip
  // with an error do not change the exit status.
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
