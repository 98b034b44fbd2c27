// Names of the page documents of a conversion, and their removal.
#pragma once

#include <string>

namespace kestrel {

// outputBase_n.svg, or outputBase_n_4pdf.svg when `pdf`.
std::string pagePath(const std::string& outputBase, int n, bool pdf);

// Removes outputBase_n.svg and outputBase_n_4pdf.svg for n = 1, 2, ... up to
// the first page that has neither.
void removePageFiles(const std::string& outputBase);

}  // namespace kestrel
