// The arithmetic of the page area and the status bar: where the page panel
// sits in the page area, where the navigation row's controls go, and where
// the more-text tip sits under a text block. Pure functions, so that the
// window and its tests share them.
#pragma once

#include "platform/Rect.h"

#include <QRect>
#include <QSize>

#include <array>

namespace window {

// The page panel's bounds in a page area of `area` (client size) for a page
// picture of `page`: centred where it is smaller than the area, at 0 where
// it is not (a larger page is reached with the scroll bars).
QRect centredPanel(QSize area, QSize page);

// The left edges of the six navigation controls (first, previous, page
// field, page count label, next, last) of `widths`, centred as one row in a
// status bar `barWidth` wide: the field, the label and "next" follow 4
// pixels after the control before them, the others directly.
std::array<int, 6> navigationRow(int barWidth, const std::array<int, 6>& widths);

// The more-text tip (30 x 12) under a text block whose frame is `frame`,
// `margin` below it and centred on the right half of the block's width.
QRect moreTextTipBounds(const platform::Rect& frame, int margin);

}  // namespace window
