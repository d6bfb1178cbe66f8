#pragma once

// Which way the view may scroll to show the caret, and the room kept beside it.

#include <cstdint>

#include "ui/style/text_style.h"

namespace base::input::state {

// Which way the view may move to bring an offset into view.
enum class ScrollDirection : std::uint8_t {
  TowardStart = 0,  // the view may only scroll up
  TowardEnd = 1,    // the view may only scroll down
  Either = 2,
};

// Room kept between the caret and the side of the view it comes near, by the text's alignment.
inline float horizontal_scroll_padding(ui::TextAlign align) {
  switch (align) {
    case ui::TextAlign::Left:
      return 10;
    case ui::TextAlign::Center:
      return 2;
    case ui::TextAlign::Right:
      return 0;
  }
  return 0;
}

}  // namespace base::input::state
