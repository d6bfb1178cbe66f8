#include "ui/scene/scene.h"

namespace ui {

void Scene::insert(Primitive primitive) {
  SceneEntry entry{std::move(primitive), std::nullopt, 1, 0};
  if (!masks_.empty()) entry.mask = masks_.back();
  if (!opacities_.empty()) entry.opacity = opacities_.back();
  if (!layers_.empty()) entry.layer = layers_.back();
  entries_.push_back(std::move(entry));
}

void Scene::push_content_mask(const ContentMask& mask) {
  ContentMask effective = mask;
  if (!masks_.empty()) effective.bounds = intersect(masks_.back().bounds, mask.bounds);
  masks_.push_back(effective);
}

void Scene::pop_content_mask() { masks_.pop_back(); }

void Scene::push_opacity(float opacity) {
  opacities_.push_back(opacities_.empty() ? opacity : opacities_.back() * opacity);
}

void Scene::pop_opacity() { opacities_.pop_back(); }

void Scene::push_layer(const Bounds& bounds, float scale) {
  layer_bounds_.push_back(snapped_outward(bounds, scale));
  layers_.push_back(static_cast<std::uint32_t>(layer_bounds_.size()));
}

void Scene::pop_layer() { layers_.pop_back(); }

void Scene::clear() {
  entries_.clear();
  masks_.clear();
  opacities_.clear();
  layers_.clear();
  layer_bounds_.clear();
}

}  // namespace ui
