// The small container vocabulary shared by the page model, the controller and
// the views: a plain root class, a list of UTF-8 texts and a non-owning list
// of object references.
#pragma once

#include <string>
#include <vector>

namespace pagemodel {

// Common base of the page-model records; no virtual operations, no state.
struct ModelRecord {};

// An ordered, growable sequence of UTF-8 texts.
using TextList = std::vector<std::string>;

// An ordered, growable sequence of object references; it owns none of them.
using RecordRefs = std::vector<ModelRecord*>;

}  // namespace pagemodel
