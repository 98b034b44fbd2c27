/*
 * Writes a page range of the open document as a Word or PowerPoint file and waits until the export
 * has ended. The output's suffix picks the kind, the folder is checked before anything starts, and
 * the request's page numbers are converted for the controller. Each failure has its own message
 * and returns 1.
 */
#include "shell/OfficeCommand.h"

#include "document/DocumentController.h"
#include "shell/HeadlessDriver.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

namespace shell {

int writeOffice(HeadlessDriver& driver, const ConvertRequest& request) {
  QTextStream err(stderr);
  const QString output = QFileInfo(request.output).absoluteFilePath();
  // Only the part after the last dot counts, in any case: "report.v2.DOCX" is a Word document,
  // while "report.docx.bak" falls to PowerPoint.
  const bool word = QFileInfo(output).suffix().compare(QStringLiteral("docx"), Qt::CaseInsensitive) == 0;
  const engines::OfficeKind kind = word ? engines::OfficeKind::Word : engines::OfficeKind::PowerPoint;

  if (!QFileInfo(QFileInfo(output).absolutePath()).isDir()) {
    err << "quillmark: "
        << QCoreApplication::translate("OfficeCommand", "cannot write %1: its folder does not exist.").arg(output)
        << Qt::endl;
    return 1;
  }

  document::DocumentController& controller = driver.controller();
  const int first = request.firstPage - 1;
  // Pages 3 to 5 give first 2 and count 3. A last page of 0 leaves the range open, passed on as
  // -1. The range is not cut to the document's page count here.
  const int count = request.lastPage == 0 ? -1 : request.lastPage - request.firstPage + 1;
  err << (word ? QCoreApplication::translate("OfficeCommand", "Writing a Word document to %1")
               : QCoreApplication::translate("OfficeCommand", "Writing a PowerPoint presentation to %1"))
             .arg(output)
      << Qt::endl;
  // A false return means that no export was started, so there is nothing to wait for.
  if (!controller.exportOffice(output, kind, first, count)) {
    err << "quillmark: " << QCoreApplication::translate("OfficeCommand", "an export is already running.") << Qt::endl;
    return 1;
  }
  // Until the export library has reported its end (or the export stopped
  // before it could start).
  if (const platform::Result written = driver.waitForExport(); !written) {
    err << "quillmark: "
        << QCoreApplication::translate("OfficeCommand", "cannot write %1: %2.").arg(output, written.text()) << Qt::endl;
    return 1;
  }
  return 0;
}

}  // namespace shell
