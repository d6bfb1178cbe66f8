#pragma once

// How a masked input shows its text: one bullet for each character, so that the laid-out text, its shapes and
// the pointer's hit tests all see the same bullets.

#include <cstddef>
#include <string>
#include <string_view>

namespace base::input::element {

// One "•" for each character of `text`.
inline std::string bullets_for(std::string_view text) {
  std::string bullets;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) bullets += "•";
  }
  return bullets;
}

}  // namespace base::input::element
