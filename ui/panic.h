#pragma once
// A broken invariant of the UI layer (a programming error, never a user-facing failure) stops the program:
// the text goes to standard error and the process aborts. Nothing catches it.

#include <string_view>

namespace ui {

[[noreturn]] void panic(std::string_view text);

}  // namespace ui
