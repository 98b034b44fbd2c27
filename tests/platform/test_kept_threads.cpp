// Kept threads: a task runs on a kept thread, one that has finished its task
// takes the next, tasks running at once never wait for each other, and
// without a KeptThreads object each task has a thread of its own.
#include "platform/KeptThreads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using platform::KeptTask;
using platform::KeptThreads;

// The thread a task runs on, once it has run.
std::thread::id threadOfATask() {
  std::thread::id id;
  KeptThreads::run([&] { id = std::this_thread::get_id(); }).wait();
  return id;
}

// Runs `count` tasks that each wait until all of them have started: they
// can end only when they run at the same time. Returns how many ended.
int tasksThatNeedEachOther(int count) {
  std::mutex mutex;
  std::condition_variable all;
  int started = 0;
  std::atomic<int> ended{0};
  std::vector<KeptTask> tasks;
  for (int i = 0; i < count; ++i)
    tasks.push_back(KeptThreads::run([&] {
      std::unique_lock lock(mutex);
      ++started;
      all.notify_all();
      if (all.wait_for(lock, std::chrono::seconds(10), [&] { return started == count; })) ++ended;
    }));
  for (KeptTask& task : tasks) task.wait();
  return ended;
}

TEST(KeptThreads, ATaskRunsOnAThreadThatTheNextTaskFindsAgain) {
  const KeptThreads threads;
  EXPECT_TRUE(KeptThreads::keeping());
  const std::thread::id first = threadOfATask();
  const std::thread::id second = threadOfATask();
  EXPECT_NE(first, std::thread::id());
  EXPECT_NE(first, std::this_thread::get_id());
  EXPECT_EQ(second, first) << "the kept thread takes the next task";
  EXPECT_EQ(tasksThatNeedEachOther(8), 8) << "tasks at once each have a thread";
}

// What a task leaves on its thread (as Qt leaves its fonts): found again by
// the next task on a kept thread, gone with a thread of its own.
thread_local int tasksOnThisThread = 0;

TEST(KeptThreads, WithoutKeptThreadsEachTaskHasAThreadOfItsOwn) {
  EXPECT_FALSE(KeptThreads::keeping());
  for (int i = 0; i < 3; ++i) {
    int before = -1;
    KeptTask task = KeptThreads::run([&] { before = tasksOnThisThread++; });
    EXPECT_TRUE(task.valid());
    task.wait();
    EXPECT_FALSE(task.valid());
    EXPECT_EQ(before, 0) << "task " << i;
  }
  EXPECT_EQ(tasksThatNeedEachOther(4), 4);

  const KeptThreads threads;
  std::vector<int> before;
  for (int i = 0; i < 3; ++i) KeptThreads::run([&] { before.push_back(tasksOnThisThread++); }).wait();
  EXPECT_EQ(before, (std::vector<int>{0, 1, 2})) << "one kept thread for tasks one after another";
}

TEST(KeptThreads, WaitingReturnsOnceTheTaskHasRunAndEndingWaitsForEveryTask) {
  std::atomic<int> done{0};
  {
    const KeptThreads threads;
    KeptTask waited = KeptThreads::run([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      ++done;
    });
    waited.wait();
    EXPECT_EQ(done, 1);
    // A task whose handle is assigned over is waited for first.
    KeptTask task = KeptThreads::run([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      ++done;
    });
    task = KeptThreads::run([&] { ++done; });
    EXPECT_GE(done, 2);
  }
  EXPECT_EQ(done, 3) << "the threads' end waits for their tasks";
  EXPECT_FALSE(KeptThreads::keeping());
}

}  // namespace

// A run that keeps its tasks on the calling thread: each task has run, there,
// when run() returns, and a task may start another.
TEST(KeptThreads, OnTheCallingThreadEachTaskRunsThereBeforeRunReturns) {
  const KeptThreads threads(platform::TaskPlace::CallingThread);
  EXPECT_TRUE(KeptThreads::keeping());
  const int before = tasksOnThisThread;
  std::vector<std::thread::id> ranOn;
  KeptTask task = KeptThreads::run([&] {
    ranOn.push_back(std::this_thread::get_id());
    ++tasksOnThisThread;
    KeptThreads::run([&] { ranOn.push_back(std::this_thread::get_id()); }).wait();
  });
  EXPECT_EQ(ranOn.size(), 2u) << "run before run() returned";
  EXPECT_TRUE(task.valid());
  task.wait();
  EXPECT_FALSE(task.valid());
  EXPECT_EQ(ranOn, (std::vector<std::thread::id>(2, std::this_thread::get_id())));
  EXPECT_EQ(tasksOnThisThread, before + 1) << "what the task left is this thread's";
}
