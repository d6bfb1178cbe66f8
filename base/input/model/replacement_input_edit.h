#pragma once

// One replacement described as a syntax highlighter takes it (byte offsets and row/column points before and after
// the edit), so that a highlighter can re-parse only what changed.

#include <cstddef>
#include <string_view>

#include "base/input/model/range.h"
#include "lib/rope/rope.h"

namespace base::input::rope_ext {

// One replacement as a syntax highlighter consumes it: byte offsets and row/column points of its start, of the
// end of the replaced text (in the text before) and of the end of the inserted text (in the text after).
struct InputEdit {
  rope::Point start_point;
  rope::Point old_end_point;
  rope::Point new_end_point;
  std::size_t start = 0;
  std::size_t old_end = 0;
  std::size_t new_end = 0;

  bool operator==(const InputEdit&) const = default;
};

}  // namespace base::input::rope_ext

namespace base::input::mode {

// The edit that replaced `range` of `old_text` with `inserted`, giving `new_text`. Bounds past either text are
// clamped to it, so start <= old_end <= old length and new_end <= new length always hold.
rope_ext::InputEdit replacement_input_edit(const rope::Rope& old_text, const rope::Rope& new_text, ByteRange range,
                                           std::string_view inserted);

}  // namespace base::input::mode
