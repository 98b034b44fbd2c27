/*
 * Names the numbered page documents and deletes them by counting up from 1, so files beyond a gap
 * in the numbering stay on disk.
 */
#include "PageFiles.h"

#include <cstdio>

namespace kestrel {

std::string pagePath(const std::string& outputBase, int n, bool pdf) {
  return outputBase + "_" + std::to_string(n) + (pdf ? "_4pdf.svg" : ".svg");
}

void removePageFiles(const std::string& outputBase) {
  for (int n = 1;; ++n) {
    const bool a = std::remove(pagePath(outputBase, n, false).c_str()) == 0;
    const bool b = std::remove(pagePath(outputBase, n, true).c_str()) == 0;
    if (!a && !b) break;
  }
}

}  // namespace kestrel
