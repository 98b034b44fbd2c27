#include "shell/ThumbnailCommand.h"

#include "document/DocumentController.h"
#include "document/PrintPipeline.h"
#include "platform/AppPaths.h"
#include "shell/HeadlessDriver.h"
#include "shell/HeadlessOpen.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <memory>

namespace shell {

namespace {

// The first page of the document open in `driver`, composed at its own size
// (null when it could not be made).
QImage firstPage(document::DocumentController& controller) {
  const document::PageRecord* page = controller.pageList().page(0);
  if (!page) return {};
  const QString workFolder = controller.pageList().workFolder();
  // Uncompressed: the picture is read back at once, and PNG would cost a
  // compression and a decompression of the whole page.
  const QString composed = workFolder + QStringLiteral("thumbnail.bmp");
  QImage image;
  if (document::composePage(*page, composed, workFolder)) image.load(composed);
  QFile::remove(composed);
  return image;
}

bool writePng(const QImage& image, const QString& path) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  QImageWriter writer(&file, "png");
  return writer.write(image) && file.commit();
}

}  // namespace

int runThumbnail(const ThumbnailRequest& request) {
  QTextStream err(stderr);
  // Static, so that it outlives this run's work folder, which is released
  // when the process ends.
  static const QTemporaryDir scratch;
  if (!scratch.isValid()) {
    err << "quillmark: "
        << QCoreApplication::translate("ThumbnailCommand", "no temporary folder for the work: %1")
               .arg(scratch.errorString())
        << Qt::endl;
    return 1;
  }
  platform::setDataHome(scratch.path());

  HeadlessDriver driver(false, HeadlessDriver::OpenStage::FirstPage);
  int status = 1;
  if (openForCommand(request.file, driver)) {
    const QImage page = firstPage(driver.controller());
    if (page.isNull()) {
      err << "quillmark: "
          << QCoreApplication::translate("ThumbnailCommand", "the first page of %1 could not be drawn.")
                 .arg(request.file)
          << Qt::endl;
    } else if (!writePng(page.scaled(request.size, request.size, Qt::KeepAspectRatio,
                                     Qt::SmoothTransformation),
                         request.output)) {
      err << "quillmark: " << QCoreApplication::translate("ThumbnailCommand", "cannot write %1.").arg(request.output)
          << Qt::endl;
    } else {
      status = 0;
    }
  }
  driver.controller().closeDocument();
  return status;
}

}  // namespace shell
