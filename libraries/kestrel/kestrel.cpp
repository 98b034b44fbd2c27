// libkestrel: the document engine's C interface. The conversion itself runs
// in a child process, kestrel-convert found next to this library, so that a
// malformed Publisher file can never take the application down. Children
// stay up between documents (ConverterPool): each thread converting in turn
// reuses one, and one that crashed or ran past the limit is replaced.
#include "ChildConversion.h"
#include "ConverterPool.h"
#include "engines/records.h"

#include <atomic>
#include <chrono>
#include <dlfcn.h>
#include <string>
#include <unistd.h>

namespace {

std::atomic<int> g_dpiX{96};
std::atomic<int> g_dpiY{96};

std::string converterPath() {
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void*>(&converterPath), &info) || !info.dli_fname) return {};
  std::string path = info.dli_fname;
  const size_t slash = path.rfind('/');
  path = slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
  return path + "kestrel-convert";
}

// Ended, with its children, when the library is unloaded or the process exits.
kestrel::ConverterPool& converterPool() {
  static kestrel::ConverterPool pool(converterPath());
  return pool;
}

// A NUL-terminated UTF-16 text of any length as UTF-8.
std::string utf8(const char16_t* text) {
  std::string out;
  if (!text) return out;
  for (size_t i = 0; text[i]; ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c < 0xDC00 && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c < 0xE000) {
      c = 0xFFFD;
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

}  // namespace

extern "C" {

QM_EXPORT int32_t quillmarkInterfaceVersion(void) { return QUILLMARK_INTERFACE_VERSION; }

// Nonzero when the converter program is in place.
QM_EXPORT int32_t engineStart(void) {
  try {
    const std::string path = converterPath();
    return !path.empty() && ::access(path.c_str(), X_OK) == 0 ? 1 : 0;
  } catch (...) {
    return 0;
  }
}

QM_EXPORT int32_t engineConvert(EngineRequest* request) {
  if (!request || !request->notifyWindow) return 0;
  try {
    kestrel::ConvertSettings settings;
    settings.source = utf8(request->sourcePath);
    settings.outputBase = utf8(request->outputBase);
    settings.dpiX = g_dpiX.load();
    settings.dpiY = g_dpiY.load();
    kestrel::convertInChild(converterPool(), settings, kestrel::kDefaultTimeLimit,
                            [request](int code, int value1, int value2) {
                              EngineEvent event{code, value1, value2};
                              request->notifyWindow(request->owner, QM_ENGINE_EVENT,
                                                    reinterpret_cast<uintptr_t>(&event), 0);
                            });
    return 1;
  } catch (...) {
    return 0;
  }
}

QM_EXPORT void engineSetResolution(int32_t dpiX, int32_t dpiY) {
  g_dpiX.store(dpiX > 0 ? dpiX : 96);
  g_dpiY.store(dpiY > 0 ? dpiY : 96);
}

}  // extern "C"
