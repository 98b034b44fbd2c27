// Writes pictures as PNG, JPEG, GIF, TIFF or BMP. The target is replaced only
// when the whole file was written, so a failure leaves it as it was.
#pragma once

#include <QImage>
#include <QString>

#include <optional>

namespace wren {

enum class FileKind { Png, Jpeg, Gif, Tiff, Bmp };

// How hard PNG output is compressed: Fast for the working files that the
// application reads back at once, Compact for pictures the user keeps.
enum class PngCompression { Fast, Compact };

class PictureWriter {
 public:
  // The kind that a target's extension names (.png, .jpg, .jpeg, .gif, .tif,
  // .tiff, .bmp, any case), or nothing.
  static std::optional<FileKind> kindForPath(const QString& path);

  // JPEG, BMP and GIF are written without transparency: transparent parts
  // come out white.
  static bool write(const QImage& image, const QString& path, FileKind kind,
                    PngCompression png = PngCompression::Fast);
  // The file's bytes, in memory; empty when the picture cannot be encoded.
  static QByteArray bytes(const QImage& image, FileKind kind);
};

}  // namespace wren
