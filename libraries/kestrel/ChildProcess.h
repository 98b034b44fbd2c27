// A program run as a long-lived child process with an argument vector (no
// shell). Its standard input and output are both one end of a socket pair;
// the parent writes to it and reads its output line by line against a
// deadline. Closing the parent's end is the child's end of input.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace kestrel {

class ChildProcess {
 public:
  using Clock = std::chrono::steady_clock;

  // The longest line readLine accepts.
  static constexpr size_t kMaxLine = 4096;

  enum class Io { Done, Ended, TimedOut, TooLong };

  // argv[0] is the program's path. Standard error is inherited, every other
  // descriptor is closed in the child, its signal mask is empty and SIGPIPE
  // has its default action. The parent's end is close-on-exec, so no other
  // program the process starts holds the child's input open. Null when the
  // program cannot be started.
  static std::unique_ptr<ChildProcess> start(const std::vector<std::string>& argv);

  // Kills the child if it is still running, and reaps it.
  ~ChildProcess();

  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t pid() const { return pid_; }

  // Writes all of `data` to the child's input: Done, Ended when the child
  // no longer reads, TimedOut when it did not take it all by `deadline`.
  Io send(std::string_view data, Clock::time_point deadline);

  // The next line of the child's output, without its newline: Done, Ended
  // at the end of its output (an unfinished last line is dropped),
  // TimedOut at `deadline`, TooLong past kMaxLine bytes.
  Io readLine(std::string& line, Clock::time_point deadline);

  // Whether output was received past the last line read.
  bool hasUnreadOutput() const { return !buffer_.empty(); }

  // Ends the child's input, so that it can exit on its own.
  void closeInput();

  // Closes its input, waits up to `grace` for it to exit, then kills it;
  // reaps it either way.
  void finish(std::chrono::milliseconds grace);

  // SIGKILL, then reaps it.
  void kill();

 private:
  ChildProcess(pid_t pid, int fd) : pid_(pid), fd_(fd) {}

  pid_t pid_;
  int fd_;
  std::string buffer_;  // output received and not yet returned as a line
};

}  // namespace kestrel
