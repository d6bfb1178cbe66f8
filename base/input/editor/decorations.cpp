#include "base/input/editor/decorations.h"

#include <limits>

namespace base::input::decorations {

std::optional<ByteRange> adjust_range(ByteRange range, ByteRange replaced, std::size_t inserted) {
  const std::size_t e = replaced.start;
  const std::size_t f = replaced.end;
  const std::size_t removed = f > e ? f - e : 0;
  // x + inserted - removed, held at 0 below and at the largest value above.
  auto shifted = [&](std::size_t x) -> std::size_t {
    if (inserted >= removed) {
      const std::size_t growth = inserted - removed;
      return x > std::numeric_limits<std::size_t>::max() - growth ? std::numeric_limits<std::size_t>::max()
                                                                  : x + growth;
    }
    const std::size_t shrink = removed - inserted;
    return x < shrink ? 0 : x - shrink;
  };

  std::size_t b = range.start;
  std::size_t c = range.end;
  if (e < f) {
    if (b > e) b = b < f ? e : shifted(b);
    if (c > e) c = c < f ? e + inserted : shifted(c);
  } else {
    if (b >= e) b = shifted(b);
    if (c > e) c = shifted(c);
  }
  if (b >= c) return std::nullopt;
  return ByteRange{b, c};
}

}  // namespace base::input::decorations
