/*
 * Turns folded line ranges into hidden blocks of wrap rows and converts between wrap rows and
 * display rows by binary search over those blocks. Changing the folds only sets a dirty flag;
 * rebuild then recomputes the blocks from the wrapper's rows, so lookups under active folds
 * reflect a change only after it has run. The lookups rely on the blocks being sorted, separated
 * by at least one visible row, and carrying running totals. With nothing folded they bypass the
 * blocks.
 */
#include "base/input/editor/display_map/fold_map.h"

#include <algorithm>

namespace base::input::display_map {
namespace {

using text_wrapper::RowRange;

void sort_by_start(std::vector<LineRange>& ranges) {
  std::stable_sort(ranges.begin(), ranges.end(),
                   [](const LineRange& a, const LineRange& b) { return a.start < b.start; });
}

// Sorted by start, keeping the first range of each start.
void sort_unique_by_start(std::vector<LineRange>& ranges) {
  sort_by_start(ranges);
  // std::unique keeps the first of each equal run, which after the stable sort is the one that
  // came first in the input.
  ranges.erase(std::unique(ranges.begin(), ranges.end(),
                           [](const LineRange& a, const LineRange& b) { return a.start == b.start; }),
               ranges.end());
}

std::size_t moved_line(std::size_t line, std::ptrdiff_t delta) {
  if (delta >= 0) return line + static_cast<std::size_t>(delta);
  // Adding 1 before negating keeps the most negative delta from overflowing: -3 gives -(-2) + 1 =
  // 3.
  const auto back = static_cast<std::size_t>(-(delta + 1)) + 1;
  return line > back ? line - back : 0;
}

std::size_t saturating_decrement(std::size_t n) { return n > 0 ? n - 1 : 0; }

}  // namespace

void FoldMap::set_folded(std::size_t line, bool fold) {
  if (!fold) {
    std::erase_if(folded_, [line](const LineRange& range) { return range.start == line; });
    dirty_ = true;
    return;
  }
  auto candidate = std::find_if(candidates_.begin(), candidates_.end(),
                                [line](const LineRange& range) { return range.start == line; });
  if (candidate == candidates_.end() || is_folded(line)) return;
  // The fold copies the candidate's end, so a later candidate with the same start leaves its
  // extent alone.
  folded_.push_back({line, candidate->end});
  sort_by_start(folded_);
  dirty_ = true;
}

bool FoldMap::is_folded(std::size_t line) const {
  return std::any_of(folded_.begin(), folded_.end(), [line](const LineRange& range) { return range.start == line; });
}

void FoldMap::set_candidates(std::vector<LineRange> ranges) {
  sort_unique_by_start(ranges);
  candidates_ = std::move(ranges);
  const std::size_t removed = std::erase_if(folded_, [this](const LineRange& fold) {
    return !std::binary_search(candidates_.begin(), candidates_.end(), fold,
                               [](const LineRange& a, const LineRange& b) { return a.start < b.start; });
  });
  if (removed > 0) dirty_ = true;
}

void FoldMap::merge_candidates_for_edit(std::size_t first_line, std::size_t last_line, std::vector<LineRange> ranges) {
  std::erase_if(candidates_,
                [&](const LineRange& range) { return range.start >= first_line && range.start <= last_line; });
  // New ranges go in after the survivors, so a survivor wins when both start on the same line.
  candidates_.insert(candidates_.end(), ranges.begin(), ranges.end());
  sort_unique_by_start(candidates_);
}

void FoldMap::adjust_folds_for_edit(std::size_t first_line, std::size_t last_line, std::ptrdiff_t delta) {
  for (std::vector<LineRange>* ranges : {&folded_, &candidates_}) {
    std::erase_if(*ranges, [&](const LineRange& range) { return range.start <= last_line && range.end >= first_line; });
    if (delta == 0) continue;
    for (LineRange& range : *ranges) {
      if (range.start > last_line) range = {moved_line(range.start, delta), moved_line(range.end, delta)};
    }
  }
  dirty_ = true;
}

void FoldMap::rebuild(const text_wrapper::TextWrapper& wrapper) {
  const std::size_t rows = wrapper.row_count();
  if (!dirty_ && rows == wrap_row_count_) return;
  wrap_row_count_ = rows;
  const std::size_t lines = wrapper.line_count();
  std::vector<RowRange> hidden;
  for (const LineRange& fold : folded_) {
    if (fold.end < fold.start + 2) continue;
    // Hiding begins at the first wrap row of the line after the start, so a soft-wrapped start
    // line keeps all its rows.
    const std::size_t start = wrapper.rows_before_line(fold.start + 1);
    const std::size_t end = fold.end < lines ? wrapper.rows_before_line(fold.end) : rows;
    if (start < end) hidden.push_back({start, end});
  }
  set_hidden_rows(rows, std::move(hidden));
  dirty_ = false;
}

void FoldMap::set_hidden_rows(std::size_t row_count, std::vector<RowRange> ranges) {
  std::stable_sort(ranges.begin(), ranges.end(),
                   [](const RowRange& a, const RowRange& b) { return a.start < b.start; });
  hidden_.clear();
  hidden_total_ = 0;
  hidden_row_bound_ = row_count;
  for (RowRange range : ranges) {
    range.end = std::min(range.end, row_count);
    if (range.end <= range.start) continue;
    // Merging blocks that merely touch guarantees a visible row between neighbours. With 10 rows,
    // [2, 4), [3, 6) and [8, 12) become [2, 6) with 0 hidden before it and [8, 10) with 4, and
    // hidden_total_ ends at 6.
    if (!hidden_.empty() && range.start <= hidden_.back().end) {
      if (range.end > hidden_.back().end) {
        hidden_total_ += range.end - hidden_.back().end;
        hidden_.back().end = range.end;
      }
      continue;
    }
    hidden_.push_back({range.start, range.end, hidden_total_});
    hidden_total_ += range.end - range.start;
  }
}

void FoldMap::mark_dirty(std::size_t wrap_row_count) {
  dirty_ = true;
  wrap_row_count_ = wrap_row_count;
}

std::size_t FoldMap::first_block_ending_after(std::size_t wrap_row) const {
  return static_cast<std::size_t>(
      std::partition_point(hidden_.begin(), hidden_.end(),
                           [wrap_row](const HiddenRows& block) { return block.end <= wrap_row; }) -
      hidden_.begin());
}

std::optional<std::size_t> FoldMap::display_row_of(std::size_t wrap_row) const {
  if (wrap_row >= row_bound()) return std::nullopt;
  if (!active()) return wrap_row;
  // The first block ending after the row either contains it or lies below it; in the latter case
  // its hidden_before is what was hidden above the row. With blocks [2, 6) and [8, 10), row 7
  // shows on 7 - 4 = 3.
  const std::size_t k = first_block_ending_after(wrap_row);
  if (k < hidden_.size() && hidden_[k].start <= wrap_row) return std::nullopt;
  return wrap_row - (k < hidden_.size() ? hidden_[k].hidden_before : hidden_total_);
}

std::size_t FoldMap::wrap_row_of(std::size_t display_row) const {
  if (!active()) return display_row;
  const auto k =
      static_cast<std::size_t>(std::partition_point(hidden_.begin(), hidden_.end(),
                                                    [display_row](const HiddenRows& block) {
                                                      // The difference is the number of visible rows above
                                                      // the block, so blocks where it is at most
                                                      // display_row lie above the wanted row. For [2, 6)
                                                      // and [8, 10) it is 2 and 4: display row 3 passes
                                                      // only the first and gives 3 + 4 = 7.
                                                      return block.start - block.hidden_before <= display_row;
                                                    }) -
                               hidden_.begin());
  return display_row + (k < hidden_.size() ? hidden_[k].hidden_before : hidden_total_);
}

std::size_t FoldMap::nearest_visible_display_row(std::size_t wrap_row) const {
  if (!active()) return std::min(wrap_row, saturating_decrement(wrap_row_count_));
  if (wrap_row >= hidden_row_bound_) return saturating_decrement(hidden_row_bound_ - hidden_total_);
  const std::size_t k = first_block_ending_after(wrap_row);
  if (k < hidden_.size() && hidden_[k].start <= wrap_row) {
    // A block starting at row 0 has no visible row above it, so the result stays at 0.
    return saturating_decrement(hidden_[k].start - hidden_[k].hidden_before);
  }
  return wrap_row - (k < hidden_.size() ? hidden_[k].hidden_before : hidden_total_);
}

std::optional<std::size_t> FoldMap::first_visible_row(RowRange rows) const {
  const std::size_t end = std::min(rows.end, row_bound());
  for (std::size_t row = rows.start; row < end;) {
    // Unfolding the last range leaves hidden_ filled until a rebuild, so the blocks count only
    // while a fold is active.
    const std::size_t k = active() ? first_block_ending_after(row) : hidden_.size();
    if (k == hidden_.size() || hidden_[k].start > row) return row;
    row = hidden_[k].end;
  }
  return std::nullopt;
}

std::optional<std::size_t> FoldMap::last_visible_row(RowRange rows) const {
  for (std::size_t end = std::min(rows.end, row_bound()); end > rows.start;) {
    const std::size_t row = end - 1;
    const std::size_t k = active() ? first_block_ending_after(row) : hidden_.size();
    if (k == hidden_.size() || hidden_[k].start > row) return row;
    end = hidden_[k].start;
  }
  return std::nullopt;
}

std::size_t FoldMap::visible_row_count(RowRange rows) const {
  const std::size_t end = std::min(rows.end, row_bound());
  if (end <= rows.start) return 0;
  std::size_t count = end - rows.start;
  if (!active()) return count;
  for (std::size_t k = first_block_ending_after(rows.start); k < hidden_.size() && hidden_[k].start < end; ++k) {
    // Only the overlap is subtracted: [1, 9) over blocks [2, 6) and [8, 10) counts 8 - 4 - 1 = 3
    // rows.
    count -= std::min(end, hidden_[k].end) - std::max(rows.start, hidden_[k].start);
  }
  return count;
}

}  // namespace base::input::display_map
