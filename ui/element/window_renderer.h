#pragma once
// Draws a window's frames: each frame rebuilds the whole element tree from the root view, lays it out in the
// window's size, prepaints and paints it into a scene, and presents the frame's listeners and dispatch tree.
// Element state carries over by id from one frame to the next; shaped lines stay cached for a frame. A blink (a
// caret) that changes between frames changes only the last frame's scene (`show_blinks`).

#include <map>
#include <memory>
#include <optional>

#include "ui/element/element.h"
#include "ui/element/element_state.h"
#include "ui/element/hitbox.h"
#include "ui/element/view.h"
#include "ui/scene/scene.h"
#include "ui/scene/scene_damage.h"
#include "ui/text/text_system.h"

namespace ui {

// Shows and hides in `scene`, the window's last frame, the blinks that changed since it was drawn
// (Window::take_blink_changes); returns where its pixels changed.
Damage show_blink_changes(Window& window, Scene& scene);

class WindowRenderer {
 public:
  WindowRenderer(Window& window, std::shared_ptr<PlatformTextSystem> text_system, ViewElement::RenderFn root)
      : window_(window), text_system_(std::move(text_system)), root_(std::move(root)) {}

  template <Render T>
  static WindowRenderer for_view(Window& window, std::shared_ptr<PlatformTextSystem> text_system,
                                 const Entity<T>& root) {
    return WindowRenderer(window, std::move(text_system), [root](Window&, App&) { return AnyElement(view(root)); });
  }

  // Draws a frame and returns its scene.
  const Scene& draw();
  // Draws a frame only when something asked for one since the last.
  bool draw_if_needed();
  // Shows and hides in the last frame's scene what the window's blinks changed since; returns where it changed.
  Damage show_blinks() { return show_blink_changes(window_, scene_); }

  const Scene& scene() const { return scene_; }
  TextSystem& text_system() { return text_system_; }
  // Where the last frame placed each element that has an id.
  const std::map<GlobalElementId, Bounds>& element_bounds() const { return element_bounds_; }
  std::optional<Bounds> bounds_of(const GlobalElementId& id) const;
  // The cursor of the last frame where the pointer now is; the platform window is kept up to date with it.
  CursorStyle cursor_style() const;
  std::size_t element_states() const { return states_.size(); }

 private:
  void follow_cursor(Frame& frame);

  Window& window_;
  TextSystem text_system_;
  ViewElement::RenderFn root_;
  ElementStateStore states_;
  Scene scene_;
  std::map<GlobalElementId, Bounds> element_bounds_;
  std::shared_ptr<const Hitboxes> hitboxes_ = std::make_shared<Hitboxes>();
  std::shared_ptr<const CursorRequests> cursors_ = std::make_shared<CursorRequests>();
};

}  // namespace ui
