// A drawing canvas: a page picture composed of a background, pictures and
// rich text, then saved to a file. Main thread (it draws text documents).
#pragma once

#include <QImage>
#include <QRect>
#include <QString>

#include <memory>

class QTextDocument;

namespace wren {

class Canvas {
 public:
  // A canvas of `size` filled with `background`; `pngTarget` makes save()
  // write PNG whatever the target's name.
  Canvas(QSize size, const QColor& background, bool pngTarget);

  bool isValid() const { return !image_.isNull(); }

  // Draws `picture` stretched into `rect`.
  bool drawPicture(const QImage& picture, const QRect& rect);

  // Draws the document's rich text into `rect`, turned clockwise by `degrees`
  // about the rectangle's centre. The rectangle is where the turned text
  // lands: at 90 and 270 degrees the text is laid out as wide as the
  // rectangle is high. The caller's document is not changed.
  bool drawText(const QTextDocument& document, const QRect& rect, int degrees);

  // PNG when the canvas was opened for a PNG target, else by the target's
  // extension (.jpg, .jpeg, .gif, .tif, .tiff, .bmp); false for another one.
  bool save(const QString& path) const;

  const QImage& image() const { return image_; }

 private:
  QImage image_;
  bool pngTarget_;
};

}  // namespace wren
