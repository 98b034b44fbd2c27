// kestrel-convert: the child process of libkestrel. Run as
// `kestrel-convert --serve`, it converts Publisher file after Publisher file
// as its parent asks on standard input and answers on standard output, each
// answer ending with the document's verdict (ServeProtocol.h). It exits 0
// when its input ends, 2 on a request it cannot read.
#include "Converter.h"
#include "ServeProtocol.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr size_t kMaxHeader = 256;

enum class Read { Request, End, Malformed };

// Exactly `count` bytes of standard input into `out`.
bool readBytes(size_t count, std::string& out) {
  out.clear();
  char chunk[65536];
  while (count > 0) {
    const size_t want = count < sizeof chunk ? count : sizeof chunk;
    const size_t got = std::fread(chunk, 1, want, stdin);
    if (got == 0) return false;
    out.append(chunk, got);
    count -= got;
  }
  return true;
}

Read readRequest(kestrel::ConvertSettings& settings) {
  std::string header;
  int c;
  while ((c = std::getc(stdin)) != EOF && c != '\n') {
    if (header.size() == kMaxHeader) return Read::Malformed;
    header += static_cast<char>(c);
  }
  if (c == EOF) return header.empty() ? Read::End : Read::Malformed;
  size_t sourceBytes = 0, outputBaseBytes = 0;
  long long version = 0;
  if (!kestrel::protocol::parseRequestHeader(header, settings, sourceBytes, outputBaseBytes, &version)) {
    if (version != 0 && version != kestrel::protocol::kVersion)
      std::fprintf(stderr, "kestrel-convert: the request speaks protocol version %lld; this converter speaks %lld\n",
                   version, kestrel::protocol::kVersion);
    return Read::Malformed;
  }
  if (!readBytes(sourceBytes, settings.source) || !readBytes(outputBaseBytes, settings.outputBase))
    return Read::Malformed;
  return Read::Request;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || std::strcmp(argv[1], "--serve") != 0) {
    std::fprintf(stderr, "usage: kestrel-convert --serve (requests on standard input)\n");
    return 2;
  }
  for (;;) {
    kestrel::ConvertSettings settings;
    switch (readRequest(settings)) {
      case Read::End:
        return 0;
      case Read::Malformed:
        std::fprintf(stderr, "kestrel-convert: unreadable request\n");
        return 2;
      case Read::Request:
        break;
    }
    const int result = kestrel::convertDocument(settings, [](int code, int value1, int value2) {
      std::printf("E %d %d %d\n", code, value1, value2);
    });
    if (result >= 0)
      std::printf("F %d\n", result);
    else
      std::printf("OK\n");
    // The parent reads up to the verdict before it sends the next request.
    if (std::fflush(stdout) != 0) return 1;
  }
}
