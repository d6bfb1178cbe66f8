#pragma once
// Keystrokes and their written form.
//
// A key string is modifier words and a key name joined by "-", modifiers in any order:
// "cmd-shift-e" = "shift-cmd-e", "secondary-enter", "cmd--" (the minus key), "cmd-+", "ctrl-cmd-space".
// "cmd" is the platform's primary modifier: the Ctrl key on Linux, Command on macOS. "ctrl" is the other one
// (Super on Linux, Control on macOS). "secondary" is the primary modifier too, so "secondary-enter" equals
// "cmd-enter". Platforms report a shifted symbol by its symbol with shift dropped (Ctrl and "+" is "cmd-+").

#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace ui {

struct Modifiers {
  bool control = false;   // "ctrl": Super on Linux
  bool alt = false;       // "alt"
  bool shift = false;     // "shift"
  bool platform = false;  // "cmd" and "secondary": Ctrl on Linux
  bool function = false;  // "fn"

  bool operator==(const Modifiers&) const = default;
  bool any() const { return control || alt || shift || platform || function; }
};

struct Keystroke {
  Modifiers modifiers;
  std::string key;  // lower-case key name: "a", "enter", "-", "pageup"
  // The text this keystroke types, if any ("A" for shift-a); absent for named keys and shortcut chords.
  std::optional<std::string> key_char;

  // The key string with modifiers in a fixed order: ctrl, alt, shift, cmd, fn.
  std::string to_string() const;

  // Same key and modifiers; the typed text does not take part.
  bool matches(const Keystroke& other) const { return modifiers == other.modifiers && key == other.key; }
};

// The keystroke as Linux desktops write a shortcut for people: "Ctrl+Shift+E", "Ctrl+,", "Esc" (modifiers in the
// order Meta, Ctrl, Alt, Shift; "fn" has no written form and is left out).
std::string shortcut_text(const Keystroke& keystroke);

// Parses one key string. Fails with a sentence for an empty string, an unknown modifier word or key name.
std::expected<Keystroke, std::string> parse_keystroke(std::string_view text);

// The text an unmodified or shifted printable key types ("a" → "a", "shift-a" → "A", "space" → " "); absent
// for named keys and for chords with cmd, ctrl or fn.
std::optional<std::string> typed_text(const Keystroke& keystroke);

}  // namespace ui
