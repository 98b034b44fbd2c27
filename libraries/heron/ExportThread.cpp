#include "libraries/heron/ExportThread.h"

namespace heron {

ExportThread::~ExportThread() {
  if (thread_.joinable()) thread_.join();
}

bool ExportThread::start(ExportJob job, Reporter report) {
  std::lock_guard lock(mutex_);
  if (running_) return false;
  // The previous worker has sent its last report; it only has to return.
  if (thread_.joinable()) thread_.join();
  auto current = std::make_shared<Export>(Export{std::move(job), std::move(report), {}});
  kept_ = current;
  running_ = true;
  try {
    thread_ = std::thread([this, current] {
      try {
        current->produced = OfficeExport::run(current->job, current->report);
      } catch (...) {
        // Nothing leaves the worker (run sends its completion report in
        // any case).
      }
      std::lock_guard done(mutex_);
      running_ = false;
    });
  } catch (...) {
    running_ = false;
    kept_.reset();
    return false;
  }
  return true;
}

void ExportThread::finish() {
  std::lock_guard lock(mutex_);
  kept_.reset();
}

}  // namespace heron
