#include "shell/HeadlessDriver.h"

#include "platform/Messages.h"

#include <QCoreApplication>
#include <QTextStream>

#include <algorithm>

namespace shell {

HeadlessDriver::HeadlessDriver(bool progress, OpenStage stage)
    : port_(this), controller_(port_, request_, &pagePanel_), progress_(progress), stage_(stage) {
  // Building pages asks about fonts and reports to the main window.
  const bool builds = stage_ != OpenStage::PageDocuments;
  if (builds && !platform::MessagePort::mainWindow()) platform::MessagePort::setMainWindow(&port_);
  if (builds && !pagemodel::fontQuestion()) pagemodel::setFontQuestion(this);
}

HeadlessDriver::~HeadlessDriver() {
  controller_.waitForOpenWorker();
  if (platform::MessagePort::mainWindow() == &port_) platform::MessagePort::setMainWindow(nullptr);
  if (pagemodel::fontQuestion() == this) pagemodel::setFontQuestion(nullptr);
}

platform::Result HeadlessDriver::openAndWait(const QString& path) {
  statuses_.clear();
  if (platform::Result started = controller_.openDocument(path); !started) return started;

  controller_.waitForOpenWorker();
  // The completion was posted before the worker ended: deliver it.
  QCoreApplication::sendPostedEvents(&port_);

  const auto received = [this](int code) {
    return std::any_of(statuses_.begin(), statuses_.end(),
                       [code](const auto& status) { return status.first == code; });
  };
  if (!controller_.openFailure().ok()) return controller_.openFailure();
  const bool ended = received(OS_DONE) || received(OS_FOLX_DONE);
  if (ended && controller_.pageCount() > 0) return {};
  return platform::Result::failure(
      ended ? platform::Failure::NoPages : platform::Failure::Damaged,
      QStringLiteral("Cannot open %1: %2.")
          .arg(path, ended ? QStringLiteral("it has no pages")
                           : QStringLiteral("the document engine stopped before the end")));
}

intptr_t HeadlessDriver::handleMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
  intptr_t result = 0;
  switch (message) {
    case WM_ENGINE_EVENT:
      if (wParam) controller_.onEngineEvent(*reinterpret_cast<const EngineEvent*>(wParam));
      break;
    case platform::WM_OPEN_STATUS:
      onOpenStatus(static_cast<int>(wParam), lParam);
      break;
    case platform::WM_EXPORT_STATUS:
    case platform::WM_OFFICE_STATUS:
      onExportStatus(static_cast<int>(wParam), lParam);
      break;
    case platform::WM_RUN_OFFICE_EXPORT:
      result = controller_.conversion().office().runRequest(reinterpret_cast<OfficeRequest*>(wParam));
      break;
    case WM_OFFICE_PROGRESS:
      onOfficeProgress(static_cast<int>(wParam), lParam);
      break;
    default:
      break;
  }
  if (observer_) observer_(message, wParam, lParam);
  return result;
}

int HeadlessDriver::answer(const QString& family) const {
  if (!fonts_) fonts_ = FontLookup::fromInstalledFamilies();
  return fonts_->lookUp(family);
}

void HeadlessDriver::onOpenStatus(int code, intptr_t value) {
  statuses_.emplace_back(code, value);
  QTextStream err(stderr);
  if (progress_ && code == OS_PAGE)
    err << "Reading page " << (value >> 16) << " of " << (value & 0xFFFF) << Qt::endl;
  // A package's pages are made while its open runs, whatever the stage.
  if (code == OS_FOLX_PAGE) controller_.loadPackagePage(static_cast<int>(value));
  if (code == OS_FOLX_DONE) controller_.finishPackagePages();
  if (code == OS_DONE && stage_ == OpenStage::Pages) {
    // A document without pages fails next; it has nothing to build.
    const int count = controller_.pageCount();
    if (progress_ && count > 0) err << "Building " << count << (count == 1 ? " page" : " pages") << Qt::endl;
    controller_.buildPages();
  }
  if (code == OS_DONE && stage_ == OpenStage::FirstPage) controller_.buildPages(1);
}

void HeadlessDriver::onOfficeProgress(int code, intptr_t value) {
  if (progress_) {
    QTextStream err(stderr);
    if (code == QM_OFFICE_STARTED) err << "Converting" << Qt::endl;
    if (code == QM_OFFICE_PAGE) err << "Converting page " << (value >> 16) << " of " << (value & 0xFFFF) << Qt::endl;
    if (code == QM_OFFICE_WRITTEN) err << "Converted" << Qt::endl;
  }
  controller_.conversion().office().onProgress(code, value);
}

void HeadlessDriver::onExportStatus(int code, intptr_t value) {
  QTextStream err(stderr);
  switch (code) {
    case platform::EX_COMPOSE_PAGE:
      if (value) controller_.composePageImage(reinterpret_cast<const document::PageRecord*>(value));
      break;
    case platform::EX_END:
      // A print ends by sending the composed pages to the printer, when there is one.
      if (value && printer_)
        document::printPages(*printer_, controller_.pageList(), static_cast<int>(value >> 16),
                             static_cast<int>(value & 0xFFFF));
      break;
    case platform::EX_BEGIN:
      if (progress_) err << (value ? "Printing" : "Building") << Qt::endl;
      break;
    case platform::EX_PROGRESS:
      if (progress_) err << "Writing page " << (value >> 16) << " of " << (value & 0xFFFF) << Qt::endl;
      break;
    default:
      break;
  }
}

}  // namespace shell
