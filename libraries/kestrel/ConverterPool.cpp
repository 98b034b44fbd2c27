#include "ConverterPool.h"

#include "PageFiles.h"
#include "ServeProtocol.h"

#include <charconv>
#include <string_view>
#include <utility>

namespace kestrel {
namespace {

// All a child may answer to one document; more is taken for garbage.
constexpr size_t kMaxAnswer = 16u << 20;
// How long a child whose input was closed has to exit before it is killed.
constexpr std::chrono::milliseconds kExitGrace{2000};

// The next field of `line` after `at`, separated by blanks.
std::string_view field(std::string_view line, size_t& at) {
  while (at < line.size() && (line[at] == ' ' || line[at] == '\t' || line[at] == '\r')) ++at;
  const size_t start = at;
  while (at < line.size() && line[at] != ' ' && line[at] != '\t' && line[at] != '\r') ++at;
  return line.substr(start, at - start);
}

bool number(std::string_view text, int& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

}  // namespace

ConverterPool::ConverterPool(std::string converter, int documentsPerChild, size_t maxIdle)
    : converter_(std::move(converter)),
      documentsPerChild_(documentsPerChild > 0 ? documentsPerChild : 1),
      maxIdle_(maxIdle) {}

ConverterPool::~ConverterPool() {
  std::vector<Child> idle;
  {
    std::lock_guard lock(mutex_);
    idle.swap(idle_);
  }
  // Every child sees the end of its input first, so that they exit side by
  // side rather than one after another.
  for (Child& child : idle) child.process->closeInput();
  for (Child& child : idle) child.process->finish(kExitGrace);
}

int ConverterPool::started() const {
  std::lock_guard lock(mutex_);
  return started_;
}

std::vector<pid_t> ConverterPool::idleChildren() const {
  std::lock_guard lock(mutex_);
  std::vector<pid_t> pids;
  for (auto it = idle_.rbegin(); it != idle_.rend(); ++it) pids.push_back(it->process->pid());
  return pids;
}

ConverterPool::Child ConverterPool::take() {
  {
    std::lock_guard lock(mutex_);
    if (!idle_.empty()) {
      Child child = std::move(idle_.back());
      idle_.pop_back();
      return child;
    }
  }
  Child child;
  child.process = ChildProcess::start({converter_, "--serve"});
  if (child.process) {
    std::lock_guard lock(mutex_);
    ++started_;
  }
  return child;
}

void ConverterPool::giveBack(Child child) {
  // A child that said more than its verdict is out of step with its
  // requests; one that served its share is replaced by a fresh one.
  if (child.served < documentsPerChild_ && !child.process->hasUnreadOutput()) {
    std::lock_guard lock(mutex_);
    if (idle_.size() < maxIdle_) {
      idle_.push_back(std::move(child));
      return;
    }
  }
  child.process->finish(kExitGrace);
}

ConverterPool::Ending ConverterPool::serve(Child& child, const std::string& request,
                                           ChildProcess::Clock::time_point deadline, PoolConversion& result) {
  using Io = ChildProcess::Io;
  const Io sent = child.process->send(request, deadline);
  if (sent == Io::TimedOut) return Ending::TimedOut;
  if (sent != Io::Done) return Ending::Broken;

  size_t answered = 0;
  std::string line;
  for (;;) {
    const Io read = child.process->readLine(line, deadline);
    if (read == Io::TimedOut) return Ending::TimedOut;
    if (read != Io::Done) return Ending::Broken;
    answered += line.size() + 1;
    if (answered > kMaxAnswer) return Ending::Broken;

    size_t at = 0;
    const std::string_view tag = field(line, at);
    if (tag == "E") {
      EngineEvent event{};
      if (number(field(line, at), event.code) && number(field(line, at), event.value1) &&
          number(field(line, at), event.value2))
        result.events.push_back(event);
    } else if (tag == "OK") {
      result.failure = -1;
      return Ending::Verdict;
    } else if (tag == "F") {
      int reason = QM_FAIL_UNKNOWN;
      result.failure = number(field(line, at), reason) ? reason : QM_FAIL_UNKNOWN;
      return Ending::Verdict;
    }
    // Anything else on the child's output is not part of the answer.
  }
}

PoolConversion ConverterPool::convert(const ConvertSettings& settings, std::chrono::milliseconds limit) {
  PoolConversion failed;
  try {
    const ChildProcess::Clock::time_point deadline = ChildProcess::Clock::now() + limit;
    const std::string request = protocol::encodeRequest(settings);
    for (bool retried = false;; retried = true) {
      Child child = take();
      if (!child.process) return failed;  // QM_FAIL_UNKNOWN: the converter cannot be started
      const bool reused = child.served > 0;
      PoolConversion result;
      switch (serve(child, request, deadline, result)) {
        case Ending::Verdict:
          ++child.served;
          if (result.failure >= 0) result.events.clear();
          giveBack(std::move(child));
          return result;
        case Ending::TimedOut:
          child.process->kill();
          failed.failure = QM_FAIL_TIME_LIMIT;
          return failed;
        case Ending::Broken:
          child.process->kill();
          if (!reused || retried) {
            failed.failure = QM_FAIL_DAMAGED;
            return failed;
          }
          // Once more, in a child that has read nothing before.
          removePageFiles(settings.outputBase);
          break;
      }
    }
  } catch (...) {
    failed.failure = QM_FAIL_UNKNOWN;
    return failed;
  }
}

}  // namespace kestrel
