#include "base/input/editor/display_map/line_item.h"

#include <algorithm>

namespace base::input::display_map::text_wrapper {

LineItem::LineItem(std::size_t len, std::vector<std::size_t> row_ends, std::uint32_t wrap_indent)
    : len_(len), wrap_indent_(wrap_indent) {
  if (!row_ends.empty()) row_ends_ = std::make_shared<const std::vector<std::size_t>>(std::move(row_ends));
}

ByteRange LineItem::row(std::size_t k) const {
  if (!row_ends_) return {0, len_};
  const std::vector<std::size_t>& ends = *row_ends_;
  return {k == 0 ? 0 : ends[k - 1], k < ends.size() ? ends[k] : len_};
}

std::optional<std::size_t> LineItem::row_of(std::size_t local, bool upstream) const {
  if (local > len_ || (local == len_ && !upstream)) return std::nullopt;
  if (!row_ends_) return 0;
  const std::vector<std::size_t>& ends = *row_ends_;
  auto row =
      upstream ? std::lower_bound(ends.begin(), ends.end(), local) : std::upper_bound(ends.begin(), ends.end(), local);
  return static_cast<std::size_t>(row - ends.begin());
}

bool operator==(const LineItem& a, const LineItem& b) {
  if (a.len_ != b.len_ || a.wrap_indent_ != b.wrap_indent_ || a.row_count() != b.row_count()) return false;
  return !a.row_ends_ || *a.row_ends_ == *b.row_ends_;
}

}  // namespace base::input::display_map::text_wrapper
