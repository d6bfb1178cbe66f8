/*
 * Keeps the active selection at the front of the list, where active() reads it, and folds
 * colliding selections together. Since sorting loses that position, merging follows the active
 * selection by its id.
 */
#include "base/input/model/cursor.h"

#include <algorithm>
#include <utility>

#include "ui/panic.h"

namespace base::input::cursor {

namespace {

constexpr const char* NEVER_EMPTY = "Selections always has at least one selection";

}  // namespace

Selections::Selections() : selections_{Selection{}} {}

const Selection& Selections::active() const {
  if (selections_.empty()) ui::panic(NEVER_EMPTY);
  return selections_.front();
}

Selection& Selections::active_mut() {
  if (selections_.empty()) ui::panic(NEVER_EMPTY);
  return selections_.front();
}

void Selections::replace_all(std::vector<Selection> list) {
  if (list.empty()) return;
  selections_ = std::move(list);
}

void Selections::merge_overlapping() {
  if (selections_.size() < 2) return;
  const std::size_t active_id = active().id;

  std::vector<Selection> sorted = selections_;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const Selection& a, const Selection& b) { return a.start < b.start; });

  std::vector<Selection> merged;
  merged.reserve(sorted.size());
  for (const Selection& s : sorted) {
    // The strict comparison makes touching ranges merge: 0..3 and 3..5 become 0..5, while 0..3 and
    // 4..5 stay apart.
    if (merged.empty() || merged.back().end < s.start) {
      merged.push_back(s);
      continue;
    }
    Selection& last = merged.back();
    const bool same_range = last.start == s.start && last.end == s.end;
    last.end = std::max(last.end, s.end);
    // The merged range takes the active selection's id and direction, so its head stays on the
    // same side.
    if (s.id == active_id) {
      last.id = s.id;
      last.reversed = s.reversed;
    }
    // A range that came from different ones forgets its column for vertical motion; exact
    // duplicates keep it.
    if (!same_range) last.preferred_column.reset();
  }

  // The survivor carrying the active id always exists: merging hands the id on.
  auto active = std::find_if(merged.begin(), merged.end(), [&](const Selection& s) { return s.id == active_id; });
  // The swap can leave the rest unsorted: starts 2, 10, 20 with 20 active end as 20, 10, 2.
  std::iter_swap(merged.begin(), active);
  selections_ = std::move(merged);
}

}  // namespace base::input::cursor
