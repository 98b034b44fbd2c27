/*
 * Joins the foreground PDF with its pictures, text marks and backgrounds through qpdf and saves
 * the result. write() edits the pages in memory and opens the output only when all of them are
 * done; SaveFilePipeline then carries QPDFWriter's bytes into the QSaveFile. A failed write to the
 * file travels as an exception through qpdf to the one catch in write(), which turns it into
 * false.
 */
#include "libraries/osprey/PdfAssembler.h"

#include "libraries/osprey/ActualTextSpans.h"
#include "libraries/osprey/BackgroundPages.h"
#include "libraries/osprey/JpegPictures.h"

#include <QFile>
#include <QSaveFile>

#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <stdexcept>

namespace osprey {

namespace {

// qpdf's output into a QSaveFile, which commits the file only when asked.
class SaveFilePipeline : public Pipeline {
 public:
  explicit SaveFilePipeline(QSaveFile& file) : Pipeline("osprey output", nullptr), file_(file) {}
  void write(unsigned char const* data, size_t len) override {
    // A short write counts as a failure too.
    if (file_.write(reinterpret_cast<const char*>(data), qint64(len)) != qint64(len))
      throw std::runtime_error("cannot write the output file");
  }
  void finish() override {
    if (!file_.flush()) throw std::runtime_error("cannot write the output file");
  }

 private:
  QSaveFile& file_;
};

// Places `form` (owned by another QPDF) under everything on `page`.
void placeUnder(QPDF& pdf, QPDFPageObjectHelper page, QPDFObjectHandle form) {
  QPDFObjectHandle copied = pdf.copyForeignObject(form);
  // With true, resources that are inherited or shared are first copied into this page, so the
  // entry added below does not reach other pages.
  QPDFObjectHandle resources = page.getAttribute("/Resources", true);
  if (!resources.isDictionary()) {
    resources = QPDFObjectHandle::newDictionary();
    page.getObjectHandle().replaceKey("/Resources", resources);
  }
  QPDFObjectHandle xobjects = resources.getKey("/XObject");
  // The inner dictionary may be shared between pages as well, hence a copy of its own before it is
  // changed.
  xobjects = xobjects.isDictionary() ? xobjects.shallowCopy() : QPDFObjectHandle::newDictionary();
  resources.replaceKey("/XObject", xobjects);
  int suffix = 0;
  const std::string name = resources.getUniqueResourceName("/Bg", suffix);
  xobjects.replaceKey(name, copied);

  const QPDFObjectHandle::Rectangle box = page.getMediaBox().getArrayAsRectangle();
  // The three flags make up for the page's own rotation and unit scaling and let the form shrink
  // or grow to fit the box.
  const std::string content = page.placeFormXObject(copied, name, box, true, true, true);
  // The last argument puts this stream ahead of the page's content, so the foreground paints over
  // it.
  page.addPageContents(QPDFObjectHandle::newStream(&pdf, "q\n" + content + "Q\n"), true);
}

}  // namespace

bool PdfAssembler::write(const QByteArray& foregroundPdf, const std::vector<int>& backgroundOfPage,
                         const std::vector<DrawnText>& textOfPage, const JpegPictures& pictures,
                         BackgroundPages& backgrounds, const QString& target) {
  QSaveFile output(target);
  try {
    auto pdf = QPDF::create();
    pdf->setSuppressWarnings(true);
    // qpdf reads from these bytes without copying them, so they must stay unchanged until the
    // writer is done.
    pdf->processMemoryFile("foreground", foregroundPdf.constData(), size_t(foregroundPdf.size()));
    std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(*pdf).getAllPages();
    // Both vectors are indexed by page number below, so their sizes are checked first.
    if (pages.empty() || pages.size() != backgroundOfPage.size() ||
        pages.size() != textOfPage.size())
      return false;
    for (size_t i = 0; i < pages.size(); ++i) {
      pictures.place(*pdf, pages[i]);  // before the background, whose pictures are its own
      ActualTextSpans::add(*pdf, pages[i], textOfPage[i].glyphs);
      if (!textOfPage[i].blocks.empty()) textmarks::write(pages[i], textOfPage[i].blocks);
      if (backgroundOfPage[i] >= 0) placeUnder(*pdf, pages[i], backgrounds.form(backgroundOfPage[i]));
    }

    if (!output.open(QIODevice::WriteOnly)) return false;
    SaveFilePipeline pipeline(output);
    QPDFWriter writer(*pdf);
    writer.setOutputPipeline(&pipeline);
    writer.setObjectStreamMode(qpdf_o_generate);
    writer.write();
    return output.commit();
  } catch (...) {
    output.cancelWriting();
    return false;
  }
}

}  // namespace osprey
