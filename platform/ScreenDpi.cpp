/*
 * Keeps the horizontal and vertical screen DPI in two process-wide atomics that start at 96 and
 * change only through setScreenDpi().
 */
#include "platform/ScreenDpi.h"

#include <QGuiApplication>
#include <QScreen>

#include <atomic>

namespace platform {
namespace {
std::atomic<int> g_dpiX{kDefaultDpi};
std::atomic<int> g_dpiY{kDefaultDpi};
}  // namespace

int screenDpiX() { return g_dpiX.load(); }
int screenDpiY() { return g_dpiY.load(); }

void measureScreenDpi() {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const int x = static_cast<int>(screen->logicalDotsPerInchX());
  const int y = static_cast<int>(screen->logicalDotsPerInchY());
  if (x > 0 && y > 0) setScreenDpi(x, y);
}

void setScreenDpi(int x, int y) {
  g_dpiX.store(x);
  g_dpiY.store(y);
}

int pixelsToPoints(int pixels, int dpi) {
  // The product is taken in 64 bits so that it cannot overflow: 100 pixels at 96 dpi give 7200 /
  // 96 = 75 points.
  return dpi > 0 ? static_cast<int>(static_cast<long long>(pixels) * 72 / dpi) : 0;
}

}  // namespace platform
