/*
 * Runs the release check on a detached thread and publishes its outcome to other threads. The
 * thread alternates between sleep and check_once, whose return value is the next wait; check_now
 * and stop reach it by setting flags in the shared Wake and signalling its condition variable.
 * Outcomes go into mutex-guarded records that the getters copy out. After stop, forget_state has
 * to clear the stop flag before a checker can run again.
 */
#include "src/update/checker.h"

#include <condition_variable>
#include <ctime>
#include <mutex>

#include "src/update/process.h"
#include "src/update/report.h"
#include "src/update/root.h"
#include "src/update/thread.h"

namespace update {

std::atomic<bool> RUNNING{false};
std::atomic<bool> CHECKING{false};

namespace {

// The three are independent: no code holds two of them at once, nor one across a check.
struct Wake {
  std::mutex mutex;
  std::condition_variable changed;
  // Stays set until a sleep consumes it, so requests made during a check lead to one more check,
  // however many they were.
  bool requested = false;
  bool stopping = false;  // quitting: the checker ends after its wait or check
  bool running = false;   // the checker thread has not ended
};

// The longest quitting waits for the checker: its child is killed at once, but a check may be verifying a large
// archive's digest.
constexpr std::chrono::seconds STOP_WAIT{1};

struct Ready {
  std::mutex mutex;
  std::optional<std::string> version;
};

struct Checked {
  std::mutex mutex;
  std::optional<std::string> at;
  std::optional<std::string> failure;
};

// Allocated once and never freed, like the two below: the detached thread can outlast stop's wait
// and must not find the mutex destroyed at process exit.
Wake& WAKE() {
  static auto* wake = new Wake();
  return *wake;
}

Ready& READY() {
  static auto* ready = new Ready();
  return *ready;
}

Checked& CHECKED() {
  static auto* checked = new Checked();
  return *checked;
}

// The local time of now as "HH:MM", or none when it cannot be read.
std::optional<std::string> local_time() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (now == static_cast<std::time_t>(-1) || ::localtime_r(&now, &local) == nullptr) return std::nullopt;
  char text[8];
  if (std::strftime(text, sizeof text, "%H:%M", &local) == 0) return std::nullopt;
  return std::string(text);
}

bool stopping() {
  Wake& wake = WAKE();
  std::lock_guard lock(wake.mutex);
  return wake.stopping;
}

void set_ready(std::optional<std::string> version) {
  Ready& ready = READY();
  std::lock_guard lock(ready.mutex);
  ready.version = std::move(version);
}

}  // namespace

void start() {
  const auto& root = root::ROOT();
  if (!root) {
    report("a build from source: no updates");
    return;
  }
  // Set before the thread starts, so check_now already shows a check as asked for during the first
  // wait.
  RUNNING.store(true, std::memory_order_relaxed);
  imp::start(
      *root, [](const std::filesystem::path& at) { return check(at); }, FIRST_WAIT);
}

bool sleep(std::chrono::milliseconds duration) {
  Wake& wake = WAKE();
  std::unique_lock lock(wake.mutex);
  wake.changed.wait_for(lock, duration, [&] { return wake.requested || wake.stopping; });
  wake.requested = false;
  return !wake.stopping;
}

bool stop() {
  Wake& wake = WAKE();
  std::unique_lock lock(wake.mutex);
  // Set before the children are killed, so a check that fails because its child died finds it set
  // and records no failure.
  wake.stopping = true;
  wake.changed.notify_all();
  stop_children();
  // The wait releases the mutex, which the thread needs to clear `running`; without a thread the
  // condition holds already and the answer is true at once.
  return wake.changed.wait_for(lock, STOP_WAIT, [&] { return !wake.running; });
}

void check_now() {
  // Without a checker no turn would come to clear CHECKING again.
  if (RUNNING.load(std::memory_order_relaxed)) CHECKING.store(true, std::memory_order_relaxed);
  Wake& wake = WAKE();
  {
    std::lock_guard lock(wake.mutex);
    wake.requested = true;
  }
  wake.changed.notify_all();
}

std::optional<std::string> ready() {
  Ready& ready = READY();
  std::lock_guard lock(ready.mutex);
  return ready.version;
}

std::optional<std::string> checked_at() {
  Checked& checked = CHECKED();
  std::lock_guard lock(checked.mutex);
  return checked.at;
}

std::optional<std::string> failure() {
  Checked& checked = CHECKED();
  std::lock_guard lock(checked.mutex);
  return checked.failure;
}

std::string failure_text(std::string_view cause) { return "Couldn't check for updates: " + std::string(cause); }

std::chrono::seconds check_once(const std::filesystem::path& root, const Check& check) {
  CHECKING.store(true, std::memory_order_relaxed);
  const CheckResult result = check(root);
  if (stopping()) {
    // Cut short by quitting: its failure says nothing about the release server.
    CHECKING.store(false, std::memory_order_relaxed);
    return WAIT_AFTER_FAILURE;
  }
  std::chrono::seconds wait = WAIT_AFTER_SUCCESS;
  if (!result) {
    report("update check: " + result.error());
    Checked& checked = CHECKED();
    std::lock_guard lock(checked.mutex);
    checked.failure = result.error();
    wait = WAIT_AFTER_FAILURE;
  } else {
    {
      Checked& checked = CHECKED();
      std::lock_guard lock(checked.mutex);
      checked.at = local_time();
      checked.failure.reset();
    }
    // A success without a version leaves one that is already ready in place. The block above has
    // ended by now, so two mutexes are not held together.
    if (*result) set_ready(**result);
  }
  CHECKING.store(false, std::memory_order_relaxed);
  return wait;
}

void clear_ready() { set_ready(std::nullopt); }

void forget_state() {
  CHECKING.store(false, std::memory_order_relaxed);
  set_ready(std::nullopt);
  {
    Checked& checked = CHECKED();
    std::lock_guard lock(checked.mutex);
    checked.at.reset();
    checked.failure.reset();
  }
  Wake& wake = WAKE();
  std::lock_guard lock(wake.mutex);
  wake.requested = false;
  wake.stopping = false;
  // Called under the wake mutex, as stop_children is in stop, so the two cannot interleave.
  imp::allow_children();
}

namespace imp {
void start(const std::filesystem::path& root, Check check, std::chrono::milliseconds first_wait) {
  Wake& wake = WAKE();
  {
    std::lock_guard lock(wake.mutex);
    // Set before the thread exists, so a stop right after this start waits for it.
    wake.running = true;
  }
  spawn_detached([root, check = std::move(check), first_wait] {
    // Sleeping comes first: with a `first_wait` of 10 s the first check begins after 10 s, the
    // next 3600 or 1800 s after that one ended. A false from sleep ends the thread.
    for (auto wait = first_wait; sleep(wait);) wait = check_once(root, check);
    Wake& wake = WAKE();
    std::lock_guard lock(wake.mutex);
    wake.running = false;
    wake.changed.notify_all();
  });
}
}  // namespace imp

}  // namespace update
