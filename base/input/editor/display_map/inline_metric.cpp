/*
 * Carries fixed-width byte ranges across an edit and finds where two lists of them differ. One
 * shift is derived for the whole edit, then entries are kept, moved or dropped in input order, so
 * a sorted list stays sorted.
 */
#include "base/input/editor/display_map/inline_metric.h"

#include <limits>

#include "base/input/editor/display_map/changed_ranges.h"

namespace base::input::display_map::text_wrapper {

std::vector<InlineMetric> adjust_inline_metrics(const std::vector<InlineMetric>& metrics, ByteRange edited,
                                                std::size_t inserted_len) {
  constexpr std::size_t MAX = std::numeric_limits<std::size_t>::max();
  const std::size_t removed = edited.end > edited.start ? edited.end - edited.start : 0;
  // Sizes are unsigned, so the shift is a magnitude plus a direction: replacing bytes 4 to 6 with
  // five bytes grows by 3, and a metric at 6 to 9 lands at 9 to 12.
  const bool growing = inserted_len >= removed;
  const std::size_t change = growing ? inserted_len - removed : removed - inserted_len;
  std::vector<InlineMetric> moved;
  moved.reserve(metrics.size());
  for (const InlineMetric& metric : metrics) {
    // An insertion exactly at a metric's start moves it; one exactly at its end leaves it in
    // place.
    if (metric.start < edited.end) {
      if (metric.end <= edited.start) moved.push_back(metric);
      continue;
    }
    if (growing) {
      if (metric.end > MAX - change) continue;
      moved.push_back({metric.start + change, metric.end + change, metric.width});
    } else {
      // The metric starts at or after the edit's end, so it cannot move before 0.
      moved.push_back({metric.start - change, metric.end - change, metric.width});
    }
  }
  return moved;
}

std::vector<ByteRange> changed_metric_ranges(const std::vector<InlineMetric>& old_metrics,
                                             const std::vector<InlineMetric>& new_metrics) {
  return changed_entry_ranges<InlineMetric>(old_metrics, new_metrics);
}

}  // namespace base::input::display_map::text_wrapper
