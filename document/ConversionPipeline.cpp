#include "document/ConversionPipeline.h"

#include "document/OfficeRequestRecord.h"
#include "document/PageList.h"
#include "engines/EntryTable.h"
#include "platform/FileManager.h"
#include "platform/Folders.h"
#include "platform/MessagePort.h"
#include "platform/Messages.h"
#include "platform/ScreenDpi.h"
#include "views/PictureControl.h"
#include "views/PictureView.h"
#include "views/TextBlockView.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>


namespace document {

namespace {

// The five families pdfDrawText falls back on, in order.
constexpr int kPdfFallbackFamilyCount = 5;
const char16_t* const* pdfFallbackFamilies() {
  static const char16_t* const families[kPdfFallbackFamilyCount] = {
      u"Times New Roman", u"Arial", u"Meiryo UI", u"Arial Unicode MS", u"Lucida Sans Unicode"};
  return families;
}

namespace osprey = engines::osprey;
namespace wren = engines::wren;

const char16_t* u16(const QString& text) {
  return text.isNull() ? nullptr : reinterpret_cast<const char16_t*>(text.utf16());
}

QmRect toQmRect(const views::Rect& r) { return {r.left, r.top, r.right, r.bottom}; }

// `source` when it is a PNG that goes into `box` without shrinking (at most
// twice its size on one side), else empty.
QString pngAsItStands(const QString& source, const views::Rect& box) {
  if (source.isEmpty()) return {};
  QImageReader reader(source);
  reader.setDecideFormatFromContent(true);
  if (reader.format() != "png") return {};
  const QSize size = reader.size();
  if (!size.isValid() || (size.width() > 2 * box.width() && size.height() > 2 * box.height())) return {};
  return source;
}

// The view's box on the page: its content rectangle moved by its frame's
// top-left corner, then taken back from the framed page picture to page
// pixels (all four edges less the margin).
views::Rect pageBox(const views::PageObjectView& view) {
  const views::Rect frame = view.frame();
  const views::Rect content = view.contentRect();
  return {frame.left + content.left - kPageMargin, frame.top + content.top - kPageMargin,
          frame.left + content.right - kPageMargin, frame.top + content.bottom - kPageMargin};
}

}  // namespace

QmSize pageSizeInPoints(int width, int height, int dpiX, int dpiY) {
  return {pixelsToPoints(width, dpiX), pixelsToPoints(height, dpiY)};
}

PdfTextPlacement pdfTextPlacement(const views::Rect& box, int rotation, int dpiX, int dpiY) {
  PdfTextPlacement placement;
  placement.textBox = rectToPoints(box, dpiX, dpiY);
  placement.upright = placement.textBox;
  if (rotation == 90 || rotation == 270) {
    views::Rect& r = placement.upright;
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


ConversionPipeline::ConversionPipeline(platform::MessagePort& mainWindow, PageList& pages)
    : mainWindow_(mainWindow), pages_(pages) {}

ConversionPipeline::~ConversionPipeline() { waitForWorker(); }

void ConversionPipeline::waitForWorker() {
  // The worker may be waiting for the main thread to handle a status it
  // sent, its request may wait to be delivered, and the export library
  // reports by sent messages too: keep handling them until all have ended.
  platform::handleMessagesWhile([this] { return busy(); });
  if (worker_.joinable()) worker_.join();
}

bool ConversionPipeline::exportPdf(const QString& target, int first, int count) {
  if (busy()) return false;
  waitForWorker();  // a worker that has ended still has to be joined

  target_ = target;
  written_.store(false, std::memory_order_release);
  takePages(first, count);

  running_.store(true, std::memory_order_release);
  worker_ = std::thread([this] {
    const bool written = buildPdf(target_, platform::WM_EXPORT_STATUS);
    written_.store(written, std::memory_order_release);
    if (reveal_ && QFileInfo::exists(target_)) platform::showInFileManager(target_);
    running_.store(false, std::memory_order_release);
  });
  return true;
}

bool ConversionPipeline::exportOffice(const QString& target, int kind, int first, int count) {
  // The export works inside the document's work folder: none, no export.
  if (busy() || (kind != QM_OFFICE_WORD && kind != QM_OFFICE_POWERPOINT) || pages_.workFolder().isEmpty())
    return false;
  waitForWorker();

  target_ = target;
  written_.store(false, std::memory_order_release);
  takePages(first, count);
  pages_.officeRequest();  // made here, on the main thread, on first use
  office_.begin(target, kind);

  running_.store(true, std::memory_order_release);
  worker_ = std::thread([this, folder = pages_.workFolder(), kind] {
    runOfficeWorker(folder, kind);
    running_.store(false, std::memory_order_release);
  });
  return true;
}

void ConversionPipeline::runOfficeWorker(const QString& workFolder, int kind) {
  const QString work = platform::withTrailingSlash(workFolder);
  const QString tempFolder = work + QStringLiteral("Temp/");
  const QString outputFolder = work + (kind == QM_OFFICE_WORD ? QStringLiteral("docx/") : QStringLiteral("pptx/"));
  platform::ensureFolder(tempFolder);
  platform::ensureFolder(outputFolder);

  const QString pdf = outputFolder + QFileInfo(target_).completeBaseName() + QStringLiteral(".pdf");
  // A PDF left by an earlier export must not pass for this one.
  QFile::remove(pdf);
  buildPdf(pdf, platform::WM_OFFICE_STATUS);
  if (!QFileInfo::exists(pdf)) {
    office_.fail(QStringLiteral("the intermediate PDF %1 could not be written").arg(pdf));
    return;
  }
  pages_.officeRequest().fill(pdf, outputFolder, tempFolder, kind);
  office_.requestPosted();
  mainWindow_.post(platform::WM_RUN_OFFICE_EXPORT,
                   reinterpret_cast<uintptr_t>(pages_.officeRequest().record()), 0);
}

void ConversionPipeline::takePages(int first, int count) {
  // What the worker reads of the page list is taken here, on the main
  // thread; the page records themselves are only handed back to it.
  jobs_.clear();
  const int total = pages_.count();
  const int from = std::max(first, 0);
  const int to = count < 0 ? total : std::min(total, from + count);
  for (int i = from; i < to; ++i) {
    const PageRecord* record = pages_.page(i);
    jobs_.push_back({record, record->blank ? QString() : record->pdfFile(), record->pageWidth,
                     record->pageHeight});
  }
  dpiX_ = platform::screenDpiX();
  dpiY_ = platform::screenDpiY();
}

bool ConversionPipeline::buildPdf(const QString& pdfPath, uint32_t message) {
  if (engines::call(osprey::pdfBegin, u16(pdfPath)).value_or(0) == 0) return false;
  mainWindow_.send(message, platform::EX_BEGIN, 0);

  const int total = static_cast<int>(jobs_.size());
  int added = 0;
  for (int i = 0; i < total; ++i) {
    const PageJob& job = jobs_[static_cast<size_t>(i)];
    const QmSize size = pageSizeInPoints(job.width, job.height, dpiX_, dpiY_);
    const QString background = job.backgroundPdf;
    if (engines::call(osprey::pdfAddPage, u16(background), &size).value_or(0) != 0) {
      ++added;
      mainWindow_.send(message, platform::EX_PAGE_OBJECTS, reinterpret_cast<intptr_t>(job.record));
      engines::call(osprey::pdfEndPage);
    }
    mainWindow_.send(message, platform::EX_PROGRESS, ((i + 1) << 16) | total);
  }

  const bool ended = engines::call(osprey::pdfEnd).value_or(0) != 0;
  mainWindow_.send(message, platform::EX_END, 0);
  return ended && added > 0;
}

void ConversionPipeline::drawPageObjects(const PageRecord& page) {
  for (const auto& view : page.views) {
    if (!view) continue;
    const views::Rect box = pageBox(*view);
    if (const views::PictureView* picture = view->asPicture())
      drawPicture(*picture, box);
    else if (const views::TextBlockView* block = view->asTextBlock())
      drawText(*block, box);
  }
}

void ConversionPipeline::drawPicture(const views::PictureView& image, const views::Rect& box) {
  const QString temporary = pages_.workFolder() + views::PictureView::uniqueToken(&image) +
                            QStringLiteral("_temp.png");
  QFile::remove(temporary);
  // A PNG shown as its file goes to the imaging library as it is: decoding
  // it and writing it out again gives the same pixels, and costs more than
  // the rest of the picture's way into the PDF.
  QString file = image.imageControl ? pngAsItStands(image.imageControl->pictureSourceFile(), box) : QString();
  bool hasAlphaChannel = false;
  if (!file.isEmpty()) {
    // Only a PNG whose header promises opaque pixels skips the alpha check.
    switch (QImageReader(file).imageFormat()) {
      case QImage::Format_RGB32:
      case QImage::Format_RGB888:
      case QImage::Format_RGBX64:
      case QImage::Format_Grayscale8:
      case QImage::Format_Grayscale16:
        break;
      default:
        hasAlphaChannel = true;
    }
  } else {
    QImage picture = image.imageControl ? image.imageControl->picture() : QImage();
    if (picture.isNull()) return;
    // A picture much larger than its place goes in at twice that size,
    // scaled here as the imaging library scales a PNG it reads (colours not
    // premultiplied), so that the file written is small and the pixels the same.
    if (picture.width() > 2 * box.width() && picture.height() > 2 * box.height()) {
      if (picture.hasAlphaChannel()) picture = picture.convertToFormat(QImage::Format_ARGB32);
      picture = picture.scaled(2 * box.width(), 2 * box.height(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    // Read back at once by the imaging library: stored without compression,
    // which only costs time here.
    constexpr int kUncompressed = 100;
    if (picture.isNull() || !picture.save(temporary, "PNG", kUncompressed) || !QFileInfo::exists(temporary))
      return;
    file = temporary;
    hasAlphaChannel = picture.hasAlphaChannel();
  }

  const QmRect points = toQmRect(rectToPoints(box, dpiX_, dpiY_));
  const QString jpeg = temporary + QStringLiteral(".jpg");
  const QString mask = temporary + QStringLiteral(".png");

  int32_t alpha = 0;
  if (hasAlphaChannel) engines::call(wren::imgHasAlpha, u16(file), &alpha);
  if (alpha) {
    // Colours as JPEG, transparency as a PNG mask; a picture that cannot be
    // split is left out.
    if (engines::call(wren::imgSplitAlpha, u16(file), u16(jpeg), u16(mask)).value_or(0) != 0)
      engines::call(osprey::pdfDrawImage, u16(jpeg), u16(mask), &points);
    QFile::remove(jpeg);
    QFile::remove(mask);
  } else if (engines::call(wren::imgToJpeg, u16(file), u16(jpeg), 0, 0).value_or(0) != 0 &&
             QFileInfo::exists(jpeg)) {
    engines::call(osprey::pdfDrawImage, u16(jpeg), nullptr, &points);
    QFile::remove(jpeg);
  }
  QFile::remove(temporary);
}

void ConversionPipeline::drawText(const views::TextBlockView& block, const views::Rect& box) {
  if (!block.edit || !block.edit->window || block.edit->textLength() <= 0) return;
  const PdfTextPlacement placement = pdfTextPlacement(box, block.rotation, dpiX_, dpiY_);
  // The PDF library lays turned text out across the rectangle it lands in
  // (as the picture export's canvas does), so it gets the text box itself:
  // the upright box turned about its centre.
  const QmRect rect = toQmRect(placement.textBox);
  engines::call(osprey::pdfDrawText, static_cast<QmEditWindow>(block.edit->window->document()),
                &rect, placement.degrees, pdfFallbackFamilies(), kPdfFallbackFamilyCount);
}

}  // namespace document
