#pragma once

#include <QString>
#include <QStringList>

namespace shell {

// Installs the program's translation and Qt's own for the first language of
// the user's list (LANGUAGE, LC_ALL, LC_MESSAGES, LANG) that has one; English,
// the language of the sources, ends the search. Needs the application object.
// Answers the language installed, or an empty string for English.
QString installTranslations();

// The same for a given list of languages ("de-DE", "fr", ...), from `folder`.
QString installTranslations(const QStringList& languages, const QString& folder);

}  // namespace shell
