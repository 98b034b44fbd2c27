// Numbers of the main window's own messages: what reaches the window from
// worker threads, sent or posted through the MessagePort. The messages the
// outside libraries send (WM_ENGINE_EVENT, WM_OFFICE_PROGRESS) are declared
// with their records in engines/records.h. Objects on the main thread call
// each other directly.
#pragma once

#include <cstdint>

namespace platform {

enum Message : uint32_t {
  WM_OPEN_STATUS = 1125,        // wParam: open status code; lParam: value
  WM_EXPORT_STATUS = 1126,      // wParam: code; lParam: value
  WM_OFFICE_STATUS = 1127,      // wParam: code; lParam: value
  WM_RUN_OFFICE_EXPORT = 1128,  // wParam: OfficeRequest*
  WM_OPEN_DROPPED = 1129,
  WM_CMD_OPEN = 1130,
  WM_OPEN_RECENT = 1131,
  WM_CMD_CLOSE = 1132,
  WM_OPEN_CMDLINE = 1133,
  WM_RECENT_CHANGED = 1135,
};

// WParam codes of WM_EXPORT_STATUS and WM_OFFICE_STATUS.
enum ExportStatus : uint32_t {
  EX_BEGIN = 300,         // lParam: the output path when printing, else 0
  EX_PROGRESS = 301,      // lParam: (done << 16) | total
  EX_END = 302,           // lParam: (first << 16) | end when printing, else 0
  EX_COMPOSE_PAGE = 305,  // lParam: the page record to compose into the current output file
};

}  // namespace platform
