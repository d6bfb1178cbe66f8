/*
 * Moves recorded edits along the text and measures their growth, combining unsigned offsets with
 * signed deltas.
 */
#include "base/input/model/change.h"

#include <utility>

namespace base::input::change {

namespace {

std::size_t shift_offset(std::size_t offset, std::ptrdiff_t delta) {
  // This test keeps the sum from wrapping: offset 3 with delta -5 gives 0.
  if (delta < 0 && static_cast<std::size_t>(-delta) > offset) return 0;
  return offset + static_cast<std::size_t>(delta);
}

}  // namespace

ByteRange shifted_range(ByteRange range, std::ptrdiff_t delta) {
  return ByteRange{shift_offset(range.start, delta), shift_offset(range.end, delta)};
}

// The token delta starts unset; a caller that has one sets it afterwards.
Change Change::make(ByteRange old_range, std::string old_text, ByteRange new_range, std::string new_text) {
  return Change{old_range, std::move(old_text), new_range, std::move(new_text), std::nullopt};
}

Change Change::shifted(std::ptrdiff_t delta) const {
  Change copy = *this;
  copy.old_range = shifted_range(old_range, delta);
  copy.new_range = shifted_range(new_range, delta);
  return copy;
}

std::ptrdiff_t Change::length_delta() const {
  // Both sizes are made signed before subtracting, so 2 bytes replacing 5 give -3.
  return static_cast<std::ptrdiff_t>(new_text.size()) - static_cast<std::ptrdiff_t>(old_text.size());
}

}  // namespace base::input::change
