// Loads the built libkestrel.so, takes its interface object from its factory
// and runs conversions through it, collecting the events it reports.
#pragma once

#include "engines/DocumentEngine.h"

#include <QFile>

#include <dlfcn.h>

#include <functional>
#include <string>
#include <vector>

// The engine's events, by the name the tests give them.
using engines::EngineEvent;

namespace kestrel_test {

struct Harness {
  void* handle = nullptr;
  engines::DocumentEngine* engine = nullptr;
  // The engine's convert; empty when libkestrel.so did not load or does not
  // answer the interface version.
  std::function<platform::Result(const engines::EngineRequest&)> convert;

  Harness() {
    handle = dlopen(QUILLMARK_BIN_DIR "/libkestrel.so", RTLD_NOW | RTLD_LOCAL);
    if (!handle) return;
    const auto factory =
        reinterpret_cast<decltype(&quillmarkDocumentEngine)>(dlsym(handle, "quillmarkDocumentEngine"));
    engine = factory ? factory(QUILLMARK_INTERFACE_VERSION) : nullptr;
    if (engine) convert = [e = engine](const engines::EngineRequest& request) { return e->convert(request); };
  }
  ~Harness() {
    if (handle) dlclose(handle);
  }
  Harness(const Harness&) = delete;
  Harness& operator=(const Harness&) = delete;

  // Whether the converter program is in place.
  bool start() const { return engine && engine->isReady(); }
  void setResolution(int dpiX, int dpiY) const { engine->setResolution(dpiX, dpiY); }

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

  Run run(const std::string& source, const std::string& outputBase) const {
    Run result;
    engines::EngineRequest request;
    request.sourcePath = QFile::decodeName(source.c_str());
    request.outputBase = QFile::decodeName(outputBase.c_str());
    request.report = [&result](const EngineEvent& e) { result.events.push_back(e); };
    if (convert) (void)convert(request);  // a request that cannot be served reports nothing
    return result;
  }
};

}  // namespace kestrel_test
