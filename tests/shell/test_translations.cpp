// The translations: every .qm file built beside the executable loads and
// translates, the languages are picked from the user's list, and the real
// program speaks German, French or, for English and C, the English it always
// spoke.
#include "document/DocumentController.h"
#include "engines/records.h"
#include "shell/Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

const QString kBin = QStringLiteral(QUILLMARK_BIN_DIR);
const QString kTranslations = kBin + QStringLiteral("/translations");

QString unknownOption() { return QCoreApplication::translate("CommandLine", "unknown option %1"); }

// Ends the translators installTranslations() made (a translator removes
// itself when deleted).
void removeTranslators() { qDeleteAll(qApp->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly)); }

TEST(Translations, EveryQmFileLoadsAndTranslates) {
  struct Case {
    const char* language;
    const char* context;
    const char* source;
    const char* translation;
  };
  const Case cases[] = {
      {"de", "CommandLine", "unknown option %1", "unbekannte Option %1"},
      {"de", "DocumentController", "the document is damaged", "das Dokument ist beschädigt"},
      {"de", "DocumentController", "Cannot save %1: %2.", "%1 kann nicht gespeichert werden: %2."},
      {"fr", "CommandLine", "unknown option %1", "option inconnue %1"},
      {"fr", "DocumentController", "the document is damaged", "le document est endommagé"},
      {"fr", "BatchCommand", "[%1/%2] %3: failed: %4", "[%1/%2] %3 : échec : %4"},
  };
  const QStringList files = QDir(kTranslations).entryList({QStringLiteral("quillmark_*.qm")});
  EXPECT_EQ(files, (QStringList{"quillmark_de.qm", "quillmark_fr.qm"}));
  for (const Case& c : cases) {
    QTranslator translator;
    ASSERT_TRUE(translator.load(QStringLiteral("quillmark_%1").arg(c.language), kTranslations)) << c.language;
    EXPECT_EQ(translator.language(), QLatin1String(c.language) + (c.language == QLatin1String("de") ? "_DE" : "_FR"));
    EXPECT_EQ(translator.translate(c.context, c.source), QString::fromUtf8(c.translation)) << c.source;
  }
}

TEST(Translations, FollowTheFirstLanguageOfTheUsersList) {
  struct Case {
    QStringList languages;
    QString installed;      // the translator's language, empty for English
    QString unknownOption;  // the text the program then shows
  };
  const Case cases[] = {
      {{"de-DE"}, "de_DE", "unbekannte Option %1"},
      {{"de-AT", "en-US"}, "de_DE", "unbekannte Option %1"},  // the regional form falls back to the language
      {{"fr-CA"}, "fr_FR", "option inconnue %1"},
      {{"es-ES", "fr"}, "fr_FR", "option inconnue %1"},  // no Spanish: the next language
      {{"en-GB", "de"}, "", "unknown option %1"},        // English first: the sources' own texts
      {{"C"}, "", "unknown option %1"},
      {{"es", "it"}, "", "unknown option %1"},
      {{}, "", "unknown option %1"},
  };
  for (const Case& c : cases) {
    const QString label = c.languages.join(':');
    EXPECT_EQ(shell::installTranslations(c.languages, kTranslations), c.installed) << label.toStdString();
    EXPECT_EQ(unknownOption(), c.unknownOption) << label.toStdString();
    // Qt's own texts come along (Debian's qt6-translations-l10n).
    if (!c.installed.isEmpty()) {
      EXPECT_NE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QLatin1String("Cancel"))
          << label.toStdString();
    }
    removeTranslators();
    EXPECT_EQ(unknownOption(), QLatin1String("unknown option %1"));
  }
}

// The document layer's failure reasons, the engine's among them (kept as
// untranslated texts until they are reported), in German and French.
TEST(Translations, TheDocumentsFailuresSpeakTheUsersLanguage) {
  struct Case {
    QString language;
    QString damaged;
    QString noDocument;
  };
  const Case cases[] = {
      {"de", "das Dokument ist beschädigt", "Es ist kein Dokument geöffnet."},
      {"fr", "le document est endommagé", "Aucun document n'est ouvert."},
      {"en", "the document is damaged", "No document is open."},
  };
  for (const Case& c : cases) {
    shell::installTranslations({c.language}, kTranslations);
    EXPECT_EQ(document::engineOpenFailure(QM_FAIL_DAMAGED).text(), c.damaged) << c.language.toStdString();
    document::DocumentController controller;
    EXPECT_EQ(controller.saveDocument(QStringLiteral("/nonexistent/a.folx")).text(), c.noDocument)
        << c.language.toStdString();
    removeTranslators();
  }
}

