// kestrel-run FILE OUTPUT_BASE: one conversion through libkestrel.so's
// interface object, the way the application calls it (the library is taken
// from the folder of this program). Prints the events; exit status 0 when
// pages were written.
#include "engines/DocumentEngine.h"

#include <QFile>

#include <dlfcn.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: kestrel-run FILE OUTPUT_BASE\n");
    return 2;
  }
  std::string self = argv[0];
  const size_t slash = self.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : self.substr(0, slash);
  void* lib = dlopen((folder + "/libkestrel.so").c_str(), RTLD_NOW);
  if (!lib) {
    std::fprintf(stderr, "%s\n", dlerror());
    return 2;
  }
  const auto factory = reinterpret_cast<decltype(&quillmarkDocumentEngine)>(dlsym(lib, "quillmarkDocumentEngine"));
  engines::DocumentEngine* const engine = factory ? factory(QUILLMARK_INTERFACE_VERSION) : nullptr;
  if (!engine) {
    std::fprintf(stderr, "libkestrel.so: no document engine of interface version %d\n", QUILLMARK_INTERFACE_VERSION);
    dlclose(lib);
    return 2;
  }

  int pages = 0;
  engines::EngineRequest request;
  request.sourcePath = QFile::decodeName(argv[1]);
  request.outputBase = QFile::decodeName(argv[2]);
  request.report = [&pages](const engines::EngineEvent& e) {
    if (e.code == OS_PAGE) pages = e.value1 & 0xFFFF;
    if (e.code == OS_FAILED) pages = 0;
    std::fprintf(stderr, "%d %d %d\n", e.code, e.value1, e.value2);
  };
  const platform::Result converted = engine->convert(request);
  if (!converted.ok()) std::fprintf(stderr, "%s\n", qPrintable(converted.text()));
  dlclose(lib);
  return pages > 0 ? 0 : 1;
}
