// The command line:
//   quillmark [FILE]                    the window, optionally opening FILE
//   quillmark --info FILE...            pages and their objects as JSON
//   quillmark --convert FILE --to OUT [--pages FROM-TO]
//   quillmark --convert FILE... --to DIR/ --format EXT [-j N]
//   quillmark --thumbnail FILE OUT.png SIZE
//   quillmark --version | --help
#pragma once

#include "shell/BatchCommand.h"
#include "shell/ConvertCommand.h"
#include "shell/ThumbnailCommand.h"

#include <QString>
#include <QStringList>

namespace shell {

struct CommandLine {
  // BatchWorker: the hidden worker side of a batch (--batch-worker).
  enum class Action { Window, Info, Convert, Batch, BatchWorker, Thumbnail, Version, Help, Error };
  Action action = Action::Window;
  QString file;   // the document to open (the first one named)
  QStringList files;  // for Action::Info: every document named
  QString error;  // for Action::Error
  ConvertRequest convert;  // for Action::Convert
  BatchRequest batch;      // for Action::Batch
  ThumbnailRequest thumbnail;  // for Action::Thumbnail

  bool headless() const { return action != Action::Window; }
  bool needsApplication() const {
    return action != Action::Version && action != Action::Help && action != Action::Error;
  }
};

// Parses argv without needing the application object.
CommandLine parseCommandLine(int argc, char* argv[]);
CommandLine parseArguments(const QStringList& arguments);

// Runs the parsed headless command; returns the exit status. The window
// (Action::Window) is started by the program's entry, above this layer.
int runCommandLine(const CommandLine& command);

QString usageText();

}  // namespace shell
