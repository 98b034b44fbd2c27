#include "libraries/heron/ExportThread.h"

#include <algorithm>

namespace heron {

ExportThread::~ExportThread() {
  if (current_.thread.joinable()) current_.thread.join();
  for (Worker& worker : retired_)
    if (worker.thread.joinable()) worker.thread.join();
}

void ExportThread::joinReturned() {
  const auto returned = [](Worker& worker) {
    if (!worker.returned->load(std::memory_order_acquire)) return false;
    if (worker.thread.joinable()) worker.thread.join();
    return true;
  };
  retired_.erase(std::remove_if(retired_.begin(), retired_.end(), returned), retired_.end());
}

bool ExportThread::start(ExportJob job, Reporter report) {
  std::lock_guard lock(mutex_);
  if (running_) return false;
  // The last worker has sent its completion report; it may still be inside
  // it (this very call may come from there), so it is joined once returned.
  if (current_.thread.joinable()) retired_.push_back(std::move(current_));
  joinReturned();

  // The export ends with its completion report: from then on another may start.
  Reporter reportAndEnd = [this, report = std::move(report)](const engines::OfficeReport& step) {
    if (step.kind == engines::OfficeReport::Completed) {
      std::lock_guard ended(mutex_);
      running_ = false;
    }
    report(step);
  };
  auto current = std::make_shared<Export>(Export{std::move(job), std::move(reportAndEnd), {}});
  auto returned = std::make_shared<std::atomic<bool>>(false);
  kept_ = current;
  running_ = true;
  try {
    current_.thread = std::thread([this, current, returned] {
      try {
        current->produced = OfficeExport::run(current->job, current->report);
      } catch (...) {
        // Nothing leaves the worker (run sends its completion report in
        // any case).
        std::lock_guard ended(mutex_);
        running_ = false;
      }
      returned->store(true, std::memory_order_release);
    });
    current_.returned = std::move(returned);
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
