// Runs a program as a child process with an argument vector (no shell),
// collects its standard output and kills it at a time limit.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace kestrel {

struct ChildResult {
  enum class End { Exited, Crashed, TimedOut, NotStarted } end = End::NotStarted;
  int exitCode = -1;  // Exited
  int signal = 0;     // Crashed
  std::string output;  // standard output, at most kMaxOutput bytes
};

class ChildProcess {
 public:
  static constexpr size_t kMaxOutput = 16u << 20;

  // argv[0] is the program's path. Standard input is /dev/null, standard
  // error is inherited, every other descriptor is closed in the child.
  // Blocks until the child ended or was killed at `limit`.
  static ChildResult run(const std::vector<std::string>& argv, std::chrono::milliseconds limit);
};

}  // namespace kestrel
