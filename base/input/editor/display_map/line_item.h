#pragma once

// One buffer line cut into wrap rows, with the summary the line tree adds up (lines, rows, bytes, the longest
// line) so that lookups by line or row are logarithmic.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "base/input/model/range.h"
#include "lib/rope/sum_tree.h"

namespace base::input::display_map::text_wrapper {

// What the line tree knows of a run of lines. Lines, rows and bytes add up; the longest line is the first one of
// the greatest length, so a tie keeps the earlier line.
struct LineSummary {
  std::size_t lines = 0;
  std::size_t rows = 0;
  std::size_t len = 0;  // bytes of the lines, line breaks not counted
  std::size_t longest_len = 0;
  std::size_t longest_line = 0;
  std::size_t unmeasured = 0;  // lines whose rows are estimated

  LineSummary& operator+=(const LineSummary& after) {
    if (after.longest_len > longest_len) {
      longest_len = after.longest_len;
      longest_line = lines + after.longest_line;
    }
    lines += after.lines;
    rows += after.rows;
    len += after.len;
    unmeasured += after.unmeasured;
    return *this;
  }
  friend bool operator==(const LineSummary&, const LineSummary&) = default;
};

// One buffer line cut into wrap rows: contiguous byte ranges relative to the line start that together cover the
// line. A line that fits on one row keeps no list at all; a wrapped line shares its row ends between copies. A line
// not measured yet holds only an estimate of its row count, and stands in for its rows with that many rows of about
// equal byte counts, so that every lookup has an answer until the line is measured.
class LineItem {
 public:
  LineItem() = default;
  // `row_ends` are the ends of every row but the last, strictly increasing and below `len`.
  LineItem(std::size_t len, std::vector<std::size_t> row_ends, std::uint32_t wrap_indent);
  // A line of `len` bytes estimated to take `rows` rows (at least one, at most one a byte).
  static LineItem estimated(std::size_t len, std::size_t rows);

  std::size_t len() const { return len_; }
  bool measured() const { return estimated_rows_ == 0; }
  std::size_t row_count() const {
    if (estimated_rows_ != 0) return estimated_rows_;
    return row_ends_ ? row_ends_->size() + 1 : 1;
  }
  // The row `k`, which must be below row_count().
  ByteRange row(std::size_t k) const;
  // The row that shows the byte `local` of the line: at a row boundary the later row, or the earlier one when
  // `upstream`. None past the line's end, and at its end unless `upstream` (the end shows on the last row).
  std::optional<std::size_t> row_of(std::size_t local, bool upstream) const;
  // Leading spaces that continuation rows are indented by.
  std::uint32_t wrap_indent() const { return wrap_indent_; }

  LineSummary summary() const { return {1, row_count(), len_, len_, 0, measured() ? std::size_t{0} : std::size_t{1}}; }

  friend bool operator==(const LineItem& a, const LineItem& b);

 private:
  // The end of the row before row `k` of an estimated line, for `k` in 1..rows (the line's length for the last).
  std::size_t estimated_end(std::size_t k) const;

  std::size_t len_ = 0;
  std::shared_ptr<const std::vector<std::size_t>> row_ends_;
  std::uint32_t wrap_indent_ = 0;
  std::uint32_t estimated_rows_ = 0;  // 0 once measured
};

using LineTree = rope::SumTree<LineItem, LineSummary>;

}  // namespace base::input::display_map::text_wrapper
