#pragma once
// Where the card at the caret hangs, and how far its content is scrolled in a window too short for all of it: the
// root view keeps the scroll from frame to frame.

#include <optional>

#include "ui/geometry.h"
#include "ui/layout/scroll_handle.h"

namespace window {

// Where a card hangs: its top-left below a band of text it must leave visible (the lines of its anchor and of the
// caret), and the band's top, above which it goes when there is no room below.
struct CardPlace {
  ui::Point origin;
  float band_top = 0;
  bool operator==(const CardPlace&) const = default;
};

// The scroll of the card's content; a card hung from another place starts at its top.
class CardScroll {
 public:
  ui::ScrollHandle at(const CardPlace& place) {
    if (place_ != place) {
      handle_ = ui::ScrollHandle();
      place_ = place;
    }
    return handle_;
  }

 private:
  ui::ScrollHandle handle_;
  std::optional<CardPlace> place_;
};

}  // namespace window
