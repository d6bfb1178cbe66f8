#pragma once

// What a scrollbar remembers between frames, shared by its element state and every listener of its bars.

#include <cstdint>
#include <memory>
#include <optional>

#include "base/scrollbar/animation.h"
#include "base/scrollbar/scrollbar_style.h"
#include "ui/app.h"
#include "ui/clock.h"
#include "ui/geometry.h"
#include "ui/window.h"

namespace base::scrollbar {

// Whom a scrollbar asks to draw again: the window it was drawn in.
struct RedrawTarget {
  ui::WindowHandle window;
  void request(ui::App& app) const;
};

struct ScrollbarState {
  ui::Instant last_notify{};
  VisibilityAnimation visibility;
  bool slide_animated = false;
  ThicknessTween vertical_thickness;
  ThicknessTween horizontal_thickness;
  std::optional<ui::Instant> last_activity;
  ui::Point grab_offset;
  ui::Point last_offset;
  std::uint64_t drag_generation = 0;
  bool notify_pending = false;
  bool hide_pending = false;
  std::optional<Axis> track_hover;
  std::optional<Axis> thumb_hover;
  std::optional<Axis> drag_axis;
  // The name under which a touch drag of this scrollbar claims the window's gesture; taken at the first claim.
  std::optional<ui::EntityId> gesture_owner;

  ThicknessTween& thickness(Axis axis) { return axis == Axis::Vertical ? vertical_thickness : horizontal_thickness; }

  // Asks `view` to draw again at most once per `interval`: at once when the last request is that old, else once
  // the interval is over, unless a drag started or ended meanwhile.
  static void notify_drag(const std::shared_ptr<ScrollbarState>& state, ui::Instant now, ui::Duration interval,
                          const RedrawTarget& view, ui::Window& window, ui::App& app);
};

}  // namespace base::scrollbar
