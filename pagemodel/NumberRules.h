// How numbers are read from and written to page documents.
//
// Decimals use "." whatever the process locale. Every conversion to an
// integer truncates toward zero after adding the rule's rounding constant;
// results are clamped to the int range (NaN gives 0).
#pragma once

#include <string>

namespace pagemodel {

// The leading decimal number of `text` (optional blanks, sign, digits,
// fraction, exponent), or 0 when it does not start with one. Null gives 0.
double readDecimal(const char* text);

// Box and page values (x, y, width, height): trunc(value + 0.500001).
int roundBoxValue(double value);
// Polygon coordinates: trunc(value + 0.50001).
int roundPolygonCoordinate(double value);
// Font sizes handed to the layout and the views: trunc(size + 0.500001).
int roundFontSize(double size);

// a + b, held at the int range instead of overflowing (right = left + width
// of a box with absurd values).
int addClamped(int a, int b);

// Integer attributes (textid, atIndex, rownum, colnum): the leading decimal
// integer of `text`, 0 when there is none. Null gives 0.
int readInteger(const char* text);

// Positions x and y: four decimals ("120.0000").
std::string formatPosition(double value);
// Font sizes: four decimals ("9.0000").
std::string formatFontSize(double size);
// Whole numbers: page numbers of page-number fields and comparison texts.
std::string formatInteger(int value);

// The font size written into a span that has none (the model then uses 12).
inline constexpr const char* kDefaultFontSizeText = "10.0000";
inline constexpr double kImpliedFontSize = 12.0;

}  // namespace pagemodel
