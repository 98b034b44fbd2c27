#include "pagemodel/PageTree.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace pagemodel {

namespace {

bool isXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Copies markup from in[i] ('<') through `terminator`, or to the end.
size_t copyThrough(std::string_view in, size_t i, std::string_view terminator,
                   std::string& out) {
  const size_t found = in.find(terminator, i);
  const size_t end = found == std::string_view::npos ? in.size() : found + terminator.size();
  out.append(in.substr(i, end - i));
  return end;
}

// Copies a start or end tag through its '>', skipping quoted attribute values.
size_t copyTag(std::string_view in, size_t i, std::string& out) {
  char quote = 0;
  size_t j = i + 1;
  for (; j < in.size(); ++j) {
    const char c = in[j];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      ++j;
      break;
    }
  }
  out.append(in.substr(i, j - i));
  return j;
}

// Copies one run of character data (up to the next '<'): leading line feeds
// are dropped and, from the first white-space character on, every '&' is
// escaped so that the parser hands back the entity references as written.
size_t copyRun(std::string_view in, size_t i, std::string& out) {
  const size_t end = std::min(in.find('<', i), in.size());
  while (i < end && in[i] == '\n') ++i;
  bool verbatim = false;
  for (; i < end; ++i) {
    const char c = in[i];
    if (!verbatim && isXmlSpace(c)) verbatim = true;
    if (verbatim && c == '&')
      out.append("&amp;");
    else
      out.push_back(c);
  }
  return end;
}

// The document as the parser must see it so that text runs come out as the
// page model keeps them (see parsePageDocument).
std::string keepWholeRuns(std::string_view in) {
  std::string out;
  out.reserve(in.size() + in.size() / 16);
  size_t i = 0;
  if (in.substr(0, 3) == "\xEF\xBB\xBF") {
    out.append(in.substr(0, 3));
    i = 3;
  }
  while (i < in.size()) {
    if (in[i] != '<') {
      i = copyRun(in, i, out);
      continue;
    }
    const std::string_view rest = in.substr(i);
    if (rest.starts_with("<!--"))
      i = copyThrough(in, i, "-->", out);
    else if (rest.starts_with("<![CDATA["))
      i = copyThrough(in, i, "]]>", out);
    else if (rest.starts_with("<?"))
      i = copyThrough(in, i, "?>", out);
    else if (rest.starts_with("<!"))
      i = copyThrough(in, i, ">", out);
    else
      i = copyTag(in, i, out);
  }
  return out;
}

// UTF-16 documents go to the parser as they are (it converts them itself).
bool isUtf16(std::string_view bytes) {
  return bytes.size() >= 2 && ((bytes[0] == '\xFE' && bytes[1] == '\xFF') ||
                               (bytes[0] == '\xFF' && bytes[1] == '\xFE'));
}

thread_local std::string* parseErrors = nullptr;

void onMxmlError(const char* message) {
  std::fprintf(stderr, "mxml: %s\n", message);
  if (parseErrors && parseErrors->empty()) *parseErrors = message;
}

mxml_type_t wholeRuns(mxml_node_t*) { return MXML_OPAQUE; }

// Mini-XML decodes entity references in element names, attribute names and
// declarations but writes them back as they are: a name that its own reader
// would not take again would make a saved page document unreadable.
bool readableTagName(const char* name, bool stopAtSpace) {
  for (const char* c = name; *c; ++c) {
    if (stopAtSpace && isXmlSpace(*c)) break;
    if (*c == '&' || *c == '<' || *c == '>') return false;
    if (static_cast<unsigned char>(*c) < '0' && !std::strchr("!-./", *c)) return false;
  }
  return true;
}

bool readableAttributeName(const char* name) {
  return name && *name && std::strpbrk(name, "&<>\"'=/ \t\r\n") == nullptr;
}

// Comments, CDATA sections, declarations and processing instructions are
// kept as element nodes whose "name" is their whole text, written back as
// read; comments, CDATA and processing instructions are read verbatim.
bool isMarkupText(const char* name) { return name[0] == '!' || name[0] == '?'; }
bool isVerbatimMarkup(const char* name) {
  return name[0] == '?' || std::strncmp(name, "!--", 3) == 0 ||
         std::strncmp(name, "![CDATA[", 8) == 0;
}

