/*
 * Saves the document already open in the driver as a package through its controller, returning 2
 * for a refused page range and 1 for a failed save.
 */
#include "shell/FolxCommand.h"

#include "document/DocumentController.h"
#include "shell/HeadlessDriver.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

namespace shell {

int writeFolx(HeadlessDriver& driver, const ConvertRequest& request) {
  QTextStream err(stderr);
  // 1 and 0 are the request's defaults and mean the whole document, so "--pages 1-" passes while
  // "--pages 1-3" is refused.
  if (request.firstPage != 1 || request.lastPage != 0) {
    err << "quillmark: "
        << QCoreApplication::translate("FolxCommand",
                                       "a package holds every page of the document; --pages does not apply to %1.")
               .arg(request.output)
        << Qt::endl;
    return 2;
  }
  const QString output = QFileInfo(request.output).absoluteFilePath();
  err << QCoreApplication::translate("FolxCommand", "Saving %1 pages to %2")
             .arg(driver.controller().pageCount())
             .arg(output)
      << Qt::endl;
  const platform::Result saved = driver.controller().saveDocument(output);
  if (!saved) {
    err << saved.text() << Qt::endl;
    return 1;
  }
  return 0;
}

}  // namespace shell
