/*
 * Maps between a line's bytes and its wrap rows, in one of three forms: a single row with no list,
 * a shared list of measured row ends, or an estimated row count whose ends are computed on demand.
 * Row lookups test for an estimate first, because such a line has no list either.
 */
#include "base/input/editor/display_map/line_item.h"

#include <algorithm>

namespace base::input::display_map::text_wrapper {

LineItem::LineItem(std::size_t len, std::vector<std::size_t> row_ends, std::uint32_t wrap_indent)
    : len_(len), wrap_indent_(wrap_indent) {
  if (!row_ends.empty()) row_ends_ = std::make_shared<const std::vector<std::size_t>>(std::move(row_ends));
}

LineItem LineItem::estimated(std::size_t len, std::size_t rows) {
  LineItem item;
  item.len_ = len;
  // The upper bound is at least 1, so an empty line still gets one row.
  const std::size_t most = std::min<std::size_t>(std::max<std::size_t>(len, 1), UINT32_MAX);
  item.estimated_rows_ = static_cast<std::uint32_t>(std::clamp<std::size_t>(rows, 1, most));
  return item;
}

std::size_t LineItem::estimated_end(std::size_t k) const {
  // Ten bytes in three rows end at 3, 6 and 10.
  return k >= estimated_rows_ ? len_ : k * len_ / estimated_rows_;
}

ByteRange LineItem::row(std::size_t k) const {
  if (estimated_rows_ != 0) return {estimated_end(k), estimated_end(k + 1)};
  if (!row_ends_) return {0, len_};
  const std::vector<std::size_t>& ends = *row_ends_;
  return {k == 0 ? 0 : ends[k - 1], k < ends.size() ? ends[k] : len_};
}

std::optional<std::size_t> LineItem::row_of(std::size_t local, bool upstream) const {
  if (local > len_ || (local == len_ && !upstream)) return std::nullopt;
  if (estimated_rows_ != 0) {
    // The rows whose ends come before `local` (at or before it downstream).
    std::size_t lo = 0;
    std::size_t hi = estimated_rows_ - 1;
    while (lo < hi) {
      const std::size_t mid = (lo + hi) / 2;
      const std::size_t end = estimated_end(mid + 1);
      // With ends 3, 6 and 10, byte 3 is on row 1 downstream and row 0 upstream.
      if (upstream ? end < local : end <= local) {
        lo = mid + 1;
      } else {
        hi = mid;
      }
    }
    return lo;
  }
  if (!row_ends_) return 0;
  const std::vector<std::size_t>& ends = *row_ends_;
  auto row =
      upstream ? std::lower_bound(ends.begin(), ends.end(), local) : std::upper_bound(ends.begin(), ends.end(), local);
  // The last row's end is not in the list, so a search that runs off it yields the last row's
  // index.
  return static_cast<std::size_t>(row - ends.begin());
}

bool operator==(const LineItem& a, const LineItem& b) {
  if (a.len_ != b.len_ || a.wrap_indent_ != b.wrap_indent_ || a.estimated_rows_ != b.estimated_rows_ ||
      a.row_count() != b.row_count()) {
    return false;
  }
  // Equal row counts mean both lines have a list or neither does, so checking one pointer covers
  // both.
  return !a.row_ends_ || *a.row_ends_ == *b.row_ends_;
}

}  // namespace base::input::display_map::text_wrapper
