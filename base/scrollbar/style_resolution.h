#pragma once

// A bar's look in one state: each property from the first source that sets it (the element's record for the
// state, the element's base record, the theme's record for the state, the theme's base record), else built in.

#include "base/scrollbar/scrollbar_style.h"
#include "ui/style/background.h"
#include "ui/style/color.h"

namespace base::scrollbar {

enum class BarState : std::uint8_t { Idle, TrackHovered, ThumbHovered, Dragging };

struct ResolvedTrack {
  ui::Hsla color;
  ui::Hsla border_color;
};

struct ResolvedThumb {
  float thickness = 0;
  float inset = 0;
  float radius = 0;
  float min_length = 0;
  ui::Background background = ui::transparent_black();
};

ResolvedTrack resolve_track(const ScrollbarStyle& element, const ScrollbarStyle& theme, BarState state);
// `text` is the theme's text colour, the thumb's default fill.
ResolvedThumb resolve_thumb(const ScrollbarStyle& element, const ScrollbarStyle& theme, BarState state, ui::Hsla text);
// The thumb records that draw the thumb in `ink` as the built-in defaults draw it in the theme's text colour: faint
// while idle, stronger while hovered or dragged. A palette whose text is light sets them, so that the thumb stands
// out on its dark panels as the default one does on light ones.
ScrollbarStyle thumbs_drawn_in(ui::Hsla ink);
// The base track's thickness, the same in every state; 16 px by default.
float track_thickness(const ScrollbarStyle& element, const ScrollbarStyle& theme);

}  // namespace base::scrollbar
