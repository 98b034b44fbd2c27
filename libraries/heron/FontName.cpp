/*
 * Turns a PDF font name into a family name and two style flags. The flags come from the whole
 * lower-cased name, the family from the part before the first hyphen or comma. That part is looked
 * up in a fixed table, first as it stands and then without its trailing style words. A family the
 * table lacks keeps its own name, with blanks put back where the capitals show them.
 */
#include "libraries/heron/FontName.h"

#include <QRegularExpression>

namespace heron {

namespace {

// Families by their PDF spelling (blanks removed, lower case).
struct KnownFamily {
  const char* pdfName;
  const char* family;
};
// Keys must be lower case and without blanks, as the lookup compares them exactly. The DejaVu rows
// also keep the spelling: spacedCamelCase would turn "DejaVuSans" into "Deja Vu Sans".
constexpr KnownFamily kKnownFamilies[] = {
    {"liberationsans", "Arial"},
    {"liberationsansnarrow", "Arial Narrow"},
    {"liberationserif", "Times New Roman"},
    {"liberationmono", "Courier New"},
    {"arimo", "Arial"},
    {"tinos", "Times New Roman"},
    {"cousine", "Courier New"},
    {"nimbussans", "Arial"},
    {"nimbussansnarrow", "Arial Narrow"},
    {"nimbusroman", "Times New Roman"},
    {"nimbusmono", "Courier New"},
    {"nimbusmonops", "Courier New"},
    {"carlito", "Calibri"},
    {"caladea", "Cambria"},
    {"helvetica", "Arial"},
    {"arial", "Arial"},
    {"times", "Times New Roman"},
    {"timesnewroman", "Times New Roman"},
    {"courier", "Courier New"},
    {"couriernew", "Courier New"},
    {"comicsansms", "Comic Sans MS"},
    {"trebuchetms", "Trebuchet MS"},
    {"segoeui", "Segoe UI"},
    {"dejavusans", "DejaVu Sans"},
    {"dejavuserif", "DejaVu Serif"},
    {"dejavusansmono", "DejaVu Sans Mono"},
};

// "GillSans" -> "Gill Sans".
QString spacedCamelCase(const QString& name) {
  QString spaced;
  for (qsizetype i = 0; i < name.size(); ++i) {
    // Only a capital after a small letter gets a blank, so a run of capitals stays together:
    // "MyUIFont" gives "My UIFont".
    if (i > 0 && name[i].isUpper() && name[i - 1].isLower()) spaced += QLatin1Char(' ');
    spaced += name[i];
  }
  return spaced;
}

}  // namespace

FontFace fontFaceFromPdfName(const QString& pdfName) {
  static const QRegularExpression subsetPrefix(QStringLiteral("^[A-Z]{6}\\+"));
  static const QRegularExpression styleSeparator(QStringLiteral("[-,]"));
  static const QRegularExpression postScriptSuffix(QStringLiteral("(PSMT|PS|MT)$"));
  static const QRegularExpression styleWords(
      QStringLiteral("[ _]*(Regular|Roman|Bold|Italic|Oblique|Semibold|Black|Heavy)+$"),
      QRegularExpression::CaseInsensitiveOption);

  QString name = pdfName.trimmed();
  name.remove(subsetPrefix);
  const QString lower = name.toLower();

  FontFace face;
  // Matches anywhere in the name, so "Semibold" counts as bold too.
  face.bold = lower.contains(QLatin1String("bold")) || lower.contains(QLatin1String("black")) ||
              lower.contains(QLatin1String("heavy"));
  face.italic = lower.contains(QLatin1String("italic")) || lower.contains(QLatin1String("oblique"));

  // The family part, as it is and without style words at its end
  // ("ArialBold"); the first that names a known family wins.
  QString family = name.section(styleSeparator, 0, 0).trimmed();
  // "TimesNewRomanPS-BoldMT" is "TimesNewRomanPS" after the cut at the hyphen and "TimesNewRoman"
  // here.
  family.remove(postScriptSuffix);
  QString plainFamily = family;
  plainFamily.remove(styleWords);
  plainFamily = plainFamily.trimmed();
  // The unstripped form goes first because "Roman" is also a style word: "NimbusRoman" would
  // shrink to "Nimbus" and miss its row.
  for (const QString& candidate : {family, plainFamily}) {
    QString key = candidate.toLower();
    key.remove(QLatin1Char(' '));
    for (const KnownFamily& known : kKnownFamilies) {
      if (key == QLatin1String(known.pdfName)) {
        face.family = QString::fromLatin1(known.family);
        return face;
      }
    }
  }
  // Reached by an empty name and by one made of style words alone, such as "Bold".
  if (plainFamily.isEmpty()) {
    face.family = QStringLiteral("Arial");
    return face;
  }
  face.family = plainFamily.contains(QLatin1Char(' ')) ? plainFamily : spacedCamelCase(plainFamily);
  return face;
}

}  // namespace heron
