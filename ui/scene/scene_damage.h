#pragma once
// What changed on screen between two frames: the areas where the pixels of the second may differ from the first.
//
// A pixel depends only on the entries whose paint bounds hold it, painted in their order. The two scenes' entries
// are matched in order (a longest common subsequence); the entries left over, gone or new, are the damage.
// Wherever none of them reaches, the same entries paint in the same order, so the pixels are the same.

#include <cstdint>
#include <vector>

#include "ui/geometry.h"

namespace ui {

class Scene;

struct Damage {
  // Too much changed to be worth telling apart (a scroll, a new theme): repaint everything.
  bool whole = false;
  // Logical pixels; they may overlap.
  std::vector<Bounds> areas;

  bool empty() const { return !whole && areas.empty(); }
};

Damage scene_damage(const Scene& before, const Scene& after);

// Shows or hides blink `id` of `scene` (Scene::set_blink_shown); the damage is where its primitives paint.
Damage show_blink(Scene& scene, std::uint64_t id, bool shown);

}  // namespace ui
