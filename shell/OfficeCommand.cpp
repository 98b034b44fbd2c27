/*
 * Picks the Office format from the output's suffix, checks the target folder, then starts the
 * export through the controller and waits for its result. Each failure prints its reason and gives
 * status 1.
 */
#include "shell/OfficeCommand.h"

#include "document/DocumentController.h"
#include "shell/HeadlessDriver.h"

#include <QFileInfo>
#include <QTextStream>

namespace shell {

int writeOffice(HeadlessDriver& driver, const ConvertRequest& request) {
  QTextStream err(stderr);
  const QString output = QFileInfo(request.output).absoluteFilePath();
  // The case of the suffix does not matter, so "OUT.DOCX" is a Word document too. Any other suffix
  // selects PowerPoint.
  const bool word = QFileInfo(output).suffix().compare(QStringLiteral("docx"), Qt::CaseInsensitive) == 0;
  const engines::OfficeKind kind = word ? engines::OfficeKind::Word : engines::OfficeKind::PowerPoint;

  if (!QFileInfo(QFileInfo(output).absolutePath()).isDir()) {
    err << "quillmark: cannot write " << output << ": its folder does not exist." << Qt::endl;
    return 1;
  }

  document::DocumentController& controller = driver.controller();
  const int first = request.firstPage - 1;
  // A count of -1 stands for a range without a last page. Pages 3 to 5 give first 2 and count 5 -
  // 3 + 1 = 3.
  const int count = request.lastPage == 0 ? -1 : request.lastPage - request.firstPage + 1;
  err << "Writing " << (word ? "a Word document" : "a PowerPoint presentation") << " to " << output
      << Qt::endl;
  if (!controller.exportOffice(output, kind, first, count)) {
    err << "quillmark: an export is already running." << Qt::endl;
    return 1;
  }
  // Until the export library has reported its end (or the export stopped
  // before it could start).
  if (const platform::Result written = driver.waitForExport(); !written) {
    err << "quillmark: cannot write " << output << ": " << written.text() << "." << Qt::endl;
    return 1;
  }
  return 0;
}

}  // namespace shell
