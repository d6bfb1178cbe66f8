#pragma once
// The shortest edit script between two sequences by Myers' O((N+M)D) algorithm, in linear space (the divide and
// conquer over middle snakes). Elements are symbols: the caller maps equal elements to equal numbers, so that a
// comparison is one integer compare whatever the elements are.
//
// A deadline or a number of steps bounds the work. Once it is spent, every part that is not yet divided is reported
// as one deletion and one insertion: the script is then longer than the shortest, but still turns the old sequence
// into the new. A bound in steps gives the same script for the same sequences however busy the machine is.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "lib/diff/op.h"

namespace diff {

struct Script {
  // Equal, Delete and Insert steps in order, covering both sequences without gaps; neighbours differ in tag.
  std::vector<Op> ops;
  // Whether the deadline or the steps cut the search short somewhere.
  bool timed_out = false;
};

Script myers(std::span<const uint32_t> old_symbols, std::span<const uint32_t> new_symbols,
             std::chrono::steady_clock::time_point deadline);

// At most about `most_steps` steps, where a step moves the search one element along one diagonal.
Script myers(std::span<const uint32_t> old_symbols, std::span<const uint32_t> new_symbols, std::size_t most_steps);

}  // namespace diff
