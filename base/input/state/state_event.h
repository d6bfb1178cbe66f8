#pragma once

// The events a text input emits to its owner: a completed change, Enter, focus and blur, and a paste without text.
// Kept apart from state.h so that an owner can name them without the whole state.

#include <variant>

namespace base::input::state {

// What an input tells its owner.
struct InputEvent {
  // Once per completed edit batch while change events are on.
  struct Change {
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
