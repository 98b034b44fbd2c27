/*
 * Turns the program's arguments into one CommandLine value, then carries that value out. Parsing
 * runs nothing and prints nothing: a mistake comes back as an Error action with its message, which
 * runCommandLine prints before the usage text. Options that stand alone are settled first; the
 * rest are gathered in a single pass, and only then are their combinations checked, so --to,
 * --pages and --format may come before or after the option they belong to. No option names a batch
 * directly: it is what --convert becomes when --format is given.
 */
#include "shell/CommandLine.h"

#include "shell/BatchCommand.h"
#include "shell/InfoCommand.h"

#include <QCoreApplication>
#include <QTextStream>

namespace shell {

// Goes to standard output for --help and to standard error after a usage error. The parser also
// accepts -v, -h, --jobs and --batch-worker, which are not listed here.
QString usageText() {
  return QCoreApplication::translate(
      "CommandLine",
      "Usage: quillmark [FILE]\n"
      "       quillmark --info FILE...\n"
      "       quillmark --convert FILE --to OUT [--pages FROM-TO]\n"
      "       quillmark --convert FILE... --to DIR/ --format EXT [-j N] [--pages FROM-TO]\n"
      "       quillmark --thumbnail FILE OUT.png SIZE\n"
      "       quillmark --version\n"
      "       quillmark --help\n"
      "\n"
      "Opens Microsoft Publisher documents (.pub) and Quillmark packages (.folx).\n"
      "\n"
      "  FILE        the document to open in the window\n"
      "  --info FILE...\n"
      "              print the pages of each FILE and their objects as JSON, one\n"
      "              document a line\n"
      "  --convert FILE --to OUT\n"
      "              write FILE to OUT; the kind of output follows OUT's extension:\n"
      "              .folx .pdf .docx .pptx .png .jpg .gif .tiff .bmp\n"
      "  --convert FILE... --to DIR/ --format EXT\n"
      "              write each FILE to DIR/<name>.<EXT> (names made unique),\n"
      "              reporting each document and a summary\n"
      "  -j N        with --format: convert in N processes (default: one per core)\n"
      "  --pages FROM-TO\n"
      "              with --convert: only these pages (1-based, e.g. 2-4, 3, 2-)\n"
      "  --thumbnail FILE OUT.png SIZE\n"
      "              write the first page of FILE to OUT.png, its longer side SIZE\n"
      "              pixels (for file-manager previews)\n"
      "  --version   print the version and exit\n"
      "  --help      print this text and exit\n");
}

CommandLine parseCommandLine(int argc, char* argv[]) {
  QStringList arguments;
  // Skips argv[0], so index 0 of the list is the first real argument. The tests for --thumbnail
  // and --batch-worker rely on that.
  for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  return parseArguments(arguments);
}

namespace {
// Starts from a fresh CommandLine, so nothing parsed before the mistake reaches the caller.
CommandLine usageError(const QString& message) {
  CommandLine command;
  command.action = CommandLine::Action::Error;
  command.error = message;
  return command;
}

// --thumbnail FILE OUT.png SIZE, nothing else.
CommandLine parseThumbnail(const QStringList& arguments) {
  // The count includes the option itself: "--thumbnail a.pub a.png 256" is 4 arguments.
  if (arguments.size() != 4)
    return usageError(QCoreApplication::translate("CommandLine", "--thumbnail takes FILE OUT.png SIZE"));
  CommandLine command;
  command.action = CommandLine::Action::Thumbnail;
  command.file = arguments[1];
  command.thumbnail.file = arguments[1];
  command.thumbnail.output = arguments[2];
  bool ok = false;
  command.thumbnail.size = arguments[3].toInt(&ok);
  // The user's own text is filled in last, so a "%1" inside it is not mistaken for a placeholder.
  if (!ok || command.thumbnail.size < 1 || command.thumbnail.size > kLargestThumbnail)
    return usageError(QCoreApplication::translate("CommandLine", "--thumbnail takes a SIZE from 1 to %1 pixels, not %2")
                          .arg(kLargestThumbnail)
                          .arg(arguments[3]));
  return command;
}

}  // namespace

CommandLine parseArguments(const QStringList& arguments) {
  CommandLine command;
  // Looks at every argument before anything else is judged, so --help or --version wins wherever
  // it stands, even beside a mistake or where another option expects its value. Of the two, the
  // first one named decides.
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
  // value(0) yields an empty string for an empty list, so a start without arguments passes on to
  // the window. --thumbnail counts only as the first argument; where the loop below meets it as an
  // option, it is unknown.
  if (arguments.value(0) == QLatin1String("--thumbnail")) return parseThumbnail(arguments);
  // Compares the whole list: the worker option is accepted only when it is the sole argument.
  if (arguments == QStringList{QStringLiteral("--batch-worker")}) {
    command.action = CommandLine::Action::BatchWorker;
    return command;
  }

  QStringList files;  // every document named, in order
  QString format;
  // 0 stands for "not given", which works because the smallest accepted -j is 1.
  int jobs = 0;
  int firstPage = 1;
  int lastPage = 0;
  // The page numbers alone cannot tell whether --pages was used: "--pages 1-" gives 1 and 0, the
  // same as the defaults.
  bool pagesGiven = false;
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    const QString& argument = arguments[i];
    static const QStringList withValue = {QStringLiteral("--info"), QStringLiteral("--convert"),
                                          QStringLiteral("--to"),   QStringLiteral("--pages"),
                                          QStringLiteral("--format"), QStringLiteral("-j"),
                                          QStringLiteral("--jobs")};
    // Each option in this list takes exactly the next argument, even one that begins with a dash.
    // Further files after --info or --convert arrive as plain arguments and join the same list, in
    // order.
    if (withValue.contains(argument)) {
      if (i + 1 >= arguments.size())
        return usageError(argument == QLatin1String("--info")
                              ? QCoreApplication::translate("CommandLine", "--info needs a file")
                              : QCoreApplication::translate("CommandLine", "%1 needs a value").arg(argument));
      // Moves the loop past the value, so it is not read again as a file or an option.
      const QString value = arguments[++i];
      if (argument == QLatin1String("--info")) {
        command.action = CommandLine::Action::Info;
        files << value;
      } else if (argument == QLatin1String("--convert")) {
        command.action = CommandLine::Action::Convert;
        files << value;
      } else if (argument == QLatin1String("--to")) {
        command.convert.output = value;
      } else if (argument == QLatin1String("--format")) {
        // ".PDF", "PDF" and "pdf" all become "pdf".
        format = value.startsWith(QLatin1Char('.')) ? value.mid(1).toLower() : value.toLower();
      } else if (argument == QLatin1String("--pages")) {
        if (!parsePageRange(value, &firstPage, &lastPage))
          return usageError(
              QCoreApplication::translate("CommandLine", "--pages takes FROM-TO, such as 2-4, not %1").arg(value));
        pagesGiven = true;
      } else {
        // Only -j and --jobs are left here. toInt refuses trailing text, so "4x" fails through ok,
        // while "0" and "300" fail on the range.
        bool ok = false;
        jobs = value.toInt(&ok);
        if (!ok || jobs < 1 || jobs > 256)
          return usageError(
              QCoreApplication::translate("CommandLine", "%1 takes a number of processes from 1 to 256, not %2")
                  .arg(argument, value));
      }
      continue;
    }
    // A lone "-" has size 1 and is taken as a file name.
    if (argument.startsWith(QLatin1Char('-')) && argument.size() > 1)
      return usageError(QCoreApplication::translate("CommandLine", "unknown option %1").arg(argument));
    files << argument;
  }

