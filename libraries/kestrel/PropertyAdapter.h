// Reads librevenge property values with their units, once, into the numbers
// the page documents use: lengths in page units (screen pixels at the
// application's resolution), font sizes in points, angles in degrees,
// colours as "#rrggbb" and opacities as fractions.
//
// libmspub 0.1.4 hands every length in inches (unit "in"); it also passes
// `fo:font-size` as points / 72 in that inch unit and `librevenge:rotate` as
// degrees carrying the inch unit. Other units are honoured as librevenge
// defines them (points, twips, percent, unitless).
#pragma once

#include <librevenge/librevenge.h>

#include <optional>
#include <string>

namespace kestrel {

class PropertyAdapter {
 public:
  PropertyAdapter(const librevenge::RVNGPropertyList& list, double dpiX, double dpiY)
      : list_(list), dpiX_(dpiX), dpiY_(dpiY) {}

  bool has(const char* key) const { return list_[key] != nullptr; }
  std::optional<std::string> text(const char* key) const;
  std::optional<int> integer(const char* key) const;
  // A horizontal or vertical length in page units.
  std::optional<double> x(const char* key) const { return length(key, dpiX_); }
  std::optional<double> y(const char* key) const { return length(key, dpiY_); }
  // A font size in points.
  std::optional<double> points(const char* key) const;
  // An angle in degrees, whatever unit libmspub attached to it.
  std::optional<double> degrees(const char* key) const;
  // A percentage or fraction as a fraction (100% gives 1).
  std::optional<double> fraction(const char* key) const;
  // A colour "#rrggbb" (lower case), when the value is one.
  std::optional<std::string> colour(const char* key) const;

  const librevenge::RVNGPropertyList& list() const { return list_; }
  double dpiX() const { return dpiX_; }
  double dpiY() const { return dpiY_; }

 private:
  std::optional<double> length(const char* key, double dpi) const;

  const librevenge::RVNGPropertyList& list_;
  double dpiX_;
  double dpiY_;
};

// Inches of a value with a unit; nullopt for percent and unknown units.
std::optional<double> toInches(double value, librevenge::RVNGUnit unit);

}  // namespace kestrel
