/*
 * Records primitives in paint order, stamping each on insert with the innermost mask, opacity,
 * layer and blink open at that moment. Each pop needs an earlier matching push, and clear empties
 * the stacks along with the entries.
 */
#include "ui/scene/scene.h"

#include <algorithm>

namespace ui {

void Scene::insert(Primitive primitive) {
  SceneEntry entry{std::move(primitive), std::nullopt, 1, 0};
  if (!masks_.empty()) entry.mask = masks_.back();
  if (!opacities_.empty()) entry.opacity = opacities_.back();
  if (!layers_.empty()) entry.layer = layers_.back();
  if (!open_blinks_.empty()) {
    entry.blink = open_blinks_.back();
    entry.hidden = !blinks_[entry.blink - 1].shown;
  }
  entries_.push_back(std::move(entry));
}

void Scene::push_content_mask(const ContentMask& mask) {
  ContentMask effective = mask;
  // Only the bounds are narrowed to the outer mask; the corner radii stay the inner mask's own.
  if (!masks_.empty()) effective.bounds = intersect(masks_.back().bounds, mask.bounds);
  masks_.push_back(effective);
}

void Scene::pop_content_mask() { masks_.pop_back(); }

void Scene::push_opacity(float opacity) {
  // Stored already multiplied, so insert reads just the top: 0.5 inside 0.5 gives 0.25.
  opacities_.push_back(opacities_.empty() ? opacity : opacities_.back() * opacity);
}

void Scene::pop_opacity() { opacities_.pop_back(); }

void Scene::push_layer(const Bounds& bounds, float scale) {
  layer_bounds_.push_back(snapped_outward(bounds, scale));
  // Numbers count from 1. pop_layer leaves layer_bounds_ alone, so a number already given to
  // entries stays valid.
  layers_.push_back(static_cast<std::uint32_t>(layer_bounds_.size()));
}

void Scene::pop_layer() { layers_.pop_back(); }

void Scene::push_blink(std::uint64_t id, bool shown) {
  // Painted twice in one frame, a blink stays one, shown as it was last painted.
  auto found = std::ranges::find(blinks_, id, &SceneBlink::id);
  if (found == blinks_.end()) found = blinks_.insert(blinks_.end(), SceneBlink{id, shown});
  const auto number = static_cast<std::uint32_t>(found - blinks_.begin() + 1);
  open_blinks_.push_back(number);
  // Also updates entries recorded when this blink was painted earlier in the frame.
  set_blink_shown(id, shown);
}

void Scene::pop_blink() { open_blinks_.pop_back(); }

bool Scene::set_blink_shown(std::uint64_t id, bool shown) {
  const auto found = std::ranges::find(blinks_, id, &SceneBlink::id);
  // False means that no entry changed: the id is unknown or already in that state.
  if (found == blinks_.end() || found->shown == shown) return false;
  found->shown = shown;
  const auto number = static_cast<std::uint32_t>(found - blinks_.begin() + 1);
  for (SceneEntry& entry : entries_) {
    if (entry.blink == number) entry.hidden = !shown;
  }
  return true;
}

void Scene::clear() {
  entries_.clear();
  masks_.clear();
  opacities_.clear();
  layers_.clear();
  layer_bounds_.clear();
  open_blinks_.clear();
  blinks_.clear();
}

}  // namespace ui
