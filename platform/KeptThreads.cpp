#include "platform/KeptThreads.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <vector>

namespace platform {

// The kept threads: each takes the next task waiting, or waits for one;
// a task that finds no thread free gets a new one.
class KeptThreads::Pool {
 public:
  ~Pool() {
    {
      const std::lock_guard lock(mutex_);
      ending_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) thread.join();  // after every task waiting
  }

  std::future<void> start(std::function<void()> task) {
    Job job{std::move(task), std::promise<void>()};
    std::future<void> done = job.done.get_future();
    const std::lock_guard lock(mutex_);
    waiting_.push_back(std::move(job));
    if (waiting_.size() > size_t(free_))
      threads_.emplace_back([this] { serve(); });
    else
      wake_.notify_one();
    return done;
  }

 private:
  struct Job {
    std::function<void()> task;
    std::promise<void> done;
  };

  void serve() {
    std::unique_lock lock(mutex_);
    std::optional<std::promise<void>> finished;
    while (true) {
      ++free_;
      // The task's end is told once this thread is free for the next one.
      if (finished) finished->set_value();
      finished.reset();
      wake_.wait(lock, [this] { return ending_ || !waiting_.empty(); });
      --free_;
      if (waiting_.empty()) return;  // ending, nothing left to do
      Job job = std::move(waiting_.front());
      waiting_.pop_front();
      lock.unlock();
      job.task();
      lock.lock();
      finished = std::move(job.done);
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> waiting_;
  std::vector<std::thread> threads_;
  int free_ = 0;  // threads waiting for a task
  bool ending_ = false;
};

namespace {

std::mutex keptMutex;
KeptThreads::Pool* kept = nullptr;  // the pool of the KeptThreads object, while there is one
bool onCallingThread = false;       // that object's tasks run on the thread that starts them

}  // namespace

KeptTask& KeptTask::operator=(KeptTask&& other) {
  if (this != &other) {
    wait();
    done_ = std::move(other.done_);
    own_ = std::move(other.own_);
  }
  return *this;
}

KeptTask::~KeptTask() { wait(); }

void KeptTask::wait() {
  if (done_.valid()) done_.get();
  if (own_.joinable()) own_.join();
}

KeptThreads::KeptThreads(TaskPlace place) : pool_(std::make_unique<Pool>()) {
  const std::lock_guard lock(keptMutex);
  if (kept) return;
  kept = pool_.get();
  onCallingThread = place == TaskPlace::CallingThread;
}

KeptThreads::~KeptThreads() {
  {
    const std::lock_guard lock(keptMutex);
    if (kept == pool_.get()) {
      kept = nullptr;
      onCallingThread = false;
    }
  }
  pool_.reset();
}

bool KeptThreads::keeping() {
  const std::lock_guard lock(keptMutex);
  return kept != nullptr;
}

KeptTask KeptThreads::run(std::function<void()> task) {
  KeptTask started;
  {
    std::unique_lock lock(keptMutex);
    if (kept && onCallingThread) {
      lock.unlock();  // the task may start tasks of its own
      std::promise<void> ran;
      task();
      ran.set_value();
      started.done_ = ran.get_future();
      return started;
    }
    if (kept) {
      started.done_ = kept->start(std::move(task));
      return started;
    }
  }
  started.own_ = std::thread(std::move(task));
  return started;
}

}  // namespace platform
