#pragma once
// A scripted system model behind the bridge's C interface. The test program of this folder links it in place of
// the Linux bridge, so the application's side runs against the same entry points it calls in the editor. Like the
// real bridge it runs each generation as a task on a thread of its own, registered under its identifier, while the
// caller blocks: the opening call with the empty text, then the scripted snapshots (plain mode) or the scripted
// review (structured mode), with the same outcomes ("Stopped.", "Apple's on-device model failed: ...").

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/wait.h"

namespace scripted_bridge {

struct Script {
  std::optional<std::string> unavailable{};  // the reason keldo_apple_unavailable gives; none: usable
  std::vector<std::string> snapshots{};      // plain mode: the answer so far, one after another
  std::string review = R"({"issues":[]})";   // structured mode: the JSON answer
  std::optional<std::string> error{};        // after the snapshots, the model fails with this description
  bool compute_until_cancelled = false;      // after the snapshots, or before the review, until keldo_apple_cancel
};

struct Call {
  uint64_t identifier = 0;
  std::string instructions;
  std::string prompt;
  bool structured = false;
  std::thread::id worker;
};

// Replaces the script and forgets the calls so far.
void set(Script script);
std::vector<Call> calls();
// The generations registered and not yet finished.
std::size_t running();
// Waits until `count` generations compute until cancelled; false after `timeout`.
bool wait_computing(std::size_t count, std::chrono::milliseconds timeout = test_support::WAIT_LIMIT);

}  // namespace scripted_bridge
