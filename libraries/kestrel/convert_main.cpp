// kestrel-convert: the child process of libkestrel. Converts one Publisher
// file and reports to its parent on standard output, one line per event:
//   "E code value1 value2"  an engine event, in order
//   "F reason"              the conversion failed (a QmOpenFailure)
//   "OK"                    every page document is complete
// Usage: kestrel-convert SOURCE OUTPUT_BASE DPI_X DPI_Y
#include "Converter.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: kestrel-convert SOURCE OUTPUT_BASE DPI_X DPI_Y\n");
    return 2;
  }
  kestrel::ConvertSettings settings;
  settings.source = argv[1];
  settings.outputBase = argv[2];
  settings.dpiX = std::atoi(argv[3]) > 0 ? std::atoi(argv[3]) : 96;
  settings.dpiY = std::atoi(argv[4]) > 0 ? std::atoi(argv[4]) : 96;

  const int result = kestrel::convertDocument(settings, [](int code, int value1, int value2) {
    std::printf("E %d %d %d\n", code, value1, value2);
  });
  if (result >= 0)
    std::printf("F %d\n", result);
  else
    std::printf("OK\n");
  return std::fflush(stdout) == 0 ? 0 : 1;
}
