#pragma once

// Which byte ranges differ between two sorted lists of ranged entries: the lines the wrapper re-wraps when the
// fixed widths or the fonts it measures with change.

#include <cstddef>
#include <span>
#include <vector>

#include "base/input/model/range.h"

namespace base::input::display_map::text_wrapper {

// The byte ranges of the entries that differ between two lists sorted by start: equal entries pass in pairs;
// otherwise the one that starts first (the old one on a tie) is a change.
template <class Entry>
std::vector<ByteRange> changed_entry_ranges(std::span<const Entry> old_entries, std::span<const Entry> new_entries) {
  std::vector<ByteRange> changed;
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < old_entries.size() && j < new_entries.size()) {
    const Entry& a = old_entries[i];
    const Entry& b = new_entries[j];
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
  for (; i < old_entries.size(); ++i) changed.push_back({old_entries[i].start, old_entries[i].end});
  for (; j < new_entries.size(); ++j) changed.push_back({new_entries[j].start, new_entries[j].end});
  return changed;
}

}  // namespace base::input::display_map::text_wrapper
