#pragma once

// How a masked input shows its text: one bullet for each character, so that the laid-out text, its shapes and
// the pointer's hit tests all see the same bullets.

#include <string>
#include <string_view>

namespace base::input::element {

// One "•" for each character of `text`.
std::string bullets_for(std::string_view text);

}  // namespace base::input::element
