/*
 * Describes opened documents as JSON, one line for each file that could be read. runInfo() passes
 * every file through the same driver: open, describe, print, close. documentInfo() walks the page
 * list and itemInfo() turns each object on a page into a JSON object. Failures are counted rather
 * than ending the loop, and the count decides the exit status.
 */
#include "shell/InfoCommand.h"

#include "document/DocumentController.h"
#include "engines/PictureFiles.h"
#include "shell/HeadlessDriver.h"
#include "shell/HeadlessOpen.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTextStream>

namespace shell {

namespace {

QJsonObject itemInfo(const document::PageItem& item) {
  const document::Rect f = item.frame();
  QJsonObject info{
      {QStringLiteral("kind"), item.isTextBlock() ? QStringLiteral("text") : QStringLiteral("picture")},
      {QStringLiteral("frame"), QJsonArray{f.left, f.top, f.right, f.bottom}},
      {QStringLiteral("rotation"), item.rotation},
  };
  if (item.isTextBlock()) {
    info.insert(QStringLiteral("text"), item.text()->text());
  } else {
    const QSize size = engines::pictureFileSize(item.picturePath());
    // A picture whose size cannot be read is listed with 0 by 0, so the two keys are there for
    // every picture.
    info.insert(QStringLiteral("pictureWidth"), size.isValid() ? size.width() : 0);
    info.insert(QStringLiteral("pictureHeight"), size.isValid() ? size.height() : 0);
  }
  return info;
}

}  // namespace

// Expects a document that is already open. "pageCount" comes from the controller and "pages" from
// the page list; in runInfo() the two agree, because openForCommand() has refused a document where
// they differ.
QJsonObject documentInfo(const QString& file, const document::DocumentController& controller) {
  QJsonArray pages;
  const document::PageList& list = controller.pageList();
  for (int i = 0; i < list.count(); ++i) {
    const document::PageRecord* page = list.page(i);
    QJsonArray objects;
    for (const auto& item : page->items) objects.append(itemInfo(*item));
    pages.append(QJsonObject{{QStringLiteral("width"), page->pageWidth},
                             {QStringLiteral("height"), page->pageHeight},
                             {QStringLiteral("views"), objects}});
  }
  return QJsonObject{{QStringLiteral("file"), file},
                     {QStringLiteral("pageCount"), controller.pageCount()},
                     {QStringLiteral("pages"), pages}};
}

int runInfo(const QStringList& files) {
  HeadlessDriver driver(files.size() == 1, HeadlessDriver::OpenStage::Pages);
  QTextStream out(stdout);
  int failed = 0;
  for (const QString& file : files) {
    // Compact JSON holds no line breaks, which keeps the output at one document a line; endl
    // flushes, so a reading program gets each line as soon as it is ready.
    if (openForCommand(file, driver))
      out << QJsonDocument(documentInfo(file, driver.controller())).toJson(QJsonDocument::Compact) << Qt::endl;
    else
      ++failed;
    // Also runs after a failed open, which may have left some pages behind: the next file uses the
    // same controller.
    driver.controller().closeDocument();
  }
  // With a single file, openForCommand() has already given the reason, so a summary would add
  // nothing.
  if (files.size() > 1 && failed > 0)
    QTextStream(stderr) << "quillmark: "
                        << QCoreApplication::translate("InfoCommand", "%1 of %2 documents could not be read.")
                               .arg(failed)
                               .arg(files.size())
                        << Qt::endl;
  return failed == 0 ? 0 : 1;
}

}  // namespace shell
