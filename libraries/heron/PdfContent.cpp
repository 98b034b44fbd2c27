#include "libraries/heron/PdfContent.h"

#include "libraries/heron/FontName.h"
#include "libraries/heron/GlibOwners.h"
#include "libraries/heron/LineGrouping.h"
#include "libraries/heron/MarkedText.h"
#include "libraries/heron/TableGrouping.h"
#include "libraries/heron/PageBackdrop.h"
#include "libraries/heron/UnderlineFinder.h"

#include <QCryptographicHash>
#include <QFileInfo>

#include <cairo.h>
#include <poppler.h>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

namespace heron {

namespace {

struct TextAttributesFree {
  void operator()(GList* list) const { poppler_page_free_text_attributes(list); }
};
struct ImageMappingFree {
  void operator()(GList* list) const { poppler_page_free_image_mapping(list); }
};

TextFormat formatOf(const PopplerTextAttributes* attributes) {
  TextFormat format;
  if (!attributes) {
    format.family = QStringLiteral("Arial");
    return format;
  }
  const FontFace face = fontFaceFromPdfName(QString::fromUtf8(attributes->font_name));
  format.family = face.family;
  format.bold = face.bold;
  format.italic = face.italic;
  format.size = attributes->font_size;
  format.underline = attributes->is_underlined;
  format.rgb = uint32_t(attributes->color.red / 257) << 16 |
               uint32_t(attributes->color.green / 257) << 8 | uint32_t(attributes->color.blue / 257);
  return format;
}

QRectF rectOf(const PopplerRectangle& r) {
  return QRectF(QPointF(r.x1, r.y1), QPointF(r.x2, r.y2)).normalized();
}

cairo_status_t appendToByteArray(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<QByteArray*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// Builds the lines of a page from its text (one code point per layout
// rectangle, lines ended by '\n') and the formats of its character ranges.
// Poppler puts words far apart on one baseline, such as the cells of a table
// row, into one line without blanks between them: a gap wider than a column
// gap starts a new line at its own place, a narrower one that no blank
// covers gets a blank.
class LineBuilder {
 public:
  explicit LineBuilder(std::vector<TextLine>& lines) : lines_(lines) {}

  void add(char32_t c, const QRectF& box, const TextFormat& format) {
    if (c == U'\n') {
      endLine();
      return;
    }
    if (c == U'\r') return;
    const bool blank = QChar::isSpace(c);
    const bool ink = !blank && box.isValid();
    if (ink && hasInk_) {
      const double size = std::max(format.size, 1.0);
      const double gap = box.left() - inkRight_;
      if (gap > kColumnGap * size || gap < -size) {
        endLine();
      } else if (lastBlank_ || gap > kWordGap * size) {
        if (!lastBlank_) append(U' ', format);
        current_.wordGaps += gap;
        ++current_.wordGapCount;
      }
    }
    append(c, format);
    lastBlank_ = blank;
    if (ink) {
      current_.box = hasInk_ ? current_.box.united(box) : box;
      inkRight_ = box.right();
      hasInk_ = true;
    }
  }

  void endLine() {
    if (hasInk_) lines_.push_back(std::move(current_));
    current_ = TextLine();
    hasInk_ = false;
    lastBlank_ = false;
  }

 private:
  // Gaps between letters, in font sizes.
  static constexpr double kColumnGap = 1.2;
  static constexpr double kWordGap = 0.15;

  void append(char32_t c, const TextFormat& format) {
    if (current_.runs.empty() || !(current_.runs.back().format == format))
      current_.runs.push_back({QString(), format});
    current_.runs.back().text += QString::fromUcs4(&c, 1);
  }

  std::vector<TextLine>& lines_;
  TextLine current_;
  bool hasInk_ = false;
  bool lastBlank_ = false;
  double inkRight_ = 0;
};

// Whether `line` goes on where `previous` ends: at the same height, starting
// within a font size of its end.
bool continues(const TextLine& previous, const TextLine& line) {
  const double size = std::max(largestSize(previous), largestSize(line));
  const double overlap = std::min(previous.box.bottom(), line.box.bottom()) -
                         std::max(previous.box.top(), line.box.top());
  const double gap = line.box.left() - previous.box.right();
  return overlap >= 0.7 * std::min(previous.box.height(), line.box.height()) &&
         gap >= -0.1 * size && gap <= 0.8 * size;
}

// Poppler ends a line where the size jumps, and may read the rest after
// other lines (it reads by columns). A line that continues an earlier one is
// joined to it, with a blank between them where the gap is as wide as one.
void joinContinuedLines(std::vector<TextLine>& lines) {
  std::vector<TextLine> joined;
  for (TextLine& line : lines) {
    auto previous = std::find_if(joined.rbegin(), joined.rend(),
                                 [&](const TextLine& earlier) { return continues(earlier, line); });
    if (previous == joined.rend()) {
      joined.push_back(std::move(line));
      continue;
    }
    const double gap = line.box.left() - previous->box.right();
    const double blankWidth = 0.15 * std::min(largestSize(*previous), largestSize(line));
    const bool blank = previous->runs.back().text.back().isSpace() ||
                       line.runs.front().text.front().isSpace();
    if (!blank && gap > blankWidth) previous->runs.back().text += QLatin1Char(' ');
    for (TextRun& run : line.runs) {
      if (previous->runs.back().format == run.format)
        previous->runs.back().text += run.text;
      else
        previous->runs.push_back(std::move(run));
    }
    previous->box = previous->box.united(line.box);
    previous->wordGaps += line.wordGaps;
    previous->wordGapCount += line.wordGapCount;
  }
  lines = std::move(joined);
}

// Sets the underline of the letters of every underlined word, and of the
// blanks between two such words on one line.
template <typename BoxAt>
void markUnderlinedWords(PopplerPage* page, const gunichar* chars, glong count, BoxAt boxAt,
                         std::vector<TextFormat>& formats) {
  std::optional<UnderlineFinder> finder;
  glong lastUnderlinedEnd = -1;  // just after the last underlined word of the line
  for (glong start = 0; start < count;) {
    if (chars[start] == U'\n') lastUnderlinedEnd = -1;
    if (QChar::isSpace(chars[start])) {
      ++start;
      continue;
    }
    glong end = start;
    QRectF box;
    while (end < count && !QChar::isSpace(chars[end]) &&
           formats[size_t(end)].rgb == formats[size_t(start)].rgb) {
      const QRectF letter = boxAt(end);
      if (letter.isValid()) box = box.isValid() ? box.united(letter) : letter;
      ++end;
    }
    if (formats[size_t(start)].underline) {
      lastUnderlinedEnd = end;
    } else {
      if (!finder) finder.emplace(page);
      if (finder->underlined(box, formats[size_t(start)].rgb)) {
        for (glong i = lastUnderlinedEnd >= 0 ? lastUnderlinedEnd : start; i < end; ++i)
          formats[size_t(i)].underline = true;
        lastUnderlinedEnd = end;
      } else {
        lastUnderlinedEnd = -1;
      }
    }
    start = end;
  }
}

// The page's text as blocks: the characters on the lines of the blocks the
// PDF writer noted go to those blocks, the rest are grouped by geometry.
void readText(PopplerPage* page, std::vector<textmarks::MarkedBlock> marks, PageContent& content) {
  std::unique_ptr<char, GFree> text(poppler_page_get_text(page));
  if (!text) return;
  PopplerRectangle* rawRects = nullptr;
  guint rectCount = 0;
  if (!poppler_page_get_text_layout(page, &rawRects, &rectCount)) rectCount = 0;
  std::unique_ptr<PopplerRectangle, GFree> rects(rawRects);

  glong charCount = 0;
  std::unique_ptr<gunichar, GFree> chars(g_utf8_to_ucs4_fast(text.get(), -1, &charCount));
  if (!chars) return;

  // The format of each character, from the attribute ranges (inclusive).
  std::unique_ptr<GList, TextAttributesFree> attributes(poppler_page_get_text_attributes(page));
  std::vector<const PopplerTextAttributes*> formatAt(size_t(charCount), nullptr);
  for (GList* item = attributes.get(); item; item = item->next) {
    const auto* range = static_cast<const PopplerTextAttributes*>(item->data);
    for (gint i = std::max(range->start_index, 0); i <= range->end_index && i < charCount; ++i)
      formatAt[size_t(i)] = range;
  }

  std::vector<TextFormat> formats;
  formats.reserve(size_t(charCount));
  const PopplerTextAttributes* lastAttributes = nullptr;
  TextFormat lastFormat = formatOf(nullptr);
  for (glong i = 0; i < charCount; ++i) {
    const PopplerTextAttributes* range = formatAt[size_t(i)];
    if (range != lastAttributes) {
      lastAttributes = range;
      lastFormat = formatOf(range);
    }
    formats.push_back(lastFormat);
  }
  auto boxAt = [&](glong i) { return guint(i) < rectCount ? rectOf(rects.get()[i]) : QRectF(); };
  markUnderlinedWords(page, chars.get(), charCount, boxAt, formats);

  MarkedText marked(std::move(marks));
  std::vector<TextLine> rest;
  LineBuilder lines(rest);
  for (glong i = 0; i < charCount; ++i) {
    const char32_t c = chars.get()[i];
    if (!marked.take(c, boxAt(i), formats[size_t(i)])) lines.add(c, boxAt(i), formats[size_t(i)]);
  }
  lines.endLine();
  joinContinuedLines(rest);
  content.blocks = marked.blocks();
  content.tables = takeTables(content.blocks);
  for (TextBlock& block : LineGrouping::blocks(std::move(rest))) content.blocks.push_back(std::move(block));
}

// PNG files already made, by a digest of their pixels: a picture shown on
// many pages (a logo, a background) is encoded once.
using PngCache = std::map<QByteArray, QByteArray>;

QByteArray pixelDigest(cairo_surface_t* surface) {
  cairo_surface_flush(surface);
  const int height = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  if (!data) return {};
  QCryptographicHash hash(QCryptographicHash::Sha256);
  const int header[] = {cairo_image_surface_get_format(surface),
                        cairo_image_surface_get_width(surface), height, stride};
  hash.addData(QByteArrayView(reinterpret_cast<const char*>(header), sizeof header));
  hash.addData(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(stride) * height));
  return hash.result();
}

void readPictures(PopplerPage* page, PageContent& content, PngCache& cache) {
  std::unique_ptr<GList, ImageMappingFree> mapping(poppler_page_get_image_mapping(page));
  for (GList* item = mapping.get(); item; item = item->next) {
    const auto* image = static_cast<const PopplerImageMapping*>(item->data);
    std::unique_ptr<cairo_surface_t, SurfaceDestroy> surface(
        poppler_page_get_image(page, image->image_id));
    if (!surface || cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) continue;
    Picture picture;
    picture.area = rectOf(image->area);
    picture.pixelSize = QSize(cairo_image_surface_get_width(surface.get()),
                              cairo_image_surface_get_height(surface.get()));
    if (picture.pixelSize.isEmpty() || !picture.area.isValid()) continue;
    const QByteArray digest = pixelDigest(surface.get());
    const auto known = digest.isEmpty() ? cache.end() : cache.find(digest);
    if (known != cache.end()) {
      picture.png = known->second;
    } else {
      if (cairo_surface_write_to_png_stream(surface.get(), appendToByteArray, &picture.png) !=
          CAIRO_STATUS_SUCCESS)
        continue;
      if (!digest.isEmpty()) cache.emplace(digest, picture.png);
    }
    content.pictures.push_back(std::move(picture));
  }
}

}  // namespace

struct PdfContent::Document {
  GObjectPtr<PopplerDocument> poppler;
  // The same document as qpdf reads it, for the text blocks noted in its
  // pages; null when qpdf cannot read it.
  std::shared_ptr<QPDF> marks;
  std::vector<QPDFPageObjectHelper> markedPages;
  PngCache pngs;
  std::unique_ptr<PageBackdrop> backdrop;  // null when the drawings cannot be had
};

PdfContent::PdfContent(std::unique_ptr<Document> document) : document_(std::move(document)) {}
PdfContent::~PdfContent() = default;

std::unique_ptr<PdfContent> PdfContent::open(const QString& path) {
  const QFileInfo info(path);
  if (!info.isFile() || !info.isReadable()) return nullptr;
  const QByteArray nativePath = QFile::encodeName(info.absoluteFilePath());
  std::unique_ptr<char, GFree> uri(g_filename_to_uri(nativePath.constData(), nullptr, nullptr));
  if (!uri) return nullptr;
  GError* error = nullptr;
  PopplerDocument* document = poppler_document_new_from_file(uri.get(), nullptr, &error);
  if (error) g_error_free(error);
  if (!document) return nullptr;
  auto owned = std::make_unique<Document>();
  owned->poppler.reset(document);
  owned->backdrop = PageBackdrop::open(path);
  try {
    auto marks = QPDF::create();
    marks->setSuppressWarnings(true);
    marks->processFile(nativePath.constData());
    owned->markedPages = QPDFPageDocumentHelper(*marks).getAllPages();
    owned->marks = std::move(marks);
  } catch (...) {
    owned->markedPages.clear();  // no marks: the text is grouped by geometry
  }
  return std::unique_ptr<PdfContent>(new PdfContent(std::move(owned)));
}

int PdfContent::pageCount() const { return poppler_document_get_n_pages(document_->poppler.get()); }

std::optional<PageContent> PdfContent::readPage(int index) const {
  GObjectPtr<PopplerPage> page(poppler_document_get_page(document_->poppler.get(), index));
  if (!page) return std::nullopt;
  PageContent content;
  double width = 0;
  double height = 0;
  poppler_page_get_size(page.get(), &width, &height);
  content.size = QSizeF(width, height);
  std::vector<textmarks::MarkedBlock> marks;
  if (document_->marks && size_t(index) < document_->markedPages.size())
    marks = textmarks::read(document_->markedPages[size_t(index)]);
  readText(page.get(), std::move(marks), content);
  if (document_->backdrop) {
    if (std::optional<Picture> backdrop = document_->backdrop->render(index))
      content.pictures.push_back(std::move(*backdrop));
  }
  readPictures(page.get(), content, document_->pngs);
  return content;
}

}  // namespace heron
