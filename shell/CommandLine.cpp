#include "shell/CommandLine.h"

#include "shell/InfoCommand.h"

#include <QTextStream>

namespace shell {

QString usageText() {
  return QStringLiteral(
      "Usage: quillmark [FILE]\n"
      "       quillmark --info FILE\n"
      "       quillmark --convert FILE --to OUT [--pages FROM-TO]\n"
      "       quillmark --version\n"
      "       quillmark --help\n"
      "\n"
      "Opens Microsoft Publisher documents (.pub) and Quillmark packages (.folx).\n"
      "\n"
      "  FILE        the document to open in the window\n"
      "  --info FILE print the pages of FILE and their objects as JSON\n"
      "  --convert FILE --to OUT\n"
      "              write FILE to OUT; the kind of output follows OUT's extension:\n"
      "              .folx .pdf .docx .pptx .png .jpg .gif .tiff .bmp\n"
      "  --pages FROM-TO\n"
      "              with --convert: only these pages (1-based, e.g. 2-4, 3, 2-)\n"
      "  --version   print the version and exit\n"
      "  --help      print this text and exit\n");
}

CommandLine parseCommandLine(int argc, char* argv[]) {
  QStringList arguments;
  for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  return parseArguments(arguments);
}

namespace {
CommandLine usageError(const QString& message) {
  CommandLine command;
  command.action = CommandLine::Action::Error;
  command.error = message;
  return command;
}
}  // namespace

CommandLine parseArguments(const QStringList& arguments) {
  CommandLine command;
  for (const QString& argument : arguments) {
    if (argument == QLatin1String("--version") || argument == QLatin1String("-v")) {
      command.action = CommandLine::Action::Version;
      return command;
    }
    if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
      command.action = CommandLine::Action::Help;
      return command;
    }
  }
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    const QString& argument = arguments[i];
    if (argument == QLatin1String("--info")) {
      if (i + 1 >= arguments.size()) {
        command.action = CommandLine::Action::Error;
        command.error = QStringLiteral("--info needs a file");
        return command;
      }
      command.action = CommandLine::Action::Info;
      command.file = arguments[++i];
      continue;
    }
    if (argument == QLatin1String("--convert") || argument == QLatin1String("--to") ||
        argument == QLatin1String("--pages")) {
      if (i + 1 >= arguments.size()) return usageError(QStringLiteral("%1 needs a value").arg(argument));
      const QString value = arguments[++i];
      if (argument == QLatin1String("--convert")) {
        command.action = CommandLine::Action::Convert;
        command.convert.file = value;
      } else if (argument == QLatin1String("--to")) {
        command.convert.output = value;
      } else if (!parsePageRange(value, &command.convert.firstPage, &command.convert.lastPage)) {
        return usageError(QStringLiteral("--pages takes FROM-TO, such as 2-4, not %1").arg(value));
      }
      continue;
    }
    if (argument.startsWith(QLatin1Char('-'))) {
      command.action = CommandLine::Action::Error;
      command.error = QStringLiteral("unknown option %1").arg(argument);
      return command;
    }
    // Only the first file is opened; further ones are ignored.
    if (command.file.isEmpty()) command.file = argument;
  }
  if (command.action == CommandLine::Action::Convert && command.convert.output.isEmpty())
    return usageError(QStringLiteral("--convert needs --to OUT"));
  if (command.action != CommandLine::Action::Convert && !command.convert.output.isEmpty())
    return usageError(QStringLiteral("--to goes with --convert"));
  return command;
}

int runCommandLine(const CommandLine& command) {
  QTextStream out(stdout);
  QTextStream err(stderr);
  switch (command.action) {
    case CommandLine::Action::Version:
      out << "quillmark " << QUILLMARK_VERSION << Qt::endl;
      return 0;
    case CommandLine::Action::Help:
      out << usageText();
      return 0;
    case CommandLine::Action::Error:
      err << "quillmark: " << command.error << "\n\n" << usageText();
      return 2;
    case CommandLine::Action::Info:
      return runInfo(command.file);
    case CommandLine::Action::Convert:
      return runConvert(command.convert);
    case CommandLine::Action::Window:
      err << "quillmark: the window is not part of this build yet; see --help" << Qt::endl;
      return 2;
  }
  return 2;
}

}  // namespace shell
