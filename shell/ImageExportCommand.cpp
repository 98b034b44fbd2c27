/*
 * Turns the requested page range into a zero-based start and a count, starts the picture export
 * and waits for it, then judges success by the number of files written.
 */
#include "shell/ImageExportCommand.h"

#include "document/DocumentController.h"
#include "shell/HeadlessDriver.h"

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
  // A last page of 0 means up to the end, and one past the end is cut. In a 10-page document,
  // pages 3 to 20 give first 2, end 10 and count 8.
  const int end = request.lastPage == 0 ? pages : std::min(request.lastPage, pages);
  const int count = end - first;
  const QFileInfo output(request.output);
  if (!QDir(output.absolutePath()).exists()) {
    err << "quillmark: cannot write " << request.output << ": the folder " << output.absolutePath()
        << " does not exist." << Qt::endl;
    return 1;
  }
  controller.pageImageRun().setSettleTime(std::chrono::milliseconds(0));
  // A first page past the end makes count less than 1: page 12 of 10 gives 10 - 11 = -1, and no
  // export is started.
  if (count < 1 || !controller.exportPageImages(output.absoluteFilePath(), first, count,
                                                document::PageImageMode::Images)) {
    err << "quillmark: cannot write the pages of " << request.file << "." << Qt::endl;
    return 1;
  }
  driver.waitForExport();
  const int written = controller.pageImageRun().filesWritten();
  if (written != count) {
    err << "quillmark: " << written << " of " << count << " pages were written to "
        << request.output << "." << Qt::endl;
    return 1;
  }
  return 0;
}

}  // namespace shell
