// The main window's stand-in for runs without a window (the command line and
// the tests): it receives the main window's messages, hands engine events to
// the document controller, keeps the open statuses it receives and reports
// progress on standard error when asked to; it also answers the page model's
// font question from the installed families.
#pragma once

#include "document/DocumentController.h"
#include "engines/records.h"
#include "pagemodel/FontFallbacks.h"
#include "platform/MessagePort.h"
#include "platform/Result.h"
#include "platform/MessageReceiver.h"
#include "shell/FontLookup.h"

#include <QGraphicsScene>
#include <QPrinter>
#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace shell {

class HeadlessDriver : public platform::MessageReceiver, public pagemodel::FontQuestion {
 public:
  // How far an open goes: the engine's page documents only, on to the built
  // pages (buildPages on OS_DONE, as the main window does), or to the first
  // page alone (a preview).
  enum class OpenStage { PageDocuments, Pages, FirstPage };

  // Main thread, after the QApplication exists.
  explicit HeadlessDriver(bool progress = false, OpenStage stage = OpenStage::PageDocuments);
  ~HeadlessDriver() override;

  // Opens `path` through the controller and returns once the open has ended:
  // success when it reached its end with at least one page.
  platform::Result openAndWait(const QString& path);

  intptr_t handleMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override;
  // The page model's font question, answered from the installed families
  // (read once).
  int answer(const QString& family) const override;

  document::DocumentController& controller() { return controller_; }
  QGraphicsScene& pagePanel() { return pagePanel_; }
  platform::MessagePort& port() { return port_; }

  // (code, value) of every WM_OPEN_STATUS since the last open began.
  const std::vector<std::pair<int, intptr_t>>& openStatuses() const { return statuses_; }

  // The printer a print job goes to (none: the print files are left).
  void setPrinter(QPrinter* printer) { printer_ = printer; }

  // Called for every message after the driver's own handling (tests).
  void setObserver(std::function<void(uint32_t, uintptr_t, intptr_t)> observer) {
    observer_ = std::move(observer);
  }

 private:
  void onOpenStatus(int code, intptr_t value);
  // WM_EXPORT_STATUS and WM_OFFICE_STATUS: composes a page, draws a PDF
  // page's objects, prints; progress when asked.
  void onExportStatus(int code, intptr_t value);
  // WM_OFFICE_PROGRESS: the export library's reports, handed to the
  // controller's Office export; progress when asked.
  void onOfficeProgress(int code, intptr_t value);

  platform::MessagePort port_;
  EngineRequest request_{};
  QGraphicsScene pagePanel_;  // outlives the controller and its views
  document::DocumentController controller_;
  bool progress_;
  OpenStage stage_;
  std::vector<std::pair<int, intptr_t>> statuses_;
  std::function<void(uint32_t, uintptr_t, intptr_t)> observer_;
  mutable std::optional<FontLookup> fonts_;
  QPrinter* printer_ = nullptr;
};

}  // namespace shell
