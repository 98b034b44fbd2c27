/*
 * Converts between the number text of page documents and C++ numbers, with the process locale
 * playing no part in either direction. Decimals are read with strtod_l, integers with from_chars,
 * and writing uses to_chars or to_string. The three rounding rules differ at most in the constant
 * they add and share one clamping truncation. Nothing here reports an error: text that holds no
 * number simply reads as 0.
 */
#include "pagemodel/NumberRules.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <locale.h>

namespace pagemodel {

namespace {

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Skips leading blanks and a leading '+', which from_chars does not accept.
const char* numberStart(const char* text, const char* end) {
  while (text < end && isBlank(*text)) ++text;
  // In "+-5" the plus stays, so from_chars rejects the text and readInteger gives 0 instead of -5.
  if (text < end && *text == '+' && text + 1 < end && text[1] != '-') ++text;
  return text;
}

// The range is compared while the value is still a double, because casting an out-of-range double
// to int is undefined. NaN needs its own test, as it would fail both comparisons and reach the
// cast.
int truncateClamped(double value) {
  if (std::isnan(value)) return 0;
  const double t = std::trunc(value);
  if (t >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (t <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(t);
}

std::string fixedFour(double value) {
  char buffer[400];  // the widest double in fixed notation fits
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 4);
  if (result.ec != std::errc()) return "0.0000";
  return std::string(buffer, result.ptr);
}

}  // namespace

double readDecimal(const char* text) {
  if (!text) return 0.0;
  // strtod semantics (leading blanks, sign, exponent, hexadecimal, "inf")
  // in the C locale, so that "." is the separator whatever the user's locale.
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(0));
  return strtod_l(text, nullptr, cLocale);
}

// 2.5 becomes 3.000001 and gives 3; -2.7 becomes -2.199999 and gives -2, since truncation goes
// toward zero.
int roundBoxValue(double value) { return truncateClamped(value + 0.500001); }
int roundPolygonCoordinate(double value) { return truncateClamped(value + 0.50001); }
int roundFontSize(double size) { return truncateClamped(size + 0.500001); }

int addClamped(int a, int b) {
  const long long sum = static_cast<long long>(a) + b;
  if (sum > INT_MAX) return INT_MAX;
  if (sum < INT_MIN) return INT_MIN;
  return static_cast<int>(sum);
}

int readInteger(const char* text) {
  if (!text) return 0;
  const char* end = text + std::strlen(text);
  const char* start = numberStart(text, end);
  long long value = 0;
  const auto result = std::from_chars(start, end, value, 10);
  // from_chars leaves value untouched on overflow, so the sign is taken from the text.
  if (result.ec == std::errc::result_out_of_range) return (*start == '-') ? INT_MIN : INT_MAX;
  if (result.ec != std::errc()) return 0;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

std::string formatPosition(double value) { return fixedFour(value); }
std::string formatFontSize(double size) { return fixedFour(size); }
std::string formatInteger(int value) { return std::to_string(value); }

}  // namespace pagemodel
