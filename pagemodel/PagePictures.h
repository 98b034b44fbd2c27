// Pictures embedded in page documents: finding them (plain svg:image elements
// and polygons filled with a pattern whose svg:image sits in svg:defs),
// recognising and decoding their Base64 data URIs, turning each into a
// picture object whose PNG lives in the work folder, and removing them from
// the page document so that the page background renders without them.
#pragma once

#include "pagemodel/PageGeometry.h"
#include "pagemodel/PageTree.h"
#include "pagemodel/PageObject.h"

#include <QString>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pagemodel {

// The kinds of picture data URIs, by their prefix (see kDataUriPrefixes).
enum ImageKind : int {
  kImageUnknown = -1,
  kImagePng = 0,
  kImageJpeg,
  kImageBmp,
  kImageTiff,
  kImagePict,
  kImageWmf,
  kImageEmf,
  kImageGif,
  kImageIco,
  kImageTga,
};

// Pattern ids are held to this many bytes.
inline constexpr size_t kMaxPatternIdBytes = 63;

// One picture found in a page document. The nodes belong to the tree.
struct PictureRecord {
  Node* polygon = nullptr;  // the picture frame, or null for a plain picture
  Node* image = nullptr;    // null until found (a pattern that is missing)
  std::string patternId;    // empty for a plain picture
  Box box;
  int prefixLength = 0;     // bytes of xlink:href before the Base64 data
  int kind = kImageUnknown;
};

// Pattern-filled polygons in document order (each receiving the image of the
// first svg:pattern of an svg:defs with its id), then plain pictures (an
// svg:image whose parent is not an svg:pattern) in document order. Frames
// and pictures with the box 0,0,0,0 are left out.
std::vector<PictureRecord> collectImages(Node* tree);

// (prefix length, kind) of the image's xlink:href: a known prefix gives its
// length and kind; any other value gives kind -1 and the length up to and
// including its first comma (0 without one, and without xlink:href).
std::pair<int, int> dataUriPrefix(Node* image);

// The box spanned by the first and third points of `points` (coordinates
// rounded by the polygon rule); 0,0,0,0 without points or with fewer than
// four of them.
Box polygonBox(Node* polygon);

// Base64 (RFC 4648 alphabet) to bytes with Boost's archive iterators; up to
// two trailing '=' are dropped first (a '=' left inside reads as zero bits).
// Empty for empty input or any other character outside the alphabet.
std::vector<unsigned char> decodeBase64(std::string_view text);

// The pictures step of building a page: every picture whose data decodes and
// reads becomes a visible picture object appended to `objects` (after what
// it holds), its file in `workFolder` (which ends with a separator): a PNG as
// it is, any other picture as a kept picture (engines/PictureFiles.h),
// converted when first needed. The picture elements stay in the tree.
// Pictures that fail are skipped.
void buildPagePictures(Node* tree, const QString& workFolder, int pageNumber, PageObjects& objects);

// The pictures step of stripping a page: removes every picture that found its
// svg:image, with its polygon when it came from one. Polygons whose pattern
// is missing stay.
void stripPagePictures(Node* tree);

}  // namespace pagemodel
