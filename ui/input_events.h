#pragma once
// Input events as platforms deliver them to a window.

#include <cstdint>
#include <optional>
#include <variant>

#include "ui/geometry.h"
#include "ui/keystroke.h"

namespace ui {

enum class DispatchPhase : std::uint8_t { Capture, Bubble };

enum class MouseButton : std::uint8_t { Left, Right, Middle, Back, Forward };

struct KeyDownEvent {
  Keystroke keystroke;
  bool is_held = false;
};

struct ModifiersChangedEvent {
  Modifiers modifiers;
};

struct MouseDownEvent {
  MouseButton button = MouseButton::Left;
  Point position;
  Modifiers modifiers;
  int click_count = 1;
};

struct MouseUpEvent {
  MouseButton button = MouseButton::Left;
  Point position;
  Modifiers modifiers;
  int click_count = 1;
};

struct MouseMoveEvent {
  Point position;
  std::optional<MouseButton> pressed_button;
  Modifiers modifiers;
};

// The pointer left the window: nothing in it is hovered until the pointer comes back.
struct MouseExitEvent {
  Modifiers modifiers;
};

enum class TouchPhase : std::uint8_t { Started, Moved, Ended };

struct ScrollDelta {
  enum class Unit : std::uint8_t { Pixels, Lines };
  Unit unit = Unit::Pixels;
  Point delta;
};

struct ScrollWheelEvent {
  Point position;
  ScrollDelta delta;
  Modifiers modifiers;
  TouchPhase touch_phase = TouchPhase::Moved;
};

// The stages of a recognised touch gesture.
enum class GesturePhase : std::uint8_t { Began, Moved, Ended, Cancelled };

// A finger held still, then possibly moved; positions are window points.
struct LongPressEvent {
  Point start_position;
  Point position;
  GesturePhase phase = GesturePhase::Began;
};

// One finger dragged across the window.
struct TouchDragEvent {
  GesturePhase phase = GesturePhase::Began;
  Point start;
  Point position;
};

// The pointer, touch and modifier events a window dispatches to its window-level listeners.
using WindowEvent = std::variant<MouseDownEvent, MouseUpEvent, MouseMoveEvent, MouseExitEvent, ScrollWheelEvent,
                                 ModifiersChangedEvent, LongPressEvent, TouchDragEvent>;

}  // namespace ui
