/*
 * Turns librevenge properties into plain numbers and strings, looking the key up in the borrowed
 * list on every call, so that list must outlive the adapter. An absent key gives nullopt, which
 * leaves the default to the caller. Lengths go through toInches and are then scaled by the dpi of
 * their axis, while font sizes are converted to points without any dpi.
 */
#include "PropertyAdapter.h"

#include <cctype>
#include <cstdio>

namespace kestrel {

std::optional<double> toInches(double value, librevenge::RVNGUnit unit) {
  switch (unit) {
    case librevenge::RVNG_INCH:
      return value;
    case librevenge::RVNG_POINT:
      return value / 72.0;
    // A twip is a twentieth of a point: 2880 twips are 2 inches, or 192 page units at 96 dpi.
    case librevenge::RVNG_TWIP:
      return value / 1440.0;
    default:
      return std::nullopt;
  }
}

std::optional<std::string> PropertyAdapter::text(const char* key) const {
  const librevenge::RVNGProperty* p = list_[key];
  if (!p) return std::nullopt;
  return std::string(p->getStr().cstr());
}

std::optional<int> PropertyAdapter::integer(const char* key) const {
  const librevenge::RVNGProperty* p = list_[key];
  if (!p) return std::nullopt;
  return p->getInt();
}

std::optional<double> PropertyAdapter::length(const char* key, double dpi) const {
  const librevenge::RVNGProperty* p = list_[key];
  if (!p) return std::nullopt;
  const librevenge::RVNGUnit unit = p->getUnit();
  // A plain number is taken as inches, the unit librevenge documents use.
  if (unit == librevenge::RVNG_GENERIC) return p->getDouble() * dpi;
  const std::optional<double> inches = toInches(p->getDouble(), unit);
  if (!inches) return std::nullopt;
  return *inches * dpi;
}

std::optional<double> PropertyAdapter::points(const char* key) const {
  const librevenge::RVNGProperty* p = list_[key];
  if (!p) return std::nullopt;
  switch (p->getUnit()) {
    // A 12 point font that arrives as 0.1667 inch comes out as 12 again.
    case librevenge::RVNG_INCH:
      return p->getDouble() * 72.0;
    case librevenge::RVNG_TWIP:
      return p->getDouble() / 20.0;
    case librevenge::RVNG_POINT:
    case librevenge::RVNG_GENERIC:
      return p->getDouble();
    default:
      return std::nullopt;
  }
}

std::optional<double> PropertyAdapter::degrees(const char* key) const {
  const librevenge::RVNGProperty* p = list_[key];
  if (!p) return std::nullopt;
  // The number is the angle whatever the unit says: libmspub tags it "in".
  return p->getDouble();
}

std::optional<double> PropertyAdapter::fraction(const char* key) const {
  const librevenge::RVNGProperty* p = list_[key];
  if (!p) return std::nullopt;
  // librevenge keeps percentages as fractions (100% is 1.0).
  return p->getDouble();
}

std::optional<std::string> PropertyAdapter::colour(const char* key) const {
  std::optional<std::string> value = text(key);
  // Only the seven-character form passes, so "#FF8000" becomes "#ff8000" while "#fff" and "red"
  // give nullopt.
  if (!value || value->size() != 7 || (*value)[0] != '#') return std::nullopt;
  for (size_t i = 1; i < 7; ++i) {
    // isxdigit and tolower are undefined for negative values, which a plain char may hold.
    const unsigned char c = static_cast<unsigned char>((*value)[i]);
    if (!std::isxdigit(c)) return std::nullopt;
    (*value)[i] = static_cast<char>(std::tolower(c));
  }
  return value;
}

}  // namespace kestrel
