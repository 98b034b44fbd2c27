/*
 * Picks the first language in the user's order of preference that has a program translation, and
 * installs it together with Qt's own texts where they exist.
 */
#include "shell/Translations.h"

#include "platform/AppPaths.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace shell {

QString installTranslations() {
  return installTranslations(QLocale::system().uiLanguages(), platform::translationsFolder());
}

QString installTranslations(const QStringList& languages, const QString& folder) {
  for (QString language : languages) {
    language.replace(QLatin1Char('-'), QLatin1Char('_'));
    // English needs no file, so it stops the search: the list "en-GB", "de" installs nothing, even
    // if German is there.
    if (language == QLatin1String("C") || language == QLatin1String("en") || language.startsWith(QLatin1String("en_")))
      return {};
    // load() drops the name's last parts in turn: quillmark_de_AT finds
    // quillmark_de. The translators live as long as the application.
    auto* own = new QTranslator(QCoreApplication::instance());
    if (!own->load(QStringLiteral("quillmark_") + language, folder)) {
      delete own;
      continue;
    }
    QCoreApplication::installTranslator(own);
    auto* qt = new QTranslator(QCoreApplication::instance());
    // Qt's texts are optional: without them the program's translation still stands.
    if (qt->load(QStringLiteral("qtbase_") + language, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
      QCoreApplication::installTranslator(qt);
    else
      delete qt;
    // The language named in the loaded file, which can be less specific than the list's entry.
    return own->language();
  }
  return {};
}

}  // namespace shell
