// The PDF export: a worker writes the PDF page by page through the PDF
// library (each page over its background PDF, or blank) and draws each
// page's pictures and text blocks onto it, from copies taken on the main
// thread when the export starts; the items are never touched by the worker,
// and each export has an output of its own.
//
// The worker reports through queued calls to the pipeline, which emits
// started(), progress() for every page and, for a PDF export, finished().
//
// A Word or PowerPoint export runs the same worker into an intermediate PDF
// in the work folder, then hands its request to OfficeExport on the main
// thread; OfficeExport follows the rest.
#pragma once

#include "document/PageRecord.h"
#include "document/OfficeExport.h"
#include "engines/PdfLibrary.h"
#include "platform/KeptThreads.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <QTextDocument>

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

namespace document {

class PageList;
class PdfPictures;

// A page of width x height page pixels in points: trunc(v * 72 / dpi) per
// axis, pixels kept as they are at 72 dpi.
QSize pageSizeInPoints(int width, int height, int dpiX, int dpiY);

// Where the PDF output's drawText puts a text block whose box (page pixels) is `box` and
// whose item is turned by `rotation` degrees.
struct PdfTextPlacement {
  // The text box in points: the box the window shows the text in,
  // converted by left edge and width (top edge and height). The text is laid
  // out at the width the window lays it out at, whatever the rounding.
  Rect textBox;
  // The upright box the text is laid out in before it is turned about its
  // centre: the text box with width and height exchanged about its centre
  // at 90 and 270 degrees, the text box itself otherwise.
  Rect upright;
  int degrees = 0;  // 0 unturned, else 360 - rotation (clockwise)
};
PdfTextPlacement pdfTextPlacement(const Rect& box, int rotation, int dpiX, int dpiY);


class ConversionPipeline : public QObject {
  Q_OBJECT
 public:
  // `pages` is the document's page list; it outlives the pipeline.
  explicit ConversionPipeline(PageList& pages, QObject* parent = nullptr);
  ~ConversionPipeline() override;  // ends a running export (finishNow)
  ConversionPipeline(const ConversionPipeline&) = delete;
  ConversionPipeline& operator=(const ConversionPipeline&) = delete;

  // Main thread. Stores the target and starts the PDF worker over the pages
  // first to first + count - 1 (count below 0: to the last page); returns at
  // once. False, with nothing started, while a worker runs.
  bool exportPdf(const QString& target, int first = 0, int count = -1);

  // Main thread. Stores the target and starts the Office worker for `kind`
  // (0 Word, 1 PowerPoint) over the pages as exportPdf takes them: it
  // makes the work folder's "Temp/" and "docx/" or "pptx/" folders, writes
  // the intermediate PDF there (named after the target), fills the page
  // list's request and hands it to office(), which follows the rest.
  // Returns at once; false, with nothing started, while an export runs or
  // without a work folder.
  bool exportOffice(const QString& target, engines::OfficeKind kind, int first = 0, int count = -1);
  OfficeExport& office() { return office_; }
  const OfficeExport& office() const { return office_; }

  // Main thread: ends a running export now, before the page list changes
  // and on destruction: the worker is waited for, a running export library
  // is made to finish, and what either still reports is ignored.
  void finishNow();
  // The worker runs.
  bool running() const { return running_.load(std::memory_order_acquire); }
  // The worker runs or an Office export has not finished.
  bool busy() const { return running() || office_.active(); }

  // The target of the running (or last) export.
  QString target() const { return target_; }
  // Whether the last export wrote its target (the PDF library opened the
  // output, took at least one page and completed the file).
  bool lastExportWritten() const { return written_.load(std::memory_order_acquire); }

 signals:
  // The worker has begun the PDF (of a PDF export or an Office export's PDF stage).
  void started();
  void progress(int done, int total);
  // A PDF export has ended; `written` as lastExportWritten().
  void finished(bool written);

 private:
  // What an item draws on its PDF page, in list order: a picture as JPEG
  // (with a PNG mask when it has transparency), a text block as real text.
  // Empty text blocks and pictures that cannot be read are left out.
  struct DrawnItem {
    Rect box;                            // page pixels
    bool isPicture = false;
    QString pictureFile;                 // the file a picture shows unchanged, or empty
    QImage picture;                      // else its pixels
    std::unique_ptr<QTextDocument> text; // a text block's copy, of no thread until drawn
    int rotation = 0;
  };
  struct PageJob {
    QString backgroundPdf;  // empty for a blank page
    int width;
    int height;
    std::vector<DrawnItem> items;
  };

  // Main thread: what the worker reads of the pages first to first + count - 1.
  void takePages(int first, int count);
  static void takeItem(const PageItem& item, std::vector<DrawnItem>& items);
  // On the worker: the whole PDF at `pdfPath`.
  bool buildPdf(const QString& pdfPath);
  // Any thread: `call` on the main thread, unless the export it belongs to
  // has been ended by finishNow() meanwhile.
  template <typename Call>
  void onMainThread(Call call);
  void joinWorker();
  // On the worker: the PDF stage of an Office export and its request.
  void runOfficeWorker(const QString& workFolder, engines::OfficeKind kind);
  void drawPicture(engines::PdfOutput& pdf, DrawnItem& item, PdfPictures& pictures);
  void drawText(engines::PdfOutput& pdf, DrawnItem& item);

  PageList& pages_;
  QString target_;
  std::vector<PageJob> jobs_;  // written by the main thread before the worker starts
  int dpiX_ = 96;
  int dpiY_ = 96;
  platform::KeptTask worker_;  // the export's worker, on a kept thread where the program keeps them
  std::atomic<bool> running_{false};
  std::atomic<bool> written_{false};
  std::atomic<int> run_{0};  // counts exports; a queued report of an ended one is ignored
  OfficeExport office_;
};

}  // namespace document
