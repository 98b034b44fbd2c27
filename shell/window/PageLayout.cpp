/*
 * Computes positions from sizes alone, in whole pixels, with no widget touched and no state kept.
 */
#include "shell/window/PageLayout.h"

#include <numeric>

namespace window {

QRect centredPanel(QSize area, QSize page) {
  const int left = page.width() < area.width() ? (area.width() - page.width()) / 2 : 0;
  const int top = page.height() < area.height() ? (area.height() - page.height()) / 2 : 0;
  return QRect(left, top, page.width(), page.height());
}

std::array<int, 6> navigationRow(int barWidth, const std::array<int, 6>& widths) {
  constexpr std::array<int, 6> kGapBefore = {0, 0, 4, 4, 4, 0};
  // The 12 is the sum of the gaps above and must change with them. Six controls 20 wide in a bar
  // of 332 total 132, so they start at 100, 120, 144, 168, 192 and 212.
  const int total = std::accumulate(widths.begin(), widths.end(), 0) + 12;
  std::array<int, 6> lefts{};
  int x = (barWidth - total) / 2;
  for (size_t i = 0; i < widths.size(); ++i) {
    x += kGapBefore[i];
    lefts[i] = x;
    x += widths[i];
  }
  return lefts;
}

QRect moreTextTipBounds(const platform::Rect& frame, int margin) {
  constexpr int kWidth = 30;
  constexpr int kHeight = 12;
  const int half = (frame.right - frame.left) / 2;
  return QRect(frame.left + half + (half - kWidth) / 2, frame.bottom + margin, kWidth, kHeight);
}

}  // namespace window
