/*
 * Converts keystrokes between key strings, typed text and the labels shown to people.
 * parse_keystroke() strips modifier words from the front until none is left, takes the remainder
 * as the key name and asks typed_text() what the result types. to_string() writes the form that
 * parse_keystroke() reads, while shortcut_text() writes a label with other key and modifier names.
 */
#include "ui/keystroke.h"

#include <array>
#include <cctype>

namespace ui {

namespace {

constexpr std::array<std::string_view, 15> NAMED_KEYS = {
    "backspace", "delete", "insert",   "enter", "escape", "up",  "down",  "left",
    "right",     "pageup", "pagedown", "home",  "end",    "tab", "space",
};

bool is_key_name(std::string_view key) {
  // isgraph() rejects the blank, so the space key has to be written "space".
  if (key.size() == 1) return std::isgraph(static_cast<unsigned char>(key[0])) != 0;
  for (auto name : NAMED_KEYS) {
    if (name == key) return true;
  }
  return false;
}

// Applies a leading modifier word of `text` (including its "-"); false when there is none.
bool take_modifier(std::string_view& text, Modifiers& modifiers) {
  struct Word {
    std::string_view word;
    bool Modifiers::*flag;
  };
  static constexpr std::array<Word, 6> WORDS = {{
      {"cmd-", &Modifiers::platform},
      {"secondary-", &Modifiers::platform},
      {"ctrl-", &Modifiers::control},
      {"alt-", &Modifiers::alt},
      {"shift-", &Modifiers::shift},
      {"fn-", &Modifiers::function},
  }};
  for (const auto& [word, flag] : WORDS) {
    // The strict size comparison leaves at least one character for the key. "cmd--" becomes the
    // key "-", while a bare "cmd-" is not taken as a modifier and fails later as an unknown key.
    if (text.size() > word.size() && text.starts_with(word)) {
      modifiers.*flag = true;
      text.remove_prefix(word.size());
      return true;
    }
  }
  return false;
}

}  // namespace

std::expected<Keystroke, std::string> parse_keystroke(std::string_view text) {
  if (text.empty()) return std::unexpected("empty key string");
  Keystroke keystroke;
  std::string_view rest = text;
  while (take_modifier(rest, keystroke.modifiers)) {
  }
  if (!is_key_name(rest)) {
    return std::unexpected("unknown key \"" + std::string(rest) + "\" in the key string \"" + std::string(text) + "\"");
  }
  keystroke.key = std::string(rest);
  // This has to follow the key and the modifiers, because typed_text() reads both.
  keystroke.key_char = typed_text(keystroke);
  return keystroke;
}

std::optional<std::string> typed_text(const Keystroke& keystroke) {
  const Modifiers& m = keystroke.modifiers;
  // Alt is not in this test, so "alt-a" still types "a".
  if (m.platform || m.control || m.function) return std::nullopt;
  if (keystroke.key == "space") return std::string(" ");
  if (keystroke.key.size() != 1) return std::nullopt;
  char c = keystroke.key[0];
  if (m.shift) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return std::string(1, c);
}

std::string shortcut_text(const Keystroke& keystroke) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 15> WRITTEN = {{
      {"backspace", "Backspace"},
      {"delete", "Del"},
      {"insert", "Ins"},
      {"enter", "Return"},
      {"escape", "Esc"},
      {"up", "Up"},
      {"down", "Down"},
      {"left", "Left"},
      {"right", "Right"},
      {"pageup", "PgUp"},
      {"pagedown", "PgDown"},
      {"home", "Home"},
      {"end", "End"},
      {"tab", "Tab"},
      {"space", "Space"},
  }};
  std::string out;
  // The control flag is the Super key on Linux, written Meta, and the platform flag is the Ctrl
  // key. "cmd-shift-e" therefore gives "Ctrl+Shift+E".
  if (keystroke.modifiers.control) out += "Meta+";
  if (keystroke.modifiers.platform) out += "Ctrl+";
  if (keystroke.modifiers.alt) out += "Alt+";
  if (keystroke.modifiers.shift) out += "Shift+";
  for (const auto& [key, written] : WRITTEN) {
    if (key == keystroke.key) return out + std::string(written);
  }
  std::string key = keystroke.key;
  for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out + key;
}

// The fixed order gives equal chords one spelling: "cmd-shift-e" comes back as "shift-cmd-e".
std::string Keystroke::to_string() const {
  std::string out;
  if (modifiers.control) out += "ctrl-";
  if (modifiers.alt) out += "alt-";
  if (modifiers.shift) out += "shift-";
  if (modifiers.platform) out += "cmd-";
  if (modifiers.function) out += "fn-";
  return out + key;
}

}  // namespace ui
