/*
 * Opens each file through one shared driver, walks the built page list and prints the result as
 * compact JSON. runInfo drives the loop, documentInfo collects the pages, and viewInfo describes
 * one object. Each document is closed before the next is opened, and failures are only counted, so
 * later files still get their turn.
 */
#include "shell/InfoCommand.h"

#include "document/DocumentController.h"
#include "engines/PictureFiles.h"
#include "shell/HeadlessDriver.h"
#include "shell/HeadlessOpen.h"
#include "views/PictureView.h"
#include "views/TextBlockView.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTextStream>

namespace shell {

namespace {

QJsonObject viewInfo(const views::PageObjectView& view) {
  const views::Rect f = view.frame();
  // Frames include the margin around the page, so it is taken off all four edges: a left edge at
  // margin + 10 is reported as 10. Width and height do not change.
  const int m = document::kPageMargin;
  QJsonObject info{
      {QStringLiteral("kind"), view.isTextBlock() ? QStringLiteral("text")
                               : view.isPicture() ? QStringLiteral("picture")
                                                  : QStringLiteral("other")},
      {QStringLiteral("frame"), QJsonArray{f.left - m, f.top - m, f.right - m, f.bottom - m}},
      {QStringLiteral("rotation"), view.rotation},
  };
  // Text and picture views add their own keys; a view of kind "other" keeps just the three common
  // ones. A text block without an edit object gives an empty string.
  if (const views::TextBlockView* block = view.asTextBlock()) {
    info.insert(QStringLiteral("text"), block->edit ? block->edit->text() : QString());
  } else if (const views::PictureView* picture = view.asPicture()) {
    // The size comes from the picture file, not from the frame. An invalid size is written as 0 by
    // 0 instead of QSize's negative values.
    const QSize size = engines::pictureFileSize(picture->imagePath);
    info.insert(QStringLiteral("pictureWidth"), size.isValid() ? size.width() : 0);
    info.insert(QStringLiteral("pictureHeight"), size.isValid() ? size.height() : 0);
  }
  return info;
}

}  // namespace

QJsonObject documentInfo(const QString& file, const document::DocumentController& controller) {
  QJsonArray pages;
  const document::PageList& list = controller.pageList();
  for (int i = 0; i < list.count(); ++i) {
    const document::PageRecord* page = list.page(i);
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

int runInfo(const QStringList& files) {
  HeadlessDriver driver(files.size() == 1, HeadlessDriver::OpenStage::Pages);
  QTextStream out(stdout);
  int failed = 0;
  for (const QString& file : files) {
    if (openForCommand(file, driver))
      out << QJsonDocument(documentInfo(file, driver.controller())).toJson(QJsonDocument::Compact) << Qt::endl;
    else
      ++failed;
    // Runs after a failed opening too, because openForCommand can return false with a document
    // already open and only some of its pages built.
    driver.controller().closeDocument();
  }
  // For a single file the message from openForCommand is enough; the tally is added only for
  // several.
  if (files.size() > 1 && failed > 0)
    QTextStream(stderr) << "quillmark: " << failed << " of " << files.size() << " documents could not be read."
                        << Qt::endl;
  return failed == 0 ? 0 : 1;
}

}  // namespace shell
