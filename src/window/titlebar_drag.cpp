/*
 * Decides when a titlebar press becomes a window move, through one flag the caller owns: a press
 * sets it and the first held move uses it up.
 */
#include "src/window/titlebar_drag.h"

namespace window {

TitlebarRequest titlebar_press(bool& drag_armed, int click_count) {
  drag_armed = click_count == 1;
  return click_count == 2 ? TitlebarRequest::DoubleClickAction : TitlebarRequest::None;
}

TitlebarRequest titlebar_move(bool& drag_armed, bool left_button_held) {
  if (!drag_armed || !left_button_held) return TitlebarRequest::None;
  drag_armed = false;
  return TitlebarRequest::BeginMove;
}

}  // namespace window
