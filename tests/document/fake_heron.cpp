// An export library for tests. officeConvert checks the request, then on a
// thread of its own reports 2, 6, 3 (one page), 7, 4 and 5 to the window
// named in the request. Instead of a real document it writes, into the
// output folder under the PDF's base name + ".docx" or ".pptx", the request
// as it saw it, one "key=value" line each.
//
// FAKE_HERON_MODE changes that: "refuse" answers 0 without reports;
// "nothing" reports without producing a document (no report 4); "temp"
// leaves a file in the temporary folder; "slow" takes half a second after
// its page. officeFinish waits for the thread, as the real library does.
#include "engines/records.h"
#include "tests/support/Utf8Path.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <thread>

namespace {

using testsupport::utf8;

std::u16string utf16(const std::string& text) {
  std::u16string out;  // ASCII and two- and three-byte sequences
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      out += c;
      i += 1;
    } else if (c < 0xE0) {
      out += static_cast<char16_t>(((c & 0x1F) << 6) | (text[i + 1] & 0x3F));
      i += 2;
    } else {
      out += static_cast<char16_t>(((c & 0x0F) << 12) | ((text[i + 1] & 0x3F) << 6) |
                                   (text[i + 2] & 0x3F));
      i += 3;
    }
  }
  return out;
}

bool exists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

// The worker of the last request; joined before the next one starts and
// when the library is unloaded.
struct Worker {
  std::thread thread;
  ~Worker() {
    if (thread.joinable()) thread.join();
  }
} worker;

std::u16string produced;  // report 4's text, alive until the next request

}  // namespace

extern "C" {

QM_EXPORT int32_t quillmarkInterfaceVersion(void) { return QUILLMARK_INTERFACE_VERSION; }

QM_EXPORT intptr_t officeConvert(OfficeRequest* request) {
  const char* mode = std::getenv("FAKE_HERON_MODE");
  const std::string how = mode ? mode : "";
  if (!request || !request->notifyWindow || request->count != 1 || how == "refuse") return 0;
  if (worker.thread.joinable()) worker.thread.join();

  const std::string pdf = utf8(request->sourcePdfs[0]);
  const std::string folder = utf8(request->outputFolders[0]);
  const std::string temp = utf8(request->tempFolder);
  const int32_t kind = request->kinds[0];
  std::string base = pdf.substr(pdf.find_last_of('/') + 1);
  base = base.substr(0, base.rfind(".pdf"));
  const std::string document = folder + base + (kind == 0 ? ".docx" : ".pptx");

  std::string seen;
  seen += "version=" + std::to_string(request->version) + "\n";
  seen += "message=" + std::to_string(request->message) + "\n";
  seen += "count=" + std::to_string(request->count) + "\n";
  seen += "kind=" + std::to_string(kind) + "\n";
  seen += "option=" + std::to_string(request->options[0]) + "\n";
  seen += "name=" + utf8(request->names[0]) + "\n";
  seen += "source=" + pdf + "\n";
  seen += "output=" + folder + "\n";
  seen += "temp=" + temp + "\n";
  seen += std::string("pdf=") + (exists(pdf) ? "exists" : "missing") + "\n";
  seen += std::string("window=") + (request->window ? "set" : "none") + "\n";

  worker.thread = std::thread([request, how, document, seen, temp] {
    const auto report = [request](uintptr_t code, intptr_t data) {
      request->notifyWindow(request->window, request->message, code, data);
    };
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    report(2, 0);
    report(6, 0);
    report(3, (1 << 16) | 1);
    if (how == "slow") std::this_thread::sleep_for(std::chrono::milliseconds(500));
    if (how == "temp") std::ofstream(temp + "left.tmp") << "left";
    if (how != "nothing") {
      std::ofstream(document, std::ios::binary) << seen;
      report(7, 0);
      produced = utf16(document);
      report(4, reinterpret_cast<intptr_t>(produced.c_str()));
    }
    report(5, 0);
  });
  return 1;
}

QM_EXPORT void officeFinish(void) {
  if (worker.thread.joinable()) worker.thread.join();
}

}  // extern "C"
