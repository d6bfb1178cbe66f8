/*
 * Drives the scrollbar through the three passes of a frame. Prepaint picks the area, fetches the
 * lasting state, notes offset changes, settles visibility and lays out a bar for each enabled axis
 * that overflows; paint draws those bars and registers listeners that carry a copy of each. Paint
 * relies on the area, state, mode and bars stored by the prepaint before it. Listeners change the
 * shared state or the target's offset and ask for another frame, where prepaint reads both again.
 */
#include "base/scrollbar/scrollbar.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

#include "base/scrollbar/scrollbar_input.h"
#include "base/scrollbar/style_resolution.h"
#include "base/theme/theme.h"
#include "ui/app.h"
#include "ui/element/frame.h"
#include "ui/geometry/edges.h"
#include "ui/window.h"

namespace base::scrollbar {

namespace {

std::string location_id(const std::source_location& at) {
  return std::string(at.file_name()) + ":" + std::to_string(at.line()) + ":" + std::to_string(at.column());
}

// The durations of this frame: none with mode Always (fades only) or while motion is reduced (everything).
struct Durations {
  ui::Duration fade_in;
  ui::Duration fade_out;
  ui::Duration thickness;
};

Durations durations_for(const ScrollbarTiming& timing, ScrollbarShow mode, bool reduce_motion) {
  Durations d{timing.fade_in, timing.fade_out, timing.thickness_duration};
  if (mode == ScrollbarShow::Always) d.fade_in = d.fade_out = {};
  if (reduce_motion) d = {};
  return d;
}

// An empty instant lies outside any span, and the end is exclusive: with a span of 2 s, 1.9 s ago
// is within and 2 s ago is not.
bool within(std::optional<ui::Instant> since, ui::Instant now, ui::Duration span) {
  return since && now - *since < span;
}

ui::Bounds shifted(ui::Bounds b, ui::Point by) { return {{b.origin.x + by.x, b.origin.y + by.y}, b.size}; }

void request_animation_frame(ui::Frame& frame) {
  frame.window().defer([](ui::Window& w, ui::App&) { w.invalidate(); });
}

}  // namespace

Scrollbar::Scrollbar(std::shared_ptr<ScrollbarHandle> handle, std::source_location location)
    : id_(location_id(location)), handle_(std::move(handle)) {}

// Absolute and full size, so it covers its holder without taking room from siblings. Prepaint uses
// the resulting bounds only after over_holder() and without explicit bounds.
ui::LayoutId Scrollbar::request_layout(ui::Frame& frame) {
  ui::Style style;
  style.position = ui::Position::Absolute;
  style.width = ui::percent(100);
  style.height = ui::percent(100);
  style.flex_grow = 1;
  style.flex_shrink = 1;
  layout_id_ = frame.layout_engine().request_layout(style, {});
  return layout_id_;
}

VisibilitySample Scrollbar::update_visibility(ScrollbarState& state, ScrollbarShow mode, ui::Instant now,
                                              ui::Frame& frame) {
  const theme::Theme theme = theme::Theme::global(frame.app());
  const ScrollbarTiming& timing = theme.scrollbar_timing;
  const Durations durations = durations_for(timing, mode, frame.app().reduce_motion());

  const bool hovered = state.track_hover || state.thumb_hover;
  // Under Scrolling, hover holds a bar whose opacity is still above zero but cannot bring back one
  // that has faded out. The opacity is sampled from the animation as the previous frame left it,
  // before it is replaced below.
  const bool show = (hovered && mode == ScrollbarShow::Hover) ||
                    (hovered && mode == ScrollbarShow::Scrolling && state.visibility.sample(now).opacity > 0) ||
                    mode == ScrollbarShow::Always || state.drag_axis.has_value() ||
                    within(state.last_activity, now, timing.hide_delay);
  const float target = show ? 1.0f : 0.0f;
  const ui::Duration duration = show ? durations.fade_in : durations.fade_out;
  const bool slide =
      state.thumb_hover && mode == ScrollbarShow::Hover ? timing.slide_on_thumb_hover : timing.slide_on_show;
  if (duration == ui::Duration::zero()) {
    state.visibility = {Tween::hold(now, target), Tween::hold(now, target)};
    state.slide_animated = slide;
  } else if (state.visibility.opacity.to != target || state.visibility.slide.to != target ||
             state.slide_animated != slide) {
    // A half-finished fade finishes in proportionally less time.
    const VisibilitySample sampled = state.visibility.sample(now);
    // When showing without a slide the bar starts in place at 1 and only fades; when hiding, the
    // slide leaves from wherever it stands.
    const float slide_start = show && !slide ? 1.0f : sampled.slide;
    // The longer of the two remaining ways sets the time for both tweens. With a fade-in of 200
    // ms, a bar caught at opacity 0.25 and shown without a slide has 0.75 to go and takes 150 ms.
    const float distance = std::max(std::fabs(target - sampled.opacity), std::fabs(target - slide_start));
    const auto d = std::chrono::duration_cast<ui::Duration>(duration * static_cast<double>(distance));
    state.visibility = {Tween{now, d, sampled.opacity, target}, Tween{now, d, slide_start, target}};
    state.slide_animated = slide;
  }
  const VisibilitySample sampled = state.visibility.sample(now);
  if (sampled.animating) request_animation_frame(frame);
  return sampled;
}

// Wakes the window when the hide delay is over, as an idle window may have no other reason to draw
// the fade-out. Activity during a pending wait does not move it; the frame it causes finds the
// delay still running and schedules the rest. With a 2 s delay, activity at 0 s and 1.5 s wakes at
// 2 s and again at 3.5 s.
void Scrollbar::schedule_hide(const std::shared_ptr<ScrollbarState>& state, ui::Instant now, ui::Frame& frame) {
  const ui::Duration hide_delay = theme::Theme::global(frame.app()).scrollbar_timing.hide_delay;
  if (state->drag_axis || state->track_hover || state->thumb_hover || state->hide_pending) return;
  // Passing this test also means that last_activity holds a value and that the wait computed from
  // it is above zero.
  if (!within(state->last_activity, now, hide_delay)) return;
  state->hide_pending = true;
  const ui::Duration wait = hide_delay - (now - *state->last_activity);
  frame.window()
      .spawn([state, wait, view = RedrawTarget{frame.window().handle()}](ui::AsyncWindowContext cx) -> ui::Task<void> {
        co_await cx.app.timer(wait);
        state->hide_pending = false;
        view.request(cx.app);
      })
      .detach();
}

std::optional<AxisLayout> Scrollbar::layout_axis(Axis axis, ScrollbarState& state, VisibilitySample visible,
                                                 ui::Instant now, ui::Frame& frame) {
  const theme::Theme theme = theme::Theme::global(frame.app());
  const bool vertical = axis == Axis::Vertical;
  const float track = track_thickness(style_, theme.scrollbar_style);
  const ui::Size content = content_size_.value_or(handle_->content_size());
  const float viewport = vertical ? area_.size.height : area_.size.width;
  const float content_length = vertical ? content.height : content.width;
  const float position = vertical ? handle_->offset().y : handle_->offset().x;
  const float corner_inset = !vertical && axes_ == ScrollbarAxes::Both ? track : 0.0f;
  // Written as a negation so that a NaN length also yields no bar.
  if (!(content_length > viewport)) return std::nullopt;

  const ui::Bounds track_bounds =
      vertical ? ui::Bounds{{area_.origin.x + area_.size.width - track, area_.origin.y}, {track, area_.size.height}}
               : ui::Bounds{{area_.origin.x, area_.origin.y + area_.size.height - track}, {area_.size.width, track}};
  const BarState bar_state = state.drag_axis == axis     ? BarState::Dragging
                             : state.thumb_hover == axis ? BarState::ThumbHovered
                             : state.track_hover == axis ? BarState::TrackHovered
                                                         : BarState::Idle;
  const ui::Hsla text = theme.tokens.colors.text;
  const ResolvedTrack track_style = resolve_track(style_, theme.scrollbar_style, bar_state);
  const ResolvedThumb thumb = resolve_thumb(style_, theme.scrollbar_style, bar_state, text);
  const ResolvedThumb dragging = resolve_thumb(style_, theme.scrollbar_style, BarState::Dragging, text);

  // The thumb's thickness eases towards the state's.
  ThicknessTween& tween = state.thickness(axis);
  const Durations durations = durations_for(theme.scrollbar_timing, mode_, frame.app().reduce_motion());
  float thickness = thumb.thickness;
  bool animating = false;
  if (durations.thickness == ui::Duration::zero() || !tween.initialised) {
    tween.tween = Tween::hold(now, thumb.thickness);
  } else if (tween.tween.to == thumb.thickness) {
    const TweenSample current = tween.sample(now);
    thickness = current.value;
    animating = current.animating;
  } else {
    thickness = tween.sample(now).value;
    // A new target starts from the thickness reached so far, so nothing jumps: a thumb at 7 on its
    // way from 6 to 8 turns back from 7, over the full duration.
    tween.tween = Tween{now, durations.thickness, thickness, thumb.thickness};
    animating = true;
  }
  tween.initialised = true;
  if (animating) request_animation_frame(frame);

  const float origin = vertical ? track_bounds.origin.y : track_bounds.origin.x;
  const AxisGeometry current =
      axis_geometry({origin, viewport, content_length, corner_inset, thumb.min_length, thumb.inset});
  // The dragging style may have another minimum length or inset, so its geometry is computed
  // ahead: the listeners registered this frame use it from the press on, before a frame has been
  // laid out as dragging.
  const AxisGeometry drag =
      axis_geometry({origin, viewport, content_length, corner_inset, dragging.min_length, dragging.inset});
  const float start = thumb_start(current, position);
  // The outer edge stays put while the thickness eases, so the thumb grows inwards. With a
  // vertical track from x 100 to 112 and an inset of 2, a thickness of 6 spans 104 to 110 and one
  // of 8 spans 102 to 110.
  const ui::Bounds thumb_bounds =
      vertical
          ? ui::Bounds{{track_bounds.origin.x + track - thumb.inset - thickness, start}, {thickness, current.length}}
          : ui::Bounds{{start, track_bounds.origin.y + track - thumb.inset - thickness}, {current.length, thickness}};
  // Uses the track's thickness instead of the eased one, so the area that can be grabbed does not
  // change with the animation.
  const ui::Bounds hit =
      vertical ? ui::Bounds{{track_bounds.origin.x + track - thumb.inset - track, start}, {track, current.length}}
               : ui::Bounds{{start, track_bounds.origin.y + track - thumb.inset - track}, {current.length, track}};

  frame.push_content_mask({track_bounds, {}});
  const ui::HitboxId hitbox = frame.insert_hitbox(track_bounds);
  frame.pop_content_mask();
  // The values follow the field order of AxisLayout. The last one tests the fade's target, so a
  // bar that has only begun to fade in, at opacity 0, already counts as shown.
  return AxisLayout{thumb.background,
                    hitbox,
                    track_bounds,
                    track_style.color,
                    track_style.border_color,
                    hit,
                    thumb_bounds,
                    thumb.radius,
                    current,
                    drag,
                    track,
                    visible.opacity,
                    visible.slide,
                    axis,
                    state.visibility.opacity.to > 0};
}

void Scrollbar::prepaint(ui::Bounds bounds, ui::Frame& frame) {
  // No hitbox over the whole area: a later hitbox takes the pointer from everything beneath it, and the content
  // under the bars must keep its hover, cursor and presses. Each bar's track gets its own.
  area_ = bounds_ ? *bounds_ : use_layout_bounds_ ? bounds : handle_->viewport_bounds();

  // The enclosing ids are part of the key, so one call site used under different parents keeps
  // separate state.
  ui::GlobalElementId id = frame.current_global_id();
  id.push_back(id_);
  state_ = frame.element_state<ScrollbarState>(id);
  ScrollbarState& state = *state_;

  const ui::Instant now = frame.app().now();
  const theme::Theme theme = theme::Theme::global(frame.app());
  mode_ = show_.value_or(theme.scrollbar_timing.default_show);
  third_radius_ = theme.tokens.radii[2];
  const ui::Point offset = handle_->offset();
  // Comparing offsets catches scrolling from any source. It has to come before update_visibility,
  // which reads last_activity, for the bar to start showing in this same frame.
  if (offset != state.last_offset) {
    state.last_activity = now;
    state.last_offset = offset;
  }

  const VisibilitySample visible = update_visibility(state, mode_, now, frame);
  schedule_hide(state_, now, frame);

  bars_.clear();
  std::vector<Axis> axes;
  if (axes_ != ScrollbarAxes::Vertical) axes.push_back(Axis::Horizontal);
  if (axes_ != ScrollbarAxes::Horizontal) axes.push_back(Axis::Vertical);
  for (Axis axis : axes) {
    if (auto bar = layout_axis(axis, state, visible, now, frame)) bars_.push_back(*bar);
  }
}

void Scrollbar::paint(ui::Bounds, ui::Frame& frame) {
  frame.push_content_mask({area_, {}});
  const ui::Bounds visible_area = ui::intersect(area_, frame.content_mask().bounds);
  const auto interval = std::chrono::duration_cast<ui::Duration>(
      std::chrono::duration<double>(1.0 / static_cast<double>(drag_notify_rate_)));
  for (const AxisLayout& bar : bars_) {
    // A slide of 1 is in place and 0 is a whole track thickness beyond the edge, where the mask
    // cuts it off: a thickness of 12 at slide 0.25 shifts by 9. Only the drawing moves; the hitbox
    // and the listener's geometry stay at the final place.
    const float slide = bar.track_thickness * (1 - std::clamp(bar.slide, 0.0f, 1.0f));
    const ui::Point shift = bar.axis == Axis::Vertical ? ui::Point{slide, 0} : ui::Point{0, slide};
    const float fade = std::clamp(bar.opacity, 0.0f, 1.0f);
    frame.set_cursor_style(ui::CursorStyle::Arrow, bar.hitbox);

    const bool layered = visible_area.size.width > 0 && visible_area.size.height > 0;
    if (layered) frame.scene().push_layer(visible_area, frame.window().scale_factor());
    const ui::Bounds track = shifted(bar.track, shift);
    frame.scene().insert(ui::Quad{track, ui::Background(bar.track_color.opacity(fade)), {}, {}, {}});
    frame.scene().insert(ui::Quad{track, std::nullopt, {}, bar.track_border_color.opacity(fade), {}});
    const ui::Bounds thumb = shifted(bar.thumb, shift);
    // A zero third theme radius squares the thumb whatever its style says. Otherwise the radius
    // stops at half the shorter side, so 8 on a 6 by 40 thumb becomes 3.
    const float radius = third_radius_ == 0 ? 0 : std::min({bar.radius, thumb.size.width / 2, thumb.size.height / 2});
    frame.scene().insert(
        ui::Quad{thumb, bar.thumb_background.opacity(fade), {}, {}, ui::Corners<ui::Pixels>::all(radius)});
    if (layered) frame.scene().pop_layer();

    // Registered for a fully transparent bar too, since under Hover the pointer has to be noticed
    // before the bar can appear.
    BarListener::register_all(
        BarListener{handle_, state_, RedrawTarget{frame.window().handle()}, area_, bar, mode_, interval},
        frame.window());
  }
  frame.pop_content_mask();
}

}  // namespace base::scrollbar
