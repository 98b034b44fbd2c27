// Serving kestrel-convert children kept between conversions, so that a
// document costs a request instead of a process start. A conversion takes an
// idle child (or starts one), sends its request, reads the child's events up
// to the verdict within the time limit and gives the child back. Concurrent
// conversions each have a child of their own, so a window or a batch worker
// that converts one document at a time keeps using the same one.
//
// A child that crashes, closes its output or garbles it is never used again
// (QM_FAIL_DAMAGED), nor one that runs past the limit: it is killed
// (QM_FAIL_TIME_LIMIT). A child is also retired after a number of documents,
// to bound what the parser may leak. Thread-safe.
#pragma once

#include "ChildProcess.h"
#include "Converter.h"

#include <chrono>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace kestrel {

struct PoolConversion {
  int failure = QM_FAIL_UNKNOWN;   // -1 on success, else a QmOpenFailure
  std::vector<EngineEvent> events;  // the child's events, in order, on success
};

class ConverterPool {
 public:
  static constexpr int kDocumentsPerChild = 200;
  static constexpr size_t kMaxIdle = 8;

  // `converter` is the path of kestrel-convert (or of a program that serves
  // the same requests). Starts no child before the first conversion.
  explicit ConverterPool(std::string converter, int documentsPerChild = kDocumentsPerChild,
                         size_t maxIdle = kMaxIdle);
  // Ends the idle children and reaps them. Conversions must have ended.
  ~ConverterPool();

  ConverterPool(const ConverterPool&) = delete;
  ConverterPool& operator=(const ConverterPool&) = delete;

  // Converts one document. A child that had served earlier documents and
  // stops without a verdict is replaced and the document tried once more in
  // a fresh one, so that no verdict depends on what a child read before.
  // Never throws.
  PoolConversion convert(const ConvertSettings& settings, std::chrono::milliseconds limit);

  // Children started so far, and the process ids of those now idle (the
  // most recently used first).
  int started() const;
  std::vector<pid_t> idleChildren() const;

 private:
  struct Child {
    std::unique_ptr<ChildProcess> process;
    int served = 0;  // documents it has answered
  };
  enum class Ending { Verdict, Broken, TimedOut };

  Child take();
  void giveBack(Child child);
  Ending serve(Child& child, const std::string& request, ChildProcess::Clock::time_point deadline,
               PoolConversion& result);

  const std::string converter_;
  const int documentsPerChild_;
  const size_t maxIdle_;
  mutable std::mutex mutex_;
  std::vector<Child> idle_;  // the most recently used last
  int started_ = 0;
};

}  // namespace kestrel
