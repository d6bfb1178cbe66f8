#pragma once
// Qt's pointer events in the UI layer's terms: buttons, click counts, wheel deltas and touch phases.

#include <QPoint>
#include <Qt>
#include <optional>

#include "ui/clock.h"
#include "ui/input_events.h"
#include "ui/style/style.h"

namespace ui {

std::optional<MouseButton> mouse_button_from_qt(Qt::MouseButton button);
// The button held during a move (the first of left, right, middle), if any.
std::optional<MouseButton> pressed_button_from_qt(Qt::MouseButtons buttons);

// Pixel deltas (touchpads) when Qt has them, else wheel notches as lines; positive y scrolls the content down
// (towards its start), as Qt reports it.
ScrollDelta scroll_delta_from_qt(QPoint pixel_delta, QPoint angle_delta);
TouchPhase touch_phase_from_qt(Qt::ScrollPhase phase);

Qt::CursorShape cursor_shape(CursorStyle style);

// Counts the presses of one click run: a press of the same button, soon enough and near enough to the last one,
// continues the run (2 = double click, 3 = triple click); anything else starts a new run.
class ClickCounter {
 public:
  ClickCounter(Duration interval, Pixels slop) : interval_(interval), slop_(slop) {}
  int press(MouseButton button, Point position, Instant at);

 private:
  Duration interval_;
  Pixels slop_;
  int count_ = 0;
  MouseButton button_ = MouseButton::Left;
  Point position_;
  Instant at_{};
};

}  // namespace ui
