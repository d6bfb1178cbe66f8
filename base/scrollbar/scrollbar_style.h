#pragma once

// The look and timing of the overlay scrollbar: per-state style records whose unset properties fall back to the
// theme's, and the theme's timings and default visibility mode.

#include <cstdint>
#include <optional>

#include "ui/clock.h"
#include "ui/style/background.h"
#include "ui/style/color.h"

namespace base::scrollbar {

// When a bar shows.
enum class ScrollbarShow : std::uint8_t {
  // While the offset changed within the hide delay, a drag runs, or the pointer stays over a visible bar.
  Scrolling = 0,
  // As Scrolling, and whenever the pointer is over the track or thumb.
  Hover = 1,
  // Always, without fades.
  Always = 2,
};

enum class ScrollbarAxes : std::uint8_t { Vertical, Horizontal, Both };

enum class Axis : std::uint8_t { Vertical, Horizontal };

struct TrackStyle {
  std::optional<ui::Hsla> color;
  std::optional<ui::Hsla> border_color;
  // Only the base track's thickness is read: it is the track thickness in every state.
  std::optional<float> thickness;
};

struct ThumbStyle {
  std::optional<float> thickness;
  std::optional<float> inset;
  std::optional<float> radius;
  std::optional<float> min_length;
  std::optional<ui::Background> background;
};

struct ScrollbarStyle {
  TrackStyle base_track;     // idle
  TrackStyle hovered_track;  // pointer over the track
  TrackStyle active_track;   // thumb hovered or dragged
  ThumbStyle base_thumb;     // idle and track hovered
  ThumbStyle hovered_thumb;
  ThumbStyle dragging_thumb;
};

struct ScrollbarTiming {
  ui::Duration hide_delay = std::chrono::seconds(2);
  ui::Duration fade_in{};
  ui::Duration fade_out{};
  ui::Duration thickness_duration{};
  bool slide_on_show = false;
  bool slide_on_thumb_hover = false;
  ScrollbarShow default_show = ScrollbarShow::Scrolling;
};

}  // namespace base::scrollbar
