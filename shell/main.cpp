// quillmark: the window, or a headless run when a command-line option asks.
#include "shell/CommandLine.h"

#include <QApplication>

int main(int argc, char* argv[]) {
  const shell::CommandLine command = shell::parseCommandLine(argc, argv);
  // --version, --help and usage errors need no application object.
  if (!command.needsApplication()) return shell::runCommandLine(command);

  // Headless runs need no display; the offscreen platform still gives fonts.
  if (command.headless() && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Quillmark"));
  QApplication::setApplicationVersion(QStringLiteral(QUILLMARK_VERSION));
  return shell::runCommandLine(command);
}
