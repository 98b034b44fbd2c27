// Hand-made objects.dat bytes for the reader tests: little-endian pieces
// appended in order, so that a test shows the layout it feeds.
#pragma once

#include <QByteArray>
#include <QtEndian>

#include <cstdint>

namespace package_test {

// Pieces land in call order and each call returns the object, so a chain reads like the file's
// layout.
class ObjectsBytes {
 public:
  // T alone fixes the width: put<int16_t>(2) appends 02 00, while put(2) appends four bytes.
  template <typename T>
  ObjectsBytes& put(T value) {
    char bytes[sizeof(T)];
    qToLittleEndian(value, bytes);
    bytes_.append(bytes, sizeof(T));
    return *this;
  }
  ObjectsBytes& raw(const QByteArray& bytes) {
    bytes_.append(bytes);
    return *this;
  }
  ObjectsBytes& counted16(const QByteArray& text) { return put<int16_t>(int16_t(text.size())).raw(text); }
  ObjectsBytes& counted32(const QByteArray& bytes) { return put<uint32_t>(uint32_t(bytes.size())).raw(bytes); }
  // The count is written as given, whatever records follow. header(2, "Win") takes 13 bytes: 6 for
  // the mark, 2 for the length, 3 for the text, 2 for the count.
  ObjectsBytes& header(int16_t count, const QByteArray& text = "Saved on Win") {
    return raw("zefolx").counted16(text).put<int16_t>(count);
  }
  ObjectsBytes& rect(int32_t x, int32_t y, int32_t w, int32_t h) {
    return put(x).put(y).put(w).put(h);
  }
  ObjectsBytes& text(int32_t x, int32_t y, int32_t w, int32_t h, const QByteArray& rtf, int16_t rotation = 0) {
    return counted16("TextBlockX").rect(x, y, w, h).put(rotation).counted32(rtf);
  }
  ObjectsBytes& trailer() { return raw("zefolx"); }

  QByteArray bytes() const { return bytes_; }

 private:
  QByteArray bytes_;
};

}  // namespace package_test
