// Loads the built libkestrel.so and runs conversions through its C interface,
// collecting the events it reports.
#pragma once

#include "engines/records.h"

#include <dlfcn.h>

#include <filesystem>
#include <string>
#include <vector>

namespace kestrel_test {

struct Harness {
  void* handle = nullptr;
  EngineStartFn start = nullptr;
  EngineConvertFn convert = nullptr;
  EngineSetResolutionFn setResolution = nullptr;

  Harness() {
    handle = dlopen(QUILLMARK_BIN_DIR "/libkestrel.so", RTLD_NOW | RTLD_LOCAL);
    if (!handle) return;
    start = reinterpret_cast<EngineStartFn>(dlsym(handle, "engineStart"));
    convert = reinterpret_cast<EngineConvertFn>(dlsym(handle, "engineConvert"));
    setResolution = reinterpret_cast<EngineSetResolutionFn>(dlsym(handle, "engineSetResolution"));
  }
  ~Harness() {
    if (handle) dlclose(handle);
  }

  struct Run {
    std::vector<EngineEvent> events;
    int pages() const {
      int n = 0;
      for (const EngineEvent& e : events)
        if (e.code == OS_PAGE) n = e.value1 & 0xFFFF;
      return n;
    }
    int failure() const {
      for (const EngineEvent& e : events)
        if (e.code == OS_FAILED) return e.value1;
      return -1;
    }
    std::vector<int> codes() const {
      std::vector<int> c;
      for (const EngineEvent& e : events) c.push_back(e.code);
      return c;
    }
  };

  static intptr_t notify(void* owner, uint32_t message, uintptr_t wParam, intptr_t) {
    if (message == QM_ENGINE_EVENT) static_cast<Run*>(owner)->events.push_back(*reinterpret_cast<EngineEvent*>(wParam));
    return 0;
  }

  // Test paths are ASCII.
  static std::u16string utf16(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

  Run run(const std::string& source, const std::string& outputBase) const {
    Run result;
    const std::u16string source16 = utf16(source), outputBase16 = utf16(outputBase);
    EngineRequest request{};
    request.notifyWindow = &Harness::notify;
    request.owner = &result;
    request.sourcePath = source16.c_str();
    request.outputBase = outputBase16.c_str();
    convert(&request);
    return result;
  }
};

}  // namespace kestrel_test
