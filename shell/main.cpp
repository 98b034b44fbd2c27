// quillmark: the window, or a headless run when a command-line option asks.
#include "shell/CommandLine.h"
#include "shell/window/WindowRun.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QThreadPool>

#include <unistd.h>

int main(int argc, char* argv[]) {
  const shell::CommandLine command = shell::parseCommandLine(argc, argv);
  // --version, --help and usage errors need no application object.
  if (!command.needsApplication()) return shell::runCommandLine(command);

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
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Quillmark"));
  QApplication::setApplicationVersion(QStringLiteral(QUILLMARK_VERSION));
  // The installed desktop entry: the desktop matches the window to it.
  QApplication::setDesktopFileName(QStringLiteral("com.vorlune.Quillmark"));
  // The font database is read (fontconfig's configuration and font lists)
  // on a second core while the document is opened and parsed, rather than
  // on the first text laid out afterwards; its functions are thread-safe.
  // The pool ends before the application, waiting for the reading to end.
  QThreadPool fontReading;
  fontReading.start([] { QFontDatabase::families(); });
  if (command.action == shell::CommandLine::Action::Window) return window::runWindow(app, command.file);
  return shell::runCommandLine(command);
}
