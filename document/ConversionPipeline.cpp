#include "document/ConversionPipeline.h"

#include "document/PageList.h"
#include "document/PdfPictures.h"
#include "engines/LibraryLoader.h"
#include "engines/PictureFiles.h"
#include "platform/Folders.h"
#include "platform/KeptThreads.h"
#include "platform/ScreenDpi.h"
#include "document/PageItems.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTextDocument>
#include <QThread>


namespace document {

namespace {

// The five families the PDF's text falls back on, in order.
const QStringList& pdfFallbackFamilies() {
  static const QStringList families{QStringLiteral("Times New Roman"), QStringLiteral("Arial"),
                                    QStringLiteral("Meiryo UI"), QStringLiteral("Arial Unicode MS"),
                                    QStringLiteral("Lucida Sans Unicode")};
  return families;
}

}  // namespace

QSize pageSizeInPoints(int width, int height, int dpiX, int dpiY) {
  return {pixelsToPoints(width, dpiX), pixelsToPoints(height, dpiY)};
}

PdfTextPlacement pdfTextPlacement(const Rect& box, int rotation, int dpiX, int dpiY) {
  PdfTextPlacement placement;
  placement.textBox = rectToPoints(box, dpiX, dpiY);
  placement.upright = placement.textBox;
  if (rotation == 90 || rotation == 270) {
    Rect& r = placement.upright;
    const int width = r.width();
    const int height = r.height();
    const int d = (height - width) / 2;
    r.left -= d;
    r.top += d;
    r.right = r.left + height;
    r.bottom = r.top + width;
  }
  placement.degrees = rotation == 0 ? 0 : 360 - rotation;
  return placement;
}


ConversionPipeline::ConversionPipeline(PageList& pages, QObject* parent) : QObject(parent), pages_(pages) {}

ConversionPipeline::~ConversionPipeline() { finishNow(); }

template <typename Call>
void ConversionPipeline::onMainThread(Call call) {
  // The worker never waits for the main thread: it only queues.
  QMetaObject::invokeMethod(
      this, [this, run = run_.load(), call = std::move(call)]() mutable {
        if (run == run_.load()) call();
      },
      Qt::QueuedConnection);
}

void ConversionPipeline::joinWorker() { worker_.wait(); }

void ConversionPipeline::finishNow() {
  joinWorker();
  ++run_;  // what the ended export has queued is dropped
  running_.store(false, std::memory_order_release);
  office_.finishNow();
  if (office_.active()) office_.fail(QCoreApplication::translate("OfficeExport", "the export was stopped"));
}

bool ConversionPipeline::exportPdf(const QString& target, int first, int count) {
  if (busy()) return false;
  joinWorker();  // a worker that has ended still has to be joined

  ++run_;
  target_ = target;
  written_.store(false, std::memory_order_release);
  takePages(first, count);

  running_.store(true, std::memory_order_release);
  worker_ = platform::KeptThreads::run([this] {
    const bool written = buildPdf(target_);
    written_.store(written, std::memory_order_release);
    onMainThread([this, written] {
      joinWorker();
      running_.store(false, std::memory_order_release);
      emit finished(written);
    });
  });
  return true;
}

bool ConversionPipeline::exportOffice(const QString& target, engines::OfficeKind kind, int first, int count) {
  // The export works inside the document's work folder: none, no export.
  if (busy() || pages_.workFolder().isEmpty()) return false;
  joinWorker();
  ++run_;

  target_ = target;
  written_.store(false, std::memory_order_release);
  takePages(first, count);
  office_.begin(target, kind);

  running_.store(true, std::memory_order_release);
  worker_ = platform::KeptThreads::run([this, folder = pages_.workFolder(), kind] { runOfficeWorker(folder, kind); });
  return true;
}

void ConversionPipeline::runOfficeWorker(const QString& workFolder, engines::OfficeKind kind) {
  const QString work = platform::withTrailingSlash(workFolder);
  const QString tempFolder = work + QStringLiteral("Temp/");
  const QString outputFolder = work + (kind == engines::OfficeKind::Word ? QStringLiteral("docx/") : QStringLiteral("pptx/"));
  platform::ensureFolder(tempFolder);
  platform::ensureFolder(outputFolder);

  const QString pdf = outputFolder + QFileInfo(target_).completeBaseName() + QStringLiteral(".pdf");
  // A PDF left by an earlier export must not pass for this one.
  QFile::remove(pdf);
  buildPdf(pdf);
  const bool made = QFileInfo::exists(pdf);
  engines::OfficeRequest request;
  if (made) {
    request.sources.push_back({pdf, outputFolder, kind});
    request.tempFolder = tempFolder;
    office_.requestPosted();
  }
  // The export library is started from the main thread.
  onMainThread([this, made, pdf, request] {
    joinWorker();
    running_.store(false, std::memory_order_release);
    if (made)
      (void)office_.runRequest(request);  // a refusal ends the export, which tells why
    else
      office_.fail(
          QCoreApplication::translate("OfficeExport", "the intermediate PDF %1 could not be written").arg(pdf));
  });
}

void ConversionPipeline::takePages(int first, int count) {
  // What the worker reads of the page list is taken here, on the main
  // thread: the pages' backgrounds and sizes, and a copy of what each of
  // their items draws, so that the worker never touches an item.
  jobs_.clear();
  const int total = pages_.count();
  const int from = std::max(first, 0);
  const int to = count < 0 ? total : std::min(total, from + count);
  for (int i = from; i < to; ++i) {
    const PageRecord* record = pages_.page(i);
    PageJob job{record->blank ? QString() : record->pdfFile(), record->pageWidth, record->pageHeight, {}};
    for (const auto& item : record->items) takeItem(*item, job.items);
    jobs_.push_back(std::move(job));
  }
  dpiX_ = platform::screenDpiX();
  dpiY_ = platform::screenDpiY();
}

void ConversionPipeline::takeItem(const PageItem& item, std::vector<DrawnItem>& items) {
  DrawnItem drawn;
  drawn.box = item.frame();
  if (item.isPicture()) {
    drawn.isPicture = true;
    // A picture shown as its file is read by the worker; a turned one is
    // handed over as it is shown.
    if (item.rotation == 0) drawn.pictureFile = item.picturePath();
    else drawn.picture = item.shownPicture();
  } else {
    if (item.textLength() <= 0) return;
    const QTextDocument* shown = item.text()->document();
    // A copy with what the PDF library reads of the document besides its
    // text: the width it is laid out at, its margin and its properties
    // (the table cell it lies in). It belongs to no thread until the worker
    // takes it.
    drawn.text.reset(shown->clone());
    drawn.text->setTextWidth(shown->textWidth());
    drawn.text->setDocumentMargin(shown->documentMargin());
    drawn.text->setDefaultTextOption(shown->defaultTextOption());
    drawn.text->setUseDesignMetrics(shown->useDesignMetrics());
    for (const QByteArray& name : shown->dynamicPropertyNames())
      drawn.text->setProperty(name.constData(), shown->property(name.constData()));
    drawn.text->moveToThread(nullptr);
    drawn.rotation = item.rotation;
  }
  items.push_back(std::move(drawn));
}

bool ConversionPipeline::buildPdf(const QString& pdfPath) {
  engines::PdfLibrary* library = engines::pdfLibrary();
  const std::unique_ptr<engines::PdfOutput> pdf = library ? library->begin(pdfPath) : nullptr;
  if (!pdf) return false;
  onMainThread([this] { emit started(); });

  const int total = static_cast<int>(jobs_.size());
  int added = 0;
  PdfPictures pictures;
  for (int i = 0; i < total; ++i) {
    PageJob& job = jobs_[static_cast<size_t>(i)];
    const QSize size = pageSizeInPoints(job.width, job.height, dpiX_, dpiY_);
    if (pdf->addPage(job.backgroundPdf, size)) {
      ++added;
      for (DrawnItem& item : job.items) {
        if (item.isPicture)
          drawPicture(*pdf, item, pictures);
        else
          drawText(*pdf, item);
      }
      (void)pdf->endPage();  // a page that cannot be ended is left as it is
    }
    job.items.clear();  // the copies go on this thread, which took them
    onMainThread([this, done = i + 1, total] { emit progress(done, total); });
  }

  const bool ended = pdf->end().ok();
  return ended && added > 0;
}

void ConversionPipeline::drawPicture(engines::PdfOutput& pdf, DrawnItem& item, PdfPictures& pictures) {
  const Rect& box = item.box;
  const QSize size(box.width(), box.height());
  // Colours as JPEG, transparency as a grey mask, handed over in memory; a
  // picture that cannot be read or split is left out.
  const std::optional<engines::PdfPicture> split =
      item.pictureFile.isEmpty() ? PdfPictures::fromImage(item.picture, size) : pictures.fromFile(item.pictureFile, size);
  if (split) (void)pdf.drawImage(split->jpeg, split->mask, rectToPoints(box, dpiX_, dpiY_).toQRect());
}

void ConversionPipeline::drawText(engines::PdfOutput& pdf, DrawnItem& item) {
  item.text->moveToThread(QThread::currentThread());  // taken by this thread
  const PdfTextPlacement placement = pdfTextPlacement(item.box, item.rotation, dpiX_, dpiY_);
  // The PDF library lays turned text out across the rectangle it lands in
  // (as the picture export's canvas does), so it gets the text box itself:
  // the upright box turned about its centre.
  (void)pdf.drawText(*item.text, placement.textBox.toQRect(), placement.degrees, pdfFallbackFamilies());
}

}  // namespace document
