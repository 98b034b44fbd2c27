/*
 * Exports a range of composed pages as pictures and judges the outcome by the number of files
 * written. The request's one-based range becomes a zero-based start and a count, the controller
 * starts the export, and the driver waits for its end. The file count may be read only after that
 * wait.
 */
#include "shell/ImageExportCommand.h"

#include "document/DocumentController.h"
#include "shell/HeadlessDriver.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <algorithm>

namespace shell {

int writePageImages(HeadlessDriver& driver, const ConvertRequest& request) {
  QTextStream err(stderr);
  document::DocumentController& controller = driver.controller();
  const int pages = controller.pageList().count();
  const int first = request.firstPage - 1;
  // Pages 2 to 4 of 10 give first 1, end 4 and count 3. A last page of 0 means up to the end, and
  // one past the end is cut to the page count. A range starting at page 12 of 10 gives 10 - 11 =
  // -1, which the count test below rejects.
  const int end = request.lastPage == 0 ? pages : std::min(request.lastPage, pages);
  const int count = end - first;
  const QFileInfo output(request.output);
  if (!QDir(output.absolutePath()).exists()) {
    err << "quillmark: "
        << QCoreApplication::translate("ImageExportCommand", "cannot write %1: the folder %2 does not exist.")
               .arg(request.output, output.absolutePath())
        << Qt::endl;
    return 1;
  }
  controller.pageImageRun().setSettleTime(std::chrono::milliseconds(0));
  // The count is tested first, so an empty range never starts an export.
  if (count < 1 || !controller.exportPageImages(output.absoluteFilePath(), first, count,
                                                document::PageImageMode::Images)) {
    err << "quillmark: "
        << QCoreApplication::translate("ImageExportCommand", "cannot write the pages of %1.").arg(request.file)
        << Qt::endl;
    return 1;
  }
  driver.waitForExport();
  const int written = controller.pageImageRun().filesWritten();
  // A partly written range fails as well, and the message tells how many pages made it.
  if (written != count) {
    err << "quillmark: "
        << QCoreApplication::translate("ImageExportCommand", "%1 of %2 pages were written to %3.")
               .arg(written)
               .arg(count)
               .arg(request.output)
        << Qt::endl;
    return 1;
  }
  return 0;
}

}  // namespace shell
