/*
 * Checks the translation between Qt key events and the layer's keystrokes, and the text in which
 * shortcuts are shown. The first test feeds a key code, modifiers and event text to
 * ui::keystroke_from_qt and compares the key string and the typed text. The second parses key
 * strings and expects the Qt and the platform-neutral writers to give the same result.
 */
#include "ui/qt/qt_keys.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/ui_qt/qt_app.h"

namespace {

struct KeyCase {
  int key;
  Qt::KeyboardModifiers modifiers;
  QString text;
  const char* expected;  // key string, or nullptr for no keystroke
  // The text the key press would insert, or nullopt when it inserts none.
  std::optional<std::string> typed;
};

TEST(QtKeys, KeyPressesBecomeTheLayersKeystrokes) {
  const Qt::KeyboardModifiers none;
  // The text of an event does not decide the key name: Ctrl+C arrives with "\x03" and still gives
  // "cmd-c". Letters keep shift and a lower-case name, with the capital only in the typed text.
  // Control characters such as "\r" count as no typed text, and the keypad modifier leaves no
  // trace in the string.
  const KeyCase cases[] = {
      {Qt::Key_A, none, "a", "a", "a"},
      {Qt::Key_A, Qt::ShiftModifier, "A", "shift-a", "A"},
      // Ctrl is "cmd" and Super is "ctrl"; chords type nothing.
      {Qt::Key_C, Qt::ControlModifier, "\x03", "cmd-c", std::nullopt},
      {Qt::Key_C, Qt::MetaModifier, "c", "ctrl-c", std::nullopt},
      {Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier, "\x05", "shift-cmd-e", std::nullopt},
      // A shifted symbol is the symbol without shift.
      {Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier, "+", "cmd-+", std::nullopt},
      {Qt::Key_Minus, Qt::ControlModifier, "-", "cmd--", std::nullopt},
      {Qt::Key_Equal, Qt::ControlModifier, "=", "cmd-=", std::nullopt},
      {Qt::Key_Comma, Qt::ControlModifier, ",", "cmd-,", std::nullopt},
      {Qt::Key_0, Qt::ControlModifier, "0", "cmd-0", std::nullopt},
      {Qt::Key_Exclam, Qt::ShiftModifier, "!", "!", "!"},
      {Qt::Key_Agrave, none, QString::fromUtf8("à"), "\xC3\xA0", "\xC3\xA0"},
      {Qt::Key_Alt, Qt::AltModifier, "", nullptr, std::nullopt},
      // Named keys.
      {Qt::Key_Return, none, "\r", "enter", std::nullopt},
      {Qt::Key_Enter, Qt::KeypadModifier, "\r", "enter", std::nullopt},
      {Qt::Key_Escape, none, "\x1b", "escape", std::nullopt},
      {Qt::Key_Space, none, " ", "space", " "},
      {Qt::Key_Space, Qt::ShiftModifier, " ", "shift-space", " "},
      {Qt::Key_Space, Qt::ControlModifier | Qt::MetaModifier, " ", "ctrl-cmd-space", std::nullopt},
      {Qt::Key_Backtab, Qt::ShiftModifier, "", "shift-tab", std::nullopt},
      {Qt::Key_Left, Qt::AltModifier | Qt::ShiftModifier, "", "alt-shift-left", std::nullopt},
      {Qt::Key_Backspace, none, "\b", "backspace", std::nullopt},
      {Qt::Key_Insert, Qt::ShiftModifier, "", "shift-insert", std::nullopt},
      {Qt::Key_Delete, Qt::ShiftModifier, "", "shift-delete", std::nullopt},
      {Qt::Key_F13, none, "", nullptr, std::nullopt},
  };
  for (const KeyCase& c : cases) {
    auto keystroke = ui::keystroke_from_qt(c.key, c.modifiers, c.text);
    SCOPED_TRACE(c.expected ? c.expected : "(none)");
    if (c.expected == nullptr) {
      EXPECT_FALSE(keystroke.has_value());
      continue;
    }
    // Stops the test here, since the checks below dereference the keystroke.
    ASSERT_TRUE(keystroke.has_value());
    EXPECT_EQ(keystroke->to_string(), c.expected);
    EXPECT_EQ(keystroke->key_char, c.typed);
  }
}

TEST(QtKeys, ShortcutsAreWrittenInQtsNotation) {
  ensure_qt_app();
  // Modifiers come out as Meta, Ctrl, Alt, Shift whatever their order in the key string. The last
  // character can itself be a separator: "cmd--" is cmd with the minus key.
  const std::pair<const char*, const char*> cases[] = {
      {"cmd-q", "Ctrl+Q"},
      {"cmd-shift-e", "Ctrl+Shift+E"},
      {"cmd--", "Ctrl+-"},
      {"cmd-+", "Ctrl++"},
      {"cmd-,", "Ctrl+,"},
      {"ctrl-cmd-space", "Meta+Ctrl+Space"},
      {"alt-enter", "Alt+Return"},
      {"escape", "Esc"},
      {"shift-alt-ctrl-cmd-a", "Meta+Ctrl+Alt+Shift+A"},
      {"cmd-backspace", "Ctrl+Backspace"},
      {"cmd-delete", "Ctrl+Del"},
      {"cmd-insert", "Ctrl+Ins"},
      {"cmd-pageup", "Ctrl+PgUp"},
      {"cmd-pagedown", "Ctrl+PgDown"},
      {"cmd-left", "Ctrl+Left"},
      {"cmd-home", "Ctrl+Home"},
      {"cmd-tab", "Ctrl+Tab"},
      {"cmd-[", "Ctrl+["},
      {"cmd-0", "Ctrl+0"},
  };
  for (const auto& [key_string, expected] : cases) {
    // Dereferenced at once, so a key string added to the table must be one that parses.
    const ui::Keystroke keystroke = *ui::parse_keystroke(key_string);
    EXPECT_EQ(ui::qt_shortcut_text(keystroke).toStdString(), expected) << key_string;
    // The layer's own notation, which tooltips on every platform start from, reads the same.
    EXPECT_EQ(ui::shortcut_text(keystroke), expected) << key_string;
  }
}

}  // namespace
