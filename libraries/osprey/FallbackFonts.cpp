#include "libraries/osprey/FallbackFonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <vector>

namespace osprey {

namespace {

// Installed families that take the place of the Windows families of the
// table, best first:
// - "Times New Roman", "Arial": the Liberation fonts (and their Chrome OS
//   twins Tinos, Arimo) have the same advance widths, so lines break where
//   they break with the originals; the URW clones come next. No wider font
//   (DejaVu) stands in for them: a character the originals lack must go on
//   to the later families of the table, as it would on Windows.
// - "Meiryo UI": a proportional Japanese gothic with Latin, kana and kanji;
//   Noto Sans CJK / Source Han Sans, else IPA P Gothic (fonts-ipafont-gothic,
//   which the project installs), VL / Takao P Gothic, Droid Sans Fallback.
// - "Arial Unicode MS": a sans covering most of Unicode. No single free font
//   does; DejaVu Sans covers its Latin, Greek, Cyrillic, Armenian, Georgian,
//   Hebrew, Arabic and symbol ranges, Noto Sans the rest of the alphabets, and
//   the CJK faces above its ideographs and kana.
// - "Lucida Sans Unicode": a humanist sans for Latin, Greek, Cyrillic, Hebrew
//   and symbols; DejaVu Sans covers the same ranges.
struct StandIns {
  const char* windowsFamily;
  std::vector<const char*> families;
};

const std::vector<StandIns>& knownStandIns() {
  static const std::vector<StandIns> table = {
      {"Times New Roman", {"Liberation Serif", "Tinos", "Nimbus Roman"}},
      {"Arial", {"Liberation Sans", "Arimo", "Nimbus Sans"}},
      {"Meiryo UI",
       {"Noto Sans CJK JP", "Source Han Sans JP", "IPAPGothic", "IPAGothic", "VL PGothic",
        "TakaoPGothic", "Droid Sans Fallback"}},
      {"Arial Unicode MS",
       {"DejaVu Sans", "Noto Sans", "Noto Sans CJK JP", "IPAPGothic", "Droid Sans Fallback"}},
      {"Lucida Sans Unicode", {"DejaVu Sans", "Noto Sans"}},
  };
  return table;
}

// The installed family spelled like `name` without regard to case, or empty.
QString installed(const QString& name) {
  const QStringList families = QFontDatabase::families();
  for (const QString& family : families)
    if (family.compare(name, Qt::CaseInsensitive) == 0) return family;
  return {};
}

// A character that is drawn with a glyph (not a space, break or control).
bool needsGlyph(char32_t ch) {
  return QChar::isPrint(ch) && !QChar::isSpace(ch) && ch != QChar::ObjectReplacementCharacter;
}

struct Run {
  int start;
  int length;
  QString family;
};

}  // namespace

FallbackFonts::FallbackFonts(const QStringList& names) {
  for (const QString& name : names) {
    if (name.isEmpty()) continue;
    for (const QString& family : standInsFor(name))
      if (!families_.contains(family)) families_.append(family);
  }
}

QStringList FallbackFonts::standInsFor(const QString& name) {
  QStringList result;
  if (const QString own = installed(name); !own.isEmpty()) result.append(own);
  for (const StandIns& entry : knownStandIns()) {
    if (name.compare(QLatin1String(entry.windowsFamily), Qt::CaseInsensitive) != 0) continue;
    for (const char* candidate : entry.families) {
      const QString family = installed(QString::fromLatin1(candidate));
      if (!family.isEmpty() && !result.contains(family)) result.append(family);
    }
  }
  if (result.isEmpty()) {
    // Whatever fontconfig's aliases make of the name.
    const QString matched = QFontInfo(QFont(name)).family();
    if (!matched.isEmpty()) result.append(matched);
  }
  return result;
}

const QRawFont& FallbackFonts::rawFont(const QFont& font) {
  const QString key = font.key();
  auto it = rawFonts_.find(key);
  if (it == rawFonts_.end()) it = rawFonts_.insert(key, QRawFont::fromFont(font));
  return *it;
}

QString FallbackFonts::familyFor(char32_t ch) {
  for (const QString& family : families_) {
    QFont font(family);
    if (rawFont(font).supportsCharacter(ch)) return family;
  }
  return {};
}

void FallbackFonts::apply(QTextDocument& document) {
  if (families_.isEmpty()) return;
  // Collected first: changing formats while walking would split the fragments.
  std::vector<Run> runs;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!fragment.isValid()) continue;
      const QFont font = fragment.charFormat().font().resolve(document.defaultFont());
      const QRawFont& own = rawFont(font);
      const QString text = fragment.text();
      for (int i = 0; i < text.size();) {
        char32_t ch = text.at(i).unicode();
        int units = 1;
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
          ch = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
          units = 2;
        }
        if (needsGlyph(ch) && !own.supportsCharacter(ch)) {
          const QString family = familyFor(ch);
          const int position = fragment.position() + i;
          if (!family.isEmpty()) {
            if (!runs.empty() && runs.back().family == family &&
                runs.back().start + runs.back().length == position)
              runs.back().length += units;
            else
              runs.push_back({position, units, family});
          }
        }
        i += units;
      }
    }
  }
  for (const Run& run : runs) {
    QTextCursor cursor(&document);
    cursor.setPosition(run.start);
    cursor.setPosition(run.start + run.length, QTextCursor::KeepAnchor);
    QTextCharFormat format;
    format.setFontFamilies(QStringList{run.family});
    cursor.mergeCharFormat(format);
  }
}

}  // namespace osprey
