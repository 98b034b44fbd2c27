// kestrel-run FILE OUTPUT_BASE: one conversion through libkestrel.so's C
// interface, the way the application calls it (the library is taken from the
// folder of this program). Prints the events; exit status 0 when pages were
// written.
#include "engines/records.h"

#include <dlfcn.h>

#include <cstdio>
#include <string>

namespace {

int g_pages = 0;

intptr_t notify(void*, uint32_t, uintptr_t wParam, intptr_t) {
  const auto* e = reinterpret_cast<const EngineEvent*>(wParam);
  if (e->code == OS_PAGE) g_pages = e->value1 & 0xFFFF;
  if (e->code == OS_FAILED) g_pages = 0;
  std::fprintf(stderr, "%d %d %d\n", e->code, e->value1, e->value2);
  return 0;
}

std::u16string utf16(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }  // ASCII paths

}  // namespace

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
  auto convert = reinterpret_cast<EngineConvertFn>(dlsym(lib, "engineConvert"));
  EngineRequest request{};
  request.notifyWindow = &notify;
  const std::u16string source = utf16(argv[1]), outputBase = utf16(argv[2]);
  request.sourcePath = source.c_str();
  request.outputBase = outputBase.c_str();
  convert(&request);
  dlclose(lib);
  return g_pages > 0 ? 0 : 1;
}
