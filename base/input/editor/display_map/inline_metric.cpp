#include "base/input/editor/display_map/inline_metric.h"

#include <limits>

namespace base::input::display_map::text_wrapper {

std::vector<InlineMetric> adjust_inline_metrics(const std::vector<InlineMetric>& metrics, ByteRange edited,
                                                std::size_t inserted_len) {
  constexpr std::size_t MAX = std::numeric_limits<std::size_t>::max();
  const std::size_t removed = edited.end > edited.start ? edited.end - edited.start : 0;
  const bool growing = inserted_len >= removed;
  const std::size_t change = growing ? inserted_len - removed : removed - inserted_len;
  std::vector<InlineMetric> moved;
  moved.reserve(metrics.size());
  for (const InlineMetric& metric : metrics) {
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
  std::vector<ByteRange> changed;
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < old_metrics.size() && j < new_metrics.size()) {
    const InlineMetric& a = old_metrics[i];
    const InlineMetric& b = new_metrics[j];
    if (a == b) {
      ++i;
      ++j;
    } else if (a.start <= b.start) {
      changed.push_back({a.start, a.end});
      ++i;
    } else {
      changed.push_back({b.start, b.end});
      ++j;
    }
  }
  for (; i < old_metrics.size(); ++i) changed.push_back({old_metrics[i].start, old_metrics[i].end});
  for (; j < new_metrics.size(); ++j) changed.push_back({new_metrics[j].start, new_metrics[j].end});
  return changed;
}

}  // namespace base::input::display_map::text_wrapper
