/*
 * Checks how messages reach a receiver on the main thread. A send from a worker is handled there
 * while the worker waits for the result, a send on the main thread calls the handler directly, and
 * a post waits in the event queue. Recorder notes each message and its thread, so the tests can
 * check order, place and time of handling.
 */
#include "platform/MessagePort.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

struct Recorder : platform::MessageReceiver {
  struct Entry {
    uint32_t message;
    bool onMainThread;
  };
  std::vector<Entry> entries;
  intptr_t handleMessage(uint32_t message, uintptr_t wParam, intptr_t) override {
    entries.push_back({message, QThread::currentThread() == qApp->thread()});
    // Doubling wParam ties each result to its own message: 21 comes back as 42.
    return static_cast<intptr_t>(wParam) * 2;
  }
};

// The main thread must keep processing events while a worker sends; if it simply joined the
// thread, both would wait for each other.
void pumpUntil(const std::atomic<bool>& flag) {
  while (!flag.load()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

TEST(MessagePort, SendFromWorkerRunsOnMainThreadAndWaitsForTheResult) {
  Recorder recorder;
  platform::MessagePort port(&recorder);
  std::atomic<bool> done{false};
  std::vector<intptr_t> results;
  std::vector<size_t> handledWhenReturned;
  std::thread worker([&] {
    for (uintptr_t i = 1; i <= 3; ++i) {
      // The wait inside send also orders access to `recorder`, so the worker can read its size
      // without a lock.
      results.push_back(port.send(1000 + static_cast<uint32_t>(i), i, 0));
      // The handler has run before send returns.
      handledWhenReturned.push_back(recorder.entries.size());
    }
    done = true;
  });
  pumpUntil(done);
  worker.join();
  EXPECT_EQ(results, (std::vector<intptr_t>{2, 4, 6}));
  EXPECT_EQ(handledWhenReturned, (std::vector<size_t>{1, 2, 3}));
  ASSERT_EQ(recorder.entries.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(recorder.entries[i].message, 1001 + i);
    EXPECT_TRUE(recorder.entries[i].onMainThread);
  }
}

TEST(MessagePort, SendOnMainThreadIsADirectCallAndPostIsQueuedInOrder) {
  Recorder recorder;
  platform::MessagePort port(&recorder);
  EXPECT_EQ(port.send(1, 21, 0), 42);
  ASSERT_EQ(recorder.entries.size(), 1u);

  port.post(2);
  port.post(3);
  EXPECT_EQ(recorder.entries.size(), 1u);  // not yet handled
  // Delivers only the events queued for this port, without running a whole event loop.
  QCoreApplication::sendPostedEvents(&port);
  ASSERT_EQ(recorder.entries.size(), 3u);
  EXPECT_EQ(recorder.entries[1].message, 2u);
  EXPECT_EQ(recorder.entries[2].message, 3u);
}

TEST(MessagePort, MainWindowIsClearedWhenItsPortGoes) {
  Recorder recorder;
  {
    platform::MessagePort port(&recorder);
    platform::MessagePort::setMainWindow(&port);
    EXPECT_EQ(platform::MessagePort::mainWindow(), &port);
  }
  EXPECT_EQ(platform::MessagePort::mainWindow(), nullptr);
}

}  // namespace
