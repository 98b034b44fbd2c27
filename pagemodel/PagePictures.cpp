#include "pagemodel/PagePictures.h"

#include "engines/PictureFiles.h"
#include "engines/records.h"
#include "pagemodel/NumberRules.h"
#include "pagemodel/PageDocument.h"
#include "pagemodel/Vocabulary.h"

#include <boost/archive/iterators/binary_from_base64.hpp>
#include <boost/archive/iterators/transform_width.hpp>

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <algorithm>
#include <array>
#include <set>

namespace pagemodel {

namespace {

// Matched at the start of xlink:href in this order; the index is the kind.
constexpr std::array<std::string_view, 10> kDataUriPrefixes = {
    "data:image/png;base64,",  "data:image/jpeg;base64,", "data:image/bmp;base64,",
    "data:image/tiff;base64,", "data:image/pict;base64,", "data:image/wmf;base64,",
    "data:image/emf;base64,",  "data:image/gif;base64,",  "data:image/ico;base64,",
    "data:image/tga;base64,"};

constexpr std::string_view kPatternFill = "fill: url(#";

bool isEmptyBox(const Box& box) { return box == Box{}; }

// The first element named `name` among the descendants of `element`.
Node* firstDescendant(Node* element, const char* name) {
  return element ? firstElement(element, name) : nullptr;
}

// The pattern id of a polygon's style, or nothing when the style does not
// fill it with a pattern or no ")" closes the reference.
bool patternIdOf(Node* polygon, std::string* id) {
  const char* style = attribute(polygon, svg::kStyle);
  if (!style) return false;
  const std::string_view value(style);
  if (!value.starts_with(kPatternFill)) return false;
  const size_t close = value.find(')', kPatternFill.size());
  if (close == std::string_view::npos) return false;
  *id = std::string(value.substr(kPatternFill.size(), close - kPatternFill.size()));
  if (id->size() > kMaxPatternIdBytes) id->resize(kMaxPatternIdBytes);
  return true;
}

// Writes `bytes` to `path` ("wb"); false when the file cannot be created or
// written whole.
bool writeFile(const QString& path, const std::vector<unsigned char>& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  const qint64 written = file.write(reinterpret_cast<const char*>(bytes.data()),
                                    static_cast<qint64>(bytes.size()));
  return written == static_cast<qint64>(bytes.size());
}

// A PNG that reads whole within the imaging library's limits is kept as it
// is: converting it would only decode and encode it again.
bool isReadablePng(const std::vector<unsigned char>& bytes) {
  static constexpr unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (bytes.size() < sizeof kSignature || !std::equal(std::begin(kSignature), std::end(kSignature), bytes.begin()))
    return false;
  QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
  QBuffer buffer(&data);
  QImageReader reader(&buffer, "png");
  const QSize size = reader.size();
  if (!size.isValid() || size.width() > QM_MAX_PICTURE_SIDE || size.height() > QM_MAX_PICTURE_SIDE ||
      qint64(size.width()) * size.height() > QM_MAX_PICTURE_PIXELS)
    return false;
  return !reader.read().isNull();
}

}  // namespace

std::pair<int, int> dataUriPrefix(Node* image) {
  const char* href = attribute(image, svg::kHref);
  if (!href) return {0, kImageUnknown};
  const std::string_view value(href);
  for (size_t kind = 0; kind < kDataUriPrefixes.size(); ++kind) {
    if (value.starts_with(kDataUriPrefixes[kind]))
      return {static_cast<int>(kDataUriPrefixes[kind].size()), static_cast<int>(kind)};
  }
  const size_t comma = value.find(',');
  if (comma == std::string_view::npos) return {0, kImageUnknown};
  return {static_cast<int>(comma + 1), kImageUnknown};
}

Box polygonBox(Node* polygon) {
  const char* points = attribute(polygon, svg::kPoints);
  if (!points) return {};
  std::vector<std::string> items;
  std::string item;
  for (const char* p = points;; ++p) {
    const char c = *p;
    if (c == ',' || c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\0') {
      if (!item.empty()) items.push_back(std::move(item));
      item.clear();
      if (c == '\0') break;
    } else {
      item.push_back(c);
    }
  }
  if (items.size() < 8) return {};
  auto coordinate = [&](size_t i) { return roundPolygonCoordinate(readDecimal(items[i].c_str())); };
  const int x0 = coordinate(0), y0 = coordinate(1);
  const int x2 = coordinate(4), y2 = coordinate(5);
  return Box{std::min(x0, x2), std::min(y0, y2), std::max(x0, x2), std::max(y0, y2)};
}

std::vector<unsigned char> decodeBase64(std::string_view text) {
  for (int i = 0; i < 2 && !text.empty() && text.back() == '='; ++i) text.remove_suffix(1);
  if (text.empty()) return {};
  using namespace boost::archive::iterators;
  using Decoder = transform_width<binary_from_base64<std::string_view::const_iterator>, 8, 6>;
  // Whole bytes only: the bits of a last partial group are padding.
  const size_t count = text.size() * 6 / 8;
  std::vector<unsigned char> bytes;
  bytes.reserve(count);
  try {
    Decoder it(text.begin());
    for (size_t i = 0; i < count; ++i, ++it) bytes.push_back(static_cast<unsigned char>(*it));
  } catch (const std::exception&) {  // a character outside the alphabet
    return {};
  }
  return bytes;
}

std::vector<PictureRecord> collectImages(Node* tree) {
  std::vector<PictureRecord> records;
  if (!tree) return records;

  for (Node* polygon = firstElement(tree, svg::kPolygon); polygon;
       polygon = findElement(polygon, tree, svg::kPolygon)) {
    std::string id;
    const Box box = polygonBox(polygon);
    if (isEmptyBox(box) || !patternIdOf(polygon, &id)) continue;
    records.push_back(PictureRecord{polygon, nullptr, std::move(id), box, 0, kImageUnknown});
  }

  for (Node* defs = firstElement(tree, svg::kDefs); defs; defs = findElement(defs, tree, svg::kDefs)) {
    Node* pattern = firstDescendant(defs, svg::kPattern);
    if (!pattern) continue;
    Node* image = firstDescendant(pattern, svg::kImage);
    const char* id = attribute(pattern, svg::kId);
    if (!image || !id) continue;
    std::string patternId(id);
    if (patternId.size() > kMaxPatternIdBytes) patternId.resize(kMaxPatternIdBytes);
    for (PictureRecord& record : records) {
      if (record.polygon && record.patternId == patternId) {
        const auto [prefix, kind] = dataUriPrefix(image);
        record.image = image;
        record.prefixLength = prefix;
        record.kind = kind;
        break;
      }
    }
  }

  for (Node* image = firstElement(tree, svg::kImage); image; image = findElement(image, tree, svg::kImage)) {
    if (isElement(parentOf(image), svg::kPattern)) continue;
    const Box box = PageDocument::readBox(image);
    if (isEmptyBox(box)) continue;
    const auto [prefix, kind] = dataUriPrefix(image);
    records.push_back(PictureRecord{nullptr, image, std::string(), box, prefix, kind});
  }
  return records;
}

void buildPagePictures(Node* tree, const QString& workFolder, int pageNumber, PageObjects& objects) {
  for (const PictureRecord& record : collectImages(tree)) {
    if (!record.image || record.prefixLength <= 0) continue;
    const char* href = attribute(record.image, svg::kHref);
    const std::string_view data = std::string_view(href).substr(static_cast<size_t>(record.prefixLength));
    const std::vector<unsigned char> bytes = decodeBase64(data);
    if (bytes.empty()) continue;

    // A PNG is used as it is; any other picture is kept as the document held
    // it and converted when something draws or writes it: only its size is
    // read now, to leave out pictures that cannot be read.
    const QString token = newObjectFileToken();
    const bool png = isReadablePng(bytes);
    const QString path = workFolder + token + (png ? QStringLiteral(".png") : QString(engines::kKeptPictureSuffix));
    QFile::remove(path);
    if (!writeFile(path, bytes)) continue;
    if (!png && !engines::pictureFileSize(path).isValid()) continue;  // the ".pic" file stays behind

    const Box& b = record.box;
    PageObject picture;
    picture.kind = PageObject::Kind::Picture;
    picture.frame = {b.left, b.top, b.right, b.bottom};
    picture.visible = true;
    picture.picturePath = path;
    picture.pageNumber = pageNumber;
    if (const char* atIndex = attribute(record.image, svg::kAtIndex)) picture.objectIndex = readInteger(atIndex);
    objects.push_back(std::move(picture));
  }
}

void stripPagePictures(Node* tree) {
  // A pattern's image nested below a group is also listed as a plain
  // picture: each element is deleted once.
  std::set<Node*> deleted;
  for (const PictureRecord& record : collectImages(tree)) {
    if (!record.image || deleted.contains(record.image)) continue;
    deleted.insert(record.image);
    deleteNode(record.image);
    if (record.polygon && deleted.insert(record.polygon).second) deleteNode(record.polygon);
  }
}

}  // namespace pagemodel
