#include "src/update/process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <optional>
#include <set>
#include <system_error>
#include <thread>

#include "lib/unicode/trim.h"
#include "lib/unicode/utf8.h"

extern char** environ;

namespace update {

namespace {

constexpr const char* NULL_DEVICE = "/dev/null";

std::string system_text(int error) { return std::error_code(error, std::generic_category()).message(); }

// A file descriptor closed when it goes out of scope.
class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() { reset(); }
  int get() const { return fd_; }
  void reset(int fd = -1) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }

 private:
  int fd_ = -1;
};

struct Pipe {
  Fd read;
  Fd write;
};

int make_pipe(Pipe& pipe) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return errno;
  pipe.read.reset(fds[0]);
  pipe.write.reset(fds[1]);
  return 0;
}

// The attributes and file actions of one spawn, released with it.
class Spawn {
 public:
  Spawn() {
    ::posix_spawn_file_actions_init(&actions_);
    ::posix_spawnattr_init(&attributes_);
    sigset_t none;
    sigemptyset(&none);
    sigset_t all;
    sigfillset(&all);
    ::posix_spawnattr_setsigmask(&attributes_, &none);
    ::posix_spawnattr_setsigdefault(&attributes_, &all);
    flags_ = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
  }
  Spawn(const Spawn&) = delete;
  Spawn& operator=(const Spawn&) = delete;
  ~Spawn() {
    ::posix_spawn_file_actions_destroy(&actions_);
    ::posix_spawnattr_destroy(&attributes_);
  }

  void null_device(int target, int mode) {
    ::posix_spawn_file_actions_addopen(&actions_, target, NULL_DEVICE, mode, 0);
  }
  void redirect(int fd, int target) { ::posix_spawn_file_actions_adddup2(&actions_, fd, target); }
  void own_process_group() {
    ::posix_spawnattr_setpgroup(&attributes_, 0);
    flags_ |= POSIX_SPAWN_SETPGROUP;
  }

  // The child's id, or the error number.
  std::expected<pid_t, int> start(const Command& command) {
    ::posix_spawnattr_setflags(&attributes_, static_cast<short>(flags_));
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(command.program.c_str()));
    for (const std::string& arg : command.args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    const std::vector<std::string> environment = merged_environment(command.environment);
    std::vector<char*> envp;
    for (const std::string& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);
    pid_t pid = 0;
    const int error = ::posix_spawn(&pid, command.program.c_str(), &actions_, &attributes_, argv.data(), envp.data());
    if (error != 0) return std::unexpected(error);
    return pid;
  }

 private:
  static std::vector<std::string> merged_environment(const std::vector<std::string>& added) {
    std::vector<std::string> entries;
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
      const std::string_view text(*entry);
      const std::string_view name = text.substr(0, text.find('=') + 1);
      bool replaced = false;
      for (const std::string& extra : added) replaced = replaced || extra.starts_with(name);
      if (!replaced) entries.emplace_back(text);
    }
    entries.insert(entries.end(), added.begin(), added.end());
    return entries;
  }

  posix_spawn_file_actions_t actions_;
  posix_spawnattr_t attributes_;
  int flags_ = 0;
};

using Clock = std::chrono::steady_clock;

// How often a child's end is looked for where the system cannot tell it (no process file descriptors).
constexpr int LOOK_MS = 20;

// The child's two output pipes and, where the system offers one, a descriptor that is readable once it has ended.
using Watched = std::array<pollfd, 3>;

// Waits up to `timeout` milliseconds (-1: without end) for one of `fds` to be ready and reads the pipes (the first
// two) into `output`; a pipe that ended leaves the list. Whether anything was ready.
bool read_ready(Watched& fds, Output& output, int timeout) {
  if (::poll(fds.data(), fds.size(), timeout) <= 0) return false;
  const std::array<std::string*, 2> sinks{&output.out, &output.err};
  std::array<char, 1 << 14> buffer{};
  for (size_t i = 0; i < sinks.size(); ++i) {
    if (fds[i].fd < 0 || fds[i].revents == 0) continue;
    const ssize_t n = ::read(fds[i].fd, buffer.data(), buffer.size());
    if (n > 0) {
      sinks[i]->append(buffer.data(), static_cast<size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      fds[i].fd = -1;
    }
  }
  return true;
}

// Whether the child has ended, without reaping it: until it is reaped its id still names its process group.
bool has_ended(pid_t pid) {
  siginfo_t info{};
  if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0) return errno == ECHILD;
  return info.si_pid == pid;
}

int pid_fd([[maybe_unused]] pid_t pid) {
#ifdef SYS_pidfd_open
  return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
  return -1;
#endif
}

