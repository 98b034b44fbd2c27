/*
 * Converts one document by picking a writer from the output's extension, opening the document in a
 * HeadlessDriver and handing both driver and request to that writer. The writer's exit status
 * becomes the command's own. The page range parser used for --pages is here too.
 */
#include "shell/ConvertCommand.h"

#include "document/DocumentController.h"
#include "shell/FolxCommand.h"
#include "shell/HeadlessDriver.h"
#include "shell/HeadlessOpen.h"
#include "shell/ImageExportCommand.h"
#include "shell/OfficeCommand.h"
#include "shell/PdfCommand.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>

namespace shell {

// "3" gives 3 and 3, "2-4" gives 2 and 4, and "2-" gives 2 and 0, where 0 means up to the last
// page. "0-3" and "4-2" are refused, and then first and last stay untouched. At most six digits
// are matched, so toInt cannot overflow.
bool parsePageRange(const QString& text, int* first, int* last) {
  static const QRegularExpression form(QStringLiteral("^(\\d{1,6})(?:(-)(\\d{1,6})?)?$"));
  const QRegularExpressionMatch match = form.match(text.trimmed());
  if (!match.hasMatch()) return false;
  const int from = match.captured(1).toInt();
  const bool open = match.captured(2).isEmpty() ? false : match.captured(3).isEmpty();
  const int to = match.captured(2).isEmpty() ? from : (open ? 0 : match.captured(3).toInt());
  if (from < 1 || (to != 0 && to < from)) return false;
  *first = from;
  *last = to;
  return true;
}

ConvertTarget convertTargetFor(const QString& output) {
  const QString suffix = QFileInfo(output).suffix().toLower();
  struct Entry {
    const char* suffix;
    ConvertTarget target;
  };
  // Each kind of output registers its writer here.
  static const Entry targets[] = {
      {"", nullptr},
      {"folx", writeFolx},
      {"pdf", writePdf},
      {"docx", writeOffice}, {"pptx", writeOffice},
      {"png", writePageImages}, {"jpg", writePageImages}, {"gif", writePageImages},
      {"tiff", writePageImages}, {"bmp", writePageImages},
  };
  // The entry without a writer is skipped, so a path with no extension yields nullptr like an
  // unknown one.
  for (const Entry& entry : targets)
    if (entry.target && suffix == QLatin1String(entry.suffix)) return entry.target;
  return nullptr;
}

int runConvert(const ConvertRequest& request, bool progress) {
  QTextStream err(stderr);
  // Chosen before the document is opened, so an unsupported extension fails without the cost of
  // loading.
  const ConvertTarget target = convertTargetFor(request.output);
  if (!target) {
    err << "quillmark: "
        << QCoreApplication::translate("ConvertCommand",
                                       "cannot write %1: this build does not write files of that kind.")
               .arg(request.output)
        << Qt::endl;
    return 2;
  }
  HeadlessDriver driver(progress, HeadlessDriver::OpenStage::Pages);
  int status = 1;
  if (openForCommand(request.file, driver)) {
    const int pages = driver.controller().pageCount();
    // Only the start of the range is checked here; lastPage reaches the writer as given.
    if (request.firstPage > pages) {
      err << "quillmark: "
          << QCoreApplication::translate("ConvertCommand", "%1 has %2 pages; page %3 does not exist.")
                 .arg(request.file)
                 .arg(pages)
                 .arg(request.firstPage)
          << Qt::endl;
    } else {
      status = target(driver, request);
    }
  }
  // Also runs after a failed open or a refused range.
  driver.controller().closeDocument();
  return status;
}

}  // namespace shell
