#pragma once
// The titlebar's drag and double click as plain decisions: what a press or a move asks of the platform.

#include <cstdint>

namespace window {

// What a press or move on the titlebar asks of the platform.
enum class TitlebarRequest : std::uint8_t { None, DoubleClickAction, BeginMove };
// A single press arms the drag; a double press disarms it and asks for the titlebar's double-click action.
TitlebarRequest titlebar_press(bool& drag_armed, int click_count);
// The first move with the left button held after an armed press starts the window move, once.
TitlebarRequest titlebar_move(bool& drag_armed, bool left_button_held);

}  // namespace window
