// The library's worker: one export at a time on a thread of its own.
#pragma once

#include "libraries/heron/OfficeExport.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace heron {

class ExportThread {
 public:
  ExportThread() = default;
  ~ExportThread();  // joins every worker
  ExportThread(const ExportThread&) = delete;
  ExportThread& operator=(const ExportThread&) = delete;

  // Starts `job`, reporting through `report` from the worker, and returns
  // true at once; false while an export runs. An export counts as ended from
  // its Completed report on, so the next one may start while the last
  // worker is still returning from that report — even from inside it.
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
  struct Worker {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> returned;  // set as the thread's last step
  };

  // Joins the retired workers that have returned (mutex_ held).
  void joinReturned();

  std::mutex mutex_;
  Worker current_;
  std::vector<Worker> retired_;  // workers of ended exports, joined once returned
  bool running_ = false;
  std::shared_ptr<Export> kept_;
};

}  // namespace heron
