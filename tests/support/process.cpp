/*
 * Forks a child whose standard output and error go into two pipes, drains both from one poll loop,
 * then reaps the child. Reading the two together keeps a child from blocking on a full error pipe
 * while the parent waits for output.
 */
#include "tests/support/process.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdlib>

namespace test_support {

ProcessResult run_process(const std::string& program, const std::vector<std::string>& args,
                          const std::function<bool()>& stop_when) {
  int out_pipe[2];
  int err_pipe[2];
  if (pipe(out_pipe) != 0 || pipe(err_pipe) != 0) return {};

  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out_pipe[1], STDOUT_FILENO);
    dup2(err_pipe[1], STDERR_FILENO);
    close(out_pipe[0]);
    close(err_pipe[0]);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  // The parent's copies of the write ends must go, or the reads below would never see end of file.
  close(out_pipe[1]);
  close(err_pipe[1]);

  ProcessResult result;
  std::array<pollfd, 2> fds{pollfd{out_pipe[0], POLLIN, 0}, pollfd{err_pipe[0], POLLIN, 0}};
  std::array<std::string*, 2> sinks{&result.out, &result.err};
  int open_fds = 2;
  const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  const int wait_ms = stop_when ? 50 : -1;
  for (;;) {
    // `pid > 0` matters after a failed fork, since `kill(-1, ...)` signals every process it may.
    // After SIGTERM the loop keeps reading until both pipes end.
    if (stop_when && !result.stopped && pid > 0 && (stop_when() || std::chrono::steady_clock::now() > limit)) {
      kill(pid, SIGTERM);
      result.stopped = true;
    }
    if (open_fds == 0) break;
    const int ready = poll(fds.data(), fds.size(), wait_ms);
    if (ready < 0) break;
    for (size_t i = 0; i < fds.size(); ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<size_t>(n));
      } else {
        close(fds[i].fd);
        // poll skips negative descriptors.
        fds[i].fd = -1;
        --open_fds;
      }
    }
  }
  int status = 0;
  // A child killed by SIGTERM keeps -1; one that catches it and exits gives its own code.
  if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) result.exit_status = WEXITSTATUS(status);
  return result;
}

}  // namespace test_support
