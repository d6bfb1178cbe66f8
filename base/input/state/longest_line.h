#pragma once

// The key under which an input keeps the measured width of its longest line between frames: the line is shaped
// again only when one of these changes.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "ui/text/font.h"

namespace base::input::element {

struct LongestLineKey {
  std::optional<float> wrap_width;
  ui::Font font;
  std::uint64_t token_version = 0;
  std::size_t line = 0;
  std::size_t line_len = 0;
  float font_size = 0;
  bool operator==(const LongestLineKey&) const = default;
};

}  // namespace base::input::element
