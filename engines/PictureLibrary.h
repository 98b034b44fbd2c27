// The picture library (libwren): picture files and drawing canvases. Pictures
// are read by their content, never by their name; a metafile (WMF, EMF) is
// drawn at the size asked, or at its own. An operation on a picture that
// cannot be read, or that is over the limits, fails with the reason.
#pragma once

#include "engines/LibraryInterface.h"
#include "platform/Result.h"

#include <QColor>
#include <QImage>
#include <QMargins>
#include <QRect>
#include <QSize>
#include <QString>

#include <memory>
#include <optional>

class QTextDocument;

namespace engines {

// A picture being drawn, from PictureLibrary::openCanvas to save().
class Canvas {
 public:
  virtual ~Canvas() = default;
  // The picture at `path` stretched to `box`.
  virtual platform::Result drawPicture(const QString& path, const QRect& box) = 0;
  // A text block's rich text laid out in `box`, turned by `degrees` about its centre.
  virtual platform::Result drawText(const QTextDocument& text, const QRect& box, int degrees) = 0;
  // Writes the canvas to `path`: as PNG when it was opened for a PNG target,
  // else in the kind the extension names (.jpg, .jpeg, .gif, .tif, .tiff,
  // .bmp; another one fails). The canvas can be saved again.
  virtual platform::Result save(const QString& path) = 0;
};

// A picture as a PDF takes it: its colours as a JPEG and, when it has a pixel
// that is not opaque, its opacity as a grey mask (white opaque).
struct PdfPicture {
  QByteArray jpeg;
  QImage mask;  // null for an opaque picture
};

class PictureLibrary {
 public:
  virtual ~PictureLibrary() = default;

  // The picture at `path`, at `size` unless it is empty (else at its own
  // size); null when it cannot be read or the size is over the limits.
  virtual QImage read(const QString& path, QSize size = QSize()) = 0;
  // The picture inside a border of `colour`; null when it cannot be read.
  virtual QImage withMargins(const QString& path, const QColor& colour, const QMargins& margins) = 0;
  // The size the picture is read at, found without drawing it where the
  // file tells; invalid when the file is not a picture within the limits.
  virtual QSize size(const QString& path) = 0;
  // The extension of the picture's kind by its content (".png", ".wmf"),
  // empty when the file is not a picture.
  virtual QString formatExtension(const QString& path) = 0;
  // Whether the picture has a pixel that is not opaque; nothing when it
  // cannot be read.
  virtual std::optional<bool> hasTransparency(const QString& path) = 0;

  // `src` written to `dst` as PNG or JPEG, at `size` unless it is empty.
  virtual platform::Result toPng(const QString& src, const QString& dst, QSize size = QSize()) = 0;
  virtual platform::Result toJpeg(const QString& src, const QString& dst, QSize size = QSize()) = 0;
  // `src` turned clockwise by `degrees` (any angle), as PNG.
  virtual platform::Result rotateToPng(const QString& src, const QString& dst, int degrees) = 0;
  // `src` inside a border of `colour`, written in the kind `dst` names (else PNG).
  virtual platform::Result addMargins(const QString& src, const QString& dst, const QColor& colour,
                                      const QMargins& margins) = 0;
  // The picture at `path` rescaled in place, keeping its kind when the
  // library writes it (else PNG): to `size`, or by the factors.
  virtual platform::Result shrinkInPlace(const QString& path, QSize size) = 0;
  virtual platform::Result scaleInPlace(const QString& path, double fx, double fy) = 0;
  // The colours of `src` as a JPEG and its alpha as a grey PNG mask.
  virtual platform::Result splitAlpha(const QString& src, const QString& jpegDst, const QString& maskDst) = 0;
  // The picture split for a PDF, in memory; nothing when it cannot be encoded.
  virtual std::optional<PdfPicture> pdfPicture(const QImage& picture) = 0;
  // A picture of one colour, written in the kind `path` names (else PNG).
  virtual platform::Result blank(const QString& path, QSize size, const QColor& colour) = 0;

  // A canvas of `size` filled with `colour`, with the picture at
  // `background` stretched over it when one is named; null when it cannot
  // be made. `pngTarget`: save() writes PNG whatever the target's name.
  virtual std::unique_ptr<Canvas> openCanvas(const QString& background, bool pngTarget, QSize size,
                                             const QColor& colour) = 0;
};

}  // namespace engines

extern "C" QM_EXPORT engines::PictureLibrary* quillmarkPictureLibrary(int interfaceVersion);
