#pragma once
// The update state of the process and the checker thread: ten seconds after start, and then every hour (half an
// hour after a failure, at once when the writer asks), one release check of the install directory; what it found
// is published for the window's ticker and the settings panel.

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "src/update/release_check.h"

namespace update {

// Set once the checker thread runs (the program runs from an install directory).
extern std::atomic<bool> RUNNING;
// A check is asked for or running.
extern std::atomic<bool> CHECKING;

inline constexpr std::chrono::seconds FIRST_WAIT{10};
inline constexpr std::chrono::seconds WAIT_AFTER_SUCCESS{3600};
inline constexpr std::chrono::seconds WAIT_AFTER_FAILURE{1800};

// Starts the checker thread, once, from `main`; in a build from source it says so and starts none.
void start();

// The checker's wait: ends after `duration` or as soon as a check is asked for, whichever comes first. A request
// that came while nobody waited ends the next wait at once. False once the checker is to stop.
bool sleep(std::chrono::milliseconds duration);

// At quit: ends the checker's wait or its check (the child process running for it is killed; a half-done
// download is removed as after any failed check, while a staged release stays to be put in place) and waits, a
// second at most, for the checker thread to end.
// Whether no checker thread runs any more.
bool stop();

// Asks for a check at once.
void check_now();

// The version staged and ready to be swapped in, or none.
std::optional<std::string> ready();
// The local time ("09:05") of the last successful check, or none.
std::optional<std::string> checked_at();
// Why the last check failed, or none after a successful one and before any.
std::optional<std::string> failure();

// What the writer sees after a failed check: "Couldn't check for updates: <cause>".
std::string failure_text(std::string_view cause);

// One turn of the checker: runs `check` on `root` with CHECKING set, records its outcome (unless quitting cut it
// short) and returns the wait before the next turn.
using Check = std::function<CheckResult(const std::filesystem::path&)>;
std::chrono::seconds check_once(const std::filesystem::path& root, const Check& check);

// No release is ready any more (it was swapped in).
void clear_ready();

// Forgets every recorded outcome and request and any stop, as at the start of the process.
void forget_state();

namespace imp {
// Starts the checker thread on `root`: `check` after `first_wait`, then after each turn's wait, until `stop`.
void start(const std::filesystem::path& root, Check check, std::chrono::milliseconds first_wait);
}  // namespace imp

}  // namespace update
