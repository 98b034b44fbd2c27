#include "libraries/heron/PageBackdrop.h"

#include "libraries/heron/GlibOwners.h"

#include <QFile>
#include <QFileInfo>

#include <cairo.h>
#include <poppler.h>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace heron {

namespace {

using Token = QPDFTokenizer::Token;

// Passes a content stream on without what shows text or raster pictures:
// the text-showing operators (Tj, TJ, ', ") with their operands, `Do` of
// the image XObjects named in `images`, and inline images (BI ... ID ...
// EI). Text objects stay, empty, so that the colours and other state they
// set still reach the drawings after them. Text shown in a clipping render
// mode (Tr 4 to 7) clips what follows to its letters: that clip becomes
// empty, so that what is painted through the letters goes with them.
class DrawingsOnlyFilter : public QPDFObjectHandle::TokenFilter {
 public:
  explicit DrawingsOnlyFilter(std::set<std::string> images) : images_(std::move(images)) {}

  void handleToken(const Token& token) override {
    if (inInlineImage_) {
      if (token.isWord("EI")) inInlineImage_ = false;
      return;
    }
    if (!token.isWord()) {
      operands_.push_back(token);
      return;
    }
    if (token.isWord("BI")) {
      inInlineImage_ = true;
      drop();
      return;
    }
    if (shows(token)) {
      if (token.getValue() != "Do" && renderModes_.back() >= 4) clipsToText_ = true;
      drop();
      return;
    }
    track(token);
    flush();
    writeToken(token);
    if (token.isWord("ET") && clipsToText_) {
      write("\n0 0 0 0 re W n\n");
      clipsToText_ = false;
    }
  }

  void handleEOF() override {
    if (!inInlineImage_) flush();
  }

 private:
  bool shows(const Token& op) const {
    const std::string& name = op.getValue();
    if (name == "Tj" || name == "TJ" || name == "'" || name == "\"") return true;
    if (name != "Do") return false;
    auto last = std::find_if(operands_.rbegin(), operands_.rend(), [](const Token& t) {
      return t.getType() != QPDFTokenizer::tt_space && t.getType() != QPDFTokenizer::tt_comment;
    });
    return last != operands_.rend() && last->getType() == QPDFTokenizer::tt_name &&
           images_.count(last->getValue());
  }

  // The text render mode, saved and restored with the graphics state.
  void track(const Token& op) {
    const std::string& name = op.getValue();
    if (name == "q") {
      renderModes_.push_back(renderModes_.back());
    } else if (name == "Q") {
      if (renderModes_.size() > 1) renderModes_.pop_back();
    } else if (name == "Tr") {
      auto last = std::find_if(operands_.rbegin(), operands_.rend(),
                               [](const Token& t) { return t.getType() == QPDFTokenizer::tt_integer; });
      if (last != operands_.rend()) renderModes_.back() = std::atoi(last->getValue().c_str());
    }
  }

  void flush() {
    for (const Token& t : operands_) writeToken(t);
    operands_.clear();
  }

  // A line break in place of what is dropped keeps the tokens around it apart.
  void drop() {
    operands_.clear();
    write("\n");
  }

  std::set<std::string> images_;
  std::vector<Token> operands_;  // since the last operator, white space included
  bool inInlineImage_ = false;
  std::vector<int> renderModes_{0};  // one per level of q
  bool clipsToText_ = false;        // text in a clipping mode was left out of this text object
};

std::set<std::string> imageNames(QPDFObjectHandle pageOrForm) {
  std::set<std::string> names;
  for (const auto& [name, image] : QPDFPageObjectHelper(pageOrForm).getImages()) names.insert(name);
  return names;
}

// The document at `path` with every page's and form XObject's content
// filtered, written to memory; null when qpdf fails on it.
std::shared_ptr<Buffer> drawingsOnlyCopy(const QString& path) {
  auto pdf = QPDF::create();
  pdf->setSuppressWarnings(true);
  pdf->processFile(QFile::encodeName(path).constData());
  std::set<QPDFObjGen> filteredForms;  // a form shown on many pages is filtered once
  for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(*pdf).getAllPages()) {
    const std::set<std::string> pageImages = imageNames(page.getObjectHandle());
    page.forEachFormXObject(true, [&](QPDFObjectHandle& form, QPDFObjectHandle&, const std::string&) {
      if (!filteredForms.insert(form.getObjGen()).second) return;
      // A form without resources of its own uses its page's.
      const bool ownResources = form.getDict().getKey("/Resources").isDictionary();
      form.addTokenFilter(
          std::make_shared<DrawingsOnlyFilter>(ownResources ? imageNames(form) : pageImages));
    });
    page.addContentTokenFilter(std::make_shared<DrawingsOnlyFilter>(pageImages));
  }
  QPDFWriter writer(*pdf);
  writer.setOutputMemory();
  writer.write();
  return writer.getBufferSharedPointer();
}

