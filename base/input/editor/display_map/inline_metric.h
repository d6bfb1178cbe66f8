#pragma once

// Fixed-width stretches of a line (inline token chips) that the wrapper lays out as unbreakable elements, and how
// they move across an edit.

#include <cstddef>
#include <memory>
#include <vector>

#include "base/input/model/range.h"

namespace base::input::display_map::text_wrapper {

// A byte range laid out as one unbreakable element of a known width (an inline token's chip).
struct InlineMetric {
  std::size_t start = 0;
  std::size_t end = 0;
  float width = 0;
  friend bool operator==(const InlineMetric&, const InlineMetric&) = default;
};

// Sorted by start. Shared read-only: a new list replaces the old one, never mutates it.
using InlineMetrics = std::shared_ptr<const std::vector<InlineMetric>>;

// The metrics moved across an edit that replaced `edited` by `inserted_len` bytes: those before the edit stay,
// those after it move, those that overlap it (or would overflow when moved) are dropped.
std::vector<InlineMetric> adjust_inline_metrics(const std::vector<InlineMetric>& metrics, ByteRange edited,
                                                std::size_t inserted_len);

// The byte ranges of the entries that differ between two lists sorted by start: entries equal in start, end and
// width pass in pairs; otherwise the one that starts first (the old one on a tie) is a change.
std::vector<ByteRange> changed_metric_ranges(const std::vector<InlineMetric>& old_metrics,
                                             const std::vector<InlineMetric>& new_metrics);

}  // namespace base::input::display_map::text_wrapper
