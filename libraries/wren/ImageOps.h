// The picture transformations behind libwren's operations, on QImage.
// Any thread. Each returns a null image when the result cannot be made.
#pragma once

#include <QColor>
#include <QImage>
#include <QMargins>

#include <cstdint>

namespace wren {

namespace ImageOps {

// Turned clockwise on the screen by `degrees` (any value; multiples of 90 are
// exact). Other angles grow the picture to the turned extent, transparent
// in the corners.
QImage rotated(const QImage& image, int degrees);

// Stretched to exactly `size`.
QImage scaled(const QImage& image, QSize size);

// The picture with a border of `colour` of the margins' widths.
QImage withMargins(const QImage& image, const QColor& colour, const QMargins& margins);

// One opaque colour.
QImage filled(QSize size, const QColor& colour);

// True when at least one pixel is not fully opaque.
bool hasTransparency(const QImage& image);

// The colours without their transparency, and the transparency as an 8-bit
// grey mask (255 opaque, 0 transparent).
QImage colours(const QImage& image);
QImage alphaMask(const QImage& image);

// The picture laid over white, without transparency.
QImage overWhite(const QImage& image);

}  // namespace ImageOps

}  // namespace wren
