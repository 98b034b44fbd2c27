// The families a text falls back to when its own family is not offered, in
// order of preference. The font lookup answers 1 to 5 as positions in this
// list (0: the family itself is offered; -1: none of them is).
#pragma once

#include <QString>

#include <array>

namespace pagemodel {

inline constexpr std::array<const char*, 5> kFallbackFamilies = {
    "Times New Roman", "Arial", "Meiryo UI", "Arial Unicode MS", "Lucida Sans Unicode"};

inline constexpr int kFamilyOffered = 0;
inline constexpr int kNoFamilyOffered = -1;

// The page model's font question: is a family offered by the font list, and
// if not, which of kFallbackFamilies stands in for it. Answered by whoever
// shows the fonts (the window, the headless driver). Main thread only.
class FontQuestion {
 public:
  virtual ~FontQuestion() = default;
  // kFamilyOffered, the 1-based position of the first offered fallback
  // family, or kNoFamilyOffered.
  virtual int answer(const QString& family) const = 0;
};

// The one asked (null: nobody; every family then counts as not offered with
// no fallback). It must outlive its setting.
void setFontQuestion(const FontQuestion* question);
const FontQuestion* fontQuestion();

}  // namespace pagemodel
