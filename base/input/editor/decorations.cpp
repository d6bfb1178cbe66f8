#include "base/input/editor/decorations.h"

#include <limits>

namespace base::input::decorations {

namespace {

// x + inserted - removed for an edit that replaced `replaced`, held at 0 below and at the largest value above.
std::size_t shifted(std::size_t x, ByteRange replaced, std::size_t inserted) {
  const std::size_t removed = replaced.end > replaced.start ? replaced.end - replaced.start : 0;
  if (inserted >= removed) {
    const std::size_t growth = inserted - removed;
    return x > std::numeric_limits<std::size_t>::max() - growth ? std::numeric_limits<std::size_t>::max() : x + growth;
  }
  const std::size_t shrink = removed - inserted;
  return x < shrink ? 0 : x - shrink;
}

}  // namespace

std::size_t moved_end(std::size_t end, ByteRange replaced, std::size_t inserted) {
  const std::size_t e = replaced.start;
  const std::size_t f = replaced.end;
  if (end <= e) return end;
  if (e < f && end < f) return e + inserted;
  return shifted(end, replaced, inserted);
}

std::optional<ByteRange> adjust_range(ByteRange range, ByteRange replaced, std::size_t inserted) {
  const std::size_t e = replaced.start;
  const std::size_t f = replaced.end;
  std::size_t b = range.start;
  if (e < f) {
    if (b > e) b = b < f ? e : shifted(b, replaced, inserted);
  } else {
    if (b >= e) b = shifted(b, replaced, inserted);
  }
  const std::size_t c = moved_end(range.end, replaced, inserted);
  if (b >= c) return std::nullopt;
  return ByteRange{b, c};
}

}  // namespace base::input::decorations
