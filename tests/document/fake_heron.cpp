// An export library for tests. start() checks the request, then on a thread
// of its own reports Started, then per source SourceRead, Page 1 of 1,
// Written and Produced, and finally Completed. Instead of a real document it
// writes, into the source's output folder under the PDF's base name +
// ".docx" or ".pptx", the request as it saw it, one "key=value" line each.
//
// FAKE_HERON_MODE changes that: "refuse" fails every start; "nothing"
// reports without producing a document (no Written, no Produced); "temp"
// leaves a file in the temporary folder; "slow" takes half a second after
// each page. As the real library does, it refuses a request that is not
// well formed and a start while an export runs (until its Completed
// report), and finish() does not wait.
#include "engines/OfficeLibrary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

using engines::OfficeReport;
using platform::Failure;
using platform::Result;

void writeFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (file.open(QIODevice::WriteOnly)) file.write(bytes);
}

class FakeOffice final : public engines::OfficeLibrary {
 public:
  // Unloading the library waits for the last export's worker.
  ~FakeOffice() override {
    for (std::thread* thread : {&worker_, &retired_})
      if (thread->joinable()) thread->join();
  }

  Result start(engines::OfficeRequest request) override {
    bool claimed = false;
    try {
      const char* mode = std::getenv("FAKE_HERON_MODE");
      const QString how = QString::fromLatin1(mode ? mode : "");
      bool wellFormed = !request.sources.empty() && !request.tempFolder.isEmpty() && request.report;
      for (const engines::OfficeSource& source : request.sources)
        wellFormed = wellFormed && !source.sourcePdf.isEmpty() && !source.outputFolder.isEmpty();
      if (!wellFormed) return Result::failure(Failure::Other, QStringLiteral("the request is not well formed"));
      if (how == QLatin1String("refuse"))
        return Result::failure(Failure::Other, QStringLiteral("refused (FAKE_HERON_MODE=refuse)"));
      if (running_.exchange(true)) return Result::failure(Failure::Busy, QStringLiteral("an export is running"));
      claimed = true;
      retire();

      // Per source: the document it would produce and what it writes there.
      struct Output {
        QString document;
        QByteArray seen;
      };
      std::vector<Output> outputs;
      for (const engines::OfficeSource& source : request.sources) {
        const bool word = source.kind == engines::OfficeKind::Word;
        QByteArray seen;
        seen += "count=" + QByteArray::number(int(request.sources.size())) + "\n";
        seen += "kind=" + QByteArray::number(static_cast<int>(source.kind)) + "\n";
        seen += "source=" + source.sourcePdf.toUtf8() + "\n";
        seen += "output=" + source.outputFolder.toUtf8() + "\n";
        seen += "temp=" + request.tempFolder.toUtf8() + "\n";
        seen += QByteArray("pdf=") + (QFileInfo::exists(source.sourcePdf) ? "exists" : "missing") + "\n";
        const QString name = QFileInfo(source.sourcePdf).completeBaseName() + (word ? ".docx" : ".pptx");
        outputs.push_back({QDir(source.outputFolder).filePath(name), seen});
      }

      worker_ = std::thread([this, request = std::move(request), how, outputs = std::move(outputs)] {
        const auto report = [&request](OfficeReport::Kind kind, int page = 0, int pages = 0,
                                       const QString& produced = {}) {
          request.report(OfficeReport{kind, page, pages, produced});
        };
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        report(OfficeReport::Started);
        for (const Output& output : outputs) {
          report(OfficeReport::SourceRead);
          report(OfficeReport::Page, 1, 1);
          if (how == QLatin1String("slow")) std::this_thread::sleep_for(std::chrono::milliseconds(500));
          if (how == QLatin1String("nothing")) continue;
          writeFile(output.document, output.seen);
          report(OfficeReport::Written);
          report(OfficeReport::Produced, 0, 0, output.document);
        }
        if (how == QLatin1String("temp")) writeFile(QDir(request.tempFolder).filePath("left.tmp"), "left");
        running_ = false;  // ended from its Completed report on
        report(OfficeReport::Completed);
      });
      return {};
    } catch (...) {
      if (claimed) running_ = false;
      return Result::failure(Failure::Other, QStringLiteral("the export could not start"));
    }
  }

  // Nothing to release: the next start and unloading join the worker.
  void finish() override {}

 private:
  // Sets the last export's worker aside before the next one: joined when
  // another thread starts, kept for later when it starts the next export
  // from inside its own Completed report.
  void retire() {
    if (retired_.joinable() && retired_.get_id() != std::this_thread::get_id()) retired_.join();
    if (!worker_.joinable()) return;
    if (worker_.get_id() == std::this_thread::get_id()) retired_ = std::move(worker_);
    else worker_.join();
  }

  std::atomic<bool> running_{false};
  std::thread worker_;
  std::thread retired_;  // a worker that started the export after its own
};

}  // namespace

extern "C" QM_EXPORT engines::OfficeLibrary* quillmarkOfficeLibrary(int interfaceVersion) {
  static FakeOffice library;
  return interfaceVersion == QUILLMARK_INTERFACE_VERSION ? &library : nullptr;
}
