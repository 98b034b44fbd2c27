// The library's worker: one export at a time on a thread of its own.
#pragma once

#include "libraries/heron/OfficeExport.h"

#include <memory>
#include <mutex>
#include <thread>

namespace heron {

class ExportThread {
 public:
  ExportThread() = default;
  ~ExportThread();  // joins the worker
  ExportThread(const ExportThread&) = delete;
  ExportThread& operator=(const ExportThread&) = delete;

  // Starts `job`, reporting through `report` from the worker, and returns
  // true at once; false when an export still runs. Joins the worker of the
  // export before.
  bool start(ExportJob job, Reporter report);

  // Releases what the last export kept (its job and the documents it
  // produced). Does not join: it may be called from inside a report.
  void finish();

 private:
  struct Export {
    ExportJob job;
    Reporter report;
    std::vector<QString> produced;
  };

  std::mutex mutex_;
  std::thread thread_;
  bool running_ = false;
  std::shared_ptr<Export> kept_;
};

}  // namespace heron
