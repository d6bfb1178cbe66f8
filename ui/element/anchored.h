#pragma once
// An overlay anchored at a window point (or, without one, where the element sits in the layout), drawn after
// the whole tree so that it lies above everything and takes the pointer first. It takes no room in its parent's
// layout; its child is laid out at its content size and, with a margin set, moved as little as needed to keep it
// that far inside the window on every side (and, asked to, narrowed to the window's width less those margins). Keys
// dispatched while the overlay holds the focus pass through the elements around the anchor, as if the overlay were
// drawn where it is anchored.

#include <optional>
#include <vector>

#include "ui/dispatch_tree.h"
#include "ui/element/element.h"

namespace ui {

class Anchored : public Element {
 public:
  Anchored&& position(Point window_point) && {
    position_ = window_point;
    return std::move(*this);
  }
  Anchored&& snap_to_window_with_margin(Pixels margin) && {
    margin_ = margin;
    return std::move(*this);
  }
  // The child hangs below the position and must not cover what lies between `top` and the position (a line of
  // text): when it does not fit below, it goes above `top` instead. It is laid out with the room of the roomier
  // side as its available height, so that a child whose height is capped at 100 % of that (and whose content
  // scrolls) always fits on one side; one too tall all the same stays inside the window's margin.
  Anchored&& keep_clear_above(Pixels top) && {
    clear_top_ = top;
    return std::move(*this);
  }
  // The child is laid out with the window's width less the margin on each side as its available width, so that a
  // child whose width is capped at 100 % of that narrows to fit the window and wraps its content inside.
  Anchored&& fit_window_width() && {
    fit_width_ = true;
    return std::move(*this);
  }
  template <IntoElement C>
  Anchored&& child(C c) && {
    child_.emplace(std::move(c));
    return std::move(*this);
  }

  LayoutId request_layout(Frame& frame) override;
  void prepaint(Bounds bounds, Frame& frame) override;
  void paint(Bounds bounds, Frame& frame) override;

 private:
  void prepaint_overlay(Point anchor, Frame& frame);
  void paint_overlay(Frame& frame);

  std::optional<Point> position_;
  std::optional<Pixels> margin_;
  std::optional<Pixels> clear_top_;
  bool fit_width_ = false;
  std::optional<AnyElement> child_;
  std::vector<DispatchNodeId> dispatch_parent_;
};

inline Anchored anchored() { return Anchored(); }

// Where a box of `size` anchored at `anchor` goes to stay `margin` inside `window` (at the near edge when it
// cannot fit).
Point fit_inside(Point anchor, Size size, Size window, Pixels margin);

// The height a box beside the band between `above` and `below` has on the roomier side, `margin` inside the
// window's height (never negative).
Pixels room_beside_band(Pixels above, Pixels below, Pixels window_height, Pixels margin);

// The top edge of a box of `height` that hangs below `below` or, when it does not fit there within `margin` of the
// window's bottom, sits above `above`; on the roomier side when it fits on neither, and always `margin` inside the
// window's height when it is not taller than that.
Pixels clear_of_band(Pixels above, Pixels below, Pixels height, Pixels window_height, Pixels margin);

}  // namespace ui
