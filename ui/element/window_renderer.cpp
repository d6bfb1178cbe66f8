/*
 * Runs a window's frame from building the root element to storing the finished scene. Layout,
 * prepaint and paint share one Frame, with deferred elements handled after the tree in both
 * prepaint and paint. The hitboxes, cursor requests and element bounds it leaves behind answer
 * queries until the next draw.
 */
#include "ui/element/window_renderer.h"

#include <algorithm>
#include <iterator>

#include "ui/element/frame.h"
#include "ui/window.h"

namespace ui {

const Scene& WindowRenderer::draw() {
  window_.app().update([&](App& app) {
    Frame frame(window_, text_system_, states_);
    AnyElement root = root_(window_, app);
    Size viewport = window_.viewport_size();
    root.layout_as_root({AvailableSpace::definite(viewport.width), AvailableSpace::definite(viewport.height)}, frame);
    root.prepaint_at({0, 0}, frame);
    frame.prepaint_deferred();
    root.paint(frame);
    frame.paint_deferred();
    // Registers a listener, so it has to come before present_frame hands over the frame's
    // listeners.
    follow_cursor(frame);
    window_.present_frame();
    if (frame.animation_frame_requested()) window_.invalidate();
    text_system_.finish_frame();
    states_.finish_frame();
    // The Frame ends with this lambda, so what outlives it is taken out here, after painting is
    // complete.
    scene_ = std::move(frame.scene());
    scene_.set_accessibility(frame.accessibility_tree());
    element_bounds_ = frame.element_bounds();
    hitboxes_ = frame.hitboxes();
    cursors_ = frame.cursor_requests();
  });
  // Elements may have moved under a resting pointer, so the cursor is set without waiting for a
  // mouse move.
  window_.platform_window().set_cursor_style(cursor_style());
  return scene_;
}

bool WindowRenderer::draw_if_needed() {
  if (!window_.needs_frame()) return false;
  draw();
  return true;
}

Damage show_blink_changes(Window& window, Scene& scene) {
  Damage damage;
  for (const auto& [blink, shown] : window.take_blink_changes()) {
    std::ranges::move(show_blink(scene, blink.value, shown).areas, std::back_inserter(damage.areas));
  }
  return damage;
}

// The listener shares ownership of this frame's hitboxes and cursor requests, so it reads the pair
// it was registered with even after draw() replaces the members.
void WindowRenderer::follow_cursor(Frame& frame) {
  // The pointer may cross into another element's cursor without anything being redrawn.
  window_.on_window_event<MouseMoveEvent>([hitboxes = frame.hitboxes(), cursors = frame.cursor_requests()](
                                              const MouseMoveEvent& e, DispatchPhase phase, Window& window, App&) {
    if (phase != DispatchPhase::Capture) return;
    window.platform_window().set_cursor_style(cursors->at(*hitboxes, e.position));
  });
}

// Before the first draw both pointers refer to empty objects rather than null, so this can be
// called at once.
CursorStyle WindowRenderer::cursor_style() const { return cursors_->at(*hitboxes_, window_.mouse_position()); }

std::optional<Bounds> WindowRenderer::bounds_of(const GlobalElementId& id) const {
  auto found = element_bounds_.find(id);
  if (found == element_bounds_.end()) return std::nullopt;
  return found->second;
}

}  // namespace ui