struct ProgramRun {
  int status = -1;
  QString out;
  QString err;
};

// The real program, its language set by `environment` alone.
ProgramRun quillmark(const QStringList& arguments, const QStringList& environment, const QString& appData) {
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"LANGUAGE", "LANG", "LC_ALL", "LC_MESSAGES"}) env.remove(name);
  for (const QString& pair : environment) env.insert(pair.section('=', 0, 0), pair.section('=', 1));
  env.insert("QT_QPA_PLATFORM", "offscreen");
  env.insert("APPDATA", appData);
  process.setProcessEnvironment(env);
  process.start(kBin + "/quillmark", arguments);
  EXPECT_TRUE(process.waitForFinished(120000));
  ProgramRun run;
  run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  run.out = QString::fromUtf8(process.readAllStandardOutput());
  run.err = QString::fromUtf8(process.readAllStandardError());
  return run;
}

TEST(Translations, TheCommandLineSpeaksTheUsersLanguage) {
  QTemporaryDir scratch;
  ASSERT_TRUE(scratch.isValid());
  const QString missing = scratch.filePath("missing.pub");
  const QString pdf = scratch.filePath("out.pdf");
  const QString english = "Cannot open " + missing + ": the file does not exist.\n";
  struct Case {
    QStringList environment;
    QString usageStart;  // the first line of --help
    QString openError;   // --convert of a file that does not exist
    QString usageError;  // the first line of an unknown option's report
  };
  const Case cases[] = {
      {{"LANGUAGE=de"},
       "Aufruf: quillmark [DATEI]\n",
       missing + " kann nicht geöffnet werden: die Datei existiert nicht.\n",
       "quillmark: unbekannte Option --frob\n"},
      {{"LANG=de_DE.UTF-8"},
       "Aufruf: quillmark [DATEI]\n",
       missing + " kann nicht geöffnet werden: die Datei existiert nicht.\n",
       "quillmark: unbekannte Option --frob\n"},
      {{"LANGUAGE=fr"},
       "Utilisation : quillmark [FICHIER]\n",
       "Impossible d'ouvrir " + missing + " : le fichier n'existe pas.\n",
       "quillmark: option inconnue --frob\n"},
      {{"LC_ALL=fr_FR.UTF-8"},
       "Utilisation : quillmark [FICHIER]\n",
       "Impossible d'ouvrir " + missing + " : le fichier n'existe pas.\n",
       "quillmark: option inconnue --frob\n"},
      {{"LANGUAGE=en"}, "Usage: quillmark [FILE]\n", english, "quillmark: unknown option --frob\n"},
      {{"LANG=C"}, "Usage: quillmark [FILE]\n", english, "quillmark: unknown option --frob\n"},
      {{}, "Usage: quillmark [FILE]\n", english, "quillmark: unknown option --frob\n"},
  };
  for (const Case& c : cases) {
    const std::string label = c.environment.join(' ').toStdString();
    const ProgramRun help = quillmark({"--help"}, c.environment, scratch.path());
    EXPECT_EQ(help.status, 0) << label;
    EXPECT_TRUE(help.out.startsWith(c.usageStart)) << label << "\n" << help.out.toStdString();

    const ProgramRun open = quillmark({"--convert", missing, "--to", pdf}, c.environment, scratch.path());
    EXPECT_EQ(open.status, 1) << label;
    EXPECT_EQ(open.err, c.openError) << label;

    const ProgramRun wrong = quillmark({"--frob"}, c.environment, scratch.path());
    EXPECT_EQ(wrong.status, 2) << label;
    EXPECT_TRUE(wrong.err.startsWith(c.usageError + "\n" + c.usageStart)) << label << "\n" << wrong.err.toStdString();
  }
  // The English help is the text it always was, whole.
  EXPECT_EQ(quillmark({"--help"}, {"LANGUAGE=en"}, scratch.path()).out,
            quillmark({"--help"}, {"LANG=C"}, scratch.path()).out);
}

}  // namespace
