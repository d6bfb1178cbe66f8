/*
 * Checks the pointer translation between Qt and the UI layer with fixed inputs: click counting
 * over a series of timed presses, then wheel deltas, scroll phases and held buttons, with no
 * window or event loop.
 */
#include "ui/qt/qt_pointer.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace std::chrono_literals;

TEST(QtPointer, ClickRunsContinueOnlyForTheSameButtonSoonAndNear) {
  ui::ClickCounter counter(400ms, 4);
  const ui::Instant t0{};
  struct Press {
    ui::MouseButton button;
    ui::Point at;
    ui::Duration after_start;
    int expected;
  };
  const Press presses[] = {
      {ui::MouseButton::Left, {10, 10}, 0ms, 1},     {ui::MouseButton::Left, {12, 9}, 200ms, 2},
      {ui::MouseButton::Left, {11, 11}, 500ms, 3},    // 300 ms after the last press
      {ui::MouseButton::Left, {11, 11}, 1000ms, 1},   // too late
      {ui::MouseButton::Right, {11, 11}, 1100ms, 1},  // another button
      {ui::MouseButton::Right, {30, 11}, 1200ms, 1},  // too far
      {ui::MouseButton::Right, {30, 11}, 1300ms, 2},
  };
  // One counter takes the presses in order, so each result depends on the rows before it: the
  // press at 1200 ms restarts the count, and the one at 1300 ms makes 2 from there.
  for (const Press& p : presses) {
    EXPECT_EQ(counter.press(p.button, p.at, t0 + p.after_start), p.expected)
        << "at " << std::chrono::duration_cast<std::chrono::milliseconds>(p.after_start).count() << " ms";
  }
}

TEST(QtPointer, WheelReportsPixelsWhenQtHasThemElseNotchesAsLines) {
  auto touchpad = ui::scroll_delta_from_qt(QPoint(3, -7), QPoint(24, -56));
  EXPECT_EQ(touchpad.unit, ui::ScrollDelta::Unit::Pixels);
  EXPECT_EQ(touchpad.delta, (ui::Point{3, -7}));
  // A null pixel delta selects the angle delta, where 120 units make one line: -240 gives -2.
  auto wheel = ui::scroll_delta_from_qt(QPoint(), QPoint(0, -240));
  EXPECT_EQ(wheel.unit, ui::ScrollDelta::Unit::Lines);
  EXPECT_EQ(wheel.delta, (ui::Point{0, -2}));
  EXPECT_EQ(ui::touch_phase_from_qt(Qt::ScrollBegin), ui::TouchPhase::Started);
  EXPECT_EQ(ui::touch_phase_from_qt(Qt::ScrollUpdate), ui::TouchPhase::Moved);
  EXPECT_EQ(ui::touch_phase_from_qt(Qt::ScrollEnd), ui::TouchPhase::Ended);
  // With two buttons held, one is reported: right comes before middle.
  EXPECT_EQ(ui::pressed_button_from_qt(Qt::RightButton | Qt::MiddleButton), ui::MouseButton::Right);
  EXPECT_EQ(ui::pressed_button_from_qt(Qt::NoButton), std::nullopt);
}

}  // namespace
