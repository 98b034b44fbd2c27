#include "shell/InfoCommand.h"

#include "document/pubHelper.h"
#include "shell/HeadlessDriver.h"
#include "shell/Startup.h"
#include "views/NSImageX.h"
#include "views/NSTextBlockX.h"

#include <QFileInfo>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTextStream>

namespace shell {

namespace {

QJsonObject viewInfo(const views::NSViewXBase& view) {
  const views::Rect f = view.frame();
  const int m = document::kPageMargin;
  QJsonObject info{
      {QStringLiteral("kind"), QString::fromStdString(view.className)},
      {QStringLiteral("frame"), QJsonArray{f.left - m, f.top - m, f.right - m, f.bottom - m}},
      {QStringLiteral("rotation"), view.rotation},
  };
  if (view.className == "NSTextBlockX") {
    const auto& block = static_cast<const views::NSTextBlockX&>(view);
    info.insert(QStringLiteral("text"), block.edit ? block.edit->text() : QString());
  } else if (view.className == "NSImageX") {
    const QSize size = QImageReader(static_cast<const views::NSImageX&>(view).imagePath).size();
    info.insert(QStringLiteral("pictureWidth"), size.isValid() ? size.width() : 0);
    info.insert(QStringLiteral("pictureHeight"), size.isValid() ? size.height() : 0);
  }
  return info;
}

}  // namespace

QJsonObject documentInfo(const QString& file, const document::pubHelper& controller) {
  QJsonArray pages;
  const document::PDFPageThumbnail& list = controller.pageList();
  for (int i = 0; i < list.count(); ++i) {
    const document::ImageObject* page = list.page(i);
    QJsonArray objects;
    for (const auto& view : page->views) objects.append(viewInfo(*view));
    pages.append(QJsonObject{{QStringLiteral("width"), page->pageWidth},
                             {QStringLiteral("height"), page->pageHeight},
                             {QStringLiteral("views"), objects}});
  }
  return QJsonObject{{QStringLiteral("file"), file},
                     {QStringLiteral("pageCount"), controller.pageCount()},
                     {QStringLiteral("pages"), pages}};
}

int runInfo(const QString& file) {
  QTextStream err(stderr);
  const QFileInfo source(file);
  if (!source.exists()) {
    err << "Cannot open " << file << ": the file does not exist." << Qt::endl;
    return 1;
  }
  if (!source.isFile() || !source.isReadable()) {
    err << "Cannot open " << file << ": "
        << (source.isDir() ? "it is a folder" : "the file cannot be read") << "." << Qt::endl;
    return 1;
  }

  const StartupResult startup = startApplication();
  if (!startup.missingLibraries.isEmpty())
    err << "quillmark: not loaded: " << startup.missingLibraries.join(QStringLiteral(", "))
        << Qt::endl;

  HeadlessDriver driver(true, HeadlessDriver::OpenStage::Pages);
  const HeadlessDriver::OpenOutcome outcome = driver.openAndWait(source.absoluteFilePath());
  document::pubHelper& controller = driver.controller();
  int status = 0;
  if (!outcome.ok) {
    err << outcome.error << Qt::endl;
    status = 1;
  } else if (controller.pageList().count() != controller.pageCount()) {
    err << "Cannot open " << file << ": only " << controller.pageList().count() << " of "
        << controller.pageCount() << " pages could be rendered." << Qt::endl;
    status = 1;
  } else {
    QTextStream out(stdout);
    out << QJsonDocument(documentInfo(file, controller)).toJson(QJsonDocument::Compact) << Qt::endl;
  }
  controller.closeDocument();
  return status;
}

}  // namespace shell
