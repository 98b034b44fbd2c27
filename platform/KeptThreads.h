// Threads kept for work that comes again and again, such as exports: a task
// runs on a kept thread that is free, or on a new thread that is kept after
// it, so that what a thread loads once serves the tasks after it (Qt keeps
// fonts, their faces and their tables per thread). A task never waits for
// another to end.
//
// The threads live as long as the one KeptThreads object the program makes
// for its run (main() does, after the application object), which waits for
// the tasks and ends the threads before the application goes. Without one,
// each task runs on a thread of its own that ends with it.
//
// A run that does one thing at a time and has nothing else for its thread to
// do meanwhile (a batch worker) keeps its tasks on the calling thread
// instead: each runs there before run() returns, so that what that thread
// has loaded for the rest of the work (its fonts above all) serves the tasks
// as well.
#pragma once

#include <functional>
#include <future>
#include <memory>
#include <thread>

namespace platform {

// A task started by KeptThreads::run.
class KeptTask {
 public:
  KeptTask() = default;
  KeptTask(KeptTask&&) = default;
  KeptTask& operator=(KeptTask&& other);
  ~KeptTask();  // waits for the task

  // Whether there is a task that has not been waited for.
  bool valid() const { return done_.valid() || own_.joinable(); }
  // Returns once the task has run (and a thread of its own has ended).
  void wait();

 private:
  friend class KeptThreads;
  std::future<void> done_;  // a task on a kept thread
  std::thread own_;         // a task on a thread of its own
};

// Where the tasks of a run go.
enum class TaskPlace { KeptThreads, CallingThread };

class KeptThreads {
 public:
  explicit KeptThreads(TaskPlace place = TaskPlace::KeptThreads);
  ~KeptThreads();  // waits for every task and ends the threads
  KeptThreads(const KeptThreads&) = delete;
  KeptThreads& operator=(const KeptThreads&) = delete;

  // Runs `task` on a kept thread, or before returning on the calling thread
  // (TaskPlace::CallingThread); on a thread of its own without a KeptThreads.
  static KeptTask run(std::function<void()> task);
  // Whether tasks run on kept threads now.
  static bool keeping();

  class Pool;

 private:
  std::unique_ptr<Pool> pool_;
};

}  // namespace platform
