// libkestrel: the document engine of engines/DocumentEngine.h. The conversion runs
// in a child process, kestrel-convert found next to this library, so that a
// malformed Publisher file can never take the application down. Children
// stay up between documents (ConverterPool): each thread converting in turn
// reuses one, and one that crashed or ran past the limit is replaced.
#include "ChildConversion.h"
#include "ConverterPool.h"
#include "engines/DocumentEngine.h"

#include <QFile>

#include <atomic>
#include <chrono>
#include <dlfcn.h>
#include <string>
#include <unistd.h>

namespace {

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

class Kestrel final : public engines::DocumentEngine {
 public:
  bool isReady() const override {
    try {
      const std::string path = converterPath();
      return !path.empty() && ::access(path.c_str(), X_OK) == 0;
    } catch (...) {
      return false;
    }
  }

  void setResolution(int dpiX, int dpiY) override {
    dpiX_.store(dpiX > 0 ? dpiX : 96);
    dpiY_.store(dpiY > 0 ? dpiY : 96);
  }

  platform::Result convert(const engines::EngineRequest& request) override {
    if (!request.report)
      return platform::Result::failure(platform::Failure::Other, QStringLiteral("the request names no receiver"));
    try {
      kestrel::ConvertSettings settings;
      settings.source = QFile::encodeName(request.sourcePath).toStdString();
      settings.outputBase = QFile::encodeName(request.outputBase).toStdString();
      settings.dpiX = dpiX_.load();
      settings.dpiY = dpiY_.load();
      kestrel::convertInChild(converterPool(), settings, kestrel::kDefaultTimeLimit,
                              [&request](int code, int value1, int value2) {
                                request.report(engines::EngineEvent{code, value1, value2});
                              });
      return {};
    } catch (...) {
      return platform::Result::failure(platform::Failure::Other, QStringLiteral("the document engine stopped on an error"));
    }
  }

 private:
  std::atomic<int> dpiX_{96};
  std::atomic<int> dpiY_{96};
};

}  // namespace

extern "C" QM_EXPORT engines::DocumentEngine* quillmarkDocumentEngine(int interfaceVersion) {
  if (interfaceVersion != QUILLMARK_INTERFACE_VERSION) return nullptr;
  static Kestrel engine;
  return &engine;
}
