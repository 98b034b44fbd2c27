// The foreground of the output: what is drawn over the background pages
// (text and pictures), written by QPdfWriter to a temporary PDF, one page per
// added page. Painter units are points from the page's top-left corner.
//
// Used by one thread at a time, any thread; no Qt event is involved.
#pragma once

#include <QSize>
#include <QString>

#include <memory>

class QPainter;
class QPdfWriter;
class QTemporaryFile;

namespace osprey {

class ForegroundWriter {
 public:
  ForegroundWriter();
  ~ForegroundWriter();
  ForegroundWriter(const ForegroundWriter&) = delete;
  ForegroundWriter& operator=(const ForegroundWriter&) = delete;

  // Creates the temporary file in the system's temporary folder.
  bool open();

  // Starts a page of `points` (width, height); it becomes the current page.
  bool beginPage(QSize points);

  // The painter of the current page; null before the first page and after finish().
  QPainter* painter() const;

  // Ends the last page and completes the file; false when any step failed.
  bool finish();

  // The temporary file; it is removed with this object.
  QString fileName() const;
  int pageCount() const { return pages_; }

 private:
  std::unique_ptr<QTemporaryFile> file_;
  std::unique_ptr<QPdfWriter> writer_;
  std::unique_ptr<QPainter> painter_;
  int pages_ = 0;
  bool failed_ = false;
};

}  // namespace osprey
