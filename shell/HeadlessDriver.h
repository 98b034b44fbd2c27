// What the command line and the tests run a document with, in place of the
// main window: the document controller, whose
// opens and exports it waits for by running the event loop until the
// controller's signal says they have ended; progress goes to standard error
// when asked for. It also answers the page model's font question from the
// installed families.
#pragma once

#include "document/DocumentController.h"
#include "pagemodel/FontFallbacks.h"
#include "platform/Result.h"
#include "shell/FontLookup.h"

#include <QPrinter>
#include <QString>

#include <memory>
#include <optional>

namespace shell {

class HeadlessDriver : public pagemodel::FontQuestion {
 public:
  using OpenStage = document::DocumentController::OpenStage;

  // Main thread, after the application object exists: a QGuiApplication is
  // enough, since a headless run shows no page.
  explicit HeadlessDriver(bool progress = false, OpenStage stage = OpenStage::PageDocuments);
  ~HeadlessDriver() override;
  HeadlessDriver(const HeadlessDriver&) = delete;
  HeadlessDriver& operator=(const HeadlessDriver&) = delete;

  // Opens `path` through the controller and returns once the open has ended:
  // success when it reached its end with at least one page.
  platform::Result openAndWait(const QString& path);
  // Returns once the export started last has ended, with its result
  // (success at once when none was started).
  platform::Result waitForExport();

  // The page model's font question, answered from the installed families
  // (read once).
  int answer(const QString& family) const override;

  document::DocumentController& controller() { return controller_; }

  // The printer a print job goes to (none: the print files are left).
  void setPrinter(QPrinter* printer) { controller_.setPrinter(printer); }

 private:
  void reportProgress();

  document::DocumentController controller_;
  bool progress_;
  platform::Result exportResult_;
  mutable std::optional<FontLookup> fonts_;
};

}  // namespace shell
