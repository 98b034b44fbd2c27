// Mini-XML element trees of page documents: loading that keeps each text run
// whole, saving, element search that continues from the last match,
// attributes and text nodes.
//
// Trees are Mini-XML's own. Text nodes are opaque nodes holding a whole run
// of character data (UTF-8). Every function accepts null nodes and then does
// nothing (or answers null). Main thread of the caller; nothing is shared.
#pragma once

#include <mxml.h>

#include <string>
#include <string_view>

namespace pagemodel {

using Node = mxml_node_t;

// A loaded tree, or why there is none.
struct LoadResult {
  Node* tree = nullptr;  // the caller releases it with releaseTree()
  std::string failure;   // empty when tree is set
};

// Parses a page document held in memory. The character data of an element
// becomes one text node with everything up to the next '<': line feeds
// before any other character of the run are dropped, other white space is
// kept; entity references are decoded up to the run's first white-space
// character and kept as written from there on. Attribute values are decoded.
// Any parse error gives no tree; errors also go to standard error as
// "mxml: <message>". Whatever was read and is not part of the tree is freed,
// also when the load fails.
LoadResult parsePageDocument(std::string_view bytes);

// Reads the file at `path` whole (binary), closes it and parses it.
LoadResult loadPageDocument(const std::string& path);

// Deletes `path` and writes `tree` to it as Mini-XML writes it, with no
// indentation or line breaks added (the writer escapes &, <, > and quotation
// marks and ends the file with a line feed). Empty on success, else why not.
std::string savePageDocument(Node* tree, const std::string& path);

// Releases a tree (Mini-XML reference release). Null is harmless.
void releaseTree(Node* tree);

// The next element named `name` after `from` in document order, descending
// into children, never leaving `top`. Starting with from == top gives the
// first match; passing the last match continues the walk from there, so
// repeated calls visit every match once, in order.
Node* findElement(Node* from, Node* top, const char* name);
inline Node* firstElement(Node* top, const char* name) { return findElement(top, top, name); }

// The next element named `name` after the whole subtree of `from` (its
// descendants skipped), never leaving `top`. Lets a walk continue past an
// element that is about to be deleted.
Node* findElementAfter(Node* from, Node* top, const char* name);

bool isElement(Node* node, const char* name);
const char* attribute(Node* element, const char* name);  // null when absent
void setAttribute(Node* element, const char* name, const std::string& value);

// The text of a text node, null for anything else.
const char* textOf(Node* node);
// The element's first child when that is a text node, else null.
Node* firstTextChild(Node* element);
void setText(Node* textNode, const std::string& text);
// Deletes `node` with its subtree from its tree.
void deleteNode(Node* node);

// A new element, in no tree, with the name and attributes (same order) of
// `element` and, when it has one, a copy of its first text child.
Node* copyElement(Node* element);
// Inserts `node` right after `sibling`, under the same parent.
void insertAfter(Node* sibling, Node* node);
Node* parentOf(Node* node);
Node* nextSibling(Node* node);
Node* previousSibling(Node* node);

}  // namespace pagemodel
