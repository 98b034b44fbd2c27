#include "libraries/osprey/JpegPictures.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <algorithm>
#include <cstring>
#include <string>

namespace osprey {

namespace {

// Stand-ins are numbered from 1 in their green and blue values; red stays 0,
// so that no stand-in is grey (which the engine would write as one grey value).
constexpr int kMaxPictures = 0xffff;
// The masks kept to find a picture drawn again.
constexpr qsizetype kMaxKeptMaskBytes = 64 * 1024 * 1024;

struct JpegFrame {
  QSize size;
  int components = 0;
};

// The frame header of a JPEG: its size and number of colour components;
// nothing when no frame is found.
std::optional<JpegFrame> jpegFrame(const QByteArray& jpeg) {
  const auto byte = [&](qsizetype at) { return quint8(jpeg[at]); };
  if (jpeg.size() < 4 || byte(0) != 0xFF || byte(1) != 0xD8) return std::nullopt;
  for (qsizetype at = 2; at + 4 <= jpeg.size();) {
    if (byte(at) != 0xFF) return std::nullopt;
    const int marker = byte(at + 1);
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
      at += 2;
      continue;
    }
    const int length = byte(at + 2) << 8 | byte(at + 3);
    if (length < 2 || at + 2 + length > jpeg.size()) return std::nullopt;
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (length < 8) return std::nullopt;
      JpegFrame found;
      found.size = QSize(byte(at + 7) << 8 | byte(at + 8), byte(at + 5) << 8 | byte(at + 6));
      found.components = byte(at + 9);
      return found;
    }
    if (marker == 0xDA || marker == 0xD9) return std::nullopt;  // image data before any frame
    at += 2 + length;
  }
  return std::nullopt;
}

// The opacity of `mask` stretched to `size`, 8 bits a pixel: its grey value
// times its own alpha (MaskedImage's rule); empty when every pixel is opaque.
QByteArray opacity(QImage mask, QSize size) {
  if (mask.size() != size) mask = mask.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  QByteArray bytes(qsizetype(size.width()) * size.height(), Qt::Uninitialized);
  uchar* out = reinterpret_cast<uchar*>(bytes.data());
  if (mask.format() == QImage::Format_Grayscale8) {  // as the picture library makes masks: the grey is the opacity
    for (int y = 0; y < size.height(); ++y, out += size.width()) std::memcpy(out, mask.constScanLine(y), size_t(size.width()));
  } else {
    mask = mask.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y) {
      const auto* line = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
      for (int x = 0; x < size.width(); ++x) *out++ = uchar(qGray(line[x]) * qAlpha(line[x]) / 255);
    }
  }
  const bool opaque = std::all_of(bytes.cbegin(), bytes.cend(), [](char v) { return uchar(v) == 255; });
  if (opaque) return {};
  // Deflated quickly: opacity is mostly long runs, which the fastest level
  // packs nearly as tightly as the slower ones. qCompress puts the length
  // in four bytes before the zlib stream.
  return qCompress(bytes, 1).mid(4);
}

}  // namespace

