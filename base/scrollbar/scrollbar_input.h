#pragma once

// What one painted bar does with the pointer: notices scrolling, tracks hover of its track and thumb (which the
// pointer leaving the window ends), drags the thumb with the pointer or a touch and jumps on a track click. Each
// listener holds the bar's geometry from the frame that registered it.

#include <memory>

#include "base/scrollbar/scrollbar.h"
#include "base/scrollbar/scrollbar_handle.h"
#include "base/scrollbar/scrollbar_state.h"
#include "ui/input_events.h"

namespace base::scrollbar {

struct BarListener {
  std::shared_ptr<ScrollbarHandle> handle;
  std::shared_ptr<ScrollbarState> state;
  RedrawTarget view;
  ui::Bounds scrollbar_bounds;
  AxisLayout bar;
  ScrollbarShow mode = ScrollbarShow::Scrolling;
  ui::Duration drag_interval{};

  void on_scroll_wheel(const ui::ScrollWheelEvent& e, ui::DispatchPhase phase, ui::Window& window, ui::App& app) const;
  void on_mouse_down(const ui::MouseDownEvent& e, ui::DispatchPhase phase, ui::Window& window, ui::App& app) const;
  void on_mouse_move(const ui::MouseMoveEvent& e, ui::DispatchPhase phase, ui::Window& window, ui::App& app) const;
  // The pointer left the window: it hovers neither track nor thumb.
  void on_mouse_exit(const ui::MouseExitEvent& e, ui::DispatchPhase phase, ui::Window& window, ui::App& app) const;
  void on_mouse_up(const ui::MouseUpEvent& e, ui::DispatchPhase phase, ui::Window& window, ui::App& app) const;
  void on_touch_drag(const ui::TouchDragEvent& e, ui::DispatchPhase phase, ui::Window& window, ui::App& app) const;

  // Registers the listeners of a bar in the window's next frame; the press listener only for a bar that shows.
  static void register_all(const BarListener& listener, ui::Window& window);

 private:
  bool visible_at_paint() const { return bar.shown || bar.opacity > 0; }
  // Notes whether the pointer is over this bar's track and thumb; true when either changed.
  bool note_hover(bool over_track, bool over_thumb, ui::Instant now) const;
  // The offset that puts the grabbed point of the thumb under `pointer` (moved along this bar's axis only).
  ui::Point drag_target(ui::Point pointer) const;
  void start_drag(ui::Point pointer, ui::App& app) const;
  void end_drag(ui::Point pointer, ui::App& app) const;
  void finish_drag(ui::App& app) const;
};

}  // namespace base::scrollbar
