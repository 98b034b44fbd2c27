/*
 * The path is checked on disk before the start-up steps run, so a missing file, a folder or an
 * unreadable file is refused without loading a library.
 */
#include "shell/HeadlessOpen.h"

#include "document/DocumentController.h"
#include "shell/HeadlessDriver.h"
#include "shell/Startup.h"

#include <QFileInfo>
#include <QTextStream>

namespace shell {

bool openForCommand(const QString& file, HeadlessDriver& driver) {
  QTextStream err(stderr);
  const QFileInfo source(file);
  if (!source.exists()) {
    err << "Cannot open " << file << ": the file does not exist." << Qt::endl;
    return false;
  }
  if (!source.isFile() || !source.isReadable()) {
    err << "Cannot open " << file << ": "
        << (source.isDir() ? "it is a folder" : "the file cannot be read") << "." << Qt::endl;
    return false;
  }

  const StartupResult startup = startApplication();
  // A library that did not load is only reported; the opening goes on and gives its own verdict.
  if (!startup.missingLibraries.isEmpty())
    err << "quillmark: not loaded: " << startup.missingLibraries.join(QStringLiteral(", "))
        << Qt::endl;

  const platform::Result opened = driver.openAndWait(source.absoluteFilePath());
  document::DocumentController& controller = driver.controller();
  if (!opened) {
    err << opened.text() << Qt::endl;
    return false;
  }
  // A successful opening can still leave pages unbuilt. With 3 of 5 pages in the list the command
  // fails, and the document stays open for the caller to close.
  if (controller.pageList().count() != controller.pageCount()) {
    err << "Cannot open " << file << ": only " << controller.pageList().count() << " of "
        << controller.pageCount() << " pages could be rendered." << Qt::endl;
    return false;
  }
  return true;
}

}  // namespace shell
