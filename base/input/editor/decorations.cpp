#include "base/input/editor/decorations.h"

namespace base::input::decorations {

std::optional<ByteRange> adjust_range(ByteRange range, ByteRange replaced, std::size_t inserted) {
  const std::size_t e = replaced.start;
  const std::size_t f = replaced.end;
  std::size_t b = range.start;
  if (e < f) {
    if (b > e) b = b < f ? e : shifted_offset(b, replaced, inserted);
  } else {
    if (b >= e) b = shifted_offset(b, replaced, inserted);
  }
  const std::size_t c = moved_end(range.end, replaced, inserted);
  if (b >= c) return std::nullopt;
  return ByteRange{b, c};
}

}  // namespace base::input::decorations
