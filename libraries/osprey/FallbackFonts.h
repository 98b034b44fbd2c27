// The fallback family table handed to the text export: Windows family names,
// in the order in which they are tried for a character that the text's own
// font cannot show. Each name stands for the installed families that take its
// place here. Main thread (fonts are looked up through QFontDatabase).
#pragma once

#include <QHash>
#include <QRawFont>
#include <QString>
#include <QStringList>

class QFont;
class QTextDocument;

namespace osprey {

class FallbackFonts {
 public:
  // `names` in table order; null or empty entries are skipped.
  explicit FallbackFonts(const QStringList& names);

  // Installed families that stand in for the family `name`, best first: the
  // family itself when installed, else its known substitutes, else the
  // family fontconfig substitutes for it. Empty when nothing is installed.
  static QStringList standInsFor(const QString& name);

  // The installed families of the table, in table order, without repeats.
  const QStringList& families() const { return families_; }

  // The first family of the table that has a glyph for `ch`; empty when none has.
  QString familyFor(char32_t ch);

  // Gives each character of `document` that its own font has no glyph for
  // the first family of the table that has one. Characters no family has
  // are left to Qt's own fallback.
  void apply(QTextDocument& document);

 private:
  const QRawFont& rawFont(const QFont& font);

  QStringList families_;
  QHash<QString, QRawFont> rawFonts_;
};

}  // namespace osprey
