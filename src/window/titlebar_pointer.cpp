/*
 * Turns pointer events on the titlebar into window calls, with `drag_armed` carrying the state
 * from press to move to release.
 */
#include "src/window/titlebar_pointer.h"

#include "src/window/titlebar_drag.h"
#include "ui/input_events.h"
#include "ui/window.h"

namespace window {

void TitlebarPointer::press(const ui::MouseDownEvent& event, ui::Window& window) {
  if (event.button != ui::MouseButton::Left) return;
  if (titlebar_press(drag_armed, event.click_count) == TitlebarRequest::DoubleClickAction) {
    window.perform_titlebar_double_click();
  }
}

void TitlebarPointer::move(const ui::MouseMoveEvent& event, ui::Window& window) {
  // A move without the left button starts nothing and leaves the drag armed; a left release, a
  // multiple click or the started move disarms it.
  const bool left_held = event.pressed_button == ui::MouseButton::Left;
  if (titlebar_move(drag_armed, left_held) == TitlebarRequest::BeginMove) window.begin_window_drag();
}

void TitlebarPointer::release(const ui::MouseUpEvent& event) {
  if (event.button == ui::MouseButton::Left) drag_armed = false;
}

}  // namespace window
