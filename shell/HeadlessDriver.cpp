/*
 * Lets a command without a window use the document controller as if its work were synchronous.
 * Opening and exporting report their end by signals, so the wait methods run a local event loop
 * until the matching signal arrives. The driver can also print progress to standard error and
 * answer the page model's font questions while it exists.
 */
#include "shell/HeadlessDriver.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTextStream>

namespace shell {

using document::DocumentController;

HeadlessDriver::HeadlessDriver(bool progress, OpenStage stage) : progress_(progress) {
  // Registers itself only when no other font question is set, so an existing one stays in force.
  controller_.setOpenStage(stage);
  // Building pages asks about fonts.
  if (stage != OpenStage::PageDocuments && !pagemodel::fontQuestion()) pagemodel::setFontQuestion(this);
  // Connected for the driver's whole life, so a result is kept even when the export ends before
  // waitForExport is called.
  QObject::connect(&controller_, &DocumentController::exportFinished, &controller_,
                   [this](const platform::Result& result) { exportResult_ = result; });
  if (progress_) reportProgress();
}

HeadlessDriver::~HeadlessDriver() {
  // Clears the global pointer only if it is this driver; otherwise it would dangle, or another
  // object's registration would be lost.
  if (pagemodel::fontQuestion() == this) pagemodel::setFontQuestion(nullptr);
}

void HeadlessDriver::reportProgress() {
  const auto line = [](const QString& text) { QTextStream(stderr) << text << Qt::endl; };
  const DocumentController* c = &controller_;
  QObject::connect(c, &DocumentController::pageReading, c, [line](int page, int pages) {
    line(QCoreApplication::translate("HeadlessDriver", "Reading page %1 of %2").arg(page).arg(pages));
  });
  QObject::connect(c, &DocumentController::buildingPages, c, [line](int count) {
    line((count == 1 ? QCoreApplication::translate("HeadlessDriver", "Building %1 page")
                     : QCoreApplication::translate("HeadlessDriver", "Building %1 pages"))
             .arg(count));
  });
  QObject::connect(c, &DocumentController::exportStarted, c, [line](document::ExportKind kind) {
    line(kind == document::ExportKind::Print ? QCoreApplication::translate("HeadlessDriver", "Printing")
                                             : QCoreApplication::translate("HeadlessDriver", "Building"));
  });
  QObject::connect(c, &DocumentController::exportProgress, c, [line](int done, int total) {
    line(QCoreApplication::translate("HeadlessDriver", "Writing page %1 of %2").arg(done).arg(total));
  });
  QObject::connect(c, &DocumentController::conversionStep, c, [line](document::OfficeStep step) {
    if (step == document::OfficeStep::Started) line(QCoreApplication::translate("HeadlessDriver", "Converting"));
    if (step == document::OfficeStep::Written) line(QCoreApplication::translate("HeadlessDriver", "Converted"));
  });
  QObject::connect(c, &DocumentController::conversionProgress, c, [line](int done, int total) {
    line(QCoreApplication::translate("HeadlessDriver", "Converting page %1 of %2").arg(done).arg(total));
  });
}

platform::Result HeadlessDriver::openAndWait(const QString& path) {
  // A refused start returns at once, without entering the loop.
  if (platform::Result started = controller_.openDocument(path); !started) return started;
  platform::Result outcome;
  QEventLoop loop;
  // Connected after openDocument returns, so the wait depends on opened or openFailed being
  // emitted later, from the event loop. On opened, outcome keeps its default value.
  QObject::connect(&controller_, &DocumentController::opened, &loop, &QEventLoop::quit);
  QObject::connect(&controller_, &DocumentController::openFailed, &loop,
                   [&](const platform::Result& failure) {
                     outcome = failure;
                     loop.quit();
                   });
  loop.exec();
  return outcome;
}

platform::Result HeadlessDriver::waitForExport() {
  // With no export running there is no signal to wait for, so the last stored result is returned.
  if (!controller_.exporting()) return exportResult_;
  QEventLoop loop;
  QObject::connect(&controller_, &DocumentController::exportFinished, &loop, &QEventLoop::quit);
  loop.exec();
  return exportResult_;
}

int HeadlessDriver::answer(const QString& family) const {
  // Reads the installed families at the first question and keeps them, so a driver that is never
  // asked does not pay for the list.
  if (!fonts_) fonts_ = FontLookup::fromInstalledFamilies();
  return fonts_->lookUp(family);
}

}  // namespace shell
