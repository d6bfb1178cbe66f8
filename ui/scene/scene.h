#pragma once
// The scene of one frame: its primitives in paint order. Elements paint inside content masks (what they clip
// to), opacities (which multiply) and layers; every primitive records those in effect when it was inserted.
// Primitives painted inside a blink (a caret) show only while it is shown; the window shows and hides a blink in
// the scene it painted last without drawing a new frame.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "ui/scene/primitives.h"

namespace ui {

class A11yTree;

// The part of the window a primitive may touch: inside `bounds`, rounded by `corner_radii`.
struct ContentMask {
  Bounds bounds;
  Corners<Pixels> corner_radii;
  bool operator==(const ContentMask&) const = default;
};

struct SceneEntry {
  Primitive primitive;
  std::optional<ContentMask> mask;
  float opacity = 1;
  std::uint32_t layer = 0;  // 0 is the base layer; layers are numbered as they are opened
  std::uint32_t blink = 0;  // 0 for none; else the number of its blink (Scene::blinks, numbered from 1)
  bool hidden = false;      // in a blink that is hidden: it paints nothing
};

// A blink of the scene, named by whoever blinks it (the entity of a caret).
struct SceneBlink {
  std::uint64_t id = 0;
  bool shown = true;
};

class Scene {
 public:
  void insert(Primitive primitive);

  // Masks nest: a new mask is intersected with the one in effect (and keeps its own corner radii).
  void push_content_mask(const ContentMask& mask);
  void pop_content_mask();
  void push_opacity(float opacity);
  void pop_opacity();
  // Opens a layer whose bounds are snapped outward to device pixels (`scale` of them per logical pixel).
  void push_layer(const Bounds& bounds, float scale);
  void pop_layer();
  // Primitives inserted until `pop_blink` belong to blink `id` and show while it is `shown`.
  void push_blink(std::uint64_t id, bool shown);
  void pop_blink();
  // Shows or hides the primitives of blink `id`; false when the scene has none or they already were so.
  bool set_blink_shown(std::uint64_t id, bool shown);

  const std::vector<SceneEntry>& entries() const { return entries_; }
  const std::vector<Bounds>& layer_bounds() const { return layer_bounds_; }  // by layer number − 1
  const std::vector<SceneBlink>& blinks() const { return blinks_; }          // by blink number − 1
  void clear();

  // What the frame shows the platform's accessibility interface (ui/accessibility.h); none before it is drawn.
  const std::shared_ptr<const A11yTree>& accessibility() const { return accessibility_; }
  void set_accessibility(std::shared_ptr<const A11yTree> tree) { accessibility_ = std::move(tree); }

 private:
  std::vector<SceneEntry> entries_;
  std::vector<ContentMask> masks_;
  std::vector<float> opacities_;
  std::vector<std::uint32_t> layers_;
  std::vector<Bounds> layer_bounds_;
  std::vector<std::uint32_t> open_blinks_;
  std::vector<SceneBlink> blinks_;
  std::shared_ptr<const A11yTree> accessibility_;
};

}  // namespace ui
