#include "lib/diff/group.h"

#include <cassert>
#include <cstddef>

namespace diff {
namespace {

// Slides every run of changed elements of one sequence first towards its start, then towards its end, joining it
// to each run it meets. A step moves the run by one element: the unchanged element just before it becomes changed
// and the run's last element becomes unchanged, which is only allowed when the two are equal. The unchanged
// elements then still read the same in order, so they still match those of the other sequence.
void compact(std::span<const uint32_t> symbols, std::vector<char>& changed) {
  const std::size_t n = symbols.size();
  std::size_t i = 0;
  while (i < n) {
    if (!changed[i]) {
      ++i;
      continue;
    }
    std::size_t start = i, end = i;
    while (end < n && changed[end]) ++end;
    for (;;) {
      while (start > 0 && !changed[start - 1] && symbols[start - 1] == symbols[end - 1]) {
        changed[--start] = 1;
        changed[--end] = 0;
      }
      if (start == 0 || !changed[start - 1]) break;
      while (start > 0 && changed[start - 1]) --start;  // met the run before: one run now
    }
    for (;;) {
      while (end < n && !changed[end] && symbols[end] == symbols[start]) {
        changed[end++] = 1;
        changed[start++] = 0;
      }
      if (end == n || !changed[end]) break;
      while (end < n && changed[end]) ++end;  // met the run after
    }
    i = end;
  }
}

}  // namespace

std::vector<Op> group(std::span<const uint32_t> old_symbols, std::span<const uint32_t> new_symbols,
                      std::span<const Op> ops) {
  std::vector<char> old_changed(old_symbols.size(), 0), new_changed(new_symbols.size(), 0);
  for (const Op& op : ops) {
    if (op.tag == Tag::Equal) continue;
    for (std::size_t i = op.old_start; i < op.old_end; ++i) old_changed[i] = 1;
    for (std::size_t j = op.new_start; j < op.new_end; ++j) new_changed[j] = 1;
  }
  compact(old_symbols, old_changed);
  compact(new_symbols, new_changed);

  // The unchanged elements of the two sequences pair up in order; between two pairs lies one change.
  std::vector<Op> grouped;
  std::size_t i = 0, j = 0;
  const std::size_t n = old_symbols.size(), m = new_symbols.size();
  while (i < n || j < m) {
    const std::size_t i0 = i, j0 = j;
    if (i < n && j < m && !old_changed[i] && !new_changed[j]) {
      while (i < n && j < m && !old_changed[i] && !new_changed[j]) {
        assert(old_symbols[i] == new_symbols[j]);
        ++i, ++j;
      }
      grouped.push_back({Tag::Equal, i0, i, j0, j});
      continue;
    }
    while (i < n && old_changed[i]) ++i;
    while (j < m && new_changed[j]) ++j;
    // A valid script leaves as many unchanged elements on one side as on the other.
    assert(i > i0 || j > j0);
    if (i == i0 && j == j0) break;
    const Tag tag = i == i0 ? Tag::Insert : j == j0 ? Tag::Delete : Tag::Replace;
    grouped.push_back({tag, i0, i, j0, j});
  }
  return grouped;
}

}  // namespace diff
