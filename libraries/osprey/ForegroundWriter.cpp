/*
 * Draws pages into one in-memory PDF through a single painter that stays active across them. Call
 * open() first, beginPage() before drawing each page, and finish() last; after that no page can be
 * added. A failed painter start or page break sets failed_, which makes later beginPage() and
 * finish() calls return false.
 */
#include "libraries/osprey/ForegroundWriter.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

namespace osprey {

namespace {
constexpr int kPointsPerInch = 72;  // painter units are points
}

ForegroundWriter::ForegroundWriter() = default;

ForegroundWriter::~ForegroundWriter() {
  // The painter ends before its device goes, the device before its buffer.
  painter_.reset();
  writer_.reset();
  buffer_.reset();
}

bool ForegroundWriter::open() {
  buffer_ = std::make_unique<QBuffer>(&pdf_);
  if (!buffer_->open(QIODevice::WriteOnly)) {
    buffer_.reset();
    return false;
  }
  writer_ = std::make_unique<QPdfWriter>(buffer_.get());
  writer_->setResolution(kPointsPerInch);
  writer_->setCreator(QStringLiteral("Quillmark"));
  return true;
}

bool ForegroundWriter::beginPage(QSize points) {
  if (!writer_ || failed_ || points.width() <= 0 || points.height() <= 0) return false;
  // Exactly the size asked for: no snapping to a named paper size, no margins.
  const QPageLayout layout(QPageSize(points, QString(), QPageSize::ExactMatch),
                           QPageLayout::Portrait, QMarginsF(), QPageLayout::Point);
  // The layout takes effect on the page started next, so it is set before begin() or newPage(). A
  // refused size leaves failed_ unset.
  if (!layout.isValid() || !writer_->setPageLayout(layout)) return false;
  // begin() itself starts the first page; calling newPage() as well would leave a blank one.
  if (!painter_) {
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(writer_.get())) {
      painter_.reset();
      failed_ = true;
      return false;
    }
  } else if (!writer_->newPage()) {
    failed_ = true;
    return false;
  }
  ++pages_;
  return true;
}

QPainter* ForegroundWriter::painter() const { return painter_ ? painter_.get() : nullptr; }

bool ForegroundWriter::finish() {
  if (!painter_ || failed_) return false;
  // end() still writes the PDF's closing parts, so writer and buffer must outlive it.
  const bool ended = painter_->end();
  painter_.reset();
  writer_.reset();
  buffer_->close();
  return ended;
}

}  // namespace osprey
