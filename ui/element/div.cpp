/*
 * Lays out, places and paints a flex container and wires its input, in three passes that must run
 * in order: request_layout lays out the children and settles the focus handle, prepaint records
 * hitboxes, scrolling and bounds to reveal, and paint draws and registers listeners that test
 * those hitboxes. Each pass visits the children inside with_own_context, under this div's id, text
 * style and, once placed, clip. Press, hover, tooltip and the div's own focus handle outlast a
 * frame in InteractiveState, looked up by global id; listeners capture that state and copies of
 * the callbacks, not the div.
 */
#include "ui/element/div.h"

#include <algorithm>

#include "ui/element/frame.h"
#include "ui/panic.h"
#include "ui/window.h"

namespace ui {

namespace {

// Lines a wheel notch scrolls by when the device reports lines rather than pixels.
constexpr Pixels PIXELS_PER_SCROLL_LINE = 20;

// Caps each radius at half the shorter side, so that opposite corners cannot overlap: in a box of
// 100 by 20, a radius of 16 becomes 10. Relative radii resolve against the width, for all four
// corners.
Corners<Pixels> resolve_radii(const Corners<Length>& radii, Bounds bounds, Pixels rem) {
  Pixels limit = std::min(bounds.size.width, bounds.size.height) / 2;
  auto r = [&](const Length& l) { return std::min(limit, l.resolve_or(bounds.size.width, rem, 0)); };
  return {r(radii.top_left), r(radii.top_right), r(radii.bottom_right), r(radii.bottom_left)};
}

}  // namespace

Div&& Div::key_context(std::string_view context) && {
  auto parsed = KeyContext::parse(context);
  // panic must not return: the next line dereferences the parsed value.
  if (!parsed) panic("bad key context \"" + std::string(context) + "\": " + parsed.error());
  key_context_ = std::move(*parsed);
  return self();
}

void Div::with_own_context(Frame& frame, const Style& style, std::optional<Bounds> bounds,
                           const std::function<void()>& f) {
  // There are no bounds yet during layout, so nothing is masked then. Whether to mask is read from
  // the base style, so a hover or focus style cannot turn clipping on. The pops below mirror the
  // pushes in reverse.
  bool mask = bounds && clips();
  if (id_) frame.push_id(*id_);
  frame.push_text_style(style.text);
  if (mask) frame.push_content_mask({*bounds, resolve_radii(style.corner_radii, *bounds, frame.rem_size())});
  f();
  if (mask) frame.pop_content_mask();
  frame.pop_text_style();
  if (id_) frame.pop_id();
}

LayoutId Div::request_layout(Frame& frame) {
  std::vector<LayoutId> children;
  with_own_context(frame, style_, std::nullopt, [&] {
    global_id_ = frame.current_global_id();
    // A handle given through track_focus wins. Otherwise the handle is made once and kept under
    // the id, so that the focus survives the div being built anew; without an id there is nowhere
    // to keep it and none is made.
    if (focusable_ && id_ && !focus_) {
      auto state = frame.element_state<InteractiveState>(global_id_);
      if (!state->focus) state->focus.emplace(frame.app().new_focus_handle().tab_stop(true));
      focus_ = state->focus;
    }
    for (auto& child : children_) children.push_back(child.request_layout(frame));
  });
  // Kept for prepaint, which asks the engine for this node's content size when the div scrolls.
  engine_ = &frame.layout_engine();
  layout_id_ = engine_->request_layout(style_, children);
  return layout_id_;
}

// Anything that asks whether the pointer is over the div needs a hitbox, and paint registers
// pointer listeners only when there is one. A new feature that tests hovering, or dereferences
// hitbox_ as register_scrolling does, belongs in this list.
bool Div::needs_hitbox() const {
  return id_ || hover_ || group_hover_ || group_ || scroll_ || style_.cursor || !mouse_down_.empty() ||
         !mouse_up_.empty() || !mouse_move_.empty() || !scroll_wheel_.empty() || !long_press_.empty() ||
         !touch_drag_.empty() || tooltip_ || !click_.empty() || !drag_.empty() || hover_listener_;
}

void Div::prepaint(Bounds bounds, Frame& frame) {
  if (id_) frame.record_bounds(global_id_, bounds);
  if (needs_hitbox()) hitbox_ = frame.insert_hitbox(bounds);
  // Looked up before this div pushes its own group, so a div with both follows a group around it,
  // not itself.
  if (group_hover_) group_hitbox_ = frame.group_hitbox(group_hover_->first);
  // The handle learns the new box and content size before its offset is read below.
  if (scroll_) {
    content_size_ = engine_->content_size(layout_id_);
    scroll_->update(bounds, content_size_);
  }
  if (group_ && hitbox_) frame.push_group(*group_, *hitbox_);
  Point scroll = scroll_ ? scroll_->offset() : Point{};
  Point origin = frame.element_origin();
  // Set before the children run, so that one of them asking to be revealed replaces it inside a
  // scrolling div.
  if (reveal_) frame.set_focus_bounds(bounds);
  if (focus_ && frame.window().focus_reveal_pending() && focus_->is_focused(frame.window())) {
    // A control the keyboard moved to shows with its focus ring round it.
    Pixels ring = 0;
    if (focus_style_ && focus_style_->box_shadows) {
      for (const BoxShadow& s : *focus_style_->box_shadows)
        if (!s.inset) ring = std::max(ring, s.spread_radius + s.blur_radius);
    }
    // A negative inset grows the box. With the two-colour focus ring, whose shadows spread 4 and
    // 2, the bounds grow by 4 on each side.
    frame.set_focus_bounds(ui::inset(bounds, Edges<Pixels>::all(-ring)));
  }
  // Sets aside bounds recorded before the children run, so that whatever is found afterwards is
  // known to come from inside this box. They are put back below if no child recorded any.
  std::optional<Bounds> outer_focus = scroll_ ? frame.take_focus_bounds() : std::nullopt;
  // Only the children's origin moves with the scroll offset; the mask is pushed with the div's own
  // bounds, so the content slides beneath a fixed clip.
  frame.push_element_origin({origin.x + scroll.x, origin.y + scroll.y});
  with_own_context(frame, style_, bounds, [&] {
    for (auto& child : children_) child.prepaint(frame);
  });
  frame.pop_element_origin();
  // One asked to be revealed comes into view whole, whatever inside it asked for.
  if (reveal_ && !scroll_) frame.set_focus_bounds(bounds);
  if (scroll_) {
    if (std::optional<Bounds> focused = frame.take_focus_bounds()) {
      // The focused element moved in by keyboard, or one asking to be revealed, lies inside: scroll it into view
      // for the next frame, its start first. Across only where this box scrolls across.
      const auto into_view = [](Pixels start, Pixels length, Pixels view_start, Pixels view_length) {
        if (start < view_start) return view_start - start;
        // With a view from 100 to 150, an element at 160 of length 20 overshoots by 30 and moves
        // by -30. One at 110 of length 100 overshoots by 60 but moves only by -10, which puts its
        // start at the view's start instead of pushing it out.
        const Pixels overshoot = (start + length) - (view_start + view_length);
        return overshoot > 0 ? -std::min(overshoot, start - view_start) : Pixels(0);
      };
      const Pixels dx = style_.overflow_x == Overflow::Scroll
                            ? into_view(focused->origin.x, focused->size.width, bounds.origin.x, bounds.size.width)
                            : 0;
      const Pixels dy = into_view(focused->origin.y, focused->size.height, bounds.origin.y, bounds.size.height);
      ScrollHandle handle = *scroll_;
      const Point before = handle.offset();
      handle.set_offset({before.x + dx, before.y + dy});
      // Measured from the handle rather than taken from dx and dy, so that only movement that took
      // effect counts. Without any, no extra frame is requested.
      const Point moved{handle.offset().x - before.x, handle.offset().y - before.y};
      if (moved != Point{}) frame.request_animation_frame();
      // A scrolling box around this one brings into view where the element will show in this box.
      frame.set_focus_bounds(intersect(translated(*focused, moved), bounds));
    } else {
      frame.set_focus_bounds(outer_focus);
    }
  }
  if (group_ && hitbox_) frame.pop_group(*group_);
  if (hitbox_) frame.close_hitbox(*hitbox_);
  // The tooltip state is the one register_listeners hands to register_tooltip, so what the pointer
  // started in an earlier frame shows up here.
  if (tooltip_ && id_) {
    tooltip_overlay_ = tooltip_overlay(*frame.element_state<InteractiveState>(global_id_)->tooltip);
    if (tooltip_overlay_) tooltip_overlay_->prepaint(bounds, frame);
  }
}

bool Div::focused(Frame& frame) const { return focus_ && focus_->is_focused(frame.window()); }

// Later refinements win where they set the same property: hover, then group hover, then focus.
// Layout has already used the base style, so a size set in one of these does not change the box.
Style Div::painted_style(Frame& frame) const {
  Style style = style_;
  if (hover_ && hitbox_ && frame.is_hovered(*hitbox_)) style.refine(*hover_);
  if (group_hover_ && group_hitbox_ && frame.is_hovered(*group_hitbox_)) style.refine(group_hover_->second);
  if (focus_style_ && focused(frame)) style.refine(*focus_style_);
  return style;
}

void Div::paint_background(const Style& style, Bounds bounds, Frame& frame) const {
  Corners<Pixels> radii = resolve_radii(style.corner_radii, bounds, frame.rem_size());
  // Shadows go in before the fill and in list order, which is why the two-colour focus ring lists
  // its wider shadow first and the gap colour second.
  for (const auto& shadow : style.box_shadows) frame.scene().insert(Shadow{bounds, radii, shadow});
  if (style.background) frame.scene().insert(Quad{bounds, style.background, {}, {}, radii});
}

// A quad of its own without a fill, added after the children so that the border lies over them.
void Div::paint_border(const Style& style, Bounds bounds, Frame& frame) const {
  if (style.border_widths == Edges<Pixels>{}) return;
  Corners<Pixels> radii = resolve_radii(style.corner_radii, bounds, frame.rem_size());
  frame.scene().insert(Quad{bounds, std::nullopt, style.border_widths, style.border_color, radii});
}

void Div::paint(Bounds bounds, Frame& frame) {
  Style style = painted_style(frame);
  DispatchTree& tree = frame.window().next_dispatch_tree();
  // The node stays open until the end of paint, so the children's nodes nest inside it and the
  // calls on the tree below apply to this div.
  const DispatchNodeId node = tree.push_node();
  if (key_context_) tree.set_key_context(*key_context_);
  if (focus_) tree.set_focus(*focus_);
  if (tab_group_) tree.set_tab_group();
  for (auto& action : actions_) action(tree);
  register_keys(tree, node, frame.window());

  // Covers the background, children, border and tooltip alike, until the matching pop.
  frame.scene().push_opacity(style.opacity);
  paint_background(style, bounds, frame);
  if (style.cursor && hitbox_) frame.set_cursor_style(*style.cursor, *hitbox_);
  if (hitbox_) register_listeners(frame);

  if (has_a11y_role_) {
    // Bounds and focus are known only now, so they are filled into a copy. The node is closed
    // after the children, which puts theirs inside it.
    A11yNode a11y = a11y_;
    a11y.bounds = bounds;
    a11y.focused = focused(frame);
    frame.accessibility().open(std::move(a11y));
  }
  with_own_context(frame, style, bounds, [&] {
    for (auto& child : children_) child.paint(frame);
  });
  if (has_a11y_role_) frame.accessibility().close();

  paint_border(style, bounds, frame);
  if (tooltip_overlay_) tooltip_overlay_->paint(bounds, frame);
  frame.scene().pop_opacity();
  tree.pop_node();
}

void Div::register_keys(DispatchTree& tree, DispatchNodeId node, Window&) {
  for (auto& listener : key_down_) tree.on_key_down(listener);
  if (arrow_keys_) {
    tree.on_key_down([node](const KeyDownEvent& e, DispatchPhase phase, Window& w, App& a) {
      if (phase != DispatchPhase::Bubble || e.keystroke.modifiers.any()) return;
      const int delta = e.keystroke.key == "down" ? 1 : e.keystroke.key == "up" ? -1 : 0;
      // The key is consumed only when the focus moved; otherwise it goes on to the elements
      // around.
      if (delta != 0 && w.move_focus(node, delta, true)) a.stop_propagation();
    });
  }
  if (focusable_ && focus_ && !click_.empty()) {
    tree.on_key_down(
        [id = focus_->id(), clicks = click_](const KeyDownEvent& e, DispatchPhase phase, Window& w, App& a) {
          const std::string& key = e.keystroke.key;
          // Requires the focus on this very div: a key pressed in a focused descendant bubbles
          // through here too and must not click the container.
          if (phase != DispatchPhase::Bubble || e.keystroke.modifiers.any() || w.focused_id() != id) return;
          if (key != "enter" && key != "space") return;
          a.stop_propagation();
          // No pointer was involved, so listeners get a default ClickEvent and must not rely on
          // its positions.
          for (auto& f : clicks) f(ClickEvent{}, w, a);
        });
  }
}

void Div::register_listeners(Frame& frame) {
  Window& window = frame.window();
  // Shared with the closures, so that they test against the hitboxes of the frame they were
  // registered in.
  std::shared_ptr<const Hitboxes> hitboxes = frame.hitboxes();
  HitboxId hitbox = *hitbox_;
  auto hovered = [hitboxes, hitbox](Point p) { return hitboxes->is_hovered(hitbox, p); };

  for (auto& f : capture_down_) {
    window.on_window_event<MouseDownEvent>([f](const MouseDownEvent& e, DispatchPhase phase, Window& w, App& a) {
      if (phase == DispatchPhase::Capture) f(e, w, a);
    });
  }
  for (auto& f : capture_up_) {
    window.on_window_event<MouseUpEvent>([f](const MouseUpEvent& e, DispatchPhase phase, Window& w, App& a) {
      if (phase == DispatchPhase::Capture) f(e, w, a);
    });
  }
  for (auto& [button, f] : mouse_down_) {
    window.on_window_event<MouseDownEvent>(
        [button, f, hovered](const MouseDownEvent& e, DispatchPhase phase, Window& w, App& a) {
          if (phase == DispatchPhase::Bubble && e.button == button && hovered(e.position)) f(e, w, a);
        });
  }
  for (auto& [button, f] : mouse_up_) {
    window.on_window_event<MouseUpEvent>(
        [button, f, hovered](const MouseUpEvent& e, DispatchPhase phase, Window& w, App& a) {
          if (phase == DispatchPhase::Bubble && e.button == button && hovered(e.position)) f(e, w, a);
        });
  }
  auto while_hovered = [&]<class E>(const std::vector<MouseListener<E>>& listeners) {
    for (auto& f : listeners) {
      window.on_window_event<E>([f, hovered](const E& e, DispatchPhase phase, Window& w, App& a) {
        if (phase == DispatchPhase::Bubble && hovered(e.position)) f(e, w, a);
      });
    }
  };
  while_hovered(mouse_move_);
  while_hovered(scroll_wheel_);
  while_hovered(long_press_);
  while_hovered(touch_drag_);
  if (scroll_) register_scrolling(frame);

  // Hover styles and hover listeners: a change of hover redraws (styles) or is reported (listeners).
  std::optional<HitboxId> style_hitbox = hover_ ? hitbox_ : group_hitbox_;
  if (style_hitbox) {
    // Compares with what was painted, not with the last move: painted unhovered, a move onto the
    // box asks for a redraw, and the listener registered by that paint then holds true. Running in
    // the capture phase, it works even when a listener stops the move in the bubble phase.
    bool painted_hovered = frame.is_hovered(*style_hitbox);
    HitboxId watched = *style_hitbox;
    window.on_window_event<MouseMoveEvent>(
        [hitboxes, watched, painted_hovered](const MouseMoveEvent& e, DispatchPhase phase, Window& w, App&) {
          if (phase == DispatchPhase::Capture && hitboxes->is_hovered(watched, e.position) != painted_hovered)
            w.invalidate();
        });
  }
  // Everything below keeps state between frames, which needs an id as its key.
  if (!id_) return;
  auto state = frame.element_state<InteractiveState>(global_id_);
  if (tooltip_) register_tooltip(frame, hitbox, state->tooltip, tooltip_);
  if (hover_listener_) {
    window.on_window_event<MouseMoveEvent>(
        [f = hover_listener_, state, hovered](const MouseMoveEvent& e, DispatchPhase phase, Window& w, App& a) {
          if (phase != DispatchPhase::Capture) return;
          bool now = hovered(e.position);
          // Listeners are registered anew each frame, so the last reported value lives in the
          // shared state and only changes reach the callback.
          if (now == state->hovered) return;
          state->hovered = now;
          f(now, w, a);
        });
    // Once the pointer has left, no further move would report the end of hovering.
    window.on_window_event<MouseExitEvent>(
        [f = hover_listener_, state](const MouseExitEvent&, DispatchPhase phase, Window& w, App& a) {
          if (phase != DispatchPhase::Capture || !state->hovered) return;
          state->hovered = false;
          f(false, w, a);
        });
  }
  if (click_.empty() && drag_.empty()) return;
  window.on_window_event<MouseDownEvent>([state, hovered](const MouseDownEvent& e, DispatchPhase phase, Window&, App&) {
    if (phase == DispatchPhase::Bubble && e.button == MouseButton::Left && hovered(e.position))
      state->pending_press = e;
  });
  window.on_window_event<MouseUpEvent>(
      [state, hovered, clicks = click_](const MouseUpEvent& e, DispatchPhase phase, Window& w, App& a) {
        // Capture phase, so that the press is forgotten even when a listener above stops the release.
        if (phase != DispatchPhase::Capture || e.button != MouseButton::Left) return;
        // Cleared wherever the release happens, so a press here released elsewhere gives no click
        // and cannot pair with a later release.
        std::optional<MouseDownEvent> press = std::exchange(state->pending_press, std::nullopt);
        if (press && hovered(e.position)) {
          ClickEvent click{*press, e};
          for (auto& f : clicks) f(click, w, a);
        }
      });
  if (!drag_.empty()) {
    window.on_window_event<MouseMoveEvent>(
        [state, drags = drag_](const MouseMoveEvent& e, DispatchPhase phase, Window& w, App& a) {
          if (phase != DispatchPhase::Bubble || !state->pending_press) return;
          // Guards against a press whose release never arrived: moves without the left button held
          // are no drag.
          if (e.pressed_button != MouseButton::Left) return;
          DragMoveEvent drag{e, state->pending_press->position};
          for (auto& f : drags) f(drag, w, a);
        });
  }
}

void Div::register_scrolling(Frame& frame) {
  std::shared_ptr<const Hitboxes> hitboxes = frame.hitboxes();
  HitboxId hitbox = *hitbox_;
  frame.window().on_window_event<ScrollWheelEvent>(
      [handle = *scroll_, hitboxes, hitbox, line = wheel_line_.value_or(PIXELS_PER_SCROLL_LINE),
       across = style_.overflow_x == Overflow::Scroll](const ScrollWheelEvent& e, DispatchPhase phase, Window& w,
                                                       App& a) {
        if (phase != DispatchPhase::Bubble || !hitboxes->is_hovered(hitbox, e.position)) return;
        Pixels dx = across ? e.delta.delta.x : 0;
        Pixels dy = e.delta.delta.y;
        // A notch of 3 lines at the default 20 becomes 60 pixels; pixel deltas pass unchanged.
        if (e.delta.unit == ScrollDelta::Unit::Lines) dx *= line, dy *= line;
        // The captured handle is const inside the lambda, so a copy is changed; this relies on
        // copies sharing one offset.
        ScrollHandle h = handle;
        Point before = h.offset();
        h.set_offset({before.x + dx, before.y + dy});
        // At the end of the range the offset stays put and nothing is redrawn, yet the event is
        // still consumed below.
        if (h.offset() != before) w.invalidate();
        // The wheel over a scrolling box is its own: boxes behind it do not scroll too.
        a.stop_propagation();
      });
}

}  // namespace ui
