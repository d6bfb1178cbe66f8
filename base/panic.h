#pragma once

#include <string_view>

namespace base {

// A broken invariant: writes the message and a newline to standard error and aborts. Never returns and is never
// caught.
[[noreturn]] void panic(std::string_view message);

}  // namespace base