// Reads what the child prints until it has ended, or until `deadline` has passed (false then). Its process group
// is ended either way: what it started in the background would otherwise hold the pipes open, and nothing the
// updater starts may outlive it.
bool collect(pid_t pid, Fd& out, Fd& err, Output& output, std::optional<Clock::time_point> deadline) {
  const Fd ended(pid_fd(pid));
  Watched fds{pollfd{out.get(), POLLIN, 0}, pollfd{err.get(), POLLIN, 0}, pollfd{ended.get(), POLLIN, 0}};
  bool exited = has_ended(pid);
  while (!exited) {
    int timeout = ended.get() >= 0 ? -1 : LOOK_MS;
    if (deadline) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now()).count();
      if (left <= 0) break;
      timeout = timeout < 0 ? static_cast<int>(left) : std::min(timeout, static_cast<int>(left));
    }
    read_ready(fds, output, timeout);
    exited = has_ended(pid);
  }
  ::kill(-pid, SIGKILL);
  // What it printed before it ended is in the pipes by now; what the rest of its group would print is not
  // waited for.
  fds[2].fd = -1;
  while (exited && read_ready(fds, output, 0)) {
  }
  return exited;
}

// The children `execute` runs, which quitting kills.
struct Children {
  std::mutex mutex;
  std::set<pid_t> running;
  std::set<pid_t> killed;  // of `running`, those that quitting killed
  // The thread that stopped the children, which alone may start more: quitting still puts a ready update in place.
  std::optional<std::thread::id> stopped_by;
};

// Never destroyed: an updater thread may still run a child while the process exits.
Children& CHILDREN() {
  static auto* const children = new Children();
  return *children;
}

bool exited_well(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

std::expected<Output, std::string> execute(const Command& command) {
  Pipe out;
  Pipe err;
  if (const int error = make_pipe(out); error != 0) return std::unexpected(system_text(error));
  if (!command.discard_errors) {
    if (const int error = make_pipe(err); error != 0) return std::unexpected(system_text(error));
  }
  Spawn spawn;
  spawn.null_device(STDIN_FILENO, O_RDONLY);
  spawn.own_process_group();
  spawn.redirect(out.write.get(), STDOUT_FILENO);
  if (command.discard_errors) {
    spawn.null_device(STDERR_FILENO, O_WRONLY);
  } else {
    spawn.redirect(err.write.get(), STDERR_FILENO);
  }
  Children& children = CHILDREN();
  std::expected<pid_t, int> pid;
  {
    // Started and recorded under the lock, so that quitting kills every child it did not stop from starting.
    std::lock_guard lock(children.mutex);
    if (children.stopped_by && *children.stopped_by != std::this_thread::get_id()) {
      return std::unexpected(std::string(STOPPED));
    }
    pid = spawn.start(command);
    if (!pid) return std::unexpected(system_text(pid.error()));
    children.running.insert(*pid);
  }
  std::optional<Clock::time_point> deadline;
  if (command.time_limit) deadline = Clock::now() + *command.time_limit;
  // Only the child's group holds the writing ends now.
  out.write.reset();
  err.write.reset();
  Output output;
  const bool in_time = collect(*pid, out.read, err.read, output, deadline);
  bool killed = false;
  {
    // Forgotten before it is reaped: until then its id cannot name another process.
    std::lock_guard lock(children.mutex);
    children.running.erase(*pid);
    killed = children.killed.erase(*pid) > 0;
  }
  output.success = exited_well(*pid);
  // What a killed child printed, or failed to, says nothing about what it was asked.
  if (killed) return std::unexpected(std::string(STOPPED));
  if (!in_time) return std::unexpected(std::string(TIMED_OUT));
  return output;
}

void stop_children() {
  Children& children = CHILDREN();
  std::lock_guard lock(children.mutex);
  children.stopped_by = std::this_thread::get_id();
  for (const pid_t pid : children.running) {
    ::kill(-pid, SIGKILL);
    children.killed.insert(pid);
  }
}

namespace imp {
void allow_children() {
  Children& children = CHILDREN();
  std::lock_guard lock(children.mutex);
  children.stopped_by.reset();
}
}  // namespace imp

std::expected<void, std::string> run(const Command& command) {
  const auto output = execute(command);
  if (!output) return std::unexpected(quoted(command.program) + ": " + output.error());
  if (!output->success) return std::unexpected(quoted(command.program) + ": " + trimmed_text(output->err));
  return {};
}

std::expected<pid_t, std::string> start_detached(const Command& command) {
  Spawn spawn;
  spawn.null_device(STDIN_FILENO, O_RDONLY);
  spawn.null_device(STDOUT_FILENO, O_WRONLY);
  spawn.null_device(STDERR_FILENO, O_WRONLY);
  spawn.own_process_group();
  const auto pid = spawn.start(command);
  if (!pid) return std::unexpected(system_text(pid.error()));
  return *pid;
}

std::string quoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\r':
        out += "\\r";
        break;
      default:
        out += c;
    }
  }
  return out + "\"";
}

std::string trimmed_text(std::string_view bytes) {
  return std::string(unicode::trim_white_space(unicode::valid_utf8(bytes)));
}

}  // namespace update
