#pragma once
// The cancel handle of one model call. The code that starts the call and the running call share it: the starter
// sets the flag, the backends poll it and end with "Stopped.". The identifier also names the call to the system
// model's bridge, so that its generation can be interrupted while it computes.

#include <atomic>
#include <cstdint>
#include <expected>
#include <string>

namespace models {

inline constexpr const char* STOPPED = "Stopped.";

class Cancellation {
 public:
  // Takes the next identifier of the process-wide counter, which starts at 1.
  Cancellation();
  Cancellation(const Cancellation&) = delete;
  Cancellation& operator=(const Cancellation&) = delete;

  uint64_t id() const { return id_; }
  void cancel() { cancelled_.store(true, std::memory_order_release); }
  bool cancelled() const { return cancelled_.load(std::memory_order_acquire); }
  // Fails with "Stopped." once the flag is set.
  std::expected<void, std::string> check() const;

 private:
  uint64_t id_;
  std::atomic<bool> cancelled_{false};
};

}  // namespace models
