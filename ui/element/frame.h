#pragma once
// What elements draw with during one frame: the window and app, the text system, the layout engines, the scene,
// the hitboxes, and the stacks that pass context down the tree (element ids, inherited text style, content mask,
// element origin, hover groups).

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ui/accessibility.h"
#include "ui/element/element_id.h"
#include "ui/element/element_state.h"
#include "ui/element/hitbox.h"
#include "ui/layout/layout_engine.h"
#include "ui/scene/scene.h"
#include "ui/style/style.h"
#include "ui/style/text_style.h"
#include "ui/text/text_system.h"

namespace ui {

class App;
class Window;
struct EntityId;

class Frame {
 public:
  Frame(Window& window, TextSystem& text_system, ElementStateStore& states);

  Window& window() { return window_; }
  App& app();
  TextSystem& text_system() { return text_system_; }
  Scene& scene() { return scene_; }
  Pixels rem_size() const;

  // ---- layout: each manual root layout gets an engine of its own
  LayoutEngine& layout_engine() { return *open_engines_.back(); }
  LayoutEngine& push_layout_engine();
  // An engine the caller keeps: a tree whose boxes are requested in it stays laid out after the frame, and a later
  // frame may prepaint and paint it again without requesting or computing its layout anew.
  void push_layout_engine(LayoutEngine& kept) { open_engines_.push_back(&kept); }
  void pop_layout_engine() { open_engines_.pop_back(); }
  // The window point the current layout root was placed at, plus the scroll offsets of scrolling ancestors.
  Point element_origin() const { return origins_.back(); }
  void push_element_origin(Point origin) { origins_.push_back(origin); }
  void pop_element_origin() { origins_.pop_back(); }

  // ---- ids and element state
  void push_id(const ElementId& id) { ids_.push_back(id); }
  void pop_id() { ids_.pop_back(); }
  const GlobalElementId& current_global_id() const { return ids_; }
  template <class S>
  std::shared_ptr<S> element_state(const GlobalElementId& id) {
    return states_.get<S>(id);
  }
  // Where the element with this global id was placed in this frame (for tests and overlays).
  void record_bounds(const GlobalElementId& id, Bounds bounds) { element_bounds_[id] = bounds; }
  const std::map<GlobalElementId, Bounds>& element_bounds() const { return element_bounds_; }

  // ---- the inherited text style
  const TextStyle& text_style() const { return text_styles_.back(); }
  void push_text_style(const TextStyleRefinement& refinement);
  void pop_text_style() { text_styles_.pop_back(); }

  // ---- content masks: hitboxes and paint are clipped to the mask in effect
  const ContentMask& content_mask() const { return masks_.back(); }
  void push_content_mask(const ContentMask& mask);
  void pop_content_mask();

  // ---- blinks: what is painted until `pop_blink` shows while blink `blink` (a caret's entity) is `shown`, and
  // the window shows and hides it later without a new frame (Window::set_blink_shown)
  void push_blink(const EntityId& blink, bool shown);
  void pop_blink() { scene_.pop_blink(); }

  // ---- hitboxes and hover
  HitboxId insert_hitbox(Bounds bounds);
  void close_hitbox(HitboxId id) { hitboxes_->close(id); }
  const std::shared_ptr<Hitboxes>& hitboxes() const { return hitboxes_; }
  // Hovered by the window's pointer (meaningful once the whole tree has been prepainted, i.e. during paint); nothing
  // is while the pointer is outside the window.
  bool is_hovered(HitboxId id) const;
  // Hover groups: an element named as a group makes its hitbox the one its descendants' group styles follow.
  void push_group(const std::string& name, HitboxId hitbox) { groups_[name].push_back(hitbox); }
  void pop_group(const std::string& name) { groups_[name].pop_back(); }
  std::optional<HitboxId> group_hitbox(const std::string& name) const;

  // ---- deferred drawing: `prepaint` runs after the whole tree's prepaint and `paint` after its paint, in the
  // order deferred (a deferred draw may defer more), with the element ids and text style in effect now and no
  // clipping. What they draw lies above the tree and their hitboxes on top of its.
  void defer_draw(std::function<void(Frame&)> prepaint, std::function<void(Frame&)> paint);
  void prepaint_deferred();
  void paint_deferred();

  // ---- the bounds of the focused element when a keyboard move asked to reveal it; a scrolling box around it
  // takes them and scrolls it into view
  void set_focus_bounds(std::optional<Bounds> bounds) { focus_bounds_ = bounds; }
  std::optional<Bounds> take_focus_bounds() { return std::exchange(focus_bounds_, std::nullopt); }

  // ---- another frame as soon as the platform allows (animations)
  void request_animation_frame() { animation_frame_ = true; }
  bool animation_frame_requested() const { return animation_frame_; }

  // ---- what the platform's accessibility interface is shown of this frame
  A11yTree& accessibility() { return *accessibility_; }
  const std::shared_ptr<A11yTree>& accessibility_tree() const { return accessibility_; }

  // ---- cursor: the last request whose hitbox is hovered wins
  void set_cursor_style(CursorStyle style, HitboxId hitbox) { cursors_->add(hitbox, style); }
  const std::shared_ptr<CursorRequests>& cursor_requests() const { return cursors_; }

 private:
  Window& window_;
  TextSystem& text_system_;
  ElementStateStore& states_;
  Scene scene_;
  std::vector<std::unique_ptr<LayoutEngine>> engines_;
  std::vector<LayoutEngine*> open_engines_;
  std::vector<Point> origins_{Point{}};
  GlobalElementId ids_;
  std::map<GlobalElementId, Bounds> element_bounds_;
  std::vector<TextStyle> text_styles_;
  std::vector<ContentMask> masks_;
  std::shared_ptr<Hitboxes> hitboxes_ = std::make_shared<Hitboxes>();
  std::map<std::string, std::vector<HitboxId>> groups_;
  struct DeferredDraw {
    GlobalElementId ids;
    TextStyle text_style;
    std::function<void(Frame&)> prepaint;
    std::function<void(Frame&)> paint;
  };
  void run_deferred(std::size_t index, std::function<void(Frame&)> DeferredDraw::*phase);

  std::vector<DeferredDraw> deferred_;
  bool animation_frame_ = false;
  std::optional<Bounds> focus_bounds_;
  std::shared_ptr<CursorRequests> cursors_ = std::make_shared<CursorRequests>();
  std::shared_ptr<A11yTree> accessibility_ = std::make_shared<A11yTree>();
};

}  // namespace ui
