/*
 * Numbers the cancellations and turns a set flag into an error that callers can return.
 */
#include "src/models/cancellation.h"

namespace models {
namespace {
std::atomic<uint64_t> next_id{1};
}

// Relaxed order is enough, since the atomic increment alone keeps the identifiers distinct.
Cancellation::Cancellation() : id_(next_id.fetch_add(1, std::memory_order_relaxed)) {}

std::expected<void, std::string> Cancellation::check() const {
  if (cancelled()) return std::unexpected(STOPPED);
  return {};
}

}  // namespace models
