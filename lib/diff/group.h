#pragma once
// Turns an edit script into the changes a reader should see. Two passes:
//  - compaction: each run of deleted elements, and then each run of inserted ones, slides towards the start and
//    then towards the end of its sequence across equal elements wherever the slid elements are identical, so that
//    runs that can meet are joined into one;
//  - grouping: every maximal stretch of deletions and insertions between two equal stretches becomes one step, a
//    replacement when it has both.

#include <cstdint>
#include <span>
#include <vector>

#include "lib/diff/op.h"

namespace diff {

// `ops` must be a valid script between the two sequences (as `myers` gives). The result alternates Equal steps
// with single Delete, Insert or Replace steps and covers both sequences.
std::vector<Op> group(std::span<const uint32_t> old_symbols, std::span<const uint32_t> new_symbols,
                      std::span<const Op> ops);

}  // namespace diff
