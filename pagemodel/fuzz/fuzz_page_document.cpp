// Feeds arbitrary bytes to the page document loader and, when they parse,
// runs the page model's passes over the tree: unescaping, covered objects,
// reading every text object, and writing the tree out again.
#include "pagemodel/PageTree.h"
#include "pagemodel/PageDocument.h"
#include "pagemodel/Vocabulary.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include <unistd.h>

namespace {

// loadPage reads files; the fuzzer hands bytes, so they go through a file.
std::string scratchPath() {
  static const std::string path = "/tmp/fuzz_page_document_" + std::to_string(getpid()) + ".svg";
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  pagemodel::LoadResult loaded = pagemodel::parsePageDocument(bytes);
  if (!loaded.tree) return 0;

  pagemodel::PageDocument helper;
  // Hand the parsed tree to the helper through a saved copy, as a page pass
  // would load it.
  if (!pagemodel::savePageDocument(loaded.tree, scratchPath()).empty()) {
    pagemodel::releaseTree(loaded.tree);
    return 0;
  }
  pagemodel::releaseTree(loaded.tree);
  // What the writer wrote normally loads again; Mini-XML writes a few odd
  // constructs (declarations with undecodable bytes) that its reader refuses.
  if (!helper.loadPage(QString::fromStdString(scratchPath()))) return 0;

  helper.unescapeSpanTexts();
  helper.removeCoveredTextObjects(helper.tree());
  pagemodel::Node* tree = helper.tree();
  for (pagemodel::Node* text = pagemodel::firstElement(tree, pagemodel::svg::kText); text;
       text = pagemodel::findElementAfter(text, tree, pagemodel::svg::kText)) {
    (void)helper.readTextObject(text);
    (void)pagemodel::PageDocument::readBox(pagemodel::firstElement(text, pagemodel::svg::kTextObject));
  }
  (void)helper.pageSize();
  helper.savePage();
  helper.releasePage();
  return 0;
}
