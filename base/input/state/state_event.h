#pragma once

// The events a text input emits to its owner: a completed change, Enter, focus and blur, and a paste without text.
// Kept apart from state.h so that an owner can name them without the whole state.

#include <cstddef>
#include <cstdint>
#include <variant>

#include "lib/text/byte_range.h"

namespace base::input::state {

// What an input tells its owner.
struct InputEvent {
  // Once per completed edit batch while change events are on, with what it changed, so that an owner follows the
  // text by the edit instead of comparing whole texts: the bytes `replaced` of the text at `base_version` (every
  // edit of the batch lies within them) became the `new_length` bytes from `replaced.start` of the text at
  // `text_version`. An owner that missed a version (the text changed without an event) reads the whole text.
  struct Change {
    ::keldo_text::ByteRange replaced;
    std::size_t new_length = 0;
    std::uint64_t base_version = 0;
    std::uint64_t text_version = 0;
    bool operator==(const Change&) const = default;
  };
  // After an Enter action was handled, with its two flags.
  struct PressEnter {
    bool secondary = false;
    bool shift = false;
    bool operator==(const PressEnter&) const = default;
  };
  struct Focus {
    bool operator==(const Focus&) const = default;
  };
  struct Blur {
    bool operator==(const Blur&) const = default;
  };
  // A paste found no text on the clipboard.
  struct PasteNonText {
    bool operator==(const PasteNonText&) const = default;
  };

  std::variant<Change, PressEnter, Focus, Blur, PasteNonText> value;

  bool operator==(const InputEvent&) const = default;
};

}  // namespace base::input::state
