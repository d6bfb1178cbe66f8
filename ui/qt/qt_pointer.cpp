/*
 * Maps Qt's buttons, wheel deltas, scroll phases and cursor shapes to and from the UI layer's
 * types, and counts clicks. The mappings are stateless; ClickCounter alone remembers something,
 * namely the last press and the length of its run.
 */
#include "ui/qt/qt_pointer.h"

#include <cmath>

namespace ui {

std::optional<MouseButton> mouse_button_from_qt(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton:
      return MouseButton::Left;
    case Qt::RightButton:
      return MouseButton::Right;
    case Qt::MiddleButton:
      return MouseButton::Middle;
    case Qt::BackButton:
      return MouseButton::Back;
    case Qt::ForwardButton:
      return MouseButton::Forward;
    default:
      return std::nullopt;
  }
}

std::optional<MouseButton> pressed_button_from_qt(Qt::MouseButtons buttons) {
  // Checked in this order, so with left and right both held the answer is left; back and forward
  // are not looked for.
  for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
    if (buttons.testFlag(button)) return mouse_button_from_qt(button);
  }
  return std::nullopt;
}

ScrollDelta scroll_delta_from_qt(QPoint pixel_delta, QPoint angle_delta) {
  // Null means that both axes are zero; the wheel angle then decides, and an angle of (0, -240)
  // gives -2 lines.
  if (!pixel_delta.isNull()) {
    return {ScrollDelta::Unit::Pixels, {static_cast<Pixels>(pixel_delta.x()), static_cast<Pixels>(pixel_delta.y())}};
  }
  // One wheel notch is 120 eighths of a degree.
  return {ScrollDelta::Unit::Lines, {angle_delta.x() / 120.0f, angle_delta.y() / 120.0f}};
}

TouchPhase touch_phase_from_qt(Qt::ScrollPhase phase) {
  switch (phase) {
    case Qt::ScrollBegin:
      return TouchPhase::Started;
    case Qt::ScrollEnd:
      return TouchPhase::Ended;
    // Covers updates, momentum and wheels that report no phase.
    default:
      return TouchPhase::Moved;
  }
}

Qt::CursorShape cursor_shape(CursorStyle style) {
  switch (style) {
    case CursorStyle::IBeam:
      return Qt::IBeamCursor;
    case CursorStyle::Crosshair:
      return Qt::CrossCursor;
    case CursorStyle::PointingHand:
      return Qt::PointingHandCursor;
    case CursorStyle::Arrow:
      break;
  }
  return Qt::ArrowCursor;
}

int ClickCounter::press(MouseButton button, Point position, Instant at) {
  // Compared with the previous press, not the first of the run, so a run may drift further than
  // the slop in total. Both limits are inclusive, and distance is tested on each axis separately.
  bool continues = count_ > 0 && button == button_ && at - at_ <= interval_ &&
                   std::abs(position.x - position_.x) <= slop_ && std::abs(position.y - position_.y) <= slop_;
  // Left, left, right in quick succession on one spot returns 1, 2, 1.
  count_ = continues ? count_ + 1 : 1;
  button_ = button;
  position_ = position;
  at_ = at;
  return count_;
}

}  // namespace ui
