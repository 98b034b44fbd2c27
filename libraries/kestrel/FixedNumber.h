// A number as the page documents write it: fixed-point with four decimals,
// exactly as printf's "%.4f" writes it in the C locale, without printf's
// cost (page documents hold many thousands of coordinates).
#pragma once

#include <charconv>
#include <string>

namespace kestrel {

inline std::string fixed4(double value) {
  char buffer[400];  // room for the widest double in fixed notation
  const std::to_chars_result written =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 4);
  return std::string(buffer, written.ptr);
}

}  // namespace kestrel
