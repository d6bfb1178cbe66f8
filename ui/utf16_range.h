#pragma once
// A range in UTF-16 code units, as the platform's keyboard and input method speak of a text input's text. In a
// header of its own so that the component library's range types can name it without the input handler.

#include <cstddef>

namespace ui {

struct Utf16Range {
  std::size_t start = 0;
  std::size_t end = 0;

  bool operator==(const Utf16Range&) const = default;
};

}  // namespace ui
