#pragma once

// One edit of an input's text as the undo history and the change listeners see it: the replaced range with its
// old and new text and what it did to the inline tokens.

#include <cstddef>
#include <optional>
#include <string>

#include "base/input/model/inline_tokens.h"
#include "base/input/model/range.h"

namespace base::input::change {

// One replaced range. `old_range` is in the text just before the change, `new_range` in the text just after it.
struct Change {
  ByteRange old_range;
  std::string old_text;
  ByteRange new_range;
  std::string new_text;
  std::optional<inline_tokens::TokenDelta> token_delta;

  static Change make(ByteRange old_range, std::string old_text, ByteRange new_range, std::string new_text);

  // A copy with every bound of both ranges moved by `delta`; a bound that would fall below 0 becomes 0.
  Change shifted(std::ptrdiff_t delta) const;

  // The signed growth of the text this change made.
  std::ptrdiff_t length_delta() const;

  bool operator==(const Change&) const = default;
};

// A range with both bounds moved by `delta`, a bound that would fall below 0 becoming 0.
ByteRange shifted_range(ByteRange range, std::ptrdiff_t delta);

}  // namespace base::input::change
