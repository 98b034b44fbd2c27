// What receives the main window's messages: the Qt main window, or the
// headless driver used by the command line and by tests.
#pragma once

#include <cstdint>

namespace platform {

class MessageReceiver {
 public:
  virtual ~MessageReceiver() = default;
  // Runs on the Qt main thread. The result goes back to a sender that waits.
  virtual intptr_t handleMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) = 0;
};

}  // namespace platform
