// quillmark: the window, or a headless run when a command-line option asks.
#include "shell/CommandLine.h"
#include "shell/Translations.h"
#include "shell/window/WindowRun.h"
#include "platform/KeptThreads.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QFile>
#include <QFontDatabase>
#include <QThreadPool>

#include <memory>

#include <unistd.h>

namespace {

// The application's name and version, and the translators for the user's
// language, installed before any text is made: every run's alike.
void nameApplication() {
  QCoreApplication::setApplicationName(QStringLiteral("Quillmark"));
  QCoreApplication::setApplicationVersion(QStringLiteral(QUILLMARK_VERSION));
  shell::installTranslations();
}

}  // namespace

int main(int argc, char* argv[]) {
  const shell::CommandLine command = shell::parseCommandLine(argc, argv);
  // --version, --help and usage errors need only the translations: parsed
  // again once they are installed, so that a usage error is in the user's
  // language.
  if (!command.needsApplication()) {
    QCoreApplication core(argc, argv);
    shell::installTranslations();
    return shell::runCommandLine(shell::parseCommandLine(argc, argv));
  }

  // Headless runs need no display; the offscreen platform still gives fonts.
  if (command.headless() && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  // Without a session (a script, a service) there is no runtime folder: make
  // the private one Qt would fall back to, so that it need not warn about it.
  if (command.headless() && qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
    const QString runtime = QStringLiteral("/tmp/runtime-%1").arg(getuid());
    if (QDir().mkpath(runtime) &&
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
      qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
  }
  // A headless run lays text out and draws pages without a widget: Qt GUI is
  // enough, and starts faster than Qt Widgets. A batch only hands documents
  // to its workers and reports what they did: Qt Core is enough there, with
  // no platform and no fonts to set up.
  const bool window = command.action == shell::CommandLine::Action::Window;
  if (command.action == shell::CommandLine::Action::Batch) {
    QCoreApplication core(argc, argv);
    nameApplication();
    return shell::runCommandLine(command);
  }
  std::unique_ptr<QGuiApplication> app =
      window ? std::make_unique<QApplication>(argc, argv) : std::make_unique<QGuiApplication>(argc, argv);
  nameApplication();
  // The installed desktop entry: the desktop matches the window to it.
  QGuiApplication::setDesktopFileName(QStringLiteral("com.vorlune.Quillmark"));
  // The font database is read (fontconfig's configuration and font lists)
  // on a second core while the document is opened and parsed, rather than
  // on the first text laid out afterwards; its functions are thread-safe.
  // The pool ends before the application, waiting for the reading to end.
  QThreadPool fontReading;
  fontReading.start([] { QFontDatabase::families(); });
  // The exports' threads, kept from one export to the next: the fonts a
  // thread has loaded serve every export after it. They end before the
  // application. A batch worker converts one document at a time and waits
  // for each export: its exports run on its main thread, whose fonts the
  // page layout has loaded already.
  platform::KeptThreads exportThreads(command.action == shell::CommandLine::Action::BatchWorker
                                          ? platform::TaskPlace::CallingThread
                                          : platform::TaskPlace::KeptThreads);
  if (window) return window::runWindow(static_cast<QApplication&>(*app), command.file);
  return shell::runCommandLine(command);
}