cairo_status_t appendToByteArray(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<QByteArray*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

bool allWhite(cairo_surface_t* surface) {
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int width = cairo_image_surface_get_width(surface);
  const int height = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(data + std::ptrdiff_t(y) * stride);
    for (int x = 0; x < width; ++x)
      if ((row[x] & 0xFFFFFFu) != 0xFFFFFFu) return false;
  }
  return true;
}

}  // namespace

struct PageBackdrop::Drawings {
  GObjectPtr<PopplerDocument> poppler;
};

PageBackdrop::PageBackdrop(std::unique_ptr<Drawings> drawings) : drawings_(std::move(drawings)) {}
PageBackdrop::~PageBackdrop() = default;

std::unique_ptr<PageBackdrop> PageBackdrop::open(const QString& path) {
  if (!QFileInfo(path).isFile()) return nullptr;
  std::shared_ptr<Buffer> copy;
  try {
    copy = drawingsOnlyCopy(path);
  } catch (...) {
    return nullptr;  // damaged or locked: no drawings, the text still goes
  }
  if (!copy || copy->getSize() == 0) return nullptr;
  // The bytes stay with poppler's document for as long as it needs them.
  auto* keeper = new std::shared_ptr<Buffer>(copy);
  std::unique_ptr<GBytes, BytesUnref> bytes(g_bytes_new_with_free_func(
      copy->getBuffer(), copy->getSize(),
      [](gpointer kept) { delete static_cast<std::shared_ptr<Buffer>*>(kept); }, keeper));
  GError* error = nullptr;
  PopplerDocument* document = poppler_document_new_from_bytes(bytes.get(), nullptr, &error);
  if (error) g_error_free(error);
  if (!document) return nullptr;
  auto drawings = std::make_unique<Drawings>();
  drawings->poppler.reset(document);
  return std::unique_ptr<PageBackdrop>(new PageBackdrop(std::move(drawings)));
}

std::optional<Picture> PageBackdrop::render(int index) const {
  if (index < 0 || index >= poppler_document_get_n_pages(drawings_->poppler.get())) return std::nullopt;
  GObjectPtr<PopplerPage> page(poppler_document_get_page(drawings_->poppler.get(), index));
  if (!page) return std::nullopt;
  double width = 0;
  double height = 0;
  poppler_page_get_size(page.get(), &width, &height);
  if (!(width > 0 && height > 0)) return std::nullopt;
  const double scale = std::min(kDpi / 72.0, kMaxPixels / std::max(width, height));
  const int pixelWidth = std::max(1, int(std::lround(width * scale)));
  const int pixelHeight = std::max(1, int(std::lround(height * scale)));

  std::unique_ptr<cairo_surface_t, SurfaceDestroy> surface(
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, pixelWidth, pixelHeight));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return std::nullopt;
  {
    std::unique_ptr<cairo_t, ContextDestroy> cr(cairo_create(surface.get()));
    cairo_set_source_rgb(cr.get(), 1, 1, 1);
    cairo_paint(cr.get());
    cairo_scale(cr.get(), pixelWidth / width, pixelHeight / height);
    poppler_page_render(page.get(), cr.get());
    if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) return std::nullopt;
  }
  if (allWhite(surface.get())) return std::nullopt;

  Picture picture;
  picture.area = QRectF(0, 0, width, height);
  picture.pixelSize = QSize(pixelWidth, pixelHeight);
  picture.backdrop = true;
  if (cairo_surface_write_to_png_stream(surface.get(), appendToByteArray, &picture.png) !=
      CAIRO_STATUS_SUCCESS)
    return std::nullopt;
  return picture;
}

}  // namespace heron