bool writableElement(const char* name) {
  if (!name || !*name) return false;
  if (!isMarkupText(name)) return readableTagName(name, false);
  if (isVerbatimMarkup(name)) return true;
  return readableTagName(name, true) && std::strpbrk(name, "&<>") == nullptr;
}

// Why the tree is no page document that can be written back, or null.
const char* unusableTree(Node* tree) {
  bool hasElement = false;
  for (Node* node = tree; node; node = mxmlWalkNext(node, tree, MXML_DESCEND)) {
    if (mxmlGetType(node) != MXML_ELEMENT) continue;
    const char* element = mxmlGetElement(node);
    if (!writableElement(element)) return "bad element name";
    if (isMarkupText(element)) continue;
    hasElement = true;
    for (int i = 0, n = mxmlElementGetAttrCount(node); i < n; ++i) {
      const char* name = nullptr;
      mxmlElementGetAttrByIndex(node, i, &name);
      if (!readableAttributeName(name)) return "bad attribute name";
    }
  }
  return hasElement ? nullptr : "the page document holds no element";
}

// Mini-XML loads into this element: everything it reads hangs below a node
// the page model owns, so that a load that fails, or that leaves nodes
// outside the document (text after the root), frees all of it. No close tag
// can name it: '(' ends a tag name with an error.
constexpr char kHolderName[] = "(page document)";

bool isDeclaration(const char* name) {
  return name[0] == '?' || (name[0] == '!' && std::strncmp(name, "!--", 3) != 0 &&
                            std::strncmp(name, "![CDATA[", 8) != 0);
}

// The document as Mini-XML gives it when it loads without a top node: the
// first node read, holding everything after it when it is a declaration or a
// processing instruction. Without a top node it would refuse text before the
// first '<' and a second node at the top level, and drop (and leak) text
// after the root; here the same rules are applied to the holder's children.
// Null, with `failure` set, when the document breaks them.
Node* documentIn(Node* holder, std::string* failure) {
  Node* first = nullptr;
  Node* parent = nullptr;
  for (Node* child = mxmlGetFirstChild(holder); child;) {
    Node* next = mxmlGetNextSibling(child);
    if (parent) {
      mxmlAdd(parent, MXML_ADD_AFTER, MXML_ADD_TO_PARENT, child);
    } else if (mxmlGetType(child) != MXML_ELEMENT) {
      if (!first) {
        *failure = "XML does not start with '<'.";
        return nullptr;
      }
      mxmlDelete(child);
    } else if (first) {
      *failure = std::string("<") + mxmlGetElement(child) + "> cannot be a second root node after <" +
                 mxmlGetElement(first) + ">.";
      return nullptr;
    } else {
      first = child;
      if (isDeclaration(mxmlGetElement(child))) parent = child;
    }
    child = next;
  }
  if (first) mxmlRemove(first);
  return first;
}

}  // namespace

LoadResult parsePageDocument(std::string_view bytes) {
  LoadResult result;
  const std::string prepared = isUtf16(bytes) ? std::string(bytes) : keepWholeRuns(bytes);
  if (prepared.empty()) {
    result.failure = "the page document is empty";
    return result;
  }
  // UTF-8 is read from memory as it is; UTF-16, whose characters hold zero
  // bytes, through a stream. A zero byte in UTF-8 is a control character
  // Mini-XML refuses either way: it is refused here, before it could end
  // the text early.
  const bool utf8 = !isUtf16(prepared);
  if (utf8 && prepared.find('\0') != std::string::npos) {
    result.failure = "the page document holds a zero byte";
    return result;
  }
  FILE* stream = utf8 ? nullptr : fmemopen(const_cast<char*>(prepared.data()), prepared.size(), "rb");
  if (!utf8 && !stream) {
    result.failure = std::strerror(errno);
    return result;
  }
  std::string errors;
  parseErrors = &errors;
  mxmlSetErrorCallback(onMxmlError);
  Node* holder = mxmlNewElement(MXML_NO_PARENT, kHolderName);
  const bool loaded = holder && (utf8 ? mxmlLoadString(holder, prepared.c_str(), wholeRuns)
                                      : mxmlLoadFile(holder, stream, wholeRuns)) != nullptr;
  mxmlSetErrorCallback(nullptr);
  parseErrors = nullptr;
  if (stream) std::fclose(stream);
  // Mini-XML reports some faults (a control character ends the input early)
  // and still hands back what it read so far: that is no whole document.
  if (loaded && errors.empty()) {
    result.tree = documentIn(holder, &errors);
    if (!errors.empty()) onMxmlError(errors.c_str());
  }
  mxmlDelete(holder);  // with whatever a failed load left in it
  if (const char* reason = result.tree ? unusableTree(result.tree) : nullptr) {
    errors = reason;
    releaseTree(result.tree);
    result.tree = nullptr;
  }
  if (!result.tree)
    result.failure = errors.empty() ? std::string("the page document holds no element") : errors;
  return result;
}