std::optional<QImage> JpegPictures::standIn(const QByteArray& jpeg, const QImage& mask) {
  if (const auto known = byJpeg_.constFind(jpeg); known != byJpeg_.cend())
    for (int index : *known) {
      const QImage& made = masks_[size_t(index)];
      if (made.isNull() == mask.isNull() && (mask.isNull() || (made.format() == mask.format() && made == mask)))
        return pictures_[size_t(index)].standIn;
    }
  if (pictures_.size() >= size_t(kMaxPictures)) return std::nullopt;
  const std::optional<JpegFrame> frame = jpegFrame(jpeg);
  if (!frame || frame->size.isEmpty() || (frame->components != 1 && frame->components != 3)) return std::nullopt;
  // The JPEG must read as the picture it is, upright.
  QBuffer buffer;
  buffer.setData(jpeg);
  QImageReader reader(&buffer, "jpeg");
  reader.setAutoTransform(true);
  if (!reader.canRead() || reader.size() != frame->size || reader.transformation() != QImageIOHandler::TransformationNone)
    return std::nullopt;

  Picture picture;
  picture.jpeg = jpeg;
  picture.size = frame->size;
  picture.components = frame->components;
  if (!mask.isNull()) picture.mask = opacity(mask, frame->size);
  const int number = int(pictures_.size()) + 1;
  picture.standIn = QImage(1, 1, QImage::Format_RGB32);
  picture.standIn.setPixel(0, 0, qRgb(0, number >> 8, number & 0xff));
  // Found again by its JPEG and mask while the masks kept for that stay
  // within their bound; past it, a picture is still drawn as it is, once
  // for each time.
  const qsizetype maskBytes = mask.isNull() ? 0 : mask.sizeInBytes();
  if (keptMaskBytes_ + maskBytes <= kMaxKeptMaskBytes) {
    keptMaskBytes_ += maskBytes;
    byJpeg_[jpeg].push_back(int(pictures_.size()));
    masks_.push_back(mask);
  } else {
    masks_.emplace_back();
  }
  pictures_.push_back(std::move(picture));
  return pictures_.back().standIn;
}

const JpegPictures::Picture* JpegPictures::pictureOf(const std::string& pixel) const {
  if (pixel.size() != 3 || pixel[0] != 0) return nullptr;
  const int number = quint8(pixel[1]) << 8 | quint8(pixel[2]);
  if (number < 1 || size_t(number) > pictures_.size()) return nullptr;
  return &pictures_[size_t(number - 1)];
}

void JpegPictures::place(QPDF& pdf, QPDFPageObjectHelper page) const {
  if (pictures_.empty()) return;
  for (auto& [name, image] : page.getImages()) {
    QPDFObjectHandle dict = image.getDict();
    if (!dict.getKey("/Width").isInteger() || dict.getKey("/Width").getIntValue() != 1 ||
        !dict.getKey("/Height").isInteger() || dict.getKey("/Height").getIntValue() != 1 ||
        (dict.getKey("/Filter").isName() && dict.getKey("/Filter").getName() == "/DCTDecode"))
      continue;
    const std::shared_ptr<Buffer> pixel = image.getStreamData(qpdf_dl_generalized);
    const Picture* picture =
        pixel ? pictureOf(std::string(reinterpret_cast<const char*>(pixel->getBuffer()), pixel->getSize())) : nullptr;
    if (!picture) continue;
    dict.replaceKey("/Width", QPDFObjectHandle::newInteger(picture->size.width()));
    dict.replaceKey("/Height", QPDFObjectHandle::newInteger(picture->size.height()));
    dict.replaceKey("/BitsPerComponent", QPDFObjectHandle::newInteger(8));
    dict.replaceKey("/ColorSpace", QPDFObjectHandle::newName(picture->components == 1 ? "/DeviceGray" : "/DeviceRGB"));
    dict.removeKey("/DecodeParms");
    dict.removeKey("/SMask");
    dict.removeKey("/Mask");
    image.replaceStreamData(picture->jpeg.toStdString(), QPDFObjectHandle::newName("/DCTDecode"),
                            QPDFObjectHandle::newNull());
    if (!picture->mask.isEmpty()) {
      QPDFObjectHandle mask = QPDFObjectHandle::newStream(&pdf);
      mask.replaceStreamData(picture->mask.toStdString(), QPDFObjectHandle::newName("/FlateDecode"),
                             QPDFObjectHandle::newNull());
      QPDFObjectHandle maskDict = mask.getDict();
      maskDict.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
      maskDict.replaceKey("/Subtype", QPDFObjectHandle::newName("/Image"));
      maskDict.replaceKey("/Width", QPDFObjectHandle::newInteger(picture->size.width()));
      maskDict.replaceKey("/Height", QPDFObjectHandle::newInteger(picture->size.height()));
      maskDict.replaceKey("/BitsPerComponent", QPDFObjectHandle::newInteger(8));
      maskDict.replaceKey("/ColorSpace", QPDFObjectHandle::newName("/DeviceGray"));
      dict.replaceKey("/SMask", mask);
    }
  }
}

}  // namespace osprey
