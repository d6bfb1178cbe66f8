/*
 * Answers the bridge's C entry points from a script kept in one process-wide state, so that a test
 * decides what the model says. keldo_apple_stream registers a generation, starts a detached thread
 * for it and blocks; the thread logs the call, feeds the callback, settles the outcome,
 * unregisters the generation and only then releases the caller. One mutex guards the script, the
 * call log and the registry. Its condition variable serves both the test waiting for a computing
 * generation and the generation waiting to be cancelled.
 */
#include "tests/system_model/scripted_bridge.h"

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <semaphore>

#include "bridge/keldo_bridge.h"
#include "lib/unicode/utf8.h"

namespace scripted_bridge {
namespace {

// What the blocked caller and its generation task share.
struct Generation {
  // Atomic because the worker also polls it between snapshots without holding the state's lock.
  std::atomic<bool> cancel_requested{false};
  std::binary_semaphore finished{0};
  // Neither this string nor `failed` needs a lock: the worker writes them before it releases
  // `finished`, and the caller reads them only after acquiring it.
  std::string result;
  bool failed = false;
};

struct State {
  std::mutex lock;  // guards everything below
  std::condition_variable changed;
  Script script;
  std::vector<Call> calls;
  std::map<uint64_t, std::shared_ptr<Generation>> generations;
  std::size_t computing = 0;
};

State& state() {
  static State instance;
  return instance;
}

// Computes until keldo_apple_cancel asks the generation to stop; a bounded wait keeps a broken test from hanging.
void compute_until_cancelled(Generation& generation) {
  State& s = state();
  std::unique_lock guard(s.lock);
  ++s.computing;
  s.changed.notify_all();
  // Waiting gives up the lock, which lets keldo_apple_cancel in to set the flag; a cancellation
  // that came earlier satisfies the predicate at once.
  s.changed.wait_for(guard, test_support::WAIT_LIMIT, [&] { return generation.cancel_requested.load(); });
  --s.computing;
}

void run(std::shared_ptr<Generation> generation, uint64_t identifier, std::string instructions, std::string prompt,
         void* context, keldo_apple_text_callback callback, bool structured, Script script) {
  {
    State& s = state();
    std::lock_guard guard(s.lock);
    s.calls.push_back({identifier, std::move(instructions), std::move(prompt), structured, std::this_thread::get_id()});
  }
  bool stopped = !callback("", context);
  if (!stopped && !structured) {
    for (const std::string& snapshot : script.snapshots) {
      if (generation->cancel_requested) break;
      generation->result = snapshot;
      if (!callback(generation->result.c_str(), context)) {
        stopped = true;
        break;
      }
    }
  }
  if (!stopped && script.compute_until_cancelled) compute_until_cancelled(*generation);
  // Read once more so that a cancellation during the last callback still counts; it also outranks
  // a scripted error.
  stopped = stopped || generation->cancel_requested;
  if (stopped) {
    generation->result = "Stopped.";
    generation->failed = true;
  } else if (script.error) {
    generation->result = "Apple's on-device model failed: " + *script.error;
    generation->failed = true;
  } else if (structured) {
    generation->result = script.review;
  }
  {
    State& s = state();
    std::lock_guard guard(s.lock);
    // Done before the release, so running() no longer counts this generation once
    // keldo_apple_stream has returned.
    s.generations.erase(identifier);
  }
  generation->finished.release();
}

}  // namespace

void set(Script script) {
  State& s = state();
  std::lock_guard guard(s.lock);
  s.script = std::move(script);
  s.calls.clear();
}

std::vector<Call> calls() {
  State& s = state();
  std::lock_guard guard(s.lock);
  return s.calls;
}

std::size_t running() {
  State& s = state();
  std::lock_guard guard(s.lock);
  return s.generations.size();
}

bool wait_computing(std::size_t count, std::chrono::milliseconds timeout) {
  State& s = state();
  std::unique_lock guard(s.lock);
  return s.changed.wait_for(guard, timeout, [&] { return s.computing >= count; });
}

}  // namespace scripted_bridge

extern "C" {

char* keldo_apple_unavailable(void) {
  using namespace scripted_bridge;
  State& s = state();
  std::lock_guard guard(s.lock);
  return s.script.unavailable ? strdup(s.script.unavailable->c_str()) : nullptr;
}

char* keldo_apple_stream(uint64_t identifier, const char* instructions, const char* prompt, void* context,
                         keldo_apple_text_callback callback, bool structured, bool* failed) {
  using namespace scripted_bridge;
  *failed = false;
  auto generation = std::make_shared<Generation>();
  State& s = state();
  {
    std::lock_guard guard(s.lock);
    // Stored under the lock that the task needs to remove it, so it is always stored first.
    s.generations[identifier] = generation;
    // The thread gets its own copy of the script, taken under the lock, so a later set() does not
    // change a generation under way.
    std::thread(run, generation, identifier, unicode::valid_utf8(instructions), unicode::valid_utf8(prompt), context,
                callback, structured, s.script)
        .detach();
  }
  // Blocking here keeps `context` usable for the worker, whose last callback comes before the
  // release.
  generation->finished.acquire();
  *failed = generation->failed;
  return strdup(generation->result.c_str());
}

void keldo_apple_cancel(uint64_t identifier) {
  using namespace scripted_bridge;
  State& s = state();
  std::lock_guard guard(s.lock);
  if (const auto found = s.generations.find(identifier); found != s.generations.end()) {
    // An identifier that is unknown or already finished is not found and the call does nothing.
    found->second->cancel_requested = true;
    s.changed.notify_all();
  }
}
}
