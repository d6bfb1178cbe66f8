#pragma once

// The selections a click makes by its count: the word under a double click and the row under a triple click.

#include <cstddef>
#include <optional>

#include "base/input/model/range.h"
#include "lib/rope/rope.h"

namespace base::input::selection {

// The click selections: the word under a double click and the row under a triple click.
struct TextSelector {
  // The buffer row holding the offset (clipped with Left), without its "\n".
  static ByteRange line_range(const rope::Rope& text, std::size_t offset);
  // The run of same-class characters at the offset (text_boundary::word_range_from_chars), at most 128 characters
  // each way and then widened to the ends of the clusters there, however far they reach; none at the end of the
  // text.
  static std::optional<ByteRange> word_range(const rope::Rope& text, std::size_t offset);
};

}  // namespace base::input::selection
