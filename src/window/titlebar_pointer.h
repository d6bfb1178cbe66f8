#pragma once
// The titlebar under the pointer: whether the pointer is over it (its chrome fades in) and the window's move. A
// single press arms the drag, the first move with the button held starts the platform's window move, a release
// disarms; a double press asks for the titlebar's double-click action.

namespace ui {
class Window;
struct MouseDownEvent;
struct MouseMoveEvent;
struct MouseUpEvent;
}  // namespace ui

namespace window {

struct TitlebarPointer {
  bool hovered = false;
  bool drag_armed = false;

  void press(const ui::MouseDownEvent& event, ui::Window& window);
  void move(const ui::MouseMoveEvent& event, ui::Window& window);
  void release(const ui::MouseUpEvent& event);
};

}  // namespace window
