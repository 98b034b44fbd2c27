// Element and attribute names and keyword values of page documents, matched
// byte for byte. Element names carry the "svg:" prefix literally.
#pragma once

namespace pagemodel::svg {

// Elements.
inline constexpr const char* kSvg = "svg:svg";
// The fuzz loop steps from one of these to the next with findElementAfter and passes each to
// readTextObject.
inline constexpr const char* kText = "svg:text";
// An svg:text may lack one, so a lookup can give null; when there are several, the first supplies
// the frame's box.
inline constexpr const char* kTextObject = "svg:textObject";
inline constexpr const char* kParagraph = "svg:paragraph";
// Its text is measured in UTF-16 units, so a character beyond the basic plane adds 2 to
// TextSpan::length.
inline constexpr const char* kTspan = "svg:tspan";
inline constexpr const char* kLine = "svg:line";
inline constexpr const char* kPolygon = "svg:polygon";
inline constexpr const char* kDefs = "svg:defs";
inline constexpr const char* kPattern = "svg:pattern";
inline constexpr const char* kImage = "svg:image";

// Attributes.
inline constexpr const char* kX = "x";
inline constexpr const char* kY = "y";
inline constexpr const char* kDy = "dy";
inline constexpr const char* kWidth = "width";
inline constexpr const char* kHeight = "height";
inline constexpr const char* kAtIndex = "atIndex";
inline constexpr const char* kTransform = "transform";
inline constexpr const char* kTextId = "textid";
inline constexpr const char* kNeedCheckConnection = "needCheckConnection";
inline constexpr const char* kRowNum = "rownum";
inline constexpr const char* kColNum = "colnum";
inline constexpr const char* kVerticalAlign = "textarea-vertical-align";
inline constexpr const char* kAlign = "align";
inline constexpr const char* kFontFamily = "font-family";
inline constexpr const char* kFontSize = "font-size";
inline constexpr const char* kFontStyle = "font-style";
inline constexpr const char* kFontWeight = "font-weight";
inline constexpr const char* kTextDecoration = "text-decoration";
// A span with no colour given keeps an invalid QColor, which is not the same as black.
inline constexpr const char* kFill = "fill";
inline constexpr const char* kPubOwner = "pub-owner";
inline constexpr const char* kStyle = "style";
inline constexpr const char* kPoints = "points";
inline constexpr const char* kId = "id";
// The prefix is part of the literal name, so the same attribute under another namespace prefix
// does not match.
inline constexpr const char* kHref = "xlink:href";

// Keyword values.
inline constexpr const char* kLeft = "left";
inline constexpr const char* kRight = "right";
inline constexpr const char* kCenter = "center";
inline constexpr const char* kJustify = "justify";
inline constexpr const char* kItalic = "italic";
inline constexpr const char* kBold = "bold";
inline constexpr const char* kNo = "no";
inline constexpr const char* kMiddle = "middle";
inline constexpr const char* kBottom = "bottom";
// The open parenthesis belongs to the prefix, so "rotate(90)" starts with it and "rotate" alone
// does not.
inline constexpr const char* kRotatePrefix = "rotate(";
inline constexpr const char* kProgramLineOwner = "vorlune";

}  // namespace pagemodel::svg
