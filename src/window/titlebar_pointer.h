#pragma once
// The titlebar under the pointer: whether the pointer is over it (its chrome fades in) and whether a press armed
// the window's drag.

namespace keldo_writer {

struct TitlebarPointer {
  bool hovered = false;
  bool drag_armed = false;
};

}  // namespace keldo_writer
