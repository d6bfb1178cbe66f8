/*
 * Places a child at a point through deferred drawing, apart from the surrounding layout. prepaint
 * fixes the anchor and queues two callbacks: the first measures the child and picks its origin,
 * the second paints it. paint has to run before that second callback, since it records the
 * dispatch nodes under which the child's own nodes will hang. Both callbacks capture a bare this,
 * so the element must outlive them.
 */
#include "ui/element/anchored.h"

#include <algorithm>

#include "ui/element/frame.h"
#include "ui/window.h"

namespace ui {

Point fit_inside(Point anchor, Size size, Size window, Pixels margin) {
  auto axis = [margin](Pixels at, Pixels length, Pixels room) {
    // The margin is applied last, so a child too long for the room still starts at the margin.
    // Anchor 90, length 30, room 100 and margin 5 give min(90, 65) = 65.
    return std::max(margin, std::min(at, room - margin - length));
  };
  return {axis(anchor.x, size.width, window.width), axis(anchor.y, size.height, window.height)};
}

namespace {

// Where the room below the band begins and where the room above it ends, both held inside the window's margin.
struct BandRoom {
  Pixels below_top = 0;
  Pixels above_bottom = 0;
  Pixels below = 0;
  Pixels above = 0;
};

// A band from 40 to 60 in a window 200 high with margin 10 leaves 130 below and 30 above. Either
// room goes negative when the band reaches past that margin.
BandRoom band_room(Pixels above, Pixels below, Pixels window_height, Pixels margin) {
  BandRoom room;
  room.below_top = std::max(below, margin);
  room.above_bottom = std::min(above, window_height - margin);
  room.below = window_height - margin - room.below_top;
  room.above = room.above_bottom - margin;
  return room;
}

}  // namespace

Pixels room_beside_band(Pixels above, Pixels below, Pixels window_height, Pixels margin) {
  const BandRoom room = band_room(above, below, window_height, margin);
  return std::max({room.below, room.above, Pixels{0}});
}

Pixels clear_of_band(Pixels above, Pixels below, Pixels height, Pixels window_height, Pixels margin) {
  const BandRoom room = band_room(above, below, window_height, margin);
  Pixels top = room.below_top;
  // Below is preferred; above needs a height that does not fit below and either fits above or has
  // more room there. Height 50, with 20 below and 140 above ending at 150, gives top 100.
  if (height > room.below && (height <= room.above || room.above > room.below)) top = room.above_bottom - height;
  // Inside the window rather than cut at its edge, even over the band.
  return std::max(margin, std::min(top, window_height - margin - height));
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
  const Size window = frame.window().viewport_size();
  const Pixels margin = margin_.value_or(0);
  AvailableSpace width = AvailableSpace::max_content();
  if (fit_width_) width = AvailableSpace::definite(std::max(Pixels{0}, window.width - 2 * margin));
  AvailableSpace height = AvailableSpace::max_content();
  if (clear_top_) height = AvailableSpace::definite(room_beside_band(*clear_top_, anchor.y, window.height, margin));
  Size size = child_->layout_as_root({width, height}, frame);
  Point origin = margin_ ? fit_inside(anchor, size, window, *margin_) : anchor;
  // Overrides only y; x keeps its fitted or plain anchor value.
  if (clear_top_) origin.y = clear_of_band(*clear_top_, anchor.y, size.height, window.height, margin);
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
