// The foreground of the output: what is drawn over the background pages
// (text and pictures), written by QPdfWriter into a PDF in memory, one page
// per added page, which the assembler reads from there: no file is written
// and read back. Painter units are points from the page's top-left corner.
//
// Used by one thread at a time, any thread; no Qt event is involved.
#pragma once

#include <QByteArray>
#include <QSize>

#include <memory>

class QPainter;
class QBuffer;
class QPdfWriter;

namespace osprey {

class ForegroundWriter {
 public:
  ForegroundWriter();
  ~ForegroundWriter();
  ForegroundWriter(const ForegroundWriter&) = delete;
  ForegroundWriter& operator=(const ForegroundWriter&) = delete;

  // Starts the PDF.
  bool open();

  // Starts a page of `points` (width, height); it becomes the current page.
  bool beginPage(QSize points);

  // The painter of the current page; null before the first page and after finish().
  QPainter* painter() const;

  // Ends the last page and completes the PDF; false when any step failed.
  bool finish();

  // The PDF, complete once finish() succeeded.
  const QByteArray& pdf() const { return pdf_; }
  int pageCount() const { return pages_; }

 private:
  QByteArray pdf_;
  std::unique_ptr<QBuffer> buffer_;
  std::unique_ptr<QPdfWriter> writer_;
  std::unique_ptr<QPainter> painter_;
  int pages_ = 0;
  bool failed_ = false;
};

}  // namespace osprey
