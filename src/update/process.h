#pragma once
// The updater's child processes (curl, tar, a new copy's "--version", the relaunch shell), each started directly
// with posix_spawn: no shell in between, standard input from the null device, ignored signals back to their
// defaults, and in a process group of its own, which is ended with it: nothing a child starts outlives it or
// keeps its output open.

#include <sys/types.h>

#include <chrono>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace update {

struct Command {
  Command(std::string program, std::vector<std::string> args) : program(std::move(program)), args(std::move(args)) {}

  std::string program;                   // an absolute path
  std::vector<std::string> args;         // after the program itself
  bool discard_errors = false;           // standard error to the null device rather than captured
  std::vector<std::string> environment;  // "NAME=value" entries added to (or replacing) this process's
  // How long it may run before it is ended; none: as long as it takes.
  std::optional<std::chrono::milliseconds> time_limit;
};

struct Output {
  bool success = false;  // exited normally with status 0
  std::string out;
  std::string err;
};

// Runs `command` to its end and collects what it printed; the error is the system's text when it cannot start,
// STOPPED when `stop_children` kept it from starting or killed it, or TIMED_OUT when it ran past its time limit.
std::expected<Output, std::string> execute(const Command& command);

inline constexpr std::string_view STOPPED = "the program is quitting";
inline constexpr std::string_view TIMED_OUT = "it ran past its time limit";

// At quit: kills every child that `execute` is running (a download's curl, an unpacking tar), with its process
// group, which then ends as failed, and starts no more except on the calling thread (which puts a ready update in
// place). Returns at once; each `execute` returns as soon as its child is gone.
void stop_children();

// Runs `command` to its end. It fails with "<quoted program>: <system error>" when it cannot start and with
// "<quoted program>: <its standard error, trimmed>" when it does not succeed.
std::expected<void, std::string> run(const Command& command);

// Starts `command` with every standard stream on the null device, in a process group of its own, and does not
// wait for it. The error is the system's text.
std::expected<pid_t, std::string> start_detached(const Command& command);

namespace imp {
// Lets children start again after `stop_children`, as at the start of the process.
void allow_children();
}  // namespace imp

// `text` in double quotation marks with backslash escapes, as the messages name a program.
std::string quoted(std::string_view text);

// Bytes from outside decoded as UTF-8, every malformed byte replaced, and trimmed of white space at both ends.
std::string trimmed_text(std::string_view bytes);

}  // namespace update
