#pragma once

// Folding: the foldable line ranges a highlighter offers, the ranges the writer folded, and the mapping between
// wrap rows and the display rows that remain visible.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "base/input/editor/display_map/text_wrapper.h"

namespace base::input::display_map {

// Buffer lines (start, end): the start line stays visible and carries the fold's chevron, the lines after it up
// to end - 1 are hidden, and end is the first line after the fold. A range hides something only when
// end >= start + 2.
struct LineRange {
  std::size_t start = 0;
  std::size_t end = 0;
  friend bool operator==(const LineRange&, const LineRange&) = default;
};

// Hidden wrap rows [start, end), with the rows hidden by all earlier blocks.
struct HiddenRows {
  std::size_t start = 0;
  std::size_t end = 0;
  std::size_t hidden_before = 0;
  friend bool operator==(const HiddenRows&, const HiddenRows&) = default;
};

// The folds of an input: the foldable ranges offered by its highlighter, the ranges the writer folded, and the
// wrap rows those hide. Display rows are the wrap rows that no fold hides, renumbered from 0. While nothing is
// folded the fold map is inactive and display rows are wrap rows.
class FoldMap {
 public:
  bool active() const { return !folded_.empty(); }

  // Folds the candidate that starts at the line (nothing when there is none or it is folded already), or unfolds
  // every folded range that starts there.
  void set_folded(std::size_t line, bool fold);
  bool is_folded(std::size_t line) const;
  // Replaces the candidates (sorted by start, the first of equal starts kept) and unfolds ranges that no longer
  // start a candidate.
  void set_candidates(std::vector<LineRange> ranges);
  // After an edit: the candidates starting in first_line..=last_line of the new text give way to `ranges`.
  void merge_candidates_for_edit(std::size_t first_line, std::size_t last_line, std::vector<LineRange> ranges);
  // Before an edit of lines first_line..=last_line that adds `delta` lines: ranges touching those lines go,
  // ranges below them move.
  void adjust_folds_for_edit(std::size_t first_line, std::size_t last_line, std::ptrdiff_t delta);
  // Recomputes the hidden rows after a fold change or a change of the wrapper's row count; nothing otherwise.
  void rebuild(const text_wrapper::TextWrapper& wrapper);
  // Hides the given row ranges of a text of `row_count` rows, merging those that overlap or touch.
  void set_hidden_rows(std::size_t row_count, std::vector<text_wrapper::RowRange> ranges);
  // The display row of a wrap row; for a hidden row the one just above its block, for a row past the end the last.
  std::size_t nearest_visible_display_row(std::size_t wrap_row) const;
  // Asks for a recomputation at the next rebuild, with the wrapper's current row count (while inactive).
  void mark_dirty(std::size_t wrap_row_count);

  // The display row of a visible wrap row below the bound; none for a hidden one.
  std::optional<std::size_t> display_row_of(std::size_t wrap_row) const;
  // The wrap row shown on a display row below the display row count.
  std::size_t wrap_row_of(std::size_t display_row) const;
  // Wrap rows below this exist for the fold map: the bound of the hidden rows while active, else the row count.
  std::size_t row_bound() const { return active() ? hidden_row_bound_ : wrap_row_count_; }
  std::size_t display_row_count() const { return active() ? hidden_row_bound_ - hidden_total_ : wrap_row_count_; }
  // The visible rows of a range that lie below the bound: the first, the last, and how many.
  std::optional<std::size_t> first_visible_row(text_wrapper::RowRange rows) const;
  std::optional<std::size_t> last_visible_row(text_wrapper::RowRange rows) const;
  std::size_t visible_row_count(text_wrapper::RowRange rows) const;

  const std::vector<HiddenRows>& hidden() const { return hidden_; }
  const std::vector<LineRange>& candidates() const { return candidates_; }
  const std::vector<LineRange>& folded() const { return folded_; }
  std::size_t hidden_total() const { return hidden_total_; }
  std::size_t hidden_row_bound() const { return hidden_row_bound_; }
  std::size_t wrap_row_count() const { return wrap_row_count_; }
  bool dirty() const { return dirty_; }

 private:
  // Index of the first hidden block that ends after the row; the number of blocks when none does.
  std::size_t first_block_ending_after(std::size_t wrap_row) const;

  std::vector<HiddenRows> hidden_;
  std::vector<LineRange> candidates_;
  std::vector<LineRange> folded_;
  std::size_t hidden_total_ = 0;
  std::size_t hidden_row_bound_ = 0;
  std::size_t wrap_row_count_ = 0;
  bool dirty_ = true;
};

}  // namespace base::input::display_map