  // The action is still Window unless --info or --convert changed it, so default means Convert.
  // The window and --info refuse the options they would otherwise silently ignore.
  switch (command.action) {
    case CommandLine::Action::Window:
      if (!command.convert.output.isEmpty())
        return usageError(QCoreApplication::translate("CommandLine", "--to goes with --convert"));
      if (!format.isEmpty() || jobs || pagesGiven)
        return usageError(QCoreApplication::translate("CommandLine", "--format, -j and --pages go with --convert"));
      // Only the first file is opened; further ones are ignored.
      command.file = files.value(0);
      return command;
    case CommandLine::Action::Info:
      if (!command.convert.output.isEmpty())
        return usageError(QCoreApplication::translate("CommandLine", "--to goes with --convert"));
      if (!format.isEmpty() || jobs || pagesGiven)
        return usageError(QCoreApplication::translate("CommandLine", "--format, -j and --pages go with --convert"));
      command.file = files.value(0);
      command.files = files;
      return command;
    default:
      break;
  }

  if (command.convert.output.isEmpty())
    return usageError(QCoreApplication::translate("CommandLine", "--convert needs --to OUT"));
  // Without --format, --to names a single output file, which cannot hold several documents.
  if (format.isEmpty() && files.size() > 1)
    return usageError(
        QCoreApplication::translate("CommandLine", "converting several documents needs --to DIR/ --format EXT"));
  // One document without --format is a plain conversion. One document with --format still goes on
  // to the batch, where --to is a folder: "--convert a.pub --to out/ --format pdf".
  if (format.isEmpty()) {
    if (jobs) return usageError(QCoreApplication::translate("CommandLine", "-j goes with --format"));
    command.convert.file = files.value(0);
    command.convert.firstPage = firstPage;
    command.convert.lastPage = lastPage;
    return command;
  }
  command.action = CommandLine::Action::Batch;
  command.batch.files = files;
  command.batch.folder = command.convert.output;
  command.batch.format = format;
  command.batch.jobs = jobs;
  command.batch.firstPage = firstPage;
  command.batch.lastPage = lastPage;
  // While parsing, convert.output only held the value of --to. It now lives in batch.folder, so
  // the request for a single conversion is emptied.
  command.convert = {};
  return command;
}

// Returns 2 for a usage error and otherwise passes on the status of the command it calls.
int runCommandLine(const CommandLine& command) {
  QTextStream out(stdout);
  QTextStream err(stderr);
  switch (command.action) {
    case CommandLine::Action::Version:
      out << "quillmark " << QUILLMARK_VERSION << Qt::endl;
      return 0;
    case CommandLine::Action::Help:
      // Has no Qt::endl to flush it; the text is written out at the latest when the stream is
      // destroyed on return.
      out << usageText();
      return 0;
    case CommandLine::Action::Error:
      err << "quillmark: " << command.error << "\n\n" << usageText();
      return 2;
    case CommandLine::Action::Info:
      return runInfo(command.files);
    case CommandLine::Action::Convert:
      return runConvert(command.convert);
    case CommandLine::Action::Batch:
      return runBatch(command.batch);
    case CommandLine::Action::BatchWorker:
      return runBatchWorker();
    case CommandLine::Action::Thumbnail:
      return runThumbnail(command.thumbnail);
    case CommandLine::Action::Window:
      err << "quillmark: "
          << QCoreApplication::translate("CommandLine",
                                         "the window is started by the program itself, not by a headless run")
          << Qt::endl;
      return 2;
  }
  // Reached only by a value outside the enum, since each action above returns.
  return 2;
}

}  // namespace shell
