#pragma once

// Which way the view may scroll to show the caret (scroll_request.h), and the room kept beside it.

#include "base/input/state/scroll_request.h"
#include "ui/style/text_style.h"

namespace base::input::state {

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
