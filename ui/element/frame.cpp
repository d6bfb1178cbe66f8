/*
 * Keeps the context that elements read while a frame is built, as stacks whose top entry is the
 * one in effect. Pushing a text style or a mask derives the new entry from the top one, so a pop
 * restores the outer context. Deferred draws store a copy of their context and are replayed under
 * it.
 */
#include "ui/element/frame.h"

#include <limits>
#include <utility>

#include "ui/window.h"

namespace ui {

Frame::Frame(Window& window, TextSystem& text_system, ElementStateStore& states)
    : window_(window), text_system_(text_system), states_(states) {
  text_styles_.emplace_back();
  // The accessors read back() unchecked, so the style, mask and engine stacks each start with one
  // entry; the outermost mask is the whole viewport.
  masks_.push_back({Bounds{{0, 0}, window.viewport_size()}, {}});
  push_layout_engine();
}

App& Frame::app() { return window_.app(); }

void Frame::push_blink(const EntityId& blink, bool shown) {
  window_.mark_blink_drawn(blink);
  scene_.push_blink(blink.value, shown);
}

Pixels Frame::rem_size() const { return window_.rem_size(); }

LayoutEngine& Frame::push_layout_engine() {
  engines_.push_back(std::make_unique<LayoutEngine>(rem_size()));
  // engines_ owns the engine until the frame goes; open_engines_ only tracks which one is current,
  // so popping destroys nothing.
  open_engines_.push_back(engines_.back().get());
  return *engines_.back();
}

void Frame::push_text_style(const TextStyleRefinement& refinement) {
  TextStyle style = text_styles_.back();
  style.refine(refinement);
  text_styles_.push_back(std::move(style));
}

void Frame::push_content_mask(const ContentMask& mask) {
  // Nested masks only shrink: rows 0 to 50 inside a mask of 30 to 100 leave 30 to 50.
  masks_.push_back({intersect(masks_.back().bounds, mask.bounds), mask.corner_radii});
  scene_.push_content_mask(mask);
}

void Frame::pop_content_mask() {
  masks_.pop_back();
  scene_.pop_content_mask();
}

void Frame::defer_draw(std::function<void(Frame&)> prepaint, std::function<void(Frame&)> paint) {
  deferred_.push_back({ids_, text_style(), std::move(prepaint), std::move(paint)});
}

void Frame::run_deferred(std::size_t index, std::function<void(Frame&)> DeferredDraw::*phase) {
  // Copied out: the draw may defer more, which moves the list.
  std::function<void(Frame&)> f = deferred_[index].*phase;
  GlobalElementId ids = std::exchange(ids_, deferred_[index].ids);
  text_styles_.push_back(deferred_[index].text_style);
  f(*this);
  text_styles_.pop_back();
  ids_ = std::move(ids);
}

void Frame::prepaint_deferred() {
  // The size is read again at each step, so draws deferred by a running one are reached in the
  // same pass.
  for (std::size_t i = 0; i < deferred_.size(); ++i) run_deferred(i, &DeferredDraw::prepaint);
}

void Frame::paint_deferred() {
  for (std::size_t i = 0; i < deferred_.size(); ++i) run_deferred(i, &DeferredDraw::paint);
}

HitboxId Frame::insert_hitbox(Bounds bounds) { return hitboxes_->insert(intersect(bounds, content_mask().bounds)); }

bool Frame::is_hovered(HitboxId id) const {
  return window_.pointer_in_window() && hitboxes_->is_hovered(id, window_.mouse_position());
}

std::optional<HitboxId> Frame::group_hitbox(const std::string& name) const {
  auto found = groups_.find(name);
  // pop_group leaves an empty list under the name, which counts as no group.
  if (found == groups_.end() || found->second.empty()) return std::nullopt;
  return found->second.back();
}

}  // namespace ui
