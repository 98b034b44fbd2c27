// The screen resolution the page units are measured in. Page units are
// screen pixels; points are trunc(pixels * 72 / dpi) per axis.
#pragma once

namespace platform {

inline constexpr int kDefaultDpi = 96;

// 96 until measureScreenDpi() has run.
int screenDpiX();
int screenDpiY();

// Reads the primary screen's logical DPI (96 under the offscreen platform).
// Main thread, once at start-up after the QGuiApplication exists; without a
// screen the values stay as they are.
void measureScreenDpi();

// For tests and the headless driver.
void setScreenDpi(int x, int y);

// trunc(pixels * 72 / dpi).
int pixelsToPoints(int pixels, int dpi);

}  // namespace platform
