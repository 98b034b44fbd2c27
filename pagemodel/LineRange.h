// Lines of the last layout of a text: per-line metrics as measured, and the
// line ranges with their boxes that the write-back steps use.
#pragma once

#include "pagemodel/ModelRecord.h"
#include "pagemodel/PageGeometry.h"

namespace pagemodel {

// One measured line; the array holds one more entry than there are lines.
struct LineMetrics : ModelRecord {
  int line = 0;
  int height = 0;  // page units; 0 for the extra entry
  int start = 0;   // UTF-16 units
  int length = 0;  // as reported, at most kMaxLineLength
};

inline constexpr int kMaxLineLength = 1024;

// One laid-out line: its characters and its box in the text area (left 0,
// right the text-area width; tops follow each other with the line gap).
struct LineRange : ModelRecord {
  int start = 0;
  int length = 0;
  Box box;
  int end() const { return start + length; }
};

}  // namespace pagemodel
