/*
 * Translates key presses into Keystrokes and Keystrokes back into Qt's shortcut text. Keys with a
 * name are looked up in one table used in both directions; other keys go by their character, lower
 * case in a Keystroke and upper case in Qt's code. Ctrl+Shift+E, for example, becomes the key "e"
 * with platform and shift set, and qt_shortcut_text turns that back into Qt's modifiers and key.
 */
#include "ui/qt/qt_keys.h"

#include <array>
#include <string_view>
#include <utility>

namespace ui {

namespace {

// Both directions take the first match. Return and Enter both read as "enter", and the way back
// gives Return because it comes first.
constexpr std::array<std::pair<Qt::Key, std::string_view>, 16> NAMED_KEYS = {{
    {Qt::Key_Backspace, "backspace"},
    {Qt::Key_Delete, "delete"},
    {Qt::Key_Insert, "insert"},
    {Qt::Key_Return, "enter"},
    {Qt::Key_Enter, "enter"},
    {Qt::Key_Escape, "escape"},
    {Qt::Key_Up, "up"},
    {Qt::Key_Down, "down"},
    {Qt::Key_Left, "left"},
    {Qt::Key_Right, "right"},
    {Qt::Key_PageUp, "pageup"},
    {Qt::Key_PageDown, "pagedown"},
    {Qt::Key_Home, "home"},
    {Qt::Key_End, "end"},
    {Qt::Key_Tab, "tab"},
    {Qt::Key_Space, "space"},
}};

bool is_modifier_key(int key) {
  switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_CapsLock:
      return true;
    default:
      return false;
  }
}

std::optional<std::string_view> named_key(int key) {
  for (const auto& [qt_key, name] : NAMED_KEYS) {
    if (qt_key == key) return name;
  }
  return std::nullopt;
}

// Qt's code for a printable key is the upper-case form of its character.
std::optional<QString> printable_key(int key) {
  // Qt numbers its keys without a character, such as the function keys, above the last Unicode
  // code point, so they stop here and do not become text.
  if (key <= 0 || key > 0x10FFFF) return std::nullopt;
  QString character = QString::fromUcs4(reinterpret_cast<const char32_t*>(&key), 1).toLower();
  if (!character.at(0).isPrint() || character.at(0).isSpace()) return std::nullopt;
  return character;
}

}  // namespace

Modifiers modifiers_from_qt(Qt::KeyboardModifiers modifiers) {
  Modifiers out;
  out.platform = modifiers.testFlag(Qt::ControlModifier);
  out.control = modifiers.testFlag(Qt::MetaModifier);
  out.alt = modifiers.testFlag(Qt::AltModifier);
  out.shift = modifiers.testFlag(Qt::ShiftModifier);
  return out;
}

std::optional<Keystroke> keystroke_from_qt(int key, Qt::KeyboardModifiers modifiers, const QString& text) {
  if (is_modifier_key(key)) return std::nullopt;
  Keystroke keystroke;
  keystroke.modifiers = modifiers_from_qt(modifiers);
  // Names are tried before characters because space also has a code in the printable range.
  if (auto name = named_key(key)) {
    keystroke.key = *name;
  } else if (key == Qt::Key_Backtab) {
    // Qt reports Shift+Tab as a key of its own, so it is turned back into tab with shift set.
    keystroke.key = "tab";
    keystroke.modifiers.shift = true;
  } else if (auto character = printable_key(key)) {
    keystroke.key = character->toStdString();
    // A symbol typed with shift names the symbol itself; letters keep shift ("shift-a").
    if (!character->at(0).isLetter()) keystroke.modifiers.shift = false;
  } else {
    return std::nullopt;
  }
  const Modifiers& m = keystroke.modifiers;
  // Alt is left out on purpose of what counts as a chord: text typed with alt held still reaches
  // key_char.
  bool chord = m.platform || m.control || m.function;
  if (!chord) {
    if (keystroke.key == "space") {
      keystroke.key_char.emplace(1, ' ');
    } else if (!text.isEmpty() && text.at(0).isPrint()) {
      keystroke.key_char = text.toStdString();
    }
  }
  return keystroke;
}

QString qt_shortcut_text(const Keystroke& keystroke) {
  Qt::KeyboardModifiers modifiers;
  if (keystroke.modifiers.platform) modifiers |= Qt::ControlModifier;
  if (keystroke.modifiers.control) modifiers |= Qt::MetaModifier;
  if (keystroke.modifiers.alt) modifiers |= Qt::AltModifier;
  if (keystroke.modifiers.shift) modifiers |= Qt::ShiftModifier;
  int key = 0;
  for (const auto& [qt_key, name] : NAMED_KEYS) {
    if (name == keystroke.key) {
      key = qt_key;
      break;
    }
  }
  if (key == 0) {
    QString character = QString::fromStdString(keystroke.key);
    // Any name that is neither in the table nor a single UTF-16 unit gives an empty text.
    if (character.size() != 1) return {};
    // Qt's code for a letter is its upper-case form, so "e" is looked up as 0x45.
    key = character.toUpper().at(0).unicode();
  }
  return QKeySequence(QKeyCombination(modifiers, static_cast<Qt::Key>(key))).toString(QKeySequence::NativeText);
}

}  // namespace ui
