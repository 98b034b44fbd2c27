/*
 * Starts the PDF export of the requested pages, waits for its end and turns the outcome into an
 * exit status.
 */
#include "shell/PdfCommand.h"

#include "document/DocumentController.h"
#include "shell/HeadlessDriver.h"

#include <QCoreApplication>
#include <QTextStream>

namespace shell {

int writePdf(HeadlessDriver& driver, const ConvertRequest& request) {
  QTextStream err(stderr);
  const int first = request.firstPage - 1;
  // Pages 2 to 2 give first 1 and count 1; a last page of 0 becomes -1, an open range.
  const int count = request.lastPage == 0 ? -1 : request.lastPage - request.firstPage + 1;
  if (!driver.controller().exportPdf(request.output, first, count)) {
    err << "quillmark: " << QCoreApplication::translate("PdfCommand", "an export is already running.") << Qt::endl;
    return 1;
  }
  // Starting the export proves nothing about the file: only the result of this wait tells whether
  // it was written.
  if (!driver.waitForExport()) {
    err << "quillmark: "
        << QCoreApplication::translate("PdfCommand", "cannot write %1: the PDF could not be created there.")
               .arg(request.output)
        << Qt::endl;
    return 1;
  }
  return 0;
}

}  // namespace shell
