// The answer to the page model's font question: is a family offered by the
// font list, and if not, which fallback family is: 0 when the family is
// offered, 1 to 5 for the first offered family of pagemodel::kFallbackFamilies
// (position in that list), -1 when none of them is. Names are compared whole
// and case-sensitively.
#pragma once

#include "pagemodel/FontFallbacks.h"

#include <QSet>
#include <QString>
#include <QStringList>

namespace shell {

class FontLookup : public pagemodel::FontQuestion {
 public:
  // `offered`: the font list's entries (the installed families).
  explicit FontLookup(const QStringList& offered);

  // The families the system offers (QFontDatabase; needs a QGuiApplication).
  static FontLookup fromInstalledFamilies();

  int lookUp(const QString& family) const;
  int answer(const QString& family) const override { return lookUp(family); }

 private:
  QSet<QString> offered_;
  int fallback_;  // the answer for any family not offered
};

}  // namespace shell
