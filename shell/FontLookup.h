// The answer to the page model's font question (WM_FONT_LOOKUP): is a
// family offered by the font list, and if not, which fallback family is.
//
// The message's lParam is a NUL-terminated UTF-16 family name; the message
// result is the answer as an integer: 0 when the family is offered, 1 to 5
// for the first offered family of pagemodel::kFallbackFamilies (position in
// that list), -1 when none of them is. Names are compared whole and
// case-sensitively.
#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

namespace shell {

class FontLookup {
 public:
  // `offered`: the font list's entries (the installed families).
  explicit FontLookup(const QStringList& offered);

  // The families the system offers (QFontDatabase; needs a QGuiApplication).
  static FontLookup fromInstalledFamilies();

  int lookUp(const QString& family) const;

  // Answers a WM_FONT_LOOKUP lParam (a UTF-16 name; null gives the fallback).
  int answerMessage(intptr_t lParam) const;

 private:
  QSet<QString> offered_;
  int fallback_;  // the answer for any family not offered
};

}  // namespace shell
