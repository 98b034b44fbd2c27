#include "ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace kestrel {
namespace {

// Milliseconds left until `deadline`, rounded up so that a wait never ends
// just short of it; 0 once it has passed.
int remainingMs(ChildProcess::Clock::time_point deadline) {
  const auto left = deadline - ChildProcess::Clock::now();
  if (left <= left.zero()) return 0;
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
  return ms > 1 << 30 ? 1 << 30 : static_cast<int>(ms);
}

// Waits for one event of `fd`; false when none came by `deadline`.
bool waitFor(int fd, short events, ChildProcess::Clock::time_point deadline) {
  for (;;) {
    pollfd p{fd, events, 0};
    const int ready = ::poll(&p, 1, remainingMs(deadline));
    if (ready > 0) return true;
    if (ready == 0) return false;
    if (errno != EINTR) return true;  // let the read or write report the error
  }
}

}  // namespace

std::unique_ptr<ChildProcess> ChildProcess::start(const std::vector<std::string>& argv) {
  if (argv.empty()) return nullptr;
  int ends[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return nullptr;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, ends[1], 0);
  posix_spawn_file_actions_adddup2(&actions, ends[1], 1);
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);

  // The spawning thread may block signals or its process ignore SIGPIPE;
  // the child starts with neither, so that it dies writing to a parent
  // that has gone.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none, pipe;
  sigemptyset(&none);
  sigemptyset(&pipe);
  sigaddset(&pipe, SIGPIPE);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &pipe);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  pid_t pid = -1;
  const int spawned = ::posix_spawn(&pid, args[0], &actions, &attributes, args.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  ::close(ends[1]);
  if (spawned != 0) {
    ::close(ends[0]);
    return nullptr;
  }
  return std::unique_ptr<ChildProcess>(new ChildProcess(pid, ends[0]));
}

ChildProcess::~ChildProcess() { kill(); }

ChildProcess::Io ChildProcess::send(std::string_view data, Clock::time_point deadline) {
  while (!data.empty()) {
    if (fd_ < 0) return Io::Ended;
    // MSG_NOSIGNAL: a child that has gone is an error here, not a SIGPIPE
    // that would end the application.
    const ssize_t n = ::send(fd_, data.data(), data.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
      data.remove_prefix(static_cast<size_t>(n));
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (!waitFor(fd_, POLLOUT, deadline)) return Io::TimedOut;
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      return Io::Ended;
    }
  }
  return Io::Done;
}

ChildProcess::Io ChildProcess::readLine(std::string& line, Clock::time_point deadline) {
  size_t searched = 0;
  for (;;) {
    const size_t newline = buffer_.find('\n', searched);
    if (newline != std::string::npos) {
      if (newline > kMaxLine) return Io::TooLong;
      line.assign(buffer_, 0, newline);
      buffer_.erase(0, newline + 1);
      return Io::Done;
    }
    if (buffer_.size() > kMaxLine) return Io::TooLong;
    searched = buffer_.size();
    if (fd_ < 0) return Io::Ended;
    if (!waitFor(fd_, POLLIN, deadline)) return Io::TimedOut;
    char chunk[8192];
    const ssize_t n = ::recv(fd_, chunk, sizeof chunk, MSG_DONTWAIT);
    if (n > 0) {
      buffer_.append(chunk, static_cast<size_t>(n));
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
      continue;
    } else {
      return Io::Ended;  // end of output, or the child went with input unread
    }
  }
}

void ChildProcess::closeInput() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void ChildProcess::finish(std::chrono::milliseconds grace) {
  closeInput();
  const Clock::time_point deadline = Clock::now() + grace;
  while (pid_ > 0) {
    int status = 0;
    const pid_t w = ::waitpid(pid_, &status, WNOHANG);
    if (w == pid_ || (w < 0 && errno == ECHILD)) {
      pid_ = -1;
      return;
    }
    if (Clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  kill();
}

void ChildProcess::kill() {
  closeInput();
  if (pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  int status = 0;
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
}

}  // namespace kestrel
