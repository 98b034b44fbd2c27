// Feeds arbitrary bytes to the document engine as the child process runs it:
// the vendored Publisher reader (flat 1.0 files and OLE containers), the page
// collector, the story linker and the page-document writer. Whatever reads
// must give pages with a size; nothing may crash, hang or leak.
#include "libraries/kestrel/Converter.h"
#include "libraries/kestrel/SvgWriter.h"

#include <librevenge-stream/librevenge-stream.h>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  librevenge::RVNGStringStream stream(data, static_cast<unsigned>(size));
  kestrel::DocumentModel model;
  int result = QM_FAIL_DAMAGED;
  try {
    result = kestrel::readDocument(stream, 96, 96, model);
  } catch (...) {
    return 0;  // the child reports a reader that throws as a damaged file
  }
  if (result != -1) return 0;
  for (const kestrel::Page& page : model.pages) {
    if (!(page.width > 0) || !(page.height > 0)) std::abort();
    if (kestrel::writePageSvg(page).empty()) std::abort();
  }
  return 0;
}
