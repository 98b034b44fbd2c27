// A text block's rich text drawn as the window lays it out: the one layout
// that the window, the picture canvases and printing share. The lines break
// at the width the document is laid out at (the window's text area), so an
// output never wraps a line the window shows whole. Main thread (fonts).
#pragma once

#include <QRectF>

class QPainter;
class QTextDocument;

namespace textpaint {

// Draws a copy of `document` (its own layout stays as it is) into `box`,
// turned clockwise by `degrees` (0, 90, 180, 270) about the box's centre,
// clipped to the box; at 90 and 270 the text is laid out upright in the box
// with width and height exchanged. Text without a colour of its own is
// black. The copy is laid out at the document's text width when it has one,
// else at the (upright) box's width. False when nothing can be drawn.
bool paintText(QPainter& painter, const QTextDocument& document, const QRectF& box, int degrees);

}  // namespace textpaint
