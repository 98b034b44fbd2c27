/*
 * Checks a file named on the command line, runs the start-up steps and opens the file through the
 * driver, with each failure ending in one message and a false return. The checks run from cheap to
 * costly: the file system is asked first, then the libraries are loaded, then the document is
 * opened and its pages counted. The document is left in the driver's controller for the caller to
 * read.
 */
#include "shell/HeadlessOpen.h"

#include "document/DocumentController.h"
#include "shell/HeadlessDriver.h"
#include "shell/Startup.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

namespace shell {

bool openForCommand(const QString& file, HeadlessDriver& driver) {
  QTextStream err(stderr);
  const QFileInfo source(file);
  if (!source.exists()) {
    err << QCoreApplication::translate("HeadlessOpen", "Cannot open %1: the file does not exist.").arg(file)
        << Qt::endl;
    return false;
  }
  // A folder exists too, so it gets past the first check and needs its own wording here.
  if (!source.isFile() || !source.isReadable()) {
    err << (source.isDir() ? QCoreApplication::translate("HeadlessOpen", "Cannot open %1: it is a folder.")
                           : QCoreApplication::translate("HeadlessOpen", "Cannot open %1: the file cannot be read."))
               .arg(file)
        << Qt::endl;
    return false;
  }

  const StartupResult startup = startApplication();
  // Missing libraries only produce a warning; the open is still tried.
  if (!startup.missingLibraries.isEmpty())
    err << "quillmark: "
        << QCoreApplication::translate("HeadlessOpen", "not loaded: %1")
               .arg(startup.missingLibraries.join(QStringLiteral(", ")))
        << Qt::endl;

  const platform::Result opened = driver.openAndWait(source.absoluteFilePath());
  document::DocumentController& controller = driver.controller();
  if (!opened) {
    err << opened.text() << Qt::endl;
    return false;
  }
  // openAndWait() is content with a single page, so a document with 3 of 5 pages built gets this
  // far. Comparing the two counts turns that into a failure.
  if (controller.pageList().count() != controller.pageCount()) {
    err << QCoreApplication::translate("HeadlessOpen", "Cannot open %1: only %2 of %3 pages could be rendered.")
               .arg(file)
               .arg(controller.pageList().count())
               .arg(controller.pageCount())
        << Qt::endl;
    return false;
  }
  return true;
}

}  // namespace shell
