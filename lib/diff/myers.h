#pragma once
// The shortest edit script between two sequences by Myers' O((N+M)D) algorithm, in linear space (the divide and
// conquer over middle snakes). Elements are symbols: the caller maps equal elements to equal numbers, so that a
// comparison is one integer compare whatever the elements are.
//
// A deadline bounds the work. Once it has passed, every part that is not yet divided is reported as one deletion
// and one insertion: the script is then longer than the shortest, but still turns the old sequence into the new.

#include <chrono>
#include <cstdint>
#include <span>
#include <vector>

#include "lib/diff/op.h"

namespace diff {

struct Script {
  // Equal, Delete and Insert steps in order, covering both sequences without gaps; neighbours differ in tag.
  std::vector<Op> ops;
  // Whether the deadline cut the search short somewhere.
  bool timed_out = false;
};

Script myers(std::span<const uint32_t> old_symbols, std::span<const uint32_t> new_symbols,
             std::chrono::steady_clock::time_point deadline);

}  // namespace diff
