#pragma once

// Which way the view may scroll to show an offset, and a request to show one that waits for the next frame.

#include <cstddef>
#include <cstdint>

namespace base::input::state {

// Which way the view may move to bring an offset into view.
enum class ScrollDirection : std::uint8_t {
  TowardStart = 0,  // the view may only scroll up
  TowardEnd = 1,    // the view may only scroll down
  Either = 2,
};

// An offset to bring into view once the next frame has laid the text out. Asked for after an edit, when the rows
// that the edit wrapped, and the bounds that the frame gives the editor (what lies round it may change with the
// text), are not yet known.
struct ScrollRequest {
  std::size_t offset = 0;
  ScrollDirection direction = ScrollDirection::Either;
  bool with_margin = false;
};

}  // namespace base::input::state
