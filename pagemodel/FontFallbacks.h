// The families a text falls back to when its own family is not offered, in
// order of preference. The font lookup answers 1 to 5 as positions in this
// list (0: the family itself is offered; -1: none of them is).
#pragma once

#include <array>

namespace pagemodel {

inline constexpr std::array<const char*, 5> kFallbackFamilies = {
    "Times New Roman", "Arial", "Meiryo UI", "Arial Unicode MS", "Lucida Sans Unicode"};

inline constexpr int kFamilyOffered = 0;
inline constexpr int kNoFamilyOffered = -1;

}  // namespace pagemodel
