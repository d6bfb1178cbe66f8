#pragma once
// The scene of one frame: its primitives in paint order. Elements paint inside content masks (what they clip
// to), opacities (which multiply) and layers; every primitive records those in effect when it was inserted.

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

  const std::vector<SceneEntry>& entries() const { return entries_; }
  const std::vector<Bounds>& layer_bounds() const { return layer_bounds_; }  // by layer number − 1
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
  std::shared_ptr<const A11yTree> accessibility_;
};

}  // namespace ui
