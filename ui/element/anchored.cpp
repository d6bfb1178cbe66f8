#include "ui/element/anchored.h"

#include <algorithm>

#include "ui/element/frame.h"
#include "ui/window.h"

namespace ui {

Point fit_inside(Point anchor, Size size, Size window, Pixels margin) {
  auto axis = [margin](Pixels at, Pixels length, Pixels room) {
    return std::max(margin, std::min(at, room - margin - length));
  };
  return {axis(anchor.x, size.width, window.width), axis(anchor.y, size.height, window.height)};
}

Pixels clear_of_band(Pixels above, Pixels below, Pixels height, Pixels window_height, Pixels margin) {
  const Pixels room_below = window_height - margin - below;
  const Pixels room_above = above - margin;
  if (height <= room_below) return below;
  if (height <= room_above) return above - height;
  // Cut at the window's edge rather than laid over the band.
  if (room_below >= room_above) return below;
  return above - height;
}

LayoutId Anchored::request_layout(Frame& frame) {
  Style style;
  style.position = Position::Absolute;
  return frame.layout_engine().request_layout(style, {});
}

void Anchored::prepaint(Bounds bounds, Frame& frame) {
  if (!child_) return;
  Point anchor = position_.value_or(bounds.origin);
  frame.defer_draw([this, anchor](Frame& frame) { prepaint_overlay(anchor, frame); },
                   [this](Frame& frame) { paint_overlay(frame); });
}

void Anchored::paint(Bounds, Frame& frame) { dispatch_parent_ = frame.window().next_dispatch_tree().open_nodes(); }

void Anchored::prepaint_overlay(Point anchor, Frame& frame) {
  Size size = child_->layout_as_root({AvailableSpace::max_content(), AvailableSpace::max_content()}, frame);
  const Size window = frame.window().viewport_size();
  Point origin = margin_ ? fit_inside(anchor, size, window, *margin_) : anchor;
  if (clear_top_) origin.y = clear_of_band(*clear_top_, anchor.y, size.height, window.height, margin_.value_or(0));
  child_->prepaint_at(origin, frame);
}

void Anchored::paint_overlay(Frame& frame) {
  DispatchTree& tree = frame.window().next_dispatch_tree();
  std::vector<DispatchNodeId> open = tree.open_nodes();
  tree.reopen(dispatch_parent_);
  child_->paint(frame);
  tree.reopen(std::move(open));
}

}  // namespace ui
