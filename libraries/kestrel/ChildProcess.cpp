#include "ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace kestrel {
namespace {

using Clock = std::chrono::steady_clock;

int remainingMs(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

ChildResult ended(int status, std::string output) {
  ChildResult result;
  result.output = std::move(output);
  if (WIFEXITED(status)) {
    result.end = ChildResult::End::Exited;
    result.exitCode = WEXITSTATUS(status);
  } else {
    result.end = ChildResult::End::Crashed;
    result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  }
  return result;
}

}  // namespace

ChildResult ChildProcess::run(const std::vector<std::string>& argv, std::chrono::milliseconds limit) {
  ChildResult result;
  if (argv.empty()) return result;
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return result;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);

  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  pid_t pid = -1;
  const int spawned = ::posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  if (spawned != 0) {
    ::close(fds[0]);
    return result;
  }

  const Clock::time_point deadline = Clock::now() + limit;
  std::string output;
  bool timedOut = false;
  char buffer[65536];
  for (;;) {
    pollfd p{fds[0], POLLIN, 0};
    const int ready = ::poll(&p, 1, remainingMs(deadline));
    if (ready < 0 && errno == EINTR) continue;
    if (ready == 0) {
      timedOut = true;
      break;
    }
    if (ready < 0) break;
    const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // end of output
    if (output.size() < kMaxOutput) output.append(buffer, static_cast<size_t>(n));
  }
  ::close(fds[0]);

  // The output ended: the child is exiting. Wait for it within the limit.
  int status = 0;
  while (!timedOut) {
    const pid_t w = ::waitpid(pid, &status, WNOHANG);
    if (w == pid) return ended(status, std::move(output));
    if (w < 0 && errno != EINTR) return result;
    if (remainingMs(deadline) == 0) {
      timedOut = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ::kill(pid, SIGKILL);
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  result.end = ChildResult::End::TimedOut;
  result.output = std::move(output);
  return result;
}

}  // namespace kestrel
