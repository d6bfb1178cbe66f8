/*
 * Settles how a scrollbar's track and thumb look, property by property, from optional values in
 * the element's and the theme's styles. The bar state selects one record from each style, pick
 * searches the state and base records in order, and the resolve functions supply the fallbacks. No
 * state is kept between calls.
 */
#include "base/scrollbar/style_resolution.h"

#include <optional>

namespace base::scrollbar {

namespace {

// Dragging shares the active record with ThumbHovered, so the track keeps its look when a drag
// starts on a hovered thumb.
const TrackStyle& track_record(const ScrollbarStyle& s, BarState state) {
  switch (state) {
    case BarState::Idle:
      return s.base_track;
    case BarState::TrackHovered:
      return s.hovered_track;
    case BarState::ThumbHovered:
    case BarState::Dragging:
      return s.active_track;
  }
  return s.base_track;
}

const ThumbStyle& thumb_record(const ScrollbarStyle& s, BarState state) {
  switch (state) {
    case BarState::Idle:
    case BarState::TrackHovered:
      return s.base_thumb;
    case BarState::ThumbHovered:
      return s.hovered_thumb;
    case BarState::Dragging:
      return s.dragging_thumb;
  }
  return s.base_thumb;
}

// The first of the four records that sets the property, else `fallback`.
template <class Record, class Field, class T>
T pick(const Record& element_state, const Record& element_base, const Record& theme_state, const Record& theme_base,
       Field field, T fallback) {
  // An element's base value beats the theme's value for the state: with 10 in the element's base
  // record and 12 in the theme's hovered one, a hovered thumb gets 10. What counts is whether a
  // value is set, so an explicit 0 also ends the search.
  for (const Record* r : {&element_state, &element_base, &theme_state, &theme_base}) {
    if (const auto& value = r->*field) return *value;
  }
  return fallback;
}

// The thumb's fill in `ink`, stronger while hovered or dragged.
ui::Background thumb_fill(ui::Hsla ink, bool strong) { return ui::Background(ink.with_alpha(strong ? 0.55f : 0.35f)); }

}  // namespace

ResolvedTrack resolve_track(const ScrollbarStyle& element, const ScrollbarStyle& theme, BarState state) {
  const TrackStyle& es = track_record(element, state);
  const TrackStyle& ts = track_record(theme, state);
  return {pick(es, element.base_track, ts, theme.base_track, &TrackStyle::color, ui::transparent_black()),
          pick(es, element.base_track, ts, theme.base_track, &TrackStyle::border_color, ui::transparent_black())};
}

ResolvedThumb resolve_thumb(const ScrollbarStyle& element, const ScrollbarStyle& theme, BarState state, ui::Hsla text) {
  const ThumbStyle& es = thumb_record(element, state);
  const ThumbStyle& ts = thumb_record(theme, state);
  const bool strong = state == BarState::ThumbHovered || state == BarState::Dragging;
  const auto get = [&](auto field, auto fallback) {
    return pick(es, element.base_thumb, ts, theme.base_thumb, field, fallback);
  };
  return ResolvedThumb{
      .thickness = get(&ThumbStyle::thickness, strong ? 8.0f : 6.0f),
      .inset = get(&ThumbStyle::inset, 4.0f),
      .radius = get(&ThumbStyle::radius, 0.0f),
      .min_length = get(&ThumbStyle::min_length, 48.0f),
      .background = get(&ThumbStyle::background, thumb_fill(text, strong)),
  };
}

// Only the backgrounds are set, so thickness and the other properties still come from further down
// the search. With the base record alone, pick would find its 0.35 fill before the stronger
// fallback, and hovering would no longer change the thumb.
ScrollbarStyle thumbs_drawn_in(ui::Hsla ink) {
  ScrollbarStyle style;
  style.base_thumb.background = thumb_fill(ink, false);
  style.hovered_thumb.background = thumb_fill(ink, true);
  style.dragging_thumb.background = thumb_fill(ink, true);
  return style;
}

// A thickness set in a hovered or active track record is not read here.
float track_thickness(const ScrollbarStyle& element, const ScrollbarStyle& theme) {
  if (element.base_track.thickness) return *element.base_track.thickness;
  if (theme.base_track.thickness) return *theme.base_track.thickness;
  return 16.0f;
}

}  // namespace base::scrollbar