LoadResult loadPageDocument(const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return {nullptr, "cannot open " + path + ": " + std::strerror(errno)};
  std::string bytes;
  char buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, n);
  const bool readError = std::ferror(file);
  std::fclose(file);
  if (readError) return {nullptr, "cannot read " + path};
  return parsePageDocument(bytes);
}

std::string savePageDocument(Node* tree, const std::string& path) {
  if (!tree) return "no page document is loaded";
  std::remove(path.c_str());
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return "cannot write " + path + ": " + std::strerror(errno);
  mxmlSetWrapMargin(0);
  // Written whole: Mini-XML's file writer puts one character at a time.
  char* text = mxmlSaveAllocString(tree, MXML_NO_CALLBACK);
  const size_t length = text ? std::strlen(text) : 0;
  const bool written = text && std::fwrite(text, 1, length, file) == length;
  std::free(text);
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) return "cannot write " + path;
  return {};
}

void releaseTree(Node* tree) {
  if (tree) mxmlRelease(tree);
}

Node* findElement(Node* from, Node* top, const char* name) {
  if (!from || !top) return nullptr;
  return mxmlFindElement(from, top, name, nullptr, nullptr, MXML_DESCEND);
}

Node* findElementAfter(Node* from, Node* top, const char* name) {
  if (!from || !top || from == top) return nullptr;
  // The last node of from's subtree: the walk goes on after it.
  Node* last = from;
  while (Node* child = mxmlGetLastChild(last)) last = child;
  return findElement(last, top, name);
}

bool isElement(Node* node, const char* name) {
  if (!node || mxmlGetType(node) != MXML_ELEMENT) return false;
  const char* element = mxmlGetElement(node);
  return element && std::strcmp(element, name) == 0;
}

const char* attribute(Node* element, const char* name) {
  return element ? mxmlElementGetAttr(element, name) : nullptr;
}

void setAttribute(Node* element, const char* name, const std::string& value) {
  if (element) mxmlElementSetAttr(element, name, value.c_str());
}

namespace {
bool isText(Node* node) { return node && mxmlGetType(node) == MXML_OPAQUE; }
}  // namespace

const char* textOf(Node* node) { return isText(node) ? mxmlGetOpaque(node) : nullptr; }

Node* firstTextChild(Node* element) {
  Node* child = element ? mxmlGetFirstChild(element) : nullptr;
  return isText(child) ? child : nullptr;
}

void setText(Node* textNode, const std::string& text) {
  if (isText(textNode)) mxmlSetOpaque(textNode, text.c_str());
}

void deleteNode(Node* node) {
  if (node) mxmlDelete(node);
}

Node* copyElement(Node* element) {
  if (!element || mxmlGetType(element) != MXML_ELEMENT) return nullptr;
  Node* copy = mxmlNewElement(MXML_NO_PARENT, mxmlGetElement(element));
  for (int i = 0, n = mxmlElementGetAttrCount(element); i < n; ++i) {
    const char* name = nullptr;
    const char* value = mxmlElementGetAttrByIndex(element, i, &name);
    if (name) mxmlElementSetAttr(copy, name, value);
  }
  if (const char* text = textOf(firstTextChild(element))) mxmlNewOpaque(copy, text);
  return copy;
}

void insertAfter(Node* sibling, Node* node) {
  Node* parent = parentOf(sibling);
  if (parent && node) mxmlAdd(parent, MXML_ADD_AFTER, sibling, node);
}

Node* parentOf(Node* node) { return node ? mxmlGetParent(node) : nullptr; }
Node* nextSibling(Node* node) { return node ? mxmlGetNextSibling(node) : nullptr; }
Node* previousSibling(Node* node) { return node ? mxmlGetPrevSibling(node) : nullptr; }

}  // namespace pagemodel
