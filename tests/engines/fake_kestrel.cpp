// A document engine for tests: the "Publisher file" is a script of events,
// one per line: "code value1 value2". For every OS_PAGE event it writes the
// two page documents of that page. The line "escape TEXT" calls escapeText
// and writes the answer to outputBase + ".escaped".
#include "engines/records.h"
#include "tests/support/Utf8Path.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using testsupport::utf8;

void writeFile(const std::string& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

}  // namespace

extern "C" {

QM_EXPORT int32_t quillmarkInterfaceVersion(void) { return QUILLMARK_INTERFACE_VERSION; }

QM_EXPORT int32_t engineStart(void) { return 1; }

QM_EXPORT int32_t engineConvert(EngineRequest* request) {
  const std::string base = utf8(request->outputBase);
  std::ifstream script(utf8(request->sourcePath));
  std::string line;
  while (std::getline(script, line)) {
    if (line.rfind("escape ", 0) == 0) {
      writeFile(base + ".escaped", request->escapeText(line.c_str() + 7));
      continue;
    }
    std::istringstream fields(line);
    EngineEvent event{0, 0, 0};
    if (!(fields >> event.code)) continue;
    fields >> event.value1 >> event.value2;
    if (event.code == OS_PAGE) {
      const std::string n = std::to_string(static_cast<uint32_t>(event.value1) >> 16);
      writeFile(base + "_" + n + ".svg", "<svg/>");
      writeFile(base + "_" + n + "_4pdf.svg", "<svg/>");
    }
    request->notifyWindow(request->owner, QM_ENGINE_EVENT, reinterpret_cast<uintptr_t>(&event), 0);
  }
  return 1;
}

}  // extern "C"
