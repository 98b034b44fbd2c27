#include "shell/FontLookup.h"

#include "pagemodel/FontFallbacks.h"
#include "platform/Text.h"

#include <QFontDatabase>

namespace shell {

FontLookup::FontLookup(const QStringList& offered)
    : offered_(offered.begin(), offered.end()), fallback_(pagemodel::kNoFamilyOffered) {
  // The fallback does not depend on the family asked about: the first
  // family of the table, in the table's order, that the list offers.
  for (size_t i = 0; i < pagemodel::kFallbackFamilies.size(); ++i) {
    if (offered_.contains(QString::fromUtf8(pagemodel::kFallbackFamilies[i]))) {
      fallback_ = static_cast<int>(i) + 1;
      break;
    }
  }
}

FontLookup FontLookup::fromInstalledFamilies() { return FontLookup(QFontDatabase::families()); }

int FontLookup::lookUp(const QString& family) const {
  return offered_.contains(family) ? pagemodel::kFamilyOffered : fallback_;
}


}  // namespace shell
