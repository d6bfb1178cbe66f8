#pragma once

// The text input's default key table and the choice of desktop conventions it follows (macOS or Linux), made in
// one place for the whole program.

#include <vector>

namespace ui {
class App;
class KeyBinding;
}  // namespace ui

namespace base::input::state {

// Whose desktop the editing keys follow. macOS moves by word with Option and to the ends of lines and of the text
// with Command, and has the emacs-style Control keys; Linux desktops (GTK and Qt fields agree) move by word with
// Ctrl, to the line's ends with Home and End and to the text's ends with Ctrl+Home and Ctrl+End, delete a word with
// Ctrl+Backspace and Ctrl+Delete, and keep the old Shift+Delete, Ctrl+Insert and Shift+Insert clipboard keys.
enum class KeyConventions { Mac, Linux };

// The conventions of the desktop this program is built for; the only place the choice is made.
#ifdef __APPLE__
inline constexpr KeyConventions PLATFORM_KEY_CONVENTIONS = KeyConventions::Mac;
#else
inline constexpr KeyConventions PLATFORM_KEY_CONVENTIONS = KeyConventions::Linux;
#endif

// The text input's default key bindings under `conventions`, all in the key context "Input", in table order.
std::vector<ui::KeyBinding> default_key_bindings(KeyConventions conventions);

// Adds the default key bindings of this desktop to the application's key map in one batch.
void init(ui::App& app);

}  // namespace base::input::state
